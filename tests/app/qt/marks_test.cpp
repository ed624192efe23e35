// What the window says beside the fields: a mark by each version, a note when a Recheck leaves
// the versions telling otherwise than the verdict, the status line that tells what the checker
// did, and how these reach Copy Results and a screen reader. The real probes run on copies of the
// sample Macs, so that a test can change a Mac between the launch and a Recheck.
#include "appdelegate.h"
#include "images.h"
#include "machine.h"
#include "mainwindow.h"
#include "statusline.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr const char *newerAgentConfig = "<Configuration>\n<Version>5.0.4.2222</Version>\n"
                                         "</Configuration>\n";
constexpr const char *olderAgentConfig = "<Configuration>\n<Version>5.0.3.100</Version>\n"
                                         "</Configuration>\n";

// A sample Mac with the checker on it. It is a plain class and not a fixture, because each test
// picks its sample and decides when to launch. The order is construct, launch, change the disk
// through the machine, recheck. Before launch the disk is filled but no field has been set.
class SampleMac {
public:
    explicit SampleMac(const char *sample)
    {
        std::filesystem::copy(std::filesystem::path(SIERRA_EXAMPLES) / sample, machine.root(),
                              std::filesystem::copy_options::recursive);
    }

    void launch() { delegate.applicationDidFinishLaunching(platform::Notification{}); }
    // Goes through the menu's action, so the window's own handling of a Recheck runs too and not
    // just the delegate's.
    void recheck() { window.findChild<QAction *>("recheck_action")->trigger(); }

    QLabel *label(const char *name) { return window.findChild<QLabel *>(name); }
    // Gives what the line edit displays, which for a very long text is less than the delegate's
    // value.
    std::string shown(const char *field)
    {
        return window.findChild<QLineEdit *>(field)->text().toStdString();
    }
    // Replaces whatever the clipboard held before, then reads it back as another application
    // would.
    std::string copied()
    {
        window.findChild<QAction *>("copy_results_action")->trigger();
        return QGuiApplication::clipboard()->text().toStdString();
    }

    // The delegate needs the machine's root and the window needs the delegate, so these three must
    // stay in this order.
    Machine machine;
    AppDelegate delegate{platform::FileManager(machine.root())};
    MainWindow window{delegate};
};

// A text put into one version field and the mark it must bring about. The words are expected
// twice, as the mark's tooltip and as its accessible name, so a sighted user and a screen reader
// get the same.
struct MarkedText {
    const char *name;
    const char *field;
    std::string text;
    const char *mark;
    const char *image;
    std::string words;
};

class VersionMark : public testing::TestWithParam<MarkedText> {};

TEST_P(VersionMark, FollowsTheFieldsTextInPictureAndWordsAndLeavesTheText)
{
    const MarkedText &row = GetParam();
    SampleMac mac("up-to-date");
    mac.launch();
    // One side is made a std::string so that the characters are compared. Two plain pointers would
    // be compared by address.
    const auto field = std::string(row.field) == "agent_version" ? mac.delegate.agent_version()
                                                                 : mac.delegate.av_version();

    // The text goes straight into the field after the launch, so the disk plays no part and any
    // text can be tried.
    field->setStringValue(row.text);

    const QLabel *mark = mac.label(row.mark);
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isHidden());
    EXPECT_EQ(mark->pixmap().toImage(), readyPixmap(row.image).toImage());
    EXPECT_EQ(mark->toolTip().toStdString(), row.words);
    // The accessibility query takes a pointer to a non-const object, hence the cast. The label is
    // only read.
    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(const_cast<QLabel *>(mark));
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), row.words);
    EXPECT_FALSE(accessible->text(QAccessible::Description).isEmpty());
    EXPECT_EQ(field->stringValue(), row.text);
    // A text too long to display whole is shown cut, as it was before it had a mark.
    if (row.text.size() < 1000) {
        EXPECT_EQ(mac.shown(row.field), row.text);
    }
    // The launch's verdict stays even where the new text no longer meets the requirement.
    EXPECT_EQ(mac.shown("osx_version"), "macOS Sierra is up to date");
}

// The three states are a text that contains the required version, one that does not, and a message
// that stands in place of a version.
constexpr const char *met = ":/icons/mark-met.rgba";
constexpr const char *notMet = ":/icons/mark-not-met.rgba";
constexpr const char *unchecked = ":/icons/mark-unchecked.rgba";

