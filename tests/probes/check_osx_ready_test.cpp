/*
 * Checks the verdict on the system in two stages. The decision table hands a product version and
 * the two shown versions straight to readiness_verdict. The OsProbe tests put a system version
 * file on a Machine, fill the agent and virusscan fields by hand, run check_osx_ready and read the
 * verdict field. Since the probe shows a verdict and not the version it read, the file tests
 * recognise a correct reading by the verdict that follows from it.
 */
#include "check_osx_ready.h"
#include "machine.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Expected for a system of 10.12 with a further part, such as 10.12.1, when both products pass.
constexpr std::string_view up_to_date = "macOS Sierra is up to date";
// Expected for 10.10, 10.11 and their updates and for exactly 10.12, when both products pass.
constexpr std::string_view ready = "READY for macOS Sierra";
// Expected when the system is supported but at least one of the two products fails.
constexpr std::string_view not_ready = "NOT ready for macOS Sierra";
// Expected whenever the system is out of range or its version is absent, whatever the products
// show.
constexpr std::string_view unsupported = "Unsupported OS X Version";

struct Case {
    // An empty optional stands for a version that could not be had; it leads to the same verdict
    // as an empty string.
    std::optional<std::string> product_version;
    // The text as the agent field would show it, so messages such as NOT FOUND are inputs here as
    // well as versions.
    std::string agent;
    std::string virusscan;
    // A view is enough because the rows point at the constants above, whose literals live as long
    // as the program.
    std::string_view expected;
};

class Verdict : public testing::TestWithParam<Case> {};

TEST_P(Verdict, JudgesTheSystemAndTheShownVersions)
{
    const Case &c = GetParam();
    EXPECT_EQ(probes::readiness_verdict(c.product_version, c.agent, c.virusscan), c.expected);
}

// The system is judged first: 10.9.5 stays unsupported even with both products missing. The
// products are then searched for the needed version as a substring, so 15.0.4 passes through its
// 5.0.4 and 10.2.10 through its 10.2.1, while 5.0.5 and 10.3.0 fail. The system's text is matched
// in two ways: 10.12 with a blank after it is refused, yet words around 10.12.2 do no harm.
INSTANTIATE_TEST_SUITE_P(DecisionTable, Verdict,
                         testing::Values(Case{"10.12.1", "5.0.4.283", "10.2.1", up_to_date},
                                         Case{"10.12", "5.0.4.283", "10.2.1", ready},
                                         Case{"10.11.6", "5.0.4.283", "10.2.1", ready},
                                         Case{"10.10.5", "5.0.4.283", "10.2.1", ready},
                                         Case{"10.10", "5.0.4.283", "10.2.1", ready},
                                         Case{"10.11", "5.0.4.283", "10.2.1", ready},
                                         Case{"10.9.5", "5.0.4.283", "10.2.1", unsupported},
                                         Case{"10.13", "5.0.4.283", "10.2.1", unsupported},
                                         Case{"10.9.5", "NOT FOUND", "NOT FOUND", unsupported},
                                         Case{std::nullopt, "5.0.4.283", "10.2.1", unsupported},
                                         Case{"", "5.0.4.283", "10.2.1", unsupported},
                                         Case{"10.12 ", "5.0.4.283", "10.2.1", unsupported},
                                         Case{"10.12.1", "NOT FOUND", "10.2.1", not_ready},
                                         Case{"10.11.6", "Bad Agent Found", "10.2.1", not_ready},
                                         Case{"10.12.1", "5.0.4.283", "NOT FOUND", not_ready},
                                         Case{"10.12.1", "5.0.5", "10.2.1", not_ready},
                                         Case{"10.12.1", "15.0.4", "10.2.1", up_to_date},
                                         Case{"10.12.1", "5.0.4.283", "10.2.10", up_to_date},
                                         Case{"10.12.1", "5.0.4.283", "10.3.0", not_ready},
                                         Case{"10.12.1", "5.0.4    \r", "10.2.1", up_to_date},
                                         Case{"Version 10.12.2 beta", "5.0.4", "10.2.1",
                                              up_to_date},
                                         Case{"10.11.6", "5.0.4", "10.2.1", ready}));

struct FileCase {
    std::string name;
    // Left empty, it means that nothing is placed at the path, which is how the Missing row
    // differs from a file without a version.
    std::optional<std::string> fixture;
    std::string_view expected;
};

// Two tables feed this fixture. Their prefixes, SystemFiles and AsAMacReadsThem, become part of
// the test names, so a name need only be unique within its own table.
class OsProbe : public testing::TestWithParam<FileCase> {};

TEST_P(OsProbe, ReadsTheProductVersionFromTheSystemVersionFile)
{
    const Machine machine;
    // The path is left bare without a fixture; dereferencing the empty optional would be undefined
    // behaviour.
    if (GetParam().fixture)
        machine.place(system_version_path, *GetParam().fixture);
    Checker checker(machine);
    // Both products get passing texts, so the verdict depends on the system version file alone.
    // With a failing text here, a file that reads as 10.12.1 would end in the not ready verdict
    // and the rows could no longer tell the files apart.
    checker.agent->setStringValue("5.0.4.283");
    checker.virusscan->setStringValue("10.2.1");
    // Neither of the other probes is run, so the texts set above are still in the fields when the
    // verdict is formed.
    checker.delegate.check_osx_ready();
    EXPECT_EQ(checker.verdict->stringValue(), GetParam().expected);
}

