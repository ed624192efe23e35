#include "application.h"

#include "display.h"
#include "nodisplay.h"

#include <QApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QtGlobal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A standard icon of a style, asked of the style only when it is first drawn or measured.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(QStyle *style, QStyle::StandardPixmap which)
        : style_(style)
        , which_(which)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Every style has this icon; saying so must not read it.
    bool isNull() override { return false; }
    QIconEngine *clone() const override { return new DeferredStandardIcon(*this); }

private:
    const QIcon &icon()
    {
        if (!read_ && style_) {
            icon_ = style_->standardIcon(which_);
            read_ = true;
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool read_ = false;
};

// The menu bar asks the style for its overflow arrow as it is made, and the style reads that
// icon by offering it to every image plugin, which loads them all with their libraries before
// the window can first paint. The arrow shows only when a narrow window hides some menus, so its
// icon is read when it is drawn.
class DeferredOverflowArrowStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (which != SP_ToolBarHorizontalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        return QIcon(new DeferredStandardIcon(baseStyle(), which));
    }
};

// On a Linux desktop the menu bar asks the session bus, as it is made, whether a global menu
// shows the window's menus, and waits while the connection to the bus is opened and greeted.
// Opened here in a thread of its own, the connection is ready by the time the window is made,
// so the window's making does not wait for the bus; the answer is still the bus's own.
std::jthread openSessionBusAhead()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return {};
    return std::jthread([] { QDBusConnection::sessionBus(); });
}

// When its platform cannot start, Qt says so in several lines, advises reinstalling the
// application and aborts, which is no fault of the installation. While the application is made,
// Qt's words are held back: a failure says one plain line instead and ends with status 1, and
// on success they are said as they came.
class PlatformStartWatch {
public:
    PlatformStartWatch(int argc, char *argv[], std::string failure)
        : argc_(argc)
        , argv_(argv)
        , failure_(std::move(failure))
    {
        watching_ = this;
        qInstallMessageHandler(&PlatformStartWatch::hold);
    }
    PlatformStartWatch(const PlatformStartWatch &) = delete;
    PlatformStartWatch &operator=(const PlatformStartWatch &) = delete;

    ~PlatformStartWatch()
    {
        qInstallMessageHandler(nullptr);
        watching_ = nullptr;
        for (const Held &message : held_)
            sayAgain(message);
    }

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        PlatformStartWatch *watch = watching_;
        if (type == QtFatalMsg) {
            sayTheWindowCannotStart(watch->argc_, watch->argv_, watch->failure_);
            std::_Exit(1);
        }
        watch->held_.push_back({type, QByteArray(context.category), text});
    }

    static void sayAgain(const Held &message)
    {
        const QMessageLogger logger(nullptr, 0, nullptr, message.category.constData());
        const QByteArray text = message.text.toLocal8Bit();
        switch (message.type) {
        case QtDebugMsg:
            logger.debug("%s", text.constData());
            break;
        case QtInfoMsg:
            logger.info("%s", text.constData());
            break;
        case QtWarningMsg:
            logger.warning("%s", text.constData());
            break;
        case QtCriticalMsg:
        case QtFatalMsg:
            logger.critical("%s", text.constData());
            break;
        }
    }

    static inline PlatformStartWatch *watching_ = nullptr;
    int argc_;
    char **argv_;
    std::string failure_;
    std::vector<Held> held_;
};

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
    const std::vector<std::string> arguments(argv, argv + argc);
    // Qt's own words would be advice to reinstall the application.
    if (!hasGraphicalDisplay(arguments, processEnvironment)) {
        sayThereIsNoDisplay(argc, argv);
        return 1;
    }
    auto watch = std::make_unique<PlatformStartWatch>(
        argc, argv, whyThePlatformCannotStart(arguments, processEnvironment));
    QApplication application(argc, argv);
    watch.reset();
    QApplication::setStyle(new DeferredOverflowArrowStyle);
    std::jthread sessionBus = openSessionBusAhead();
    const Application sender;
    const LoadedWindow loaded = loadWindow();
    // The menu bar has waited for the connection as it was made, so the thread is done with it.
    if (sessionBus.joinable())
        sessionBus.join();
    askDelegateOnLastWindowClosed(application, *loaded.delegate, sender);

    // Sent before the window is shown: its first frame already holds the results, and no user
    // event can reach it before the event loop runs.
    loaded.delegate->applicationDidFinishLaunching(Notification{&sender});
    loaded.window->show();
    return QApplication::exec();
}

} // namespace platform
