// The checker's window with its delegate, on an up-to-date Mac's disk copied to a folder, so
// that a test can change the disk between the launch and a recheck.
#include "appdelegate.h"
#include "machine.h"
#include "mainwindow.h"
#include "qtobjects.h"
#include "qtstatusfield.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char *upToDateAgent = "5.0.4.283";
constexpr const char *upToDateVirusScan = "10.2.1";
constexpr const char *upToDateVerdict = "macOS Sierra is up to date";

// Each test gets a fresh copy of the disk, a delegate that reads it and a window connected to that
// delegate, already launched but not yet shown. Tests that need focus or shortcuts call
// showActive() first.
class CheckerWindow : public testing::Test {
protected:
    CheckerWindow()
    {
        // The files must be in place before the launch below, which reads them to fill the fields.
        // Working on a copy lets a test delete files without touching the shared fixture.
        std::filesystem::copy(fixture("app/up-to-date"), machine.root(),
                              std::filesystem::copy_options::recursive);
        // No application entry runs in these tests, so the launch is called by hand. It comes
        // after the members are built, because the delegate writes to fields that the window has
        // connected.
        delegate.applicationDidFinishLaunching(platform::Notification{});
    }

    void showActive()
    {
        window.show();
        // Keyboard focus and window shortcuts depend on an active window, and activation arrives
        // through events, hence the wait. A failed ASSERT leaves only this helper, not the test
        // that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    template <typename Widget = QWidget> Widget *child(const char *name)
    {
        auto *widget = window.findChild<Widget *>(name);
        // A function that returns a value cannot use ASSERT_NE, so a missing child is recorded as
        // a failure under its name and null goes back to the caller.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    std::vector<std::string> shownTexts()
    {
        std::vector<std::string> texts;
        for (const char *name : {"agent_version", "av_version", "osx_version"})
            texts.push_back(child<QLineEdit>(name)->text().toStdString());
        return texts;
    }

    std::string focusedName() const
    {
        const QWidget *focused = QApplication::focusWidget();
        // An empty name stands for no focus at all, so a lost focus shows up in a comparison
        // instead of crashing the test.
        return focused == nullptr ? "" : focused->objectName().toStdString();
    }

    // The order of these three matters: the delegate is built from the machine's folder and the
    // window from the delegate, and they are destroyed in the reverse order.
    Machine machine;
    AppDelegate delegate{platform::FileManager(machine.root())};
    MainWindow window{delegate};
};

TEST_F(CheckerWindow, ConnectsTheDelegatesPropertiesToTheWidgetsOfTheirNames)
{
    // The delegate knows its properties only by their platform interfaces. The casts reach the Qt
    // wrappers, and give null if a property is unset or of another kind.
    const auto *button = dynamic_cast<platform::QtButton *>(delegate.check_button().get());
    const auto *exitWindow = dynamic_cast<platform::QtWindow *>(delegate.exit_button().get());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(exitWindow, nullptr);
    EXPECT_EQ(button->button(), child("check_button"));
    EXPECT_EQ(exitWindow->window(), &window);
    // The delegate's exit_button is connected to the window itself and not to a button, which is
    // why the window carries that object name.
    EXPECT_EQ(window.objectName(), "exit_button");

    const std::pair<std::shared_ptr<platform::StatusField>, const char *> fields[] = {
        {delegate.agent_version(), "agent_version"},
        {delegate.av_version(), "av_version"},
        {delegate.osx_version(), "osx_version"},
    };
    for (const auto &[field, name] : fields) {
        const auto *shown = dynamic_cast<platform::QtStatusField *>(field.get());
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_EQ(shown->lineEdit(), child(name)) << name;
    }
}

// One way for a user to ask for a recheck. The name becomes the last part of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct RecheckPress {
    const char *name;
    std::function<void(QWidget &window)> press;
};

class Recheck : public CheckerWindow, public testing::WithParamInterface<RecheckPress> {};

// The agent file goes away after the launch: the recheck must read the disk again, and must
// leave the verdict as it was judged at launch.
TEST_P(Recheck, ReadsTheAgentAndVirusScanAgainAndKeepsTheVerdict)
{
    showActive();
    machine.remove(agent_config_path);

    GetParam().press(window);

    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"NOT FOUND", upToDateVirusScan, upToDateVerdict}));
}

