#include "statuslineedit.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace {

// The line edit keeps this much room between its contents' edges and its text.
constexpr int lineEditTextMargin = 2;

constexpr QChar ellipsis(0x2026);

// Rich text keeps the tooltip from reading tags in a text, such as a damaged file's XML, and
// keeps its spaces as they are.
QString wholeTextTip(const QString &text)
{
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

} // namespace

QRect StatusLineEdit::textRoom()
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.marginsRemoved(textMargins())
        .adjusted(lineEditTextMargin, 0, -lineEditTextMargin, 0);
}

// The line edit scrolls its text as it paints, so these hold for what was last painted.
int StatusLineEdit::positionAt(int x)
{
    return cursorPositionAt(QPoint(x, textRoom().center().y()));
}

bool StatusLineEdit::startIsCut()
{
    return positionAt(textRoom().left()) > 0;
}

bool StatusLineEdit::endIsCut()
{
    return positionAt(textRoom().right()) < text().size();
}

bool StatusLineEdit::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QLineEdit::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    if (startIsCut() || endIsCut())
        QToolTip::showText(help->globalPos(), wholeTextTip(text()), this);
    else
        QToolTip::hideText();
    return true;
}

void StatusLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!endIsCut())
        return;
    // Drawn over the text's last visible characters in the field's own colours, so that it reads
    // in any theme.
    const QRect room = textRoom();
    const int markWidth = fontMetrics().horizontalAdvance(ellipsis) + lineEditTextMargin;
    const QRect mark(room.right() - markWidth + 1, room.top(), markWidth + lineEditTextMargin,
                     room.height());
    QPainter painter(this);
    painter.fillRect(mark, palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(mark.adjusted(0, 0, -lineEditTextMargin, 0), Qt::AlignRight | Qt::AlignVCenter,
                     QString(ellipsis));
}

VerdictLineEdit::VerdictLineEdit(QWidget *parent)
    : StatusLineEdit(parent)
{
    // The bold face is a second face to open before the first paint, and most of its cost is the
    // hinter learning the face and the shaper loading its tables. Unhinted, as on macOS, and
    // unshaped, which plain Latin verdicts do not need, the bold costs little more than the file.
    QFont bold;
    bold.setBold(true);
    bold.setHintingPreference(QFont::PreferNoHinting);
    bold.setStyleStrategy(QFont::PreferNoShaping);
    setFont(bold);
}
