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
void StatusLine::announce(const QString &words)
{
    if (accessibleName() == words)
        tellNameChanged(this);
    else
        setAccessibleName(words);
    setText(words);
    emit announced(words);
}

void StatusLine::announceOnceHeard(const QString &words)
{
    setText(words);
    if (QAccessible::isActive()) {
        announce(words);
        return;
    }
    waiting_ = words;
    if (!observing_)
        QAccessible::installActivationObserver(this);
    observing_ = true;
}

// Told as the bridge turns active, before it has made what carries events to the bus; the words
// go out once it has.
void StatusLine::accessibilityActiveChanged(bool active)
{
    if (!active)
        return;
    stopWaitingForListeners();
    QTimer::singleShot(0, this, [this, words = waiting_] { announce(words); });
}

void StatusLine::stopWaitingForListeners()
{
    if (observing_)
        QAccessible::removeActivationObserver(this);
    observing_ = false;
}
