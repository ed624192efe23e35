#include "statusline.h"

#include <QAccessibleWidget>
#include <QTimer>

namespace {

QAccessibleInterface *accessibleStatusLine(const QString &className, QObject *object)
{
    if (className != QLatin1String("StatusLine") || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StatusBar);
}

void tellNameChanged(QWidget *widget)
{
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace

StatusLine::StatusLine(QWidget *parent)
    : QLabel(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleStatusLine);
        return true;
    }();
    static_cast<void>(factoryInstalled);
    setTextFormat(Qt::PlainText);
}

StatusLine::~StatusLine()
{
    stopWaitingForListeners();
}

// The accessible name is what the status says, so that a label's own name change does not tell
// it a second time.
void StatusLine::announce(const QString &shown, const QString &spoken)
{
    if (accessibleName() == spoken)
        tellNameChanged(this);
    else
        setAccessibleName(spoken);
    display(shown);
    emit announced(spoken);
}

void StatusLine::announceOnceHeard(const QString &words)
{
    display(words);
    if (QAccessible::isActive()) {
        announce(words, words);
        return;
    }
    waiting_ = words;
    if (!observing_)
        QAccessible::installActivationObserver(this);
    observing_ = true;
}

void StatusLine::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fitWords();
}

void StatusLine::display(const QString &words)
{
    words_ = words;
    setToolTip(words);
    fitWords();
}

void StatusLine::fitWords()
{
    setText(fontMetrics().elidedText(words_, Qt::ElideRight, contentsRect().width()));
}

// Told as the bridge turns active, before it has made what carries events to the bus; the words
// go out once it has.
void StatusLine::accessibilityActiveChanged(bool active)
{
    if (!active)
        return;
    stopWaitingForListeners();
    QTimer::singleShot(0, this, [this, words = waiting_] { announce(words, words); });
}

void StatusLine::stopWaitingForListeners()
{
    if (observing_)
        QAccessible::removeActivationObserver(this);
    observing_ = false;
}
