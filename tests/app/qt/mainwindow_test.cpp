// The checker's window with its delegate, on an up-to-date Mac's disk copied to a folder, so
// that a test can change the disk between the launch and a recheck.
#include "appdelegate.h"
#include "images.h"
#include "machine.h"
#include "mainwindow.h"
#include "qtobjects.h"
#include "qtstatusfield.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// These are the texts that the three fields hold after a launch on the up-to-date sample. Tests
// compare against them to tell a field that a step changed from one that it left alone.
constexpr const char *upToDateAgent = "5.0.4.283";
constexpr const char *upToDateVirusScan = "10.2.1";
constexpr const char *upToDateVerdict = "macOS Sierra is up to date";

// Every test gets its own disk copy, delegate and window. The launch has already run when a test
// body starts, but the window is not shown yet, so a test that sends keys or needs focus calls
// showActive first.
class CheckerWindow : public testing::Test {
protected:
    CheckerWindow()
    {
        // The disk has to be filled before the launch reads it. Without the recursive option the
        // copy would leave out the sample's subfolders.
        std::filesystem::copy(fixture("app/up-to-date"), machine.root(),
                              std::filesystem::copy_options::recursive);
        // The window member already exists here, so the fields are connected when the launch
        // writes its results into them.
        delegate.applicationDidFinishLaunching(platform::Notification{});
    }

    // A fatal assertion can only stand in a function that returns void, and it leaves this helper
    // alone, not the calling test. The wait matters because focus and shortcuts work only in the
    // active window.
    void showActive()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Looks a widget up by object name and type together, so a widget of the right name but
    // another class counts as missing. The failure is recorded with the name and null is returned,
    // because a function with a return value cannot use a fatal assertion.
    template <typename Widget = QWidget> Widget *child(const char *name)
    {
        auto *widget = window.findChild<Widget *>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The order is agent, VirusScan, verdict, and the expected lists must follow it. The texts
    // come from the line edits and not from the delegate, so they are what a user would read.
    std::vector<std::string> shownTexts()
    {
        std::vector<std::string> texts;
        for (const char *name : {"agent_version", "av_version", "osx_version"})
            texts.push_back(child<QLineEdit>(name)->text().toStdString());
        return texts;
    }

    // When nothing has the focus this gives an empty string, so that a lost focus shows up as a
    // readable mismatch and not as a null dereference.
    std::string focusedName() const
    {
        const QWidget *focused = QApplication::focusWidget();
        return focused == nullptr ? "" : focused->objectName().toStdString();
    }

    // The order of these members matters: the delegate is made from the machine's root and the
    // window from the delegate. Destruction runs the other way, so the window goes first and the
    // machine last.
    Machine machine;
    AppDelegate delegate{platform::FileManager(machine.root())};
    MainWindow window{delegate};
};

TEST_F(CheckerWindow, ConnectsTheDelegatesPropertiesToTheWidgetsOfTheirNames)
{
    // The delegate hands out platform interfaces. Casting to the Qt classes uncovers the widget
    // behind each, and the cast gives null if the property holds some other implementation.
    const auto *button = dynamic_cast<platform::QtButton *>(delegate.check_button().get());
    const auto *exitWindow = dynamic_cast<platform::QtWindow *>(delegate.exit_button().get());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(exitWindow, nullptr);
    EXPECT_EQ(button->button(), child("check_button"));
    // The property exit_button stands for the window itself and not for a push button, which is
    // why the window carries that object name.
    EXPECT_EQ(exitWindow->window(), &window);
    EXPECT_EQ(window.objectName(), "exit_button");

    const std::pair<std::shared_ptr<platform::StatusField>, const char *> fields[] = {
        {delegate.agent_version(), "agent_version"},
        {delegate.av_version(), "av_version"},
        {delegate.osx_version(), "osx_version"},
    };
    for (const auto &[field, name] : fields) {
        const auto *shown = dynamic_cast<platform::QtStatusField *>(field.get());
        ASSERT_NE(shown, nullptr) << name;
        // Pointers are compared, not texts: what the delegate writes must land in this very
        // widget, even when two fields hold equal texts.
        EXPECT_EQ(shown->lineEdit(), child(name)) << name;
    }
}

// One way for a user to ask for a recheck. The window is passed in at the time of the press,
// because the table of rows is built before any fixture exists. The name ends up in the test's
// name, so it must be unique and free of spaces and hyphens.
struct RecheckPress {
    const char *name;
    std::function<void(QWidget &window)> press;
};

class Recheck : public CheckerWindow, public testing::WithParamInterface<RecheckPress> {};

// The agent file goes away after the launch: the recheck must read the disk again, and must
// leave the verdict as it was judged at launch.
TEST_P(Recheck, ReadsTheAgentAndVirusScanAgainAndKeepsTheVerdict)
{
    // Several rows send keys or shortcuts, and these need an active window.
    showActive();
    machine.remove(agent_config_path);

    GetParam().press(window);

    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{"NOT FOUND", upToDateVirusScan, upToDateVerdict}));
}