// The presses below are built outside any fixture and receive only the window, so they cannot use
// child().
QWidget *namedChild(QWidget &window, const char *name)
{
    return window.findChild<QWidget *>(name);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, Recheck,
    testing::Values(
        RecheckPress{"ClickOnRecheck",
                     [](QWidget &window) {
                         QTest::mouseClick(namedChild(window, "check_button"), Qt::LeftButton);
                     }},
        RecheckPress{"SpaceOnRecheck",
                     [](QWidget &window) {
                         QTest::keyClick(namedChild(window, "check_button"), Qt::Key_Space);
                     }},
        RecheckPress{"ReturnOnRecheck",
                     [](QWidget &window) {
                         QTest::keyClick(namedChild(window, "check_button"), Qt::Key_Return);
                     }},
        RecheckPress{"ReturnInAField",
                     [](QWidget &window) {
                         QWidget *field = namedChild(window, "av_version");
                         // The key has to arrive while the field has the focus, to show that
                         // Return works there and not just on the button.
                         field->setFocus();
                         QTest::keyClick(field, Qt::Key_Return);
                     }},
        RecheckPress{"KeypadEnterInAField",
                     [](QWidget &window) {
                         QWidget *field = namedChild(window, "osx_version");
                         field->setFocus();
                         // Qt tells the keypad's Enter from the main Return by its own key code
                         // and a modifier, so a handler for Return alone would miss this press.
                         QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
                     }},
        RecheckPress{"RefreshShortcut",
                     [](QWidget &window) {
                         // The standard key stands for the first binding that the running platform
                         // gives to Refresh, so the keys sent here can differ between systems. The
                         // next row names its keys outright.
                         QTest::keySequence(&window, QKeySequence(QKeySequence::Refresh));
                     }},
        RecheckPress{"ReloadShortcut",
                     [](QWidget &window) {
                         QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_R));
                     }},
        RecheckPress{"MenuEntry",
                     [](QWidget &window) {
                         window.findChild<QAction *>("recheck_action")->trigger();
                     }}),
    [](const testing::TestParamInfo<RecheckPress> &row) { return std::string(row.param.name); });

TEST_F(CheckerWindow, OsxReadyChangesNothing)
{
    // With both files gone, any fresh reading of the disk would change a text, so unchanged fields
    // show that osx_ready() neither probes nor judges again.
    machine.remove(agent_config_path);
    machine.remove(system_version_path);

    delegate.osx_ready(delegate.check_button().get());

    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{upToDateAgent, upToDateVirusScan, upToDateVerdict}));
}

TEST_F(CheckerWindow, CopyResultsPutsCaptionsAndTextsOnTheClipboard)
{
    showActive();
    // The clipboard is shared by the tests of this process. Clearing it keeps a text left by an
    // earlier test from passing for this one's result.
    QGuiApplication::clipboard()->clear();

    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));

    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "McAfee agent (needs 5.0.4): 5.0.4.283\n"
              "VirusScan (needs 10.2.1): 10.2.1\n"
              "Readiness, judged at launch: macOS Sierra is up to date\n");
}

TEST_F(CheckerWindow, CopyResultsCopiesTheExactTextsOfTheFields)
{
    // The carriage return and the tab would be lost if the texts were trimmed. In the expected
    // text the "\r" belongs to the field and the "\n" after it ends the line.
    delegate.agent_version()->setStringValue("5.0.4.283\r");
    delegate.av_version()->setStringValue("\t10.2.1");

    child<QAction>("copy_results_action")->trigger();

    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "McAfee agent (needs 5.0.4): 5.0.4.283\r\n"
              "VirusScan (needs 10.2.1): \t10.2.1\n"
              "Readiness, judged at launch: macOS Sierra is up to date\n");
}

TEST_F(CheckerWindow, FieldsAreReadOnlyButSelectableAndCopyableByKeyboard)
{
    showActive();
    auto *verdict = child<QLineEdit>("osx_version");
    verdict->setFocus();

    // In an editable field the x or the Backspace would alter the text. Select All and Copy
    // follow, so the clipboard must hold the whole verdict and not just a part.
    QTest::keyClicks(verdict, "x");
    QTest::keyClick(verdict, Qt::Key_Backspace);
    QTest::keySequence(verdict, QKeySequence(QKeySequence::SelectAll));
    QTest::keySequence(verdict, QKeySequence(QKeySequence::Copy));

    EXPECT_EQ(verdict->text().toStdString(), upToDateVerdict);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), upToDateVerdict);
}

TEST_F(CheckerWindow, FocusStartsOnRecheckAndTabGoesThroughTheFields)
{
    showActive();
    std::vector<std::string> visited{focusedName()};

    // Three steps visit the fields and the fourth must come back to the button, which shows that
    // nothing else in the window takes the focus by Tab.
    for (int step = 0; step < 4; ++step) {
        // The focused widget is looked up anew at each step, since the key must go to wherever the
        // previous Tab led.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(focusedName());
    }

    EXPECT_EQ(visited, (std::vector<std::string>{"check_button", "agent_version", "av_version",
                                                 "osx_version", "check_button"}));
}

// What assistive technology should be told about one widget. The caption is null for the button,
// which has no separate label.
struct Accessible {
    const char *field;
    const char *name;
    const char *caption;
};

