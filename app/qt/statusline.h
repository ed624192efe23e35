#pragma once

#include <QAccessible>
#include <QLabel>
#include <QString>

// The window's status line: it shows what the checker last did, and says it to a screen reader
// as a status, which waits until the reader has finished what it is saying rather than breaking
// in, as a status bar does.
class StatusLine : public QLabel, private QAccessible::ActivationObserver {
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent = nullptr);
    ~StatusLine() override;

    // Shows the words and tells assistive technology, even when they are the words of before:
    // a second Recheck that finds the same is still news to the person who pressed it.
    void announce(const QString &words);

    // The same, but told only once assistive technology listens: the accessibility bridge starts
    // after the window is first shown, and would drop what it was told before.
    void announceOnceHeard(const QString &words);

signals:
    // Sent each time the words are told, as the accessibility bridge is told them.
    void announced(const QString &words);

private:
    void accessibilityActiveChanged(bool active) override;
    void stopWaitingForListeners();

    QString waiting_;
    bool observing_ = false;
};
