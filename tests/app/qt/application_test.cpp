// The application's life as the toolkit runs it: the real entry, the real window and delegate,
// and a Mac's disk in a folder.
#include "appdelegate.h"
#include "application.h"
#include "machine.h"
#include "mainwindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Stands between the toolkit and a delegate and notes what the toolkit asks of it, and when.
class WitnessDelegate : public platform::ApplicationDelegate {
public:
    // Takes over the real delegate and forwards to it. The log is kept by reference and must
    // outlive this object, because the toolkit calls in until the application ends.
    WitnessDelegate(std::unique_ptr<platform::ApplicationDelegate> delegate, Log &log,
                    bool answer = true)
        : delegate_(std::move(delegate))
        , log_(log)
        , answer_(answer)
    {
    }

    void applicationDidFinishLaunching(const platform::Notification &notification) override
    {
        // The entry is made before the call is forwarded, so it tells whether the properties were
        // connected at the moment the toolkit announced the launch.
        log_.push_back(allPropertiesConnected() ? "launched, connected" : "launched, unconnected");
        delegate_->applicationDidFinishLaunching(notification);
    }

    bool
    applicationShouldTerminateAfterLastWindowClosed(const platform::Application &sender) override
    {
        log_.push_back("asked to end");
        // The real delegate is asked first, so its code runs even when answer_ is false. Its yes
        // combined with a false answer_ gives no, which keeps the application running.
        return delegate_->applicationShouldTerminateAfterLastWindowClosed(sender) && answer_;
    }

private:
    bool allPropertiesConnected() const
    {
        // The properties belong to AppDelegate and not to the toolkit's interface, so any other
        // kind of delegate counts as unconnected.
        const auto *delegate = dynamic_cast<const AppDelegate *>(delegate_.get());
        return delegate != nullptr && delegate->check_button() && delegate->exit_button() &&
               delegate->agent_version() && delegate->av_version() && delegate->osx_version();
    }

    std::unique_ptr<platform::ApplicationDelegate> delegate_;
    Log &log_;
    bool answer_;
};

// Notes when the application is asked to quit by Qt itself rather than by the delegate's answer.
class QuitWatcher : public QObject {
public:
    QuitWatcher(QObject *parent, Log &log)
        : QObject(parent)
        , log_(log)
    {
        // The filter sits on the application object, since that is where Qt delivers its Quit
        // event.
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Quit)
            log_.push_back("quit by Qt");
        // The event is only noted and then passed on, so that watching does not change how the
        // application ends.
        return QObject::eventFilter(watched, event);
    }

private:
    Log &log_;
};

std::string shownText(const QWidget *window, const char *field)
{
    return window->findChild<QLineEdit *>(field)->text().toStdString();
}

// Runs the whole application with these arguments; once its event loop runs, `whenRunning`
// gets the window.
int runApplication(std::vector<std::string> arguments, const std::filesystem::path &root, Log &log,
                   const std::function<void(QWidget *)> &whenRunning, bool delegateAnswer = true)
{
    // Qt picks its platform plugin when the application object is built, so this must be set
    // before applicationMain(). It lets the tests run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<char *> argv;
    // The pointers lead into the strings of arguments, which is taken by value and so stays alive
    // and unchanged for the whole run.
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    // As in a real main(), a null follows the last argument. It is not counted in the size passed
    // on below.
    argv.push_back(nullptr);

    // Widgets may only be created once a QApplication exists, so the window is built in a callback
    // for applicationMain() and not here.
    const auto load = [&] {
        platform::LoadedWindow loaded = loadMainWindow(platform::FileManager(root));
        QWidget *window = loaded.window.get();
        new QuitWatcher(window, log);
        // A timer of zero fires only when the event loop turns, so its log entry marks the loop's
        // start. With the window as context, the call is dropped if the window is gone by then.
        QTimer::singleShot(0, window, [&log, &whenRunning, window] {
            log.push_back("event loop");
            whenRunning(window);
        });
        // The window was connected to the real delegate inside loadMainWindow(). Wrapping it
        // afterwards leaves those connections intact, as the same object lives on inside the
        // witness.
        loaded.delegate =
            std::make_unique<WitnessDelegate>(std::move(loaded.delegate), log, delegateAnswer);
        return loaded;
    };
    return platform::applicationMain(static_cast<int>(arguments.size()), argv.data(), load);
}

