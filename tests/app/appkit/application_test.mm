// The application's life as AppKit runs it: the real entry, the real window, menu and delegate,
// the real event loop, and a Mac's disk in a folder. Each run is a process of its own, so a
// scenario reports what it sees as notes, which the test compares once the run has ended.
#include "appkitcompat.h"
#include "scenario.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace appkit_test;

std::string joined(const std::vector<std::string> &texts)
{
    std::string line;
    for (const std::string &text : texts)
        line += (line.empty() ? "" : " | ") + text;
    return line;
}

void noteShownTexts(RunningApplication &application)
{
    application.note("shown: " + joined(appkit_test::shownTexts(application.delegate)));
}

struct LaunchCase {
    const char *name;
    std::vector<std::string> arguments;
    bool emptyDisk;
    std::string shown;
};

class Launching : public testing::TestWithParam<LaunchCase> {};

// The verdict can only be "up to date" when it judges the agent and VirusScan texts of this same
// launch, and the window's first frame already holds them. GNUstep takes plain arguments for
// documents to open and would stop at an alert for each one: the scenario would then never run.
TEST_P(Launching, FillsTheFieldsBeforeTheWindowShowsAndEndsWithStatusZeroWhenClosed)
{
    const LaunchCase &launchCase = GetParam();
    const Machine emptyMac;
    const UpToDateMac upToDateMac;
    Launch launch = upToDateMac.launch(launchCase.arguments);
    if (launchCase.emptyDisk)
        launch.root = emptyMac.root();

    const Ending ending = appkit_test::runApplication(launch, [](RunningApplication &application) {
        noteShownTexts(application);
        application.note([NSApp modalWindow] == nil ? "no modal window" : "a modal window");
        closeWindow(application);
    });

    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log, concatenated(launchedBeforeShown, {"shown: " + launchCase.shown,
                                                             "no modal window", "asked to end"}));
}

INSTANTIATE_TEST_SUITE_P(
    Machines, Launching,
    testing::Values(
        LaunchCase{"UpToDate", {"sierra-readiness"}, false, "5.0.4.283 | 10.2.1 | " + upToDate},
        LaunchCase{"NothingInstalled",
                   {"sierra-readiness"},
                   true,
                   "NOT FOUND | NOT FOUND | Unsupported OS X Version"},
        LaunchCase{"PlainArgumentsOpenNothing",
                   {"sierra-readiness", "/etc/cma.d/EPOAGENT3700MACX/config.xml", "extra",
                    "--agent", "/tmp/missing.xml"},
                   false,
                   "5.0.4.283 | 10.2.1 | " + upToDate}),
    [](const testing::TestParamInfo<LaunchCase> &row) { return std::string(row.param.name); });

struct RoundTrip {
    const char *name;
    std::string text;
    // What the text field shows, as UTF-8: the text itself unless it cannot be shown whole.
    std::string shown;
};

// Whatever a probe sets is read back exactly, however AppKit lays it out in the window.
TEST(StatusField, ReadsBackExactlyTheTextThatWasSetAndShowsIt)
{
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::vector<RoundTrip> texts = {
        {"empty", "", ""},
        {"carriage return", "5.0.4.283    \r", "5.0.4.283    \r"},
        {"tab", "\t10.2.1\t", "\t10.2.1\t"},
        {"NUL", "5.0\0.4"s, "5.0\0.4"s},
        {"non-ASCII", "Versi\xC3\xB3n \xE7\x89\x88 \xF0\x9F\x8D\x8E",
         "Versi\xC3\xB3n \xE7\x89\x88 \xF0\x9F\x8D\x8E"},
        {"100,000 characters", std::string(100'000, '7'), std::string(100'000, '7')},
        {"one more than shown", std::string(100'001, '7'), std::string(100'000, '7') + ellipsis},
        {"bytes that are not UTF-8", "5.0\xFF\xC3", "5.0\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [&texts](RunningApplication &application) {
            const auto field = application.delegate.agent_version();
            const auto &shown = dynamic_cast<const platform::AppKitStatusField &>(*field);
            for (const RoundTrip &roundTrip : texts) {
                field->setStringValue(roundTrip.text);
                const bool exact = field->stringValue() == roundTrip.text;
                const bool shownAsExpected =
                    platform::utf8String([shown.textField() stringValue]) == roundTrip.shown;
                application.note(std::string(roundTrip.name) + (exact ? ": exact" : ": changed") +
                                 (shownAsExpected ? ", shown" : ", shown otherwise"));
            }
            closeWindow(application);
        });

    Log expected = launchedBeforeShown;
    for (const RoundTrip &roundTrip : texts)
        expected.push_back(std::string(roundTrip.name) + ": exact, shown");
    expected.push_back("asked to end");
    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log, expected);
}

using Trigger = std::function<void(RunningApplication &)>;

struct RecheckCase {
    const char *name;
    Trigger trigger;
};

class Recheck : public testing::TestWithParam<RecheckCase> {};