// A row tells a good reading from a failed one by its verdict: 10.12.1 gives up to date, exactly
// 10.12 gives ready, and a file that is missing, is no property list or lacks the version gives
// unsupported. The unsupported verdict alone does not show which of these happened, as a version
// that was read well, such as 10.9.5, ends there too.
INSTANTIATE_TEST_SUITE_P(
    SystemFiles, OsProbe,
    testing::Values(
        FileCase{"Missing", std::nullopt, unsupported},
        FileCase{"Sierra", "probes/system-10.12.1.plist", up_to_date},
        FileCase{"ExactlySierraBinary", "probes/system-10.12.bplist", ready},
        FileCase{"SierraUtf16BigEndianXml", "probes/system-10.12.1.utf16be.xml", up_to_date},
        FileCase{"SierraUtf16LittleEndianXml", "probes/system-10.12.1.utf16le.xml", up_to_date},
        FileCase{"SierraLatin1Xml", "probes/system-10.12.1.latin1.xml", up_to_date},
        FileCase{"SierraOldStyle", "probes/system-10.12.1.oldstyle.plist", up_to_date},
        FileCase{"SierraStringsForm", "probes/system-10.12.1.strings", up_to_date},
        FileCase{"Mavericks", "probes/system-10.9.5.plist", unsupported},
        FileCase{"NoProductVersion", "probes/system-no-version.plist", unsupported},
        FileCase{"NotAPropertyList", "probes/agent-5.0.4.283.xml", unsupported}),
    [](const auto &row) { return row.param.name; });

// System version files that a Mac reads otherwise than a strict grammar would, in every
// encoding: read where a Mac reads them and refused where a Mac refuses them, as the verdict
// shows it.
INSTANTIATE_TEST_SUITE_P(
    AsAMacReadsThem, OsProbe,
    testing::Values(
        FileCase{"Utf16MarkBeforeADeclarationOfUtf8",
                 "probes/system-10.12.1.utf16-declared-utf8.xml", up_to_date},
        FileCase{"ShiftJisXml", "probes/system-10.12.1.shift-jis.xml", up_to_date},
        FileCase{"EucKrXml", "probes/system-10.12.1.euc-kr.xml", up_to_date},
        FileCase{"NulPaddingAfterTheRoot", "probes/system-10.12.1.nul-padded.plist", up_to_date},
        FileCase{"SecondDocumentAfterTheRoot", "probes/system-10.12.1.second-document.plist",
                 up_to_date},
        FileCase{"ValuesAMacReads", "probes/system-10.12.1.mac-leniencies.plist", up_to_date},
        FileCase{"IntegerBeyond64Bits", "probes/system-integer-beyond-64-bits.plist", unsupported},
        FileCase{"IntegerWithABlankAfterItsDigits",
                 "probes/system-integer-with-a-blank-after.plist", unsupported},
        FileCase{"DateWithBlanks", "probes/system-date-with-blanks.plist", unsupported},
        FileCase{"EmptyDataElement", "probes/system-empty-data-element.plist", unsupported},
        FileCase{"CommentInAString", "probes/system-comment-in-a-string.plist", unsupported},
        FileCase{"UnknownEscapesAreTheirCharacters",
                 "probes/system-10.12.1.unknown-escapes.strings", up_to_date},
        FileCase{"CommentOpenAtTheEnd", "probes/system-10.12.1.open-comment.plist", up_to_date},
        FileCase{"OctalEscapeInTheNextstepCharacterSet",
                 "probes/system-10.12.1.octal-nextstep.strings", up_to_date},
        FileCase{"TextStartingWithTheBinaryMagic", "probes/system-10.12.1.bplist-text.strings",
                 up_to_date},
        FileCase{"FormFeedInData", "probes/system-10.12.1.form-feed-in-data.plist", unsupported},
        FileCase{"ZeroBytes", "probes/system-zero-bytes.plist", unsupported},
        FileCase{"LoneSurrogatesInAnotherEntry", "probes/system-10.12.1.lone-surrogate.bplist",
                 up_to_date},
        FileCase{"IntegerKey", "probes/system-10.12.1.integer-key.bplist", up_to_date},
        FileCase{"OtherVersionDigitAfterTheMagic", "probes/system-10.12.1.bplist07", up_to_date},
        FileCase{"UnusedTrailerByteSet", "probes/system-10.12.1.unused-trailer-byte.bplist",
                 unsupported},
        FileCase{"BytesBetweenTheOffsetsAndTheTrailer",
                 "probes/system-10.12.1.gap-before-trailer.bplist", unsupported},
        FileCase{"UidWiderThan32Bits", "probes/system-10.12.1.wide-uid.bplist", unsupported},
        FileCase{"FillByteAsAValue", "probes/system-10.12.1.fill-byte.bplist", unsupported},
        FileCase{"ReferencePastTheObjects", "probes/system-10.12.1.reference-past-count.bplist",
                 unsupported}),
    [](const auto &row) { return row.param.name; });

// The verdict is judged on the fields' texts, not on anything the other probes remember.
TEST(OsProbe, JudgesTheTextsTheFieldsShow)
{
    const Machine machine;
    // With this file and two passing texts the verdict would be up to date, as in the Sierra row,
    // so the agent's text alone turns it.
    machine.place(system_version_path, "probes/system-10.12.1.plist");
    Checker checker(machine);
    // Set by hand without running check_agent: a verdict taken from a stored result of that probe
    // would not see this text.
    checker.agent->setStringValue("NOT FOUND");
    checker.virusscan->setStringValue("10.2.1");
    checker.delegate.check_osx_ready();
    EXPECT_EQ(checker.verdict->stringValue(), not_ready);
}

} // namespace