std::filesystem::path upToDateMac()
{
    return fixture("app/up-to-date");
}

// One launch and what it should show. With emptyDisk the run sees a folder without any of the
// probed files instead of the up-to-date disk.
struct LaunchCase {
    const char *name;
    std::vector<std::string> arguments;
    bool emptyDisk;
    std::string agent;
    std::string virusscan;
    std::string verdict;
};

class Launch : public testing::TestWithParam<LaunchCase> {};

// The verdict can only be "up to date" when it judges the agent and VirusScan texts of this
// same launch; judged before them, it would see empty fields.
TEST_P(Launch, FillsTheFieldsInOrderBeforeTheFirstEvent)
{
    const LaunchCase &launch = GetParam();
    // Created in every case, so that its folder exists until the run has ended.
    const Machine emptyMachine;
    const auto root = launch.emptyDisk ? emptyMachine.root() : upToDateMac();
    Log log;
    std::vector<std::string> shown;

    const int status = runApplication(launch.arguments, root, log, [&shown](QWidget *window) {
        // The texts are read in the first callback of the loop, so they must already have been
        // filled in by the launch. They are copied out to be compared after the run.
        shown = {shownText(window, "agent_version"), shownText(window, "av_version"),
                 shownText(window, "osx_version"), window->isVisible() ? "visible" : "hidden"};
        window->close();
    });

    EXPECT_EQ(status, 0);
    // The whole log is compared, so a second question to the delegate or a "quit by Qt" would fail
    // too: the run must end by the delegate's answer alone.
    EXPECT_EQ(log, (Log{"launched, connected", "event loop", "asked to end"}));
    EXPECT_EQ(shown, (std::vector<std::string>{launch.agent, launch.virusscan, launch.verdict,
                                               "visible"}));
}

INSTANTIATE_TEST_SUITE_P(Machines, Launch,
                         testing::Values(LaunchCase{"UpToDate",
                                                    {"sierra-readiness"},
                                                    false,
                                                    "5.0.4.283",
                                                    "10.2.1",
                                                    "macOS Sierra is up to date"},
                                         LaunchCase{"NothingInstalled",
                                                    {"sierra-readiness"},
                                                    true,
                                                    "NOT FOUND",
                                                    "NOT FOUND",
                                                    "Unsupported OS X Version"},
                                         LaunchCase{"ArgumentsChangeNothing",
                                                    {"sierra-readiness", "--agent",
                                                     "/tmp/config.xml", "-psn_0_12345", "extra"},
                                                    false,
                                                    "5.0.4.283",
                                                    "10.2.1",
                                                    "macOS Sierra is up to date"}),
                         [](const testing::TestParamInfo<LaunchCase> &row) {
                             return std::string(row.param.name);
                         });

// Each image plugin brings its own libraries: loading them all to read the PNG images that Qt
// reads by itself is most of what the launch would cost beyond a bare window.
std::set<std::string> loadedImagePlugins()
{
    // On Linux this lists the files mapped into the process, shared libraries among them. A
    // library has several lines, which the set reduces to one, such as
    // "/imageformats/libqjpeg.so".
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> plugins;
    for (std::string line; std::getline(maps, line);) {
        const auto folder = line.find("/imageformats/");
        if (folder != std::string::npos)
            plugins.insert(line.substr(folder));
    }
    return plugins;
}

TEST(Launch, ShowsTheWindowWithoutLoadingAnImagePlugin)
{
    Log log;
    // The placeholder makes the test fail if the callback never runs; an empty set from the start
    // would look like success.
    std::set<std::string> plugins{"(not run)"};

    runApplication({"sierra-readiness"}, upToDateMac(), log, [&plugins](QWidget *window) {
        plugins = loadedImagePlugins();
        window->close();
    });

    EXPECT_EQ(plugins, std::set<std::string>{});
}