// The rows' functions capture nothing and so cannot reach the fixture's child helper. This
// stand-alone lookup serves them, and it returns null without recording a failure.
QWidget *namedChild(QWidget &window, const char *name)
{
    return window.findChild<QWidget *>(name);
}

// All rows must end in the same recheck, whether it starts at the button, in a field, from a
// shortcut or from the menu. A new way to recheck needs only a new row.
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
                         // Space and Return have a row each because a push button treats them by
                         // different rules: Space presses any focused button, while Return depends
                         // on the button's default settings or on the window's handling.
                         QTest::keyClick(namedChild(window, "check_button"), Qt::Key_Return);
                     }},
        RecheckPress{"ReturnInAField",
                     [](QWidget &window) {
                         QWidget *field = namedChild(window, "av_version");
                         // The key goes to a field that has the focus, so the press has to find
                         // its way from a read-only line edit to the recheck.
                         field->setFocus();
                         QTest::keyClick(field, Qt::Key_Return);
                     }},
        RecheckPress{"KeypadEnterInAField",
                     [](QWidget &window) {
                         QWidget *field = namedChild(window, "osx_version");
                         field->setFocus();
                         // The keypad's key has its own code, Key_Enter, and carries the keypad
                         // modifier. Handling that looks for Key_Return alone would miss it.
                         QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
                     }},
        RecheckPress{"RefreshShortcut",
                     [](QWidget &window) {
                         // The standard Refresh key differs between platforms, and the sequence
                         // made from it takes the platform's first binding.
                         QTest::keySequence(&window, QKeySequence(QKeySequence::Refresh));
                     }},
        RecheckPress{"ReloadShortcut",
                     [](QWidget &window) {
                         // Ctrl+R has to work whatever the platform's own refresh key is, so it is
                         // pressed by its literal keys.
                         QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::Key_R));
                     }},
        RecheckPress{"MenuEntry",
                     [](QWidget &window) {
                         // Triggering the action takes the menu entry's path without opening the
                         // menu.
                         window.findChild<QAction *>("recheck_action")->trigger();
                     }}),
    [](const testing::TestParamInfo<RecheckPress> &row) { return std::string(row.param.name); });

TEST_F(CheckerWindow, OsxReadyChangesNothing)
{
    // Both files go away so that a fresh probe of either would show in a field. Three unchanged
    // texts then mean that osx_ready wrote no new result.
    machine.remove(agent_config_path);
    machine.remove(system_version_path);

    delegate.osx_ready(delegate.check_button().get());

    EXPECT_EQ(shownTexts(),
              (std::vector<std::string>{upToDateAgent, upToDateVirusScan, upToDateVerdict}));
}

