/*
 * Checks what check_virusscan shows for a package receipt. A test puts a fixture, a link or a fifo
 * at the receipt's path on a Machine, runs the probe through a Checker and reads the virusscan
 * field. Three outcomes are told apart: the stored version unchanged, NOT FOUND when the path
 * leads to no file, and one message for a receipt that is there but yields no version. Unlike the
 * verdict on the system, this field shows the text itself, so the rows can check it character by
 * character.
 */
#include "machine.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Case {
    // The lambda at the end of each table turns this into the test's name, so it may hold only
    // letters, digits and underscores.
    std::string name;
    // Handed to Machine::place, which puts it at the receipt's path; a case without a file needs a
    // test of its own, as below.
    std::string fixture;
    // Compared in full, with blanks and line ends, so " 10.2.1 " and "10.2.1\r\n" are results in
    // their own right and not variants of 10.2.1.
    std::string expected;
};

// Serves two tables, Receipts for the usual forms and AsAMacReadsThem for the odd ones. Many rows
// of the second pair with a row of the same name for the system version file, so a change in how
// property lists are read tends to show in both places.
class VirusScanProbe : public testing::TestWithParam<Case> {};

// Text beyond ASCII is compared as UTF-8. A lone surrogate has no UTF-8 form, so the rows that end
// in one expect 10.2.1 followed by U+FFFD, whereas a lone surrogate in another entry leaves the
// version as it is.
TEST_P(VirusScanProbe, ShowsThePackageVersionExactlyAsStored)
{
    const Machine machine;
    machine.place(receipt_path, GetParam().fixture);
    Checker checker(machine);
    // Makes a probe that writes nothing fail. It matters most for the EmptyVersion row, where a
    // field that was empty from the start would look like a correct result.
    checker.virusscan->setStringValue("earlier text");
    checker.delegate.check_virusscan();
    EXPECT_EQ(checker.virusscan->stringValue(), GetParam().expected);
}

// An empty version is still a version and is shown as an empty text; a missing one, or one stored
// as an integer, gives the message instead. A valid XML file that is no property list ends in that
// message too, as does a truncated one.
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

// Receipts that a Mac reads otherwise than a strict grammar would, in every encoding: read where
// a Mac reads them, refused where a Mac refuses them, and shown as a Mac shows them.
INSTANTIATE_TEST_SUITE_P(
    AsAMacReadsThem, VirusScanProbe,
    testing::Values(
        Case{"Utf16MarkBeforeADeclarationOfUtf8", "probes/receipt-10.2.1.utf16-declared-utf8.xml",
             "10.2.1"},
        Case{"ShiftJisXml", "probes/receipt-10.2.1.shift-jis.xml", "10.2.1"},
        Case{"EucKrXml", "probes/receipt-10.2.1.euc-kr.xml", "10.2.1"},
        Case{"NulPaddingAfterTheRoot", "probes/receipt-10.2.1.nul-padded.plist", "10.2.1"},
        Case{"SecondDocumentAfterTheRoot", "probes/receipt-10.2.1.second-document.plist", "10.2.1"},
        Case{"ValuesAMacReads", "probes/receipt-10.2.1.mac-leniencies.plist", "10.2.1"},
        Case{"SurrogatePairReferences", "probes/receipt-surrogate-pair-version.plist",
             "10.2.1 \U0001F600"},
        // A Mac cuts this reference to 16 bits and shows U+F600.
        Case{"ReferenceBeyondSixteenBits", "probes/receipt-reference-beyond-16-bits-version.plist",
             "10.2.1 \U0001F600"},
        Case{"CarriageReturnKept", "probes/receipt-carriage-return-version.plist", "10.2.1\r\n"},
        Case{"IntegerBeyond64Bits", "probes/receipt-integer-beyond-64-bits.plist",
             "Unreadable VirusScan Receipt"},
        Case{"IntegerWithABlankAfterItsDigits", "probes/receipt-integer-with-a-blank-after.plist",
             "Unreadable VirusScan Receipt"},
        Case{"DateWithBlanks", "probes/receipt-date-with-blanks.plist",
             "Unreadable VirusScan Receipt"},
        Case{"EmptyDataElement", "probes/receipt-empty-data-element.plist",
             "Unreadable VirusScan Receipt"},
        Case{"CommentInAString", "probes/receipt-comment-in-a-string.plist",
             "Unreadable VirusScan Receipt"},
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
    // The link itself exists but its target does not, so a probe that merely asked whether
    // something stands at the path would give the wrong outcome.
    machine.makeSymlink(receipt_path, "dangling");
    Checker checker(machine);
    checker.delegate.check_virusscan();
    EXPECT_EQ(checker.virusscan->stringValue(), "NOT FOUND");
}

// No time limit is set here: a probe that waits on the fifo shows up as a test that never ends,
// not as a failed comparison.
TEST(VirusScanProbe, NeverBlocksOnAFifo)
{
    const Machine machine;
    // Nothing ever opens the other end for writing, so an ordinary blocking open for reading would
    // not return.
    machine.makeFifo(receipt_path);
    Checker checker(machine);
    checker.delegate.check_virusscan();
    // A fifo does stand at the path, so the outcome is the message for unreadable receipts and not
    // NOT FOUND.
    EXPECT_EQ(checker.virusscan->stringValue(), "Unreadable VirusScan Receipt");
}

} // namespace
