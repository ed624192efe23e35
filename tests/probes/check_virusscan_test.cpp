#include "machine.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Case {
    std::string name;
    std::string fixture;
    std::string expected;
};

class VirusScanProbe : public testing::TestWithParam<Case> {};

TEST_P(VirusScanProbe, ShowsThePackageVersionExactlyAsStored)
{
    const Machine machine;
    machine.place(receipt_path, GetParam().fixture);
    Checker checker(machine);
    checker.virusscan->setStringValue("earlier text");
    checker.delegate.check_virusscan();
    EXPECT_EQ(checker.virusscan->stringValue(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Receipts, VirusScanProbe,
    testing::Values(
        Case{"Xml", "probes/receipt-10.2.1.plist", "10.2.1"},
        Case{"Binary", "probes/receipt-10.2.1.bplist", "10.2.1"},
        Case{"Utf16BigEndianXml", "probes/receipt-10.2.1.utf16be.xml", "10.2.1"},
        Case{"Utf16LittleEndianXml", "probes/receipt-10.2.1.utf16le.xml", "10.2.1"},
        Case{"Latin1Xml", "probes/receipt-10.2.1.latin1.xml", "10.2.1"},
        Case{"OldStyle", "probes/receipt-10.2.1.oldstyle.plist", "10.2.1"},
        Case{"StringsForm", "probes/receipt-10.2.1.strings", "10.2.1"},
        Case{"LaterPatchLevel", "probes/receipt-10.2.10.plist", "10.2.10"},
        Case{"OtherVersion", "probes/receipt-10.5.0.bplist", "10.5.0"},
        Case{"SpacesKept", "probes/receipt-spaced-version.plist", " 10.2.1 "},
        Case{"EmptyVersion", "probes/receipt-empty-version.plist", ""},
        Case{"NoVersion", "probes/receipt-no-version.plist", "Unreadable VirusScan Receipt"},
        Case{"VersionNotText", "probes/receipt-integer-version.plist",
             "Unreadable VirusScan Receipt"},
        Case{"Truncated", "probes/receipt-truncated.plist", "Unreadable VirusScan Receipt"},
        Case{"NotAPropertyList", "probes/agent-5.0.4.283.xml", "Unreadable VirusScan Receipt"}),
    [](const auto &row) { return row.param.name; });

// What the platform's reader reads in each encoding beyond a strict grammar, and what it refuses
// that such a grammar takes, as the field shows it.
INSTANTIATE_TEST_SUITE_P(
    PlatformReadings, VirusScanProbe,
    testing::Values(
        Case{"UnknownEscapesAreTheirCharacters", "probes/receipt-10.2.1.unknown-escapes.strings",
             "10.2.1"},
        Case{"LoneSurrogateEscapeShowsAsReplacement", "probes/receipt-lone-surrogate.strings",
             "10.2.1\uFFFD"},
        Case{"CommentOpenAtTheEnd", "probes/receipt-10.2.1.open-comment.strings", "10.2.1"},
        Case{"OctalEscapeInTheNextstepCharacterSet", "probes/receipt-octal-nextstep.strings",
             "10.2.1 \u00C6"},
        Case{"OctalEscapeOfAByteWithoutACharacter", "probes/receipt-octal-undefined.strings",
             "Unreadable VirusScan Receipt"},
        Case{"LineSeparatorsAsBlanks", "probes/receipt-10.2.1.line-separators.plist", "10.2.1"},
        Case{"TextStartingWithTheBinaryMagic", "probes/receipt-10.2.1.bplist-text.strings",
             "10.2.1"},
        Case{"VerticalTabInData", "probes/receipt-10.2.1.vertical-tab-in-data.plist",
             "Unreadable VirusScan Receipt"},
        Case{"ZeroBytes", "probes/receipt-zero-bytes.plist", "Unreadable VirusScan Receipt"},
        Case{"LoneUtf16SurrogateShowsAsReplacement", "probes/receipt-lone-surrogate.bplist",
             "10.2.1\uFFFD"},
        Case{"LoneSurrogatesInAnotherEntry", "probes/receipt-10.2.1.lone-surrogate.bplist",
             "10.2.1"},
        Case{"IntegerKey", "probes/receipt-10.2.1.integer-key.bplist", "10.2.1"},
        Case{"OtherVersionDigitAfterTheMagic", "probes/receipt-10.2.1.bplist07", "10.2.1"},
        Case{"UnusedTrailerByteSet", "probes/receipt-10.2.1.unused-trailer-byte.bplist",
             "Unreadable VirusScan Receipt"},
        Case{"BytesBetweenTheOffsetsAndTheTrailer",
             "probes/receipt-10.2.1.gap-before-trailer.bplist", "Unreadable VirusScan Receipt"},
        Case{"UidWiderThan32Bits", "probes/receipt-10.2.1.wide-uid.bplist",
             "Unreadable VirusScan Receipt"},
        Case{"FillByteAsAValue", "probes/receipt-10.2.1.fill-byte.bplist",
             "Unreadable VirusScan Receipt"},
        Case{"ReferencePastTheObjects", "probes/receipt-10.2.1.reference-past-count.bplist",
             "Unreadable VirusScan Receipt"}),
    [](const auto &row) { return row.param.name; });

TEST(VirusScanProbe, ShowsNotFoundWithoutAReceipt)
{
    const Machine machine;
    machine.makeSymlink(receipt_path, "dangling");
    Checker checker(machine);
    checker.delegate.check_virusscan();
    EXPECT_EQ(checker.virusscan->stringValue(), "NOT FOUND");
}

TEST(VirusScanProbe, NeverBlocksOnAFifo)
{
    const Machine machine;
    machine.makeFifo(receipt_path);
    Checker checker(machine);
    checker.delegate.check_virusscan();
    EXPECT_EQ(checker.virusscan->stringValue(), "Unreadable VirusScan Receipt");
}

} // namespace