TEST_F(CheckerWindow, CopyResultsPutsCaptionsAndTextsOnTheClipboard)
{
    showActive();
    // The clipboard is shared by all tests in the process. Clearing it keeps a text copied by an
    // earlier test from meeting the expectation below.
    QGuiApplication::clipboard()->clear();

    // Shift sets this shortcut apart from the plain copy key, which copies the selection inside a
    // field.
    QTest::keySequence(&window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));

    // The caption lines come first and the mark lines after them, each ended by a newline. No note
    // follows, since the versions still agree with the verdict.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "McAfee agent (needs 5.0.4): 5.0.4.283\n"
              "VirusScan (needs 10.2.1): 10.2.1\n"
              "Readiness, judged at launch: macOS Sierra is up to date\n"
              "Agent mark: contains 5.0.4\n"
              "VirusScan mark: contains 10.2.1\n");
}

TEST_F(CheckerWindow, CopyResultsCopiesTheExactTextsOfTheFields)
{
    // The stray control characters must survive the copy. The first line therefore ends in \r\n,
    // where \r belongs to the value and \n to the report, and the tab stays between the caption
    // and 10.2.1. Both marks still say "contains", because the required version is somewhere in
    // each text.
    delegate.agent_version()->setStringValue("5.0.4.283\r");
    delegate.av_version()->setStringValue("\t10.2.1");

    child<QAction>("copy_results_action")->trigger();

    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "McAfee agent (needs 5.0.4): 5.0.4.283\r\n"
              "VirusScan (needs 10.2.1): \t10.2.1\n"
              "Readiness, judged at launch: macOS Sierra is up to date\n"
              "Agent mark: contains 5.0.4\n"
              "VirusScan mark: contains 10.2.1\n");
}

TEST_F(CheckerWindow, FieldsAreReadOnlyButSelectableAndCopyableByKeyboard)
{
    showActive();
    auto *verdict = child<QLineEdit>("osx_version");
    verdict->setFocus();

    QTest::keyClicks(verdict, "x");
    QTest::keyClick(verdict, Qt::Key_Backspace);
    // Read-only must not turn into disabled: a disabled field could not take the focus, and its
    // text could be neither selected nor copied from the keyboard.
    QTest::keySequence(verdict, QKeySequence(QKeySequence::SelectAll));
    QTest::keySequence(verdict, QKeySequence(QKeySequence::Copy));

    EXPECT_EQ(verdict->text().toStdString(), upToDateVerdict);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), upToDateVerdict);
}

TEST_F(CheckerWindow, FocusStartsOnRecheckAndTabGoesThroughTheFields)
{
    showActive();
    std::vector<std::string> visited{focusedName()};

    // Four Tabs pass the three fields and come back to the button, so the ring closes with no
    // other stop in it. Each key goes to the widget that has the focus at that moment, as a real
    // key press would.
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(focusedName());
    }

    EXPECT_EQ(visited, (std::vector<std::string>{"check_button", "agent_version", "av_version",
                                                 "osx_version", "check_button"}));
}

// Qt's own styles: Fusion, which desktops without a style of their own get, and Windows.
class FocusInStyle : public testing::TestWithParam<const char *> {
protected:
    // The style belongs to the whole application, so it is set before the test builds its window
    // and put back in the destructor. Otherwise later tests would run in the wrong style.
    FocusInStyle() { QApplication::setStyle(QString::fromLatin1(GetParam())); }
    ~FocusInStyle() override { QApplication::setStyle(defaultStyle); }

    // Member initializers run before the constructor's body, so this still reads the style that
    // was there before. The name is kept and not the pointer, because setStyle deletes the style
    // it replaces.
    const QString defaultStyle = QApplication::style()->name();
};