// A mark looks for the required version inside the text and does not compare versions by size. So
// 10.2.10 is met, as it contains 10.2.1, while the higher 10.3.0 is not met. An empty text counts
// as not met, but the probes' messages count as unchecked.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfFieldText, VersionMark,
    testing::Values(
        MarkedText{"Agent", "agent_version", "5.0.4.283", "agent_mark", met, "contains 5.0.4"},
        MarkedText{"OlderAgent", "agent_version", "5.0.3.100", "agent_mark", notMet,
                   "does not contain 5.0.4"},
        MarkedText{"EmptyAgent", "agent_version", "", "agent_mark", notMet,
                   "does not contain 5.0.4"},
        MarkedText{"AgentNotFound", "agent_version", "NOT FOUND", "agent_mark", unchecked,
                   "could not be read"},
        MarkedText{"BadAgent", "agent_version", "Bad Agent Found", "agent_mark", unchecked,
                   "could not be read"},
        MarkedText{"UnreadableAgent", "agent_version", "Unreadable Agent File", "agent_mark",
                   unchecked, "could not be read"},
        // The mark judges the exact text, beyond what the field displays of a very long one.
        MarkedText{"VersionBeyondTheDisplay", "agent_version", std::string(150'000, 'W') + "5.0.4",
                   "agent_mark", met, "contains 5.0.4"},
        MarkedText{"VirusScan", "av_version", "10.2.10", "av_mark", met, "contains 10.2.1"},
        MarkedText{"NewerVirusScan", "av_version", "10.3.0", "av_mark", notMet,
                   "does not contain 10.2.1"},
        MarkedText{"VirusScanNotFound", "av_version", "NOT FOUND", "av_mark", unchecked,
                   "could not be read"},
        MarkedText{"UnreadableReceipt", "av_version", "Unreadable VirusScan Receipt", "av_mark",
                   unchecked, "could not be read"}),
    [](const testing::TestParamInfo<MarkedText> &row) { return std::string(row.param.name); });

// A reader who cannot tell the colours apart tells the marks by their outlines alone.
TEST(VersionMarks, DifferInShapeAtEachScale)
{
    for (const char *scale : {"", "@2x"}) {
        std::vector<QImage> outlines;
        for (const char *mark : {"met", "not-met", "unchecked"}) {
            const QImage image =
                readyImage(QStringLiteral(":/icons/mark-%1%2.rgba").arg(mark, scale));
            ASSERT_FALSE(image.isNull()) << mark << scale;
            // With the colours dropped, marks that differ in colour alone would be equal here.
            outlines.push_back(image.convertToFormat(QImage::Format_Alpha8));
        }
        for (std::size_t one = 0; one < outlines.size(); ++one)
            for (std::size_t other = one + 1; other < outlines.size(); ++other)
                EXPECT_NE(outlines[one], outlines[other]) << one << " and " << other << scale;
    }
}

TEST(VersionMarks, AreHiddenUntilTheLaunchSetsTheFields)
{
    // There is no launch in this test on purpose: an unset field has nothing to judge, and a mark
    // beside it would claim a result.
    SampleMac mac("up-to-date");

    EXPECT_TRUE(mac.label("agent_mark")->isHidden());
    EXPECT_TRUE(mac.label("av_mark")->isHidden());
}

// A launch on a sample, one change to its agent file and a Recheck. The verdict given here is the
// one from the launch, which must still be shown at the end.
struct RecheckStory {
    const char *name;
    const char *sample;
    const char *agentConfig; // nullptr: the agent file is removed before the Recheck
    std::string verdict;
    std::string agentMark;
    bool note;
};

class AfterARecheck : public testing::TestWithParam<RecheckStory> {};

TEST_P(AfterARecheck, TheMarksFollowTheVerdictStaysAndTheNoteTellsWhenTheyPart)
{
    const RecheckStory &story = GetParam();
    SampleMac mac(story.sample);
    mac.launch();
    // Right after a launch the verdict and the versions come from the same disk, so there is
    // nothing for a note to tell.
    ASSERT_TRUE(mac.label("verdict_note")->isHidden());
    if (story.agentConfig == nullptr)
        mac.machine.remove(agent_config_path);
    else
        mac.machine.write(agent_config_path, story.agentConfig);

    mac.recheck();

    EXPECT_EQ(mac.shown("osx_version"), story.verdict);
    EXPECT_EQ(mac.label("agent_mark")->accessibleName().toStdString(), story.agentMark);
    // The window is never shown in this test, so isVisible would be false for every label.
    // isHidden tells whether the label itself was hidden.
    EXPECT_EQ(!mac.label("verdict_note")->isHidden(), story.note);
}

