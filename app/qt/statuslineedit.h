#pragma once

#include <QLineEdit>

// The line edit of a status field. A text wider than the field ends in a drawn ellipsis where it
// is cut, and hovering over such a field shows the whole text; a text that fits shows no tooltip.
class StatusLineEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    // Whether the text's end lies beyond the field's right edge, as last painted.
    bool endIsCut();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect textRoom();
    bool startIsCut();
    int positionAt(int x);
};

// The verdict's field: its text in bold, so that the verdict stands out from the two versions.
class VerdictLineEdit : public StatusLineEdit {
    Q_OBJECT

public:
    explicit VerdictLineEdit(QWidget *parent = nullptr);
};