// The verdict stays the one judged at launch, even when the versions it judged are gone.
TEST_P(Recheck, RereadsTheAgentAndVirusScanAndKeepsTheVerdict)
{
    const UpToDateMac mac;
    const Trigger &trigger = GetParam().trigger;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [&](RunningApplication &application) {
            mac.machine.remove(agent_config_path);
            mac.machine.remove(receipt_path);
            trigger(application);
            noteShownTexts(application);
            closeWindow(application);
        });

    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log,
              concatenated(launchedBeforeShown,
                           {"shown: NOT FOUND | NOT FOUND | " + upToDate, "asked to end"}));
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, Recheck,
    testing::Values(RecheckCase{"ClickOnTheButton",
                                [](RunningApplication &application) {
                                    [recheckButton(application) performClick:nil];
                                }},
                    RecheckCase{"RefreshKey",
                                [](RunningApplication &application) {
                                    appkit_test::pressKey(application.window, @"r",
                                                          NSEventModifierFlagCommand);
                                }}),
    [](const testing::TestParamInfo<RecheckCase> &row) { return std::string(row.param.name); });

TEST(OsxReady, ChangesNothing)
{
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [&mac](RunningApplication &application) {
            mac.machine.remove(agent_config_path);
            mac.machine.remove(system_version_path);
            application.delegate.osx_ready(application.delegate.check_button().get());
            noteShownTexts(application);
            closeWindow(application);
        });

    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log,
              concatenated(launchedBeforeShown,
                           {"shown: 5.0.4.283 | 10.2.1 | " + upToDate, "asked to end"}));
}

// The same plain text as the Qt window's: each caption, a space, the field's text, a line end;
// then each version's mark in words.
TEST(CopyResults, PutsCaptionsAndTextsOnThePasteboardByItsKey)
{
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [](RunningApplication &application) {
            appkit_test::pressKey(application.window, @"C",
                                  NSEventModifierFlagCommand | NSEventModifierFlagShift);
            application.note(appkit_test::pasteboardText());
            closeWindow(application);
        });

    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log,
              concatenated(launchedBeforeShown, {"McAfee agent (needs 5.0.4): 5.0.4.283\n"
                                                 "VirusScan (needs 10.2.1): 10.2.1\n"
                                                 "Readiness, judged at launch: " +
                                                     upToDate +
                                                     "\n"
                                                     "Agent mark: contains 5.0.4\n"
                                                     "VirusScan mark: contains 10.2.1\n",
                                                 "asked to end"}));
}

// A read-only field still gives its text to Edit's Select All and Copy, for a ticket.
TEST(Edit, SelectAllAndCopyInAFieldPutItsTextOnThePasteboard)
{
    const UpToDateMac mac;

    const Ending ending =
        appkit_test::runApplication(mac.launch(), [](RunningApplication &application) {
            const auto field = application.delegate.osx_version();
            NSTextField *verdict =
                dynamic_cast<const platform::AppKitStatusField &>(*field).textField();
            [application.window makeFirstResponder:verdict];
            // Taking the focus selects the whole text; Select All must do it again.
            NSText *editor = [application.window fieldEditor:NO forObject:verdict];
            [editor setSelectedRange:NSMakeRange(0, 0)];
            appkit_test::pressKey(application.window, @"a", NSEventModifierFlagCommand);
            appkit_test::pressKey(application.window, @"c", NSEventModifierFlagCommand);
            application.note(appkit_test::pasteboardText());
            application.note("field reads " + utf8([verdict stringValue]));
            closeWindow(application);
        });

    EXPECT_EQ(ending.status, 0);
    EXPECT_EQ(ending.log, concatenated(launchedBeforeShown,
                                       {upToDate, "field reads " + upToDate, "asked to end"}));
}

struct EndCase {
    const char *name;
    Trigger end;
    bool delegateAllowsEnd;
    int status;
    Log log;
};

class Ends : public testing::TestWithParam<EndCase> {};

TEST_P(Ends, EndsAsTheDelegateAnswers)
{
    const EndCase &endCase = GetParam();
    const UpToDateMac mac;
    Launch launch = mac.launch();
    launch.allowEnd = endCase.delegateAllowsEnd;

    const Ending ending = appkit_test::runApplication(launch, endCase.end);

    EXPECT_EQ(ending.status, endCase.status);
    EXPECT_EQ(ending.log, concatenated(launchedBeforeShown, endCase.log));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Ends,
    testing::Values(
        EndCase{"ClosingTheWindow", closeWindow, true, 0, {"asked to end"}},
        EndCase{"CloseKey",
                [](RunningApplication &application) {
                    appkit_test::pressKey(application.window, @"w", NSEventModifierFlagCommand);
                },
                true,
                0,
                {"asked to end"}},
        EndCase{"QuitKey",
                [](RunningApplication &application) {
                    appkit_test::pressKey(application.window, @"q", NSEventModifierFlagCommand);
                },
                true,
                0,
                {}},
        EndCase{"ClosingWhenTheDelegateSaysNo",
                [](RunningApplication &application) {
                    closeWindow(application);
                    // GNUstep asks the delegate once the window server reports the
                    // close.
                    appkit_test::runWhen(application.askedToEnd, [application] {
                        application.note(std::string("window ") +
                                         ([application.window isVisible] ? "shown" : "closed"));
                        appkit_test::endRun();
                    });
                },
                false,
                appkit_test::endedByScenario,
                {"asked to end", "window closed"}}),
    [](const testing::TestParamInfo<EndCase> &row) { return std::string(row.param.name); });

} // namespace