INSTANTIATE_TEST_SUITE_P(
    Stories, AfterARecheck,
    testing::Values(
        RecheckStory{"AgentUpdatedOnANotReadyMac", "old-agent", newerAgentConfig,
                     "NOT ready for macOS Sierra", "contains 5.0.4", true},
        RecheckStory{"AgentRemovedFromAnUpToDateMac", "up-to-date", nullptr,
                     "macOS Sierra is up to date", "could not be read", true},
        RecheckStory{"AgentDowngradedOnAReadyMac", "ready", olderAgentConfig,
                     "READY for macOS Sierra", "does not contain 5.0.4", true},
        RecheckStory{"NothingChanged", "ready", "<Version>5.0.4.283</Version>\n",
                     "READY for macOS Sierra", "contains 5.0.4", false},
        RecheckStory{"StillNotReady", "old-agent", nullptr, "NOT ready for macOS Sierra",
                     "could not be read", false},
        // No version can make an unsupported system ready, so nothing parts from its verdict.
        RecheckStory{"AgentRemovedOnAnUnsupportedSystem", "old-os", nullptr,
                     "Unsupported OS X Version", "could not be read", false}),
    [](const testing::TestParamInfo<RecheckStory> &row) { return std::string(row.param.name); });

TEST(VerdictNote, GoesAgainWhenASecondRecheckFindsTheLaunchVersions)
{
    SampleMac mac("old-agent");
    mac.launch();
    mac.machine.write(agent_config_path, newerAgentConfig);
    mac.recheck();
    ASSERT_FALSE(mac.label("verdict_note")->isHidden());

    // This brings back a version that fits the NOT ready verdict. The note has to be judged afresh
    // at each Recheck and may not stay once it has been shown.
    mac.machine.write(agent_config_path, olderAgentConfig);
    mac.recheck();

    EXPECT_TRUE(mac.label("verdict_note")->isHidden());
}

struct Copied {
    const char *sample;
    std::vector<std::string> lines;
};

class CopyResults : public testing::TestWithParam<Copied> {};

