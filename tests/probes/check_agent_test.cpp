/*
 * Checks how the agent's version is drawn from one line, from a whole configuration text and from
 * the file on disk. The first two steps call the functions in probes directly; the last sets up a
 * Machine, runs check_agent through a Checker and reads the text left in the agent field. A text
 * without a usable version line, a missing file and an unreadable one have a message each, and the
 * tests compare these word for word.
 */
#include "check_agent.h"
#include "machine.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

struct Case {
    // Holds one line for VersionLineDerivation and a whole text for ConfigText, which share this
    // type.
    std::string input;
    std::string expected;
};

class VersionLineDerivation : public testing::TestWithParam<Case> {};

TEST_P(VersionLineDerivation, BlanksTheTagTextAndTrimsTheEnds)
{
    EXPECT_EQ(probes::agent_version_from_line(GetParam().input), GetParam().expected);
}

// The characters <, > and / and the word Version each turn into one blank, and blanks inside the
// text stay. So <Agent><Version> leaves four blanks after Agent, and </Version></ leaves six
// before the second one. Trimming takes tabs, U+00A0 and U+3000 but neither a carriage return nor
// a byte order mark, which therefore shield the blanks next to them.
INSTANTIATE_TEST_SUITE_P(
    Lines, VersionLineDerivation,
    testing::Values(Case{"    <Version>5.0.4.283</Version>", "5.0.4.283"},
                    Case{"<Version>Version 5.0.4</Version>", "5.0.4"},
                    Case{"<Version>5.0/4</Version>", "5.0 4"},
                    Case{"<Agent><Version>5.0.4</Version></Agent>", "Agent    5.0.4      Agent"},
                    Case{"<Version></Version>", ""},
                    Case{"\t<Version>5.0.4.283</Version>\r", "5.0.4.283    \r"},
                    Case{"\xc2\xa0<Version>5.0.4</Version>\xe3\x80\x80", "5.0.4"},
                    Case{"\xef\xbb\xbf<Version>5.0.4</Version>", "\xef\xbb\xbf   5.0.4"}));

class ConfigText : public testing::TestWithParam<Case> {};

TEST_P(ConfigText, ShowsTheLastVersionLineOrTheBadAgentMessage)
{
    EXPECT_EQ(probes::agent_version_from_config(GetParam().input), GetParam().expected);
}

// The tag must match in case and carry no attribute, and the last matching line wins even if its
// version is lower. Lines end at the line feed, so a carriage return stays in the result. The
// explicit lengths 25 and 6 keep the zero byte inside the strings.
INSTANTIATE_TEST_SUITE_P(
    Configs, ConfigText,
    testing::Values(Case{"<Agent>\n  <Version>5.0.4.283</Version>\n</Agent>\n", "5.0.4.283"},
                    Case{"<Version>5.0.4</Version>\n<Version>5.1.0</Version>", "5.1.0"},
                    Case{"<Version>5.1.0</Version>\n<Version>5.0.4</Version>\n", "5.0.4"},
                    Case{"<version>5.0.4</version>\n", "Bad Agent Found"},
                    Case{"<Version id=\"1\">5.0.4</Version>\n", "Bad Agent Found"},
                    Case{"<VERSION>5.0.4</VERSION>", "Bad Agent Found"},
                    Case{"", "Bad Agent Found"}, Case{"\n\n\n", "Bad Agent Found"},
                    Case{"<Version>5.0.4</Version>\r\nnext\r\n", "5.0.4    \r"},
                    Case{std::string("<Version>5.0\0.4</Version>", 25),
                         std::string("5.0\0.4", 6)}));

// TEST does not use the fixture class of the same name, so this runs once and has no parameter.
TEST(ConfigText, FindsTheOneVersionLineAmongAMillionLines)
{
    std::string config;
    for (int line = 0; line < 1'000'000; ++line)
        config += "<Entry/>\n";
    // An entry takes nine bytes, so the middle of the 9,000,000 is offset 4,500,000, exactly
    // between two lines. With an odd number of entries the insertion would cut one in half and put
    // its start before the tag.
    config.insert(config.size() / 2, "<Version>5.0.4.283</Version>\n");
    EXPECT_EQ(probes::agent_version_from_config(config), "5.0.4.283");
}

struct FileCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string name;
    std::string fixture;
    std::string expected;
};

class AgentProbe : public testing::TestWithParam<FileCase> {};

TEST_P(AgentProbe, ShowsTheOutcomeOfTheConfigurationFile)
{
    const Machine machine;
    machine.place(agent_config_path, GetParam().fixture);
    Checker checker(machine);
    checker.delegate.check_agent();
    // Read straight after the call, so the probe must have written its outcome by the time
    // check_agent returns.
    EXPECT_EQ(checker.agent->stringValue(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, AgentProbe,
    testing::Values(FileCase{"Installed", "probes/agent-5.0.4.283.xml", "5.0.4.283"},
                    FileCase{"LaterVersionWins", "probes/agent-two-versions.xml", "5.1.0"},
                    FileCase{"NewerAgent", "probes/agent-5.1.0.xml", "5.1.0"},
                    FileCase{"LowerCaseTag", "probes/agent-lowercase-tag.xml", "Bad Agent Found"},
                    FileCase{"EmptyFile", "probes/agent-empty.xml", "Bad Agent Found"},
                    FileCase{"WindowsLineEnds", "probes/agent-crlf.xml", "5.0.4.283    \r"},
                    FileCase{"InvalidUtf8", "probes/agent-invalid-utf8.xml",
                             "Unreadable Agent File"}),
    [](const auto &row) { return row.param.name; });

// Whatever stands at the path, the probe writes one of its outcomes, never the earlier text.
TEST(AgentProbe, TurnsWhateverStandsAtThePathIntoAnOutcome)
{
    // Lambdas without captures convert to plain function pointers, which is why they take the
    // machine as a parameter. A link that leads nowhere counts as no file, while a link to a real
    // file is followed.
    const std::pair<std::string, void (*)(const Machine &)> cases[] = {
        {"NOT FOUND",
         [](const Machine &) {
         }},
        {"NOT FOUND",
         [](const Machine &m) {
             m.makeSymlink(agent_config_path, "nowhere");
         }},
        {"5.0.4.283",
         [](const Machine &m) {
             m.place("/elsewhere/config.xml", "probes/agent-5.0.4.283.xml");
             m.makeSymlink(agent_config_path, m.at("/elsewhere/config.xml"));
         }},
        {"Unreadable Agent File",
         [](const Machine &m) {
             m.makeDirectory(agent_config_path);
         }},
        {"Unreadable Agent File",
         [](const Machine &m) {
             // Opening a fifo for reading normally waits for a writer, and none comes here, so a
             // probe that waited would hang the test.
             m.makeFifo(agent_config_path);
         }},
        {"Unreadable Agent File",
         [](const Machine &m) {
             // This device never runs out of bytes, so reading to its end would never finish.
             m.makeSymlink(agent_config_path, "/dev/zero");
         }},
    };
    for (const auto &[expected, arrange] : cases) {
        // A new machine for each row keeps what one row puts at the path out of the next.
        const Machine machine;
        arrange(machine);
        Checker checker(machine);
        checker.agent->setStringValue("earlier text");
        checker.delegate.check_agent();
        EXPECT_EQ(checker.agent->stringValue(), expected);
    }
}

} // namespace