// A value of LANG and the caption it should bring. The caption is part of a regular expression,
// hence the escaped brackets and dots.
struct LanguageCase {
    const char *name;
    const char *lang;
    const char *agentCaption;
};

class SystemLanguage : public testing::TestWithParam<LanguageCase> {};

// The language is the process's own from its start, so each runs in a process of its own, which
// says the caption it showed and the agent field's text.
void showCaptionIn(const char *lang)
{
    // These three take precedence over LANG, so a value inherited from the tester's environment
    // would otherwise decide the language.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        unsetenv(name);
    setenv("LANG", lang, 1);
    Log log;
    runApplication({"sierra-readiness"}, upToDateMac(), log, [](QWidget *window) {
        const auto *caption = window->findChild<QLabel *>("agent_caption");
        // The death test matches what the process writes to its error stream, so the texts go
        // there and not to standard output.
        std::fprintf(stderr, "[%s] [%s]\n", caption->text().toUtf8().constData(),
                     shownText(window, "agent_version").c_str());
        window->close();
    });
    std::exit(0);
}

TEST_P(SystemLanguage, ChoosesTheCaptionsLanguage)
{
    // In this style the test program is started afresh for the child, so no Qt state or language
    // from an earlier test carries over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string said =
        std::string("\\[") + GetParam().agentCaption + "\\] \\[5\\.0\\.4\\.283\\]";
    EXPECT_EXIT(showCaptionIn(GetParam().lang), testing::ExitedWithCode(0), said);
}

// The C locale and French both expect the English caption, which is the fallback where no
// translation applies.
INSTANTIATE_TEST_SUITE_P(
    Languages, SystemLanguage,
    testing::Values(LanguageCase{"German", "de_DE.UTF-8", "McAfee-Agent \\(benötigt 5\\.0\\.4\\):"},
                    LanguageCase{"English", "en_US.UTF-8", "McAfee agent \\(needs 5\\.0\\.4\\):"},
                    LanguageCase{"NoLanguage", "C", "McAfee agent \\(needs 5\\.0\\.4\\):"},
                    LanguageCase{"Untranslated", "fr_FR.UTF-8",
                                 "McAfee agent \\(needs 5\\.0\\.4\\):"}),
    [](const testing::TestParamInfo<LanguageCase> &row) { return std::string(row.param.name); });

TEST(Quit, ShortcutEndsTheApplicationWithStatusZero)
{
    Log log;
    const int status =
        runApplication({"sierra-readiness"}, upToDateMac(), log, [](QWidget *window) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(window));
            const auto *quit = window->findChild<QAction *>("quit_action");
            EXPECT_FALSE(quit->shortcut().isEmpty());
            QTest::keySequence(window, quit->shortcut());
            // If the shortcut did nothing, the event loop would go on and the test would hang, so
            // the failure is recorded and the window closed by hand.
            if (window->isVisible()) {
                ADD_FAILURE() << "the quit shortcut left the window open";
                window->close();
            }
        });

    EXPECT_EQ(status, 0);
    // The shortcut has to take the same path as closing the window: the delegate is asked, and Qt
    // does not quit by itself.
    EXPECT_EQ(log, (Log{"launched, connected", "event loop", "asked to end"}));
}

TEST(Quit, ClosingTheWindowDoesNotEndTheApplicationWhenTheDelegateSaysNo)
{
    // Any status other than zero would do; it tells a stop by the test from an ordinary end.
    constexpr int stoppedByTest = 7;
    Log log;
    const int status = runApplication(
        {"sierra-readiness"}, upToDateMac(), log,
        [](QWidget *window) {
            window->close();
            // The exit is put off to a later turn of the loop, after the closing and the
            // delegate's refusal. Status 7 then shows that the loop was still running without a
            // window.
            QTimer::singleShot(0, [] { QCoreApplication::exit(stoppedByTest); });
        },
        false);

    EXPECT_EQ(status, stoppedByTest);
    EXPECT_EQ(log, (Log{"launched, connected", "event loop", "asked to end"}));
}

} // namespace
