/*
 * Runs small property list documents through packageVersion and compares the version it returns,
 * or its refusal, with the one listed for each. The helpers at the top build most of the documents
 * and differ in where the odd piece of XML goes: into the version itself, or into a neighbouring
 * entry. One parameterised test does the comparing, and four tables feed it: text after the root,
 * character references, text content and typed values. An expected std::nullopt means that the
 * document as a whole gives no version, even where the version's own entry is well formed.
 */
#include "packageversion.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// What a Mac's own reader makes of XML that a strict XML reader would read otherwise: where it
// reads more, where it refuses more, and where it keeps what XML would change.
namespace {

using namespace std::string_literals;

// The body goes in unchanged, with no line end added before the closing tag. A newline follows
// that tag, so whatever a case appends to the result starts on a line of its own, after the root.
std::string plist(std::string_view body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" +
           std::string(body) + "</plist>\n";
}

const std::string receipt =
    plist("<dict>\n\t<key>PackageVersion</key>\n\t<string>10.2.1</string>\n</dict>\n");

// A receipt whose version is written as given.
std::string version(std::string_view value)
{
    // Nothing is escaped, so references, comments and CDATA sections in the value reach the reader
    // as markup.
    return plist("<dict><key>PackageVersion</key><string>" + std::string(value) +
                 "</string></dict>");
}

// A receipt with the version intact and one more entry, whose value is given.
std::string receiptWith(std::string_view value)
{
    // As the version entry is intact, a row built here that expects std::nullopt shows a bad value
    // elsewhere spoiling the whole document. The value may bring further keys along: two integers
    // with a key between them test two entries in one row.
    return plist("<dict><key>PackageVersion</key><string>10.2.1</string><key>Other</key>" +
                 std::string(value) + "</dict>");
}

struct Case {
    // Becomes part of the test's name, so it must be unique within its table and keep to letters,
    // digits and underscores.
    std::string name;
    std::string document;
    // An empty optional differs from an empty string: it stands for no version being read at all.
    std::optional<std::string> expected;
    // GoogleTest finds this friend through the argument's type, so a failure shows the row's name
    // and not a document that may hold NUL bytes.
    friend void PrintTo(const Case &tested, std::ostream *out) { *out << tested.name; }
};

class XmlAsAMacReadsIt : public testing::TestWithParam<Case> {};

TEST_P(XmlAsAMacReadsIt, GivesTheVersionAMacGives)
{
    EXPECT_EQ(packageVersion(GetParam().document), GetParam().expected);
}

// This is 2 to the 64th less one. The row that must be refused ends in 16 where this ends in 15.
const std::string largestUnsigned = "18446744073709551615";
// This is minus 2 to the 63rd. The refused row ends in 809, one further below zero.
const std::string smallestSigned = "-9223372036854775808";

// The receipt is complete before the extra text starts, so the first seven rows still give 10.2.1.
// The last three put the damage before the root has ended, where it costs the version. Literals
// with a NUL inside need the s suffix, as a plain literal would be cut at the NUL on its way into
// a string_view.
INSTANTIATE_TEST_SUITE_P(
    TextAfterTheRoot, XmlAsAMacReadsIt,
    testing::Values(Case{"TextIsNotRead", receipt + "junk", "10.2.1"},
                    Case{"NulBytesAreNotRead", receipt + std::string(4096, '\0'), "10.2.1"},
                    Case{"SecondDocumentIsNotRead",
                         receipt +
                             plist("<dict><key>PackageVersion</key><string>9.9</string></dict>"),
                         "10.2.1"},
                    Case{"StrayEndTagIsNotRead", receipt + "</plist>", "10.2.1"},
                    Case{"DocumentTypeIsNotRead", receipt + "<!DOCTYPE plist>", "10.2.1"},
                    Case{"InvalidUtf8IsNotRead", receipt + "\xFF\xC0", "10.2.1"},
                    Case{"UnclosedCommentIsNotRead", receipt + "<!--", "10.2.1"},
                    Case{"NulBeforeTheRootEndsSpoils",
                         plist("<dict><key>PackageVersion</key><string>10.2.1</string>\0</dict>"s),
                         std::nullopt},
                    Case{"InvalidUtf8BeforeTheRootEndsSpoils",
                         plist("<dict><key>PackageVersion</key><string>10.2.1</string>"
                               "<key>\xFF</key><true/></dict>"),
                         std::nullopt},
                    Case{"RootLeftOpenSpoils",
                         receipt.substr(0, receipt.rfind("</plist>")) + "\0\0"s, std::nullopt}),
    [](const auto &tested) { return tested.param.name; });

// A pair of references joins into one character: D83D gives 3D times 400 and DE00 gives 200, all
// hexadecimal, and with 10000 added that makes 1F600. A surrogate without its partner drops out
// while the text around it stays, so three surrogates in the order high, high, low still leave one
// character. Only a reference past 10FFFF costs the document its version.
INSTANTIATE_TEST_SUITE_P(
    CharacterReferences, XmlAsAMacReadsIt,
    testing::Values(
        Case{"SurrogatePairIsOneCharacter", version("10.2.1 &#xD83D;&#xDE00;"),
             "10.2.1 \U0001F600"},
        Case{"SurrogatePairInDecimalIsOneCharacter", version("&#55357;&#56832;"), "\U0001F600"},
        Case{"LoneHighSurrogateVanishes", version("10.2&#xD800;.1"), "10.2.1"},
        Case{"LoneLowSurrogateVanishes", version("10.2&#xDC00;.1"), "10.2.1"},
        Case{"HighSurrogateBeforeTextVanishes", version("&#xD83D;10.2.1"), "10.2.1"},
        Case{"SurrogatesInReverseOrderVanish", version("10.2.1&#xDE00;&#xD83D;"), "10.2.1"},
        Case{"SecondHighSurrogatePairsWithTheLow", version("&#xD83D;&#xD83D;&#xDE00;"),
             "\U0001F600"},
        Case{"SurrogateVanishesFromAKey",
             plist("<dict><key>Package&#xD800;Version</key><string>10.2.1</string></dict>"),
             "10.2.1"},
        Case{"NulIsTaken", version("10.2&#0;.1"), "10.2\0.1"s},
        Case{"ZeroPaddedNulIsTaken", version("10.2&#x00000;.1"), "10.2\0.1"s},
        Case{"ControlCharactersAreTaken", version("&#1;&#x1F;&#x7F;&#xFFFE;"),
             "\x01\x1F\x7F\uFFFE"},
        Case{"NulInAnAttributeIsTaken",
             "<plist version=\"&#0;\"><dict><key>PackageVersion</key><string>10.2.1</string>"
             "</dict></plist>",
             "10.2.1"},
        // A Mac cuts a reference to 16 bits and gives U+F600 here: no reading of what was
        // written, so the character written is kept.
        Case{"ReferenceBeyondSixteenBitsIsTheCharacterWritten", version("&#x1F600;"), "\U0001F600"},
        Case{"ReferenceBeyondUnicodeSpoils", version("&#x110000;"), std::nullopt}),
    [](const auto &tested) { return tested.param.name; });

// Line ends come out byte for byte, where XML would turn a carriage return and line feed into a
// line feed alone. A comment depends on its place: inside a string it spoils the document, even
// under another key, but inside a key the two halves join to PackageVersion.
INSTANTIATE_TEST_SUITE_P(
    Texts, XmlAsAMacReadsIt,
    testing::Values(
        Case{"CharacterDataEndIsText", version("10]]>2.1"), "10]]>2.1"},
        Case{"RawCarriageReturnIsKept", version("10.2.1\r"), "10.2.1\r"},
        Case{"RawCarriageReturnLineFeedIsKept", version("a\r\nb\n\rc"), "a\r\nb\n\rc"},
        Case{"ReferencedCarriageReturnIsKept", version("a&#13;&#10;b"), "a\r\nb"},
        Case{"CharacterDataInAStringIsRead", version("10.<![CDATA[2]]>.1"), "10.2.1"},
        Case{"CommentInAStringSpoils", version("10.2<!-- x -->.1"), std::nullopt},
        Case{"InstructionInAStringSpoils", version("10.2<?editor ?>.1"), std::nullopt},
        Case{"CommentInAStringOfAnotherKeySpoils", receiptWith("<string>a<!-- x --></string>"),
             std::nullopt},
        Case{"CommentInAKeyIsRead",
             plist("<dict><key>Package<!-- x -->Version</key><string>10.2.1</string></dict>"),
             "10.2.1"}),
    [](const auto &tested) { return tested.param.name; });

// Blanks in an integer are accepted before the sign and between sign and digits, but not after the
// digits. The hundred leading zeros make sure that the limit applies to the value and not to the
// count of digits. References in a real are resolved before the number is read: one row becomes
// 1.5e-3, while another becomes 1.2.3 and is refused.
INSTANTIATE_TEST_SUITE_P(
    Scalars, XmlAsAMacReadsIt,
    testing::Values(
        Case{"DataSkipsWhatIsNotBase64", receiptWith("<data>MT*Au !Mi4x &amp; ~</data>"), "10.2.1"},
        Case{"DataHoldingNothingIsRead", receiptWith("<data></data>"), "10.2.1"},
        Case{"EmptyDataElementSpoils", receiptWith("<data/>"), std::nullopt},
        Case{"CommentInDataSpoils", receiptWith("<data>MTAu<!-- x --></data>"), std::nullopt},
        Case{"IntegerWithBlanksAfterTheSignIsRead",
             receiptWith("<integer>- 5</integer><key>b</key><integer>+\t\n7</integer>"), "10.2.1"},
        Case{"IntegerWithBlanksBeforeTheSignIsRead", receiptWith("<integer> \n-5</integer>"),
             "10.2.1"},
        Case{"IntegerWithABlankAfterTheDigitsSpoils", receiptWith("<integer>5 </integer>"),
             std::nullopt},
        Case{"IntegerWithALineEndAfterTheDigitsSpoils", receiptWith("<integer>-5\n</integer>"),
             std::nullopt},
        Case{"LargestUnsignedIntegerIsRead",
             receiptWith("<integer>" + largestUnsigned + "</integer>"), "10.2.1"},
        Case{"IntegerAboveSixtyFourBitsSpoils",
             receiptWith("<integer>18446744073709551616</integer>"), std::nullopt},
        Case{"SmallestSignedIntegerIsRead",
             receiptWith("<integer>" + smallestSigned + "</integer>"), "10.2.1"},
        Case{"IntegerBelowSixtyFourBitsSpoils",
             receiptWith("<integer>-9223372036854775809</integer>"), std::nullopt},
        Case{"LeadingZerosDoNotCount",
             receiptWith("<integer>" + std::string(100, '0') + largestUnsigned + "</integer>"),
             "10.2.1"},
        Case{"LargestHexadecimalIntegerIsRead",
             receiptWith("<integer>0xFFFFFFFFFFFFFFFF</integer>"), "10.2.1"},
        Case{"HexadecimalIntegerAboveSixtyFourBitsSpoils",
             receiptWith("<integer>0x10000000000000000</integer>"), std::nullopt},
        Case{"RealWrittenWithReferencesIsRead",
             receiptWith("<real>&#49;.5e&#45;3</real><key>b</key><real>&#x2D;inf</real>"),
             "10.2.1"},
        Case{"RealInCharacterDataIsRead", receiptWith("<real><![CDATA[1.5]]></real>"), "10.2.1"},
        Case{"RealWhoseReferencesMakeNoNumberSpoils", receiptWith("<real>1&#46;2.3</real>"),
             std::nullopt},
        Case{"CommentInARealSpoils", receiptWith("<real>1<!-- x -->.5</real>"), std::nullopt},
        Case{"DateWithoutBlanksIsRead", receiptWith("<date>2016-10-04T09:12:44Z</date>"), "10.2.1"},
        Case{"DateWithABlankBeforeSpoils", receiptWith("<date> 2016-10-04T09:12:44Z</date>"),
             std::nullopt},
        Case{"DateWithALineEndAfterSpoils", receiptWith("<date>2016-10-04T09:12:44Z\n</date>"),
             std::nullopt}),
    [](const auto &tested) { return tested.param.name; });

} // namespace