TEST_F(CheckerWindow, FieldsAndButtonHaveTheirAccessibleNamesAndDescriptions)
{
    const Accessible widgets[] = {
        {"agent_version", "Agent version", "agent_caption"},
        {"av_version", "VirusScan version", "av_caption"},
        {"osx_version", "Readiness verdict", "verdict_caption"},
        {"check_button", "Recheck", nullptr},
    };
    for (const Accessible &expected : widgets) {
        QAccessibleInterface *widget = QAccessible::queryAccessibleInterface(child(expected.field));
        ASSERT_NE(widget, nullptr) << expected.field;
        EXPECT_EQ(widget->text(QAccessible::Name).toStdString(), expected.name);
        EXPECT_FALSE(widget->text(QAccessible::Description).isEmpty()) << expected.field;
        if (expected.caption == nullptr)
            continue;

        QAccessibleInterface *caption =
            QAccessible::queryAccessibleInterface(child(expected.caption));
        EXPECT_FALSE(caption->text(QAccessible::Description).isEmpty()) << expected.caption;
        // Each relation pairs an interface with its kind. Exactly one label is expected, and it
        // must be the caption's own widget, not merely one with the same text.
        const auto labels = widget->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << expected.field;
        EXPECT_EQ(labels.front().first->object(), child(expected.caption)) << expected.field;
    }
}

// The room a line edit leaves for its text, as the style draws it.
int textWidth(const QLineEdit *field)
{
    // QLineEdit keeps two pixels free on either side of its text beyond what the style reports. A
    // contents rectangle 200 pixels wide without text margins thus leaves 196 for the text.
    constexpr int lineEditInnerMargins = 2 * 2;
    QStyleOptionFrame option;
    option.initFrom(field);
    // initFrom() does not fill in the frame's width, and the style needs it to work out the
    // contents rectangle.
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    return contents.width() - margins.left() - margins.right() - lineEditInnerMargins;
}

TEST_F(CheckerWindow, FieldsFitTheLongestMessagesUnclipped)
{
    // The fields get their real widths from the layout when the window is shown; measured earlier,
    // they would not have the size a user sees.
    window.show();
    for (const char *name : {"agent_version", "av_version", "osx_version"}) {
        const auto *field = child<QLineEdit>(name);
        for (const char *message : {"NOT ready for macOS Sierra", "Unreadable VirusScan Receipt",
                                    "macOS Sierra is up to date", "Unreadable Agent File"})
            EXPECT_LE(field->fontMetrics().horizontalAdvance(QString::fromUtf8(message)),
                      textWidth(field))
                << name << ": " << message;
    }
}

TEST_F(CheckerWindow, AVeryLongTextScrollsInsideItsFieldWithoutWideningTheWindow)
{
    window.show();
    // Pending events are handled before the sizes are taken, so that a late layout pass is not
    // mistaken for an effect of the long text.
    QCoreApplication::processEvents();
    const QSize shownSize = window.size();
    const QSize preferredSize = window.sizeHint();

    delegate.agent_version()->setStringValue(std::string(100'000, 'W'));
    QCoreApplication::processEvents();

    EXPECT_EQ(window.size(), shownSize);
    // The preferred size is checked as well as the actual one: a hint that grew with the text
    // could widen the window at a later layout.
    EXPECT_EQ(window.sizeHint(), preferredSize);
    // A QLineEdit cuts its text at 32,767 characters by default, so keeping all 100,000 depends on
    // the field having a higher limit.
    EXPECT_EQ(child<QLineEdit>("agent_version")->text().size(), 100'000);
}

TEST_F(CheckerWindow, NamesItselfAndShowsItsIcon)
{
    EXPECT_EQ(window.windowTitle().toStdString(), "macOS Sierra Readiness");
    EXPECT_FALSE(window.windowIcon().pixmap(64).isNull());
}

TEST_F(CheckerWindow, AboutShowsTheNameVersionAndLicence)
{
    window.show();

    child<QAction>("about_action")->trigger();

    // The box is looked up right after the trigger, so the action must return while the box is
    // still open. A box run with exec() would hold the test at the trigger.
    auto *about = window.findChild<QMessageBox *>("about_box");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->textFormat(), Qt::PlainText);
    // SIERRA_VERSION has to be a string literal, as it is joined to the text before it at compile
    // time.
    EXPECT_EQ(about->text().toStdString(), "macOS Sierra Readiness\nVersion " SIERRA_VERSION);
    EXPECT_TRUE(about->informativeText().contains(u"MIT licence"));
    EXPECT_TRUE(about->detailedText().startsWith(u"MIT License\n\nCopyright (c) "));
    EXPECT_TRUE(about->detailedText().contains(u"Permission is hereby granted"));
    about->close();
}

} // namespace