// Recheck has the focus from the start, set by the window and not by a key; a style that shows
// focus only after keyboard navigation must show it there too, as it does on a field.
TEST_P(FocusInStyle, IsVisibleOnRecheckFromTheStart)
{
    // This test has a machine, delegate and window of its own so that the window is created under
    // the chosen style. No launch runs, as the focus is there without any results.
    Machine machine;
    AppDelegate delegate{platform::FileManager(machine.root())};
    MainWindow window{delegate};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto *button = window.findChild<QPushButton *>("check_button");
    ASSERT_TRUE(button->hasFocus());
    // The first picture must be taken before the focus moves away. Both show the same button, so a
    // difference between them is the style's drawing of the focus.
    const QImage focused = button->grab().toImage();

    window.findChild<QLineEdit *>("agent_version")->setFocus();
    const QImage unfocused = button->grab().toImage();

    EXPECT_NE(focused, unfocused);
}

INSTANTIATE_TEST_SUITE_P(QtStyles, FocusInStyle, testing::Values("Fusion", "Windows"),
                         [](const testing::TestParamInfo<const char *> &style) {
                             return std::string(style.param);
                         });

struct Accessible {
    const char *field;
    const char *name;
    // Null for a widget that no caption labels. The button is such a case, and the check of the
    // label relation is skipped for it.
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
        // This relation is how a screen reader ties a caption to its field. Exactly one label is
        // expected, and it must be the caption widget of the same row.
        const auto labels = widget->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << expected.field;
        EXPECT_EQ(labels.front().first->object(), child(expected.caption)) << expected.field;
    }
}

// The room a line edit leaves for its text, as the style draws it.
int textWidth(const QLineEdit *field)
{
    // QLineEdit keeps two pixels free on each side of its text and offers no call to ask for them,
    // so the sum of four is written out here.
    constexpr int lineEditInnerMargins = 2 * 2;
    // The option is filled by hand because the line edit's own initStyleOption is protected. The
    // frame width has to be set too, since a style may take it off the contents rectangle.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    return contents.width() - margins.left() - margins.right() - lineEditInnerMargins;
}

