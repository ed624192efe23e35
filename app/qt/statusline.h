#pragma once

#include <QAccessible>
#include <QLabel>
#include <QString>

// The window's status line: it shows what the checker last did, and says it to a screen reader
// as a status, which waits until the reader has finished what it is saying rather than breaking
// in, as a status bar does. It never widens the window: words longer than the line end in an
// ellipsis, and its tooltip holds them whole.
class StatusLine : public QLabel, private QAccessible::ActivationObserver {
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent = nullptr);
    ~StatusLine() override;

    // Shows the words and tells assistive technology what to say, even when it said the same
    // before: a second Recheck that finds the same is still news to the person who pressed it.
    // What is said may carry more than the line shows, such as a note shown elsewhere.
    void announce(const QString &shown, const QString &spoken);

    // Shows the words, and tells them once assistive technology listens: the accessibility
    // bridge starts after the window is first shown, and would drop what it was told before.
    void announceOnceHeard(const QString &words);

    // Shows the words without telling them.
    void display(const QString &words);

    // The words the line shows, whole.
    QString words() const { return words_; }

signals:
    // Sent each time words are told, as the accessibility bridge is told them.
    void announced(const QString &spoken);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitWords();
    void accessibilityActiveChanged(bool active) override;
    void stopWaitingForListeners();

    QString words_;
    QString waiting_;
    bool observing_ = false;
};
