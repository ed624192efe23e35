#include "application.h"

#include <QApplication>

namespace platform {

namespace {

void askDelegateOnLastWindowClosed(QApplication &application, ApplicationDelegate &delegate,
                                   const Application &sender)
{
    // Qt would otherwise quit by itself; the delegate's answer is what counts.
    application.setQuitOnLastWindowClosed(false);
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application,
                     [&delegate, &sender] {
                         if (delegate.applicationShouldTerminateAfterLastWindowClosed(sender))
                             QCoreApplication::exit(0);
                     });
}

} // namespace

int applicationMain(int argc, char *argv[], const WindowLoader &loadWindow)
{
    QApplication application(argc, argv);
    const Application sender;
    const LoadedWindow loaded = loadWindow();
    askDelegateOnLastWindowClosed(application, *loaded.delegate, sender);

    // Sent before the window is shown: its first frame already holds the results, and no user
    // event can reach it before the event loop runs.
    loaded.delegate->applicationDidFinishLaunching(Notification{&sender});
    loaded.window->show();
    return QApplication::exec();
}

} // namespace platform