TEST_F(CheckerWindow, FieldsFitTheLongestMessagesUnclipped)
{
    // The layout gives the fields their real widths only when the window is shown.
    window.show();
    for (const char *name : {"agent_version", "av_version", "osx_version"}) {
        // Each message is measured in each field, also where that field would not show it. The
        // field's own font counts, so the bold verdict needs more room for the same words.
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
    // Pending layout work has to finish before the sizes are noted, or a late first layout would
    // look like an effect of the long text.
    QCoreApplication::processEvents();
    const QSize shownSize = window.size();
    const QSize preferredSize = window.sizeHint();

    // Still holding the required version, so that no note below the verdict takes room of its own.
    delegate.agent_version()->setStringValue("5.0.4" + std::string(99'995, 'W'));
    QCoreApplication::processEvents();

    EXPECT_EQ(window.size(), shownSize);
    EXPECT_EQ(window.sizeHint(), preferredSize);
    // 5 characters of version and 99'995 letters make 100'000, and the field holds them all. The
    // width is kept by scrolling and not by dropping text.
    EXPECT_EQ(child<QLineEdit>("agent_version")->text().size(), 100'000);
}

// Shows the window up front so that the field has its final width, on which it depends whether a
// text fits.
class LongValue : public CheckerWindow {
protected:
    LongValue()
    {
        window.show();
        QCoreApplication::processEvents();
    }

    // What the field shows on hover: the tooltip's text, or nothing when it shows none.
    QString hover(QLineEdit *hovered)
    {
        QToolTip::hideText();
        // The event carries the same point twice, once in the field's coordinates and once in the
        // screen's.
        QHelpEvent hovering(QEvent::ToolTip, hovered->rect().center(),
                            hovered->mapToGlobal(hovered->rect().center()));
        // sendEvent delivers at once, so the field has handled the hover by the time the tooltip
        // is asked for.
        QCoreApplication::sendEvent(hovered, &hovering);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // The grab renders the widget itself and does not read the screen, so other windows cannot
    // spoil the picture.
    static QImage painted(QLineEdit *shown)
    {
        shown->repaint();
        return shown->grab().toImage();
    }

    // The field's text in a line edit of the same window, size and kind, without the mark.
    QImage paintedAsPlainLineEdit()
    {
        QLineEdit plain(field->parentWidget());
        plain.setReadOnly(true);
        plain.setFont(field->font());
        plain.setText(field->text());
        // setText leaves the cursor at the end, which would scroll a long text to its last
        // letters. Moving it to the start shows the same beginning as the checked field.
        plain.setCursorPosition(0);
        plain.setGeometry(field->geometry());
        plain.show();
        return painted(&plain);
    }

    // Initialized after the base fixture and before this class's constructor body, so the window
    // exists but is not shown yet.
    QLineEdit *field = child<QLineEdit>("av_version");
};

TEST_F(LongValue, ATextThatFitsShowsNoTooltip)
{
    EXPECT_EQ(hover(field), QString());
}

TEST_F(LongValue, ATextThatDoesNotFitShowsItWholeInATooltip)
{
    // Markup and runs of spaces in a damaged file's text are shown as they are.
    const std::string text = "<b>10.2.1</b>  " + std::string(200, 'W') + " &amp; end";
    // If the tooltip took this text as markup, the tags would vanish, the two spaces would shrink
    // to one and &amp; would turn into a bare &. The 200 wide letters make it too long for the
    // field.
    delegate.av_version()->setStringValue(text);

    // The document reads the tooltip as rich text, and its plain text is what a user sees. It
    // equals the original only if the markup was escaped and the spaces were kept.
    QTextDocument tip;
    tip.setHtml(hover(field));

    EXPECT_EQ(tip.toPlainText().toStdString(), text);
    EXPECT_EQ(field->text().toStdString(), text);
}

TEST_F(LongValue, ATooltipShowsTheTextUpToTheDisplayBound)
{
    delegate.av_version()->setStringValue(std::string(150'000, 'W'));

    QTextDocument tip;
    tip.setHtml(hover(field));

    // The tooltip is compared with the field and not with the full value: both show the bounded
    // text, while the delegate's value keeps all 150'000 characters.
    EXPECT_EQ(tip.toPlainText(), field->text());
    EXPECT_EQ(delegate.av_version()->stringValue().size(), 150'000U);
}

// The mark is drawn, not written into the text: copying the field gives the exact text.
TEST_F(LongValue, MarksTheCutEndWithAnEllipsisAndKeepsTheText)
{
    const std::string text(200, 'W');
    delegate.av_version()->setStringValue(text);

    const QImage marked = painted(field);
    const QImage unmarked = paintedAsPlainLineEdit();

    ASSERT_EQ(marked.size(), unmarked.size());
    // The ellipsis belongs at the cut end, on the right. The left halves must match pixel for
    // pixel, and the pictures as a whole must not.
    const int half = marked.width() / 2;
    EXPECT_EQ(marked.copy(0, 0, half, marked.height()), unmarked.copy(0, 0, half, marked.height()));
    EXPECT_NE(marked, unmarked);
    field->selectAll();
    field->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), text);
}

TEST_F(LongValue, AFieldWhoseTextFitsIsPaintedAsAPlainLineEdit)
{
    // The launch's 10.2.1 fits, so the field's own painting may not change a single pixel.
    EXPECT_EQ(painted(field), paintedAsPlainLineEdit());
}

TEST_F(CheckerWindow, ShowsTheVerdictInBold)
{
    EXPECT_TRUE(child<QLineEdit>("osx_version")->font().bold());
    EXPECT_FALSE(child<QLineEdit>("agent_version")->font().bold());
}

// One sample Mac with the exact verdict expected for it and the icon that goes with that verdict.
struct SampleVerdict {
    const char *sample;
    const char *verdict;
    const char *iconName;
    const char *image;
    // Words that the icon's description must say, so that a screen reader tells the verdict.
    const char *saying;
};

// The real probes on the sample Macs, so that the icons follow the verdicts the delegate writes,
// word for word.
class VerdictIcon : public testing::TestWithParam<SampleVerdict> {};

TEST_P(VerdictIcon, FollowsTheVerdictWithItsPictureAndWords)
{
    const SampleVerdict &sample = GetParam();
    AppDelegate delegate{
        platform::FileManager(std::filesystem::path(SIERRA_EXAMPLES) / sample.sample)};
    MainWindow window{delegate};
    window.show();

    // The launch comes after the window is shown, unlike in the CheckerWindow fixture, so the icon
    // has to appear in a window that is already visible.
    delegate.applicationDidFinishLaunching(platform::Notification{});

    // The checks of the icon mean something only if the probes gave the expected verdict, so a
    // different one ends the test here.
    ASSERT_EQ(delegate.osx_version()->stringValue(), sample.verdict);
    auto *icon = window.findChild<QLabel *>("verdict_icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->isVisible());
    // Pixmaps have no comparison of their own, so both are turned into images, which compare by
    // their pixels.
    EXPECT_EQ(icon->pixmap().toImage(), readyPixmap(sample.image).toImage());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(icon);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), sample.iconName);
    EXPECT_TRUE(accessible->text(QAccessible::Description).contains(sample.saying))
        << accessible->text(QAccessible::Description).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Samples, VerdictIcon,
    testing::Values(SampleVerdict{"up-to-date", "macOS Sierra is up to date", "Up to date",
                                  ":/icons/verdict-up-to-date.rgba", "already runs macOS Sierra"},
                    SampleVerdict{"ready", "READY for macOS Sierra", "Ready",
                                  ":/icons/verdict-ready.rgba", "can be upgraded"},
                    SampleVerdict{"old-agent", "NOT ready for macOS Sierra", "Not ready",
                                  ":/icons/verdict-not-ready.rgba", "must be updated before"},
                    SampleVerdict{"old-os", "Unsupported OS X Version", "Unsupported",
                                  ":/icons/verdict-unsupported.rgba", "cannot be upgraded"}),
    [](const testing::TestParamInfo<SampleVerdict> &row) {
        std::string name;
        // Test names may not hold hyphens, so "up-to-date" becomes "uptodate".
        for (const char letter : std::string(row.param.sample))
            if (letter != '-')
                name += letter;
        return name;
    });

// A reader who cannot tell the colours apart tells the icons by their outlines alone.
TEST(VerdictIcons, DifferInShapeAtEachScale)
{
    for (const char *scale : {"", "@2x"}) {
        std::vector<QImage> outlines;
        for (const char *verdict : {"up-to-date", "ready", "not-ready", "unsupported"}) {
            const QImage image =
                readyImage(QStringLiteral(":/icons/verdict-%1%2.rgba").arg(verdict, scale));
            ASSERT_FALSE(image.isNull()) << verdict << scale;
            // Only the opacity is kept. Two icons of one outline in different colours would come
            // out equal here and fail the comparison below.
            outlines.push_back(image.convertToFormat(QImage::Format_Alpha8));
        }
        // Starting the inner loop one further on compares each pair once and no icon with itself:
        // four icons give six pairs.
        for (std::size_t one = 0; one < outlines.size(); ++one)
            for (std::size_t other = one + 1; other < outlines.size(); ++other)
                EXPECT_NE(outlines[one], outlines[other]) << one << " and " << other << scale;
    }
}

// The window shows the ready pixels; they must be those of the PNGs rendered beside them.
TEST(ReadyPixels, AreThoseOfTheirPngs)
{
    const QDir icons(QStringLiteral(SIERRA_ICONS));
    const QStringList pngs = icons.entryList({QStringLiteral("*.png")}, QDir::Files);
    // The fixed count keeps an empty or wrong folder from passing with no comparison made. It has
    // to change whenever a PNG is added or removed.
    ASSERT_EQ(pngs.size(), 18);
    for (const QString &png : pngs) {
        QImageReader reader(icons.filePath(png), "png");
        // Images of different formats never compare as equal, so both sides are brought to one
        // format and only the pixels decide.
        const QImage decoded = reader.read().convertToFormat(QImage::Format_ARGB32);
        QString ready = png;
        ready.replace(QStringLiteral(".png"), QStringLiteral(".rgba"));
        const QImage shown =
            readyImage(QStringLiteral(":/icons/") + ready).convertToFormat(QImage::Format_ARGB32);
        // Two null images are equal, so a PNG that could not be decoded has to be caught before
        // the comparison.
        ASSERT_FALSE(decoded.isNull()) << png.toStdString();
        EXPECT_EQ(shown, decoded) << ready.toStdString();
    }
}

// The null checks on readyImage elsewhere rely on this: a missing resource gives a null image.
TEST(ReadyPixels, AreNullForAMissingResource)
{
    EXPECT_TRUE(readyImage(QStringLiteral(":/icons/missing.rgba")).isNull());
}

TEST_F(CheckerWindow, ShowsNoVerdictIconForATextThatIsNoVerdict)
{
    window.show();
    auto *icon = child<QLabel>("verdict_icon");
    const QSize room = icon->size();

    // These are near misses: a trailing space, a missing capital, a trailing newline, a message of
    // another field and no text at all. The icon needs an exact match.
    for (const char *text : {"", "macOS Sierra is up to date ", "ready for macOS Sierra",
                             "NOT FOUND", "Unsupported OS X Version\n"}) {
        // A real verdict first brings the icon back, so that each text has to hide it anew and
        // none profits from the row before.
        delegate.osx_version()->setStringValue(upToDateVerdict);
        delegate.osx_version()->setStringValue(text);

        EXPECT_TRUE(icon->isHidden()) << text;
        EXPECT_TRUE(icon->accessibleName().isEmpty()) << text;
        EXPECT_EQ(icon->size(), room) << text;
    }
}

TEST_F(CheckerWindow, NamesItselfAndShowsItsIcon)
{
    EXPECT_EQ(window.windowTitle().toStdString(), "macOS Sierra Readiness");
    EXPECT_FALSE(window.windowIcon().pixmap(64).isNull());
}

TEST_F(CheckerWindow, AboutShowsTheNameVersionAndLicence)
{
    window.show();

    // The trigger must return while the box is open. A box run in its own event loop would hold
    // the test here until someone closed it.
    child<QAction>("about_action")->trigger();

    auto *about = window.findChild<QMessageBox *>("about_box");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->textFormat(), Qt::PlainText);
    // The version comes from the build and is joined to the text at compile time, so a new version
    // needs no change here.
    EXPECT_EQ(about->text().toStdString(), "macOS Sierra Readiness\nVersion " SIERRA_VERSION);
    EXPECT_EQ(about->informativeText().toStdString(),
              SIERRA_DESCRIPTION "\n\nMIT License\n"
                                 "Copyright (c) 2026 The Sierra Readiness developers");
    EXPECT_TRUE(about->detailedText().startsWith(u"MIT License\n\nCopyright (c) "));
    EXPECT_TRUE(about->detailedText().contains(u"Permission is hereby granted"));
    about->close();
}

// The box is as wide as its title and the title bar's buttons beside it, so that the window
// manager need not cut the title; its texts alone are narrower.
TEST_F(CheckerWindow, AboutIsWideEnoughForItsTitle)
{
    window.show();

    child<QAction>("about_action")->trigger();

    auto *about = window.findChild<QMessageBox *>("about_box");
    ASSERT_NE(about, nullptr);
    // The width is read only once the box is on the screen, when its layout has settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    const QFontMetrics metrics(about->font());
    EXPECT_EQ(about->windowTitle().toStdString(), "About macOS Sierra Readiness");
    // Six font heights are set aside for the title bar's buttons. With a font height of 16 pixels
    // the box must be at least 96 pixels wider than its title.
    EXPECT_GE(about->width(),
              metrics.horizontalAdvance(about->windowTitle()) + 6 * metrics.height());
    about->close();
}

} // namespace
