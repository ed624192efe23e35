#include "statusline.h"

#include <QAccessible>
#include <QAccessibleWidget>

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
