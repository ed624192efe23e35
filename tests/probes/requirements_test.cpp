/*
 * Checks that the mark beside a version field and the verdict on the system agree. FieldMark sends
 * one text through both mark_for and readiness_verdict and compares the two answers.
 * MarksAndVerdict hands ready-made marks and verdicts to marks_part_from_verdict, which must
 * report when they contradict each other.
 */
#include "check_osx_ready.h"
#include "requirements.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using probes::Mark;

constexpr std::string_view agent = probes::required_agent_version;
constexpr std::string_view virusscan = probes::required_virusscan_version;

struct FieldText {
    const char *name;
    std::string text;
    // Also tells which field the text belongs to, since the test compares it with the agent's
    // required version.
    std::string_view required;
    Mark expected;
};

class FieldMark : public testing::TestWithParam<FieldText> {};

// The verdict of a supported system beside the text must tell the same as the mark: that the
// test of the mark is the verdict's own.
TEST_P(FieldMark, FollowsTheTextAsTheVerdictJudgesIt)
{
    const FieldText &field = GetParam();
    // This works because the two required versions differ; if they were ever equal, the rows for
    // virusscan would be judged as agent rows.
    const bool is_agent = field.required == agent;
    // The system is supported and the other field gets a passing text, so the text under test
    // alone decides between up to date and not ready.
    const std::string_view verdict = probes::readiness_verdict(
        "10.12.1", is_agent ? field.text : "5.0.4.283", is_agent ? "10.2.1" : field.text);

    EXPECT_EQ(probes::mark_for(field.text, field.required), field.expected);
    // Holds in both directions: not_met and unchecked must both keep the verdict from being up to
    // date. For 15.0.4 the mark is met and the verdict up to date, so both sides are true.
    EXPECT_EQ(verdict == "macOS Sierra is up to date", field.expected == Mark::met) << verdict;
}

// The version is searched for anywhere in the text, so 5.0 fails for being shorter than 5.0.4. The
// unchecked mark needs an exact message: NOT FOUND with a blank after it is ordinary text without
// the version, hence not_met.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfText, FieldMark,
    testing::Values(
        FieldText{"AgentVersion", "5.0.4.283", agent, Mark::met},
        FieldText{"AgentExactly", "5.0.4", agent, Mark::met},
        FieldText{"AgentHoldingItLater", "15.0.4", agent, Mark::met},
        FieldText{"AgentWithWords", "Version 5.0.4 Beta\r", agent, Mark::met},
        FieldText{"OlderAgent", "5.0.3.100", agent, Mark::not_met},
        FieldText{"NewerAgent", "5.0.5", agent, Mark::not_met},
        FieldText{"AgentShorterThanNeeded", "5.0", agent, Mark::not_met},
        FieldText{"EmptyAgent", "", agent, Mark::not_met},
        FieldText{"AgentNotFound", "NOT FOUND", agent, Mark::unchecked},
        FieldText{"BadAgent", "Bad Agent Found", agent, Mark::unchecked},
        FieldText{"UnreadableAgent", "Unreadable Agent File", agent, Mark::unchecked},
        // Only the probes' own texts, word for word, say that nothing could be read.
        FieldText{"MessageInOtherCase", "not found", agent, Mark::not_met},
        FieldText{"MessageWithASpace", "NOT FOUND ", agent, Mark::not_met},
        FieldText{"VirusScanVersion", "10.2.1", virusscan, Mark::met},
        FieldText{"VirusScanHoldingItFirst", "10.2.10", virusscan, Mark::met},
        FieldText{"NewerVirusScan", "10.3.0", virusscan, Mark::not_met},
        FieldText{"OlderVirusScan", "10.2.0", virusscan, Mark::not_met},
        FieldText{"VirusScanNotFound", "NOT FOUND", virusscan, Mark::unchecked},
        FieldText{"UnreadableReceipt", "Unreadable VirusScan Receipt", virusscan, Mark::unchecked},
        FieldText{"AVersionWithTheOtherFieldsVersion", "5.0.4", virusscan, Mark::not_met}),
    [](const testing::TestParamInfo<FieldText> &row) { return std::string(row.param.name); });

struct Story {
    std::string_view verdict;
    Mark agent;
    Mark virusscan;
    // True when the verdict and the marks contradict each other.
    bool parts;
};

class MarksAndVerdict : public testing::TestWithParam<Story> {};

TEST_P(MarksAndVerdict, PartWhenTheyTellAnotherStory)
{
    const Story &story = GetParam();
    EXPECT_EQ(probes::marks_part_from_verdict(story.verdict, story.agent, story.virusscan),
              story.parts);
}

constexpr std::string_view up_to_date = "macOS Sierra is up to date";
constexpr std::string_view ready = "READY for macOS Sierra";
constexpr std::string_view not_ready = "NOT ready for macOS Sierra";
constexpr std::string_view unsupported = "Unsupported OS X Version";

// Up to date and ready require both marks to be met, and not ready requires at least one that is
// not. So ready with an unchecked virusscan parts, and so does not ready with two met marks. An
// unsupported system says nothing about the products, so it goes with either pair of marks shown.
INSTANTIATE_TEST_SUITE_P(
    Stories, MarksAndVerdict,
    testing::Values(Story{up_to_date, Mark::met, Mark::met, false},
                    Story{ready, Mark::met, Mark::met, false},
                    Story{not_ready, Mark::not_met, Mark::met, false},
                    Story{not_ready, Mark::met, Mark::unchecked, false},
                    Story{up_to_date, Mark::not_met, Mark::met, true},
                    Story{ready, Mark::met, Mark::unchecked, true},
                    Story{not_ready, Mark::met, Mark::met, true},
                    Story{unsupported, Mark::met, Mark::met, false},
                    Story{unsupported, Mark::unchecked, Mark::not_met, false},
                    // Before the launch has judged, there is no verdict to part from.
                    Story{"", Mark::not_met, Mark::met, false}));

} // namespace