// Help requests have always carried the first three lines: they stay as they were, first.
TEST_P(CopyResults, KeepsTheThreeLinesFirstAndThenTheMarksInWords)
{
    SampleMac mac(GetParam().sample);
    mac.launch();

    std::string expected;
    for (const std::string &line : GetParam().lines)
        expected += line + '\n';
    // The whole text is compared, so this also shows that no note line is added while the versions
    // agree with the verdict.
    EXPECT_EQ(mac.copied(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, CopyResults,
    testing::Values(
        Copied{"old-agent",
               {"McAfee agent (needs 5.0.4): 5.0.3.100", "VirusScan (needs 10.2.1): 10.2.1",
                "Readiness, judged at launch: NOT ready for "
                "macOS Sierra",
                "Agent mark: does not contain 5.0.4", "VirusScan mark: contains 10.2.1"}},
        Copied{"damaged",
               {"McAfee agent (needs 5.0.4): Bad Agent Found",
                "VirusScan (needs 10.2.1): Unreadable "
                "VirusScan Receipt",
                "Readiness, judged at launch: NOT ready for "
                "macOS Sierra",
                "Agent mark: could not be read", "VirusScan mark: could not be read"}}),
    [](const testing::TestParamInfo<Copied> &row) {
        // The sample's name holds a hyphen, which a test name may not, so each row gets a
        // written-out name.
        return row.param.sample == std::string("damaged") ? "Damaged" : "OldAgent";
    });

TEST(CopyResults, EndsWithTheNoteWhenTheVersionsPartFromTheVerdict)
{
    SampleMac mac("old-agent");
    mac.launch();
    mac.machine.write(agent_config_path, newerAgentConfig);
    mac.recheck();

    // The note is taken from the label, so the copy must match the window whatever the wording.
    // Only the advice to start the checker again is pinned, at the end of the test.
    const std::string note = mac.label("verdict_note")->text().toStdString();
    EXPECT_EQ(mac.copied(), "McAfee agent (needs 5.0.4): 5.0.4.2222\n"
                            "VirusScan (needs 10.2.1): 10.2.1\n"
                            "Readiness, judged at launch: NOT ready for macOS Sierra\n"
                            "Agent mark: contains 5.0.4\n"
                            "VirusScan mark: contains 10.2.1\n" +
                                note + "\n");
    EXPECT_NE(note.find("start the checker again"), std::string::npos) << note;
}

TEST(StatusLineWords, NeverWidenTheWindowAndShowWholeInTheTooltip)
{
    SampleMac mac("damaged");
    mac.launch();
    mac.window.show();
    // The first layout has to be finished before the size is noted, so that any later change comes
    // from the long words.
    QCoreApplication::processEvents();
    const QSize shownSize = mac.window.size();
    auto *status = mac.window.findChild<StatusLine *>("status_line");
    const QString words = QString(300, u'W');

    status->announce(words, words);
    QCoreApplication::processEvents();

    EXPECT_EQ(mac.window.size(), shownSize);
    EXPECT_EQ(status->toolTip(), words);
    // The last character must be an ellipsis. Unlike in the version fields, where the ellipsis is
    // only painted, the label's text itself is shortened, and the tooltip keeps the whole words.
    EXPECT_TRUE(status->text().endsWith(QChar(0x2026))) << status->text().toStdString();
}

// What the status line tells assistive technology: each announcement goes out as a change of its
// accessible name, which the accessibility bridge carries to a screen reader.
class Announcements : public testing::Test {
protected:
    // Has to be called before the launch if the verdict's announcement is to be heard, since
    // signals sent earlier are lost.
    void listenTo(SampleMac &mac)
    {
        auto *status = mac.window.findChild<StatusLine *>("status_line");
        ASSERT_NE(status, nullptr);
        // With the status line as the context object, the connection ends when the window and its
        // status line are destroyed.
        QObject::connect(status, &StatusLine::announced, status,
                         [this, status](const QString &words) {
                             // The accessible name must already hold the new words when the signal
                             // goes out, because a listener may read it at that moment.
                             EXPECT_EQ(status->accessibleName(), words);
                             heard.push_back(words.toStdString());
                         });
    }

    // Keeps every announcement in order, repeats included, so that tests can count them.
    std::vector<std::string> heard;
};

// The launch sets the fields before the window shows, as the application does, and the
// accessibility bridge turns active after that: the verdict is told once the window is there and
// the bridge listens, and only once.
TEST_F(Announcements, TellTheVerdictOnceWhenTheWindowIsShownAndHeard)
{
    SampleMac mac("ready");
    listenTo(mac);
    mac.launch();
    mac.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mac.window));
    // The window is on the screen but nothing listens yet. An announcement made now would be lost,
    // so the verdict has to wait.
    EXPECT_EQ(heard, std::vector<std::string>{});

    QAccessible::setActive(true);
    QCoreApplication::processEvents();
    // Showing the window again and turning accessibility off and on both repeat the conditions
    // that released the verdict. Neither may release it a second time.
    mac.window.hide();
    mac.window.show();
    QAccessible::setActive(false);
    QAccessible::setActive(true);
    QCoreApplication::processEvents();

    EXPECT_EQ(heard, std::vector<std::string>{"Judged at launch: READY for macOS Sierra"});
    QAccessibleInterface *status = QAccessible::queryAccessibleInterface(mac.label("status_line"));
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
}

TEST_F(Announcements, TellWhatEachRecheckFoundEvenWhenItIsTheSame)
{
    SampleMac mac("up-to-date");
    listenTo(mac);
    mac.launch();
    mac.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mac.window));
    // Drops anything that the launch and the showing brought, so that only the three Rechecks are
    // counted.
    heard.clear();

    mac.recheck();
    mac.recheck();
    mac.machine.remove(agent_config_path);
    mac.recheck();

    const std::string found = "Rechecked: agent contains 5.0.4, VirusScan contains 10.2.1.";
    const std::vector<std::string> &names = heard;
    // One announcement for each Recheck. The second finds the same as the first, yet it must be
    // heard, or a user could not tell that the key press did anything.
    ASSERT_EQ(names.size(), 3U);
    EXPECT_EQ(names[0], found);
    EXPECT_EQ(names[1], found);
    const std::string shown = "Rechecked: agent could not be read, VirusScan contains 10.2.1.";
    // The third announcement joins the finding and the note with a space, because the missing
    // agent no longer fits the up-to-date verdict. The status line's own words stop before the
    // note, which has its own label in the window.
    EXPECT_EQ(names[2], shown + " " + mac.label("verdict_note")->text().toStdString());
    EXPECT_EQ(mac.window.findChild<StatusLine *>("status_line")->words().toStdString(), shown);
}

} // namespace
