/*
 * Feeds old-style property list text to the reader and compares what comes back with fixed
 * expectations. Tables of named inputs drive thin parameterised test bodies: one demands a
 * dictionary and looks up a single key, one demands that no dictionary comes back, and one checks
 * how the first bytes decide between binary, markup and old-style reading. Nesting limits, size
 * and fixtures in other encodings have tests of their own. Where packageVersion is called, an
 * empty result is expected both for refused files and for missing texts, so tests that must tell
 * the two apart call Dictionary::fromPropertyList.
 */
#include "packageversion.h"
#include "propertylist.h"
#include "widetext.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using platform::Dictionary;
using namespace std::string_literals;

// An empty expected value means that the dictionary is read but the key yields no text. A refused
// file is a different outcome and belongs in ErrorCase. The name becomes the last part of the
// test's name, so it has to be unique within its instantiation and made of letters, digits and
// underscores.
struct Case {
    std::string name;
    std::string text;
    std::optional<std::string> expected;
    // GoogleTest finds this function by argument-dependent lookup and puts its output into failure
    // messages. Printing the name alone keeps NULs, control characters and broken encodings out of
    // the log.
    friend void PrintTo(const Case &tested, std::ostream *out) { *out << tested.name; }
};

// Two instantiations feed the body below: Dictionaries, and PlatformReadings further down. Their
// prefixes keep the test names apart, so a case name could occur in both.
class OldStyleConstruct : public testing::TestWithParam<Case> {};

// Every file here is a valid dictionary; only the value under PackageVersion differs.
TEST_P(OldStyleConstruct, ReadsTheValueExactlyAsStored)
{
    const auto dictionary = Dictionary::fromPropertyList(GetParam().text);
    // Stops the test on a refused file. The next line dereferences the optional, and for a case
    // that expects no text a refusal has to count as a failure, not as a match.
    ASSERT_TRUE(dictionary);
    // Both sides are optionals, so an empty text and no text differ: EmptyText expects a string of
    // length zero, ArrayIsNoText expects nothing.
    EXPECT_EQ(dictionary->stringForKey("PackageVersion"), GetParam().expected);
}

// Expected strings that hold a NUL need the s suffix, because a plain literal would end at the
// NUL: "a\0b" would become "a". An octal escape takes three digits at most, so \1774 is the
// character 7F followed by the digit 4. Its expected literal is split after \x7F for the opposite
// reason: a C++ hex escape swallows as many hex digits as follow. Raw literals hand the
// backslashes to the reader; in ordinary ones the compiler resolves them first.
INSTANTIATE_TEST_SUITE_P(
    Dictionaries, OldStyleConstruct,
    testing::Values(
        Case{"QuotedPair", R"({ "PackageVersion" = "10.2.1"; })", "10.2.1"},
        Case{"SingleQuotes", "{ 'PackageVersion' = '10.2.1'; }", "10.2.1"},
        Case{"UnquotedPair", "{PackageVersion=10.2.1;}", "10.2.1"},
        Case{"UnquotedPunctuation", "{ PackageVersion = /usr/local:$v_1.2-3; }",
             "/usr/local:$v_1.2-3"},
        Case{"KeyAloneMapsToItself", "{ Other = x; PackageVersion; }", "PackageVersion"},
        Case{"BlanksKept", R"({ PackageVersion = " 10.2.1 \n"; })", " 10.2.1 \n"},
        Case{"EmptyText", R"({ PackageVersion = ""; })", ""},
        Case{"EveryControlEscape", R"({ PackageVersion = "\a\b\f\n\r\t\v\\\"\'"; })",
             "\a\b\f\n\r\t\v\\\"'"},
        Case{"BackslashBeforeLineFeed", "{ PackageVersion = \"10.\\\n2.1\"; }", "10.\n2.1"},
        Case{"QuotesOfTheOtherKindPlain", R"({ PackageVersion = "it's"; Other = 'say "hi"'; })",
             "it's"},
        Case{"EscapedQuotesBeforeTheClosingOne",
             R"({ Other = "a\"b"; PackageVersion = "\"x\"y'\\"; })", "\"x\"y'\\"},
        Case{"KeyWrittenWithEscapes", R"({ "Package\U0056ersion" = "\101"; })", "A"},
        Case{"UnicodeEscapes", R"({ PackageVersion = "\U00e9\U41\U2014"; })", "\u00E9A\u2014"},
        Case{"SurrogatePairEscape", R"({ PackageVersion = "\UD83D\UDC1B"; })", "\U0001F41B"},
        Case{"UnicodeEscapeOfNul", R"({ PackageVersion = "a\U0000b"; })", "a\0b"s},
        Case{"OctalEscapes", R"({ PackageVersion = "\101\12\0\1774"; })",
             "A\n\0\x7F"
             "4"s},
        Case{"Utf8Text", "{ PackageVersion = \"Caf\u00E9 \U0001F41B\"; }", "Caf\u00E9 \U0001F41B"},
        Case{"Utf8ByteOrderMark", "\xEF\xBB\xBF{ PackageVersion = 10.2.1; }", "10.2.1"},
        Case{"Utf16BigEndian", utf16WithMark(u"{ PackageVersion = \"10.2.1 \u00E9\"; }", true),
             "10.2.1 \u00E9"},
        Case{"Utf16LittleEndian", utf16WithMark(u"{ PackageVersion = \"\U0001F41B\"; }", false),
             "\U0001F41B"},
        Case{"CommentsWherever",
             "/* a */ { // b\n PackageVersion /* c */ = // d\n 10.2.1 /**/ ; } // e", "10.2.1"},
        Case{"CommentAtTheEndWithoutLineFeed", "{ PackageVersion = 10.2.1; } // end", "10.2.1"},
        Case{"ArrayWithTrailingComma", "{ A = (1, (2, 3,), {}, ); PackageVersion = 10.2.1; }",
             "10.2.1"},
        Case{"EmptyArray", "{ A = (); PackageVersion = 10.2.1; }", "10.2.1"},
        Case{"DataWithBlanks", "{ D = <0fbd777f 1c2735AE\n 00>; PackageVersion = 10.2.1; }",
             "10.2.1"},
        Case{"EmptyData", "{ D = <>; PackageVersion = 10.2.1; }", "10.2.1"},
        Case{"ArrayIsNoText", "{ PackageVersion = (10.2.1); }", std::nullopt},
        Case{"DictionaryIsNoText", "{ PackageVersion = { PackageVersion = 10.2.1; }; }",
             std::nullopt},
        Case{"DataIsNoText", "{ PackageVersion = <31302e32>; }", std::nullopt},
        Case{"KeyOnlyInANestedDictionary", "{ Inner = { PackageVersion = 10.2.1; }; }",
             std::nullopt},
        Case{"KeyMatchesExactly", "{ packageversion = 1; \"PackageVersion \" = 2; }", std::nullopt},
        Case{"LastOfDuplicatesWins", "{ PackageVersion = first; PackageVersion = last; }", "last"},
        Case{"LastOfDuplicatesWinsWhenNoText", "{ PackageVersion = first; PackageVersion = (); }",
             std::nullopt},
        Case{"EmptyDictionary", "{}", std::nullopt},
        Case{"StringsForm", "\"PackageVersion\" = \"10.2.1\";\n\"Other\" = \"x\";\n", "10.2.1"},
        Case{"StringsFormWithCommentsAndKeyAlone",
             "/* Receipt */\nOther;\n// version\nPackageVersion = 10.2.1; /* end */", "10.2.1"},
        Case{"StringsFormOfAnyValue", "A = (1); B = {}; PackageVersion = 10.2.1;", "10.2.1"},
        Case{"StringsFormUtf16", utf16WithMark(u"PackageVersion = \"10.2.1\";", false), "10.2.1"},
        Case{"BlanksAndCommentsOnly", " \n/* nothing */ // here\n", std::nullopt},
        Case{"ByteOrderMarkAlone", "\xEF\xBB\xBF", std::nullopt}),
    [](const auto &tested) { return tested.param.name; });

// Has no expected value: the one accepted outcome is that no dictionary comes back.
struct ErrorCase {
    std::string name;
    std::string text;
    friend void PrintTo(const ErrorCase &tested, std::ostream *out) { *out << tested.name; }
};

// Instantiated twice as well, with Errors for broken text and PlatformRefusals for the finer
// points.
class OldStyleError : public testing::TestWithParam<ErrorCase> {};

TEST_P(OldStyleError, YieldsNoDictionary)
{
    // Looks at the optional itself. A reader that kept the entries parsed before the fault would
    // fail: in MissingSemicolonInStringsForm the key and value are complete, and the lone missing
    // semicolon must still cost the whole file.
    EXPECT_FALSE(Dictionary::fromPropertyList(GetParam().text));
}

// Many inputs place a complete PackageVersion entry beside the fault, so a refusal can't come from
// a missing key. In CommentOpenAtTheEndTakesTheBrace the open comment swallows the closing brace
// and leaves the dictionary unclosed, whereas the same comment after the brace is accepted in
// PlatformReadings. Utf16OddLength appends a single byte, which leaves half a code unit at the
// end.
INSTANTIATE_TEST_SUITE_P(
    Errors, OldStyleError,
    testing::Values(
        ErrorCase{"UnclosedDictionary", "{ PackageVersion = 10.2.1;"},
        ErrorCase{"UnclosedNestedDictionary", "{ A = { B = c; ; PackageVersion = 10.2.1; }"},
        ErrorCase{"MissingSemicolon", "{ PackageVersion = 10.2.1 }"},
        ErrorCase{"MissingSemicolonInStringsForm", "PackageVersion = 10.2.1"},
        ErrorCase{"MissingEquals", "{ PackageVersion 10.2.1; }"},
        ErrorCase{"MissingValue", "{ PackageVersion = ; }"},
        ErrorCase{"KeyNotAString", "{ {} = 10.2.1; }"},
        ErrorCase{"UnicodeEscapeWithoutDigits", R"({ PackageVersion = "\Ux"; })"},
        ErrorCase{"BackslashAtTheEnd", "{ PackageVersion = \"\\"},
        ErrorCase{"UnterminatedString", "{ PackageVersion = \"10.2.1; }"},
        ErrorCase{"OddNumberOfHexDigits", "{ D = <0fb>; PackageVersion = 10.2.1; }"},
        ErrorCase{"BlankInsideAHexPair", "{ D = <0 f>; PackageVersion = 10.2.1; }"},
        ErrorCase{"NotHex", "{ D = <zz>; PackageVersion = 10.2.1; }"},
        ErrorCase{"UnclosedData", "{ D = <00"},
        ErrorCase{"CommentOpenAtTheEndTakesTheBrace", "{ PackageVersion = 10.2.1; /* }"},
        ErrorCase{"DoubleCommaInArray", "{ A = (1,,); PackageVersion = 10.2.1; }"},
        ErrorCase{"CommaAloneInArray", "{ A = (,); PackageVersion = 10.2.1; }"},
        ErrorCase{"MissingCommaInArray", "{ A = (1 2); PackageVersion = 10.2.1; }"},
        ErrorCase{"UnclosedArray", "{ A = (1, 2; PackageVersion = 10.2.1; }"},
        ErrorCase{"ArrayAtTheTop", "(PackageVersion, 10.2.1)"},
        ErrorCase{"StringAtTheTop", "\"10.2.1\""},
        ErrorCase{"UnquotedStringAtTheTop", "PackageVersion"},
        ErrorCase{"DataAtTheTop", "<31302e32>"},
        ErrorCase{"TextAfterTheDictionary", "{ PackageVersion = 10.2.1; } x"},
        ErrorCase{"SecondDictionary", "{ PackageVersion = 10.2.1; } {}"},
        ErrorCase{"BraceInStringsForm", "PackageVersion = 10.2.1; }"},
        ErrorCase{"Json", R"({"PackageVersion": "10.2.1"})"},
        ErrorCase{"UnquotedCharacterOutsideTheSet", "{ PackageVersion = 10.2.1+1; }"},
        ErrorCase{"InvalidUtf8", "{ PackageVersion = \"10.2.1\xFF\"; }"},
        ErrorCase{"Latin1Text", "{ PackageVersion = \"Caf\xE9\"; }"},
        ErrorCase{"Utf16OddLength", utf16WithMark(u"{ PackageVersion = 10.2.1; }", true) + "\0"s},
        ErrorCase{"Utf16UnpairedSurrogate",
                  utf16WithMark(u"{ PackageVersion = \"\xD83D\"; }", false)}),
    [](const auto &tested) { return tested.param.name; });

// Builds a dictionary in which depth collections lie inside one another, the outer braces counted
// as the first. With "(" and ")", depth 3 gives Deep = ((x)); which is two arrays within the
// dictionary. Depths 0 and 1 both add no collection.
std::string nested(std::size_t depth, std::string_view open, std::string_view close)
{
    std::string text = "{ PackageVersion = 10.2.1; Deep = ";
    // Starts at 1 because the outer dictionary already is one level. The closing loop has to run
    // equally often, or the text would be refused for its brackets and not for its depth.
    for (std::size_t level = 1; level < depth; ++level)
        text += open;
    text += "x";
    for (std::size_t level = 1; level < depth; ++level)
        text += close;
    return text + "; }";
}

TEST(OldStyleNesting, ReadsDepthUpToTheLimit)
{
    // The first pair spells out its type since the bare braces after it take theirs from it. 1024
    // and 1025 sit on either side of the limit; a million levels could exhaust the call stack of a
    // reader that recursed without checking the depth.
    for (const auto &[depth, expected] :
         {std::pair<std::size_t, std::optional<std::string>>{1024, "10.2.1"},
          {1025, std::nullopt},
          {1000000, std::nullopt}}) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(packageVersion(nested(depth, "(", ")")), expected);
        // The closing part begins with a semicolon because a value inside a dictionary must be
        // ended before the brace: depth 2 gives {a=x;}.
        EXPECT_EQ(packageVersion(nested(depth, "{a=", ";}")), expected);
    }
}

// Text without outer braces is read as a dictionary too, and that unwritten dictionary uses up one
// level. The limit is therefore the same as in the braced form.
TEST(OldStyleNesting, CountsTheImplicitDictionaryOfTheStringsForm)
{
    // Drops the first and the last character, which nested makes the outer braces. What remains is
    // a run of entries, each ended by a semicolon, as the strings form needs.
    const auto withoutBraces = [](const std::string &text) {
        return text.substr(1, text.size() - 2);
    };
    EXPECT_EQ(packageVersion(withoutBraces(nested(1024, "(", ")"))), "10.2.1");
    // If the unwritten dictionary were not counted, this text would have a depth of 1024 and be
    // read.
    EXPECT_EQ(packageVersion(withoutBraces(nested(1025, "(", ")"))), std::nullopt);
}

// The wanted entry comes after k0 to k999999, so finding it takes a parse of the entire text. A
// limit on the number of keys would show as a missing version.
TEST(OldStyleSize, ReadsAMillionKeysAndFindsTheLast)
{
    std::string text = "{\n";
    for (int index = 0; index < 1000000; ++index)
        text += "k" + std::to_string(index) + " = v;\n";
    text += "PackageVersion = 10.2.1;\n}\n";
    EXPECT_EQ(packageVersion(text), "10.2.1");
}

// Returns the bytes of a file in the plist folder of the test data. EXPECT_TRUE is used because
// ASSERT_TRUE returns without a value and can't stand in a function that returns a string; a file
// that doesn't open is reported and yields an empty string.
std::string fixture(const std::string &name)
{
    // Binary mode keeps line ends and the bytes of UTF-16 files as they are on disk.
    std::ifstream in(std::string(SIERRA_TEST_DATA) + "/plist/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each file is the UTF-8 XML one written again in another encoding, and reads the same: every
// text, and the date, which old-style text leaves out, as no text.
TEST(PropertyListEncodings, ReadTheSameAsUtf8Xml)
{
    // Pairs the base name of a fixture with the keys to compare. InstallDate is listed although it
    // gives no text, so that it is checked to give none in the other encodings too.
    const std::vector<std::pair<std::string, std::vector<std::string>>> files = {
        {"receipt",
         {"InstallDate", "InstallPrefixPath", "InstallProcessName", "PackageFileName",
          "PackageIdentifier", "PackageVersion"}},
        {"system-version",
         {"ProductBuildVersion", "ProductCopyright", "ProductName", "ProductUserVisibleVersion",
          "ProductVersion"}},
    };
    for (const auto &[base, keys] : files) {
        // The UTF-8 XML file sets the expectation, so no values are repeated in the test.
        const auto reference = Dictionary::fromPropertyList(fixture(base + ".xml"));
        ASSERT_TRUE(reference);
        for (const std::string variant :
             {".utf16be.xml", ".utf16le.xml", ".latin1.xml", ".oldstyle.plist", ".strings"}) {
            SCOPED_TRACE(base + variant);
            const auto dictionary = Dictionary::fromPropertyList(fixture(base + variant));
            // Without this stop, an unreadable variant would lead to a dereference of an empty
            // optional in the loop below.
            ASSERT_TRUE(dictionary);
            for (const auto &key : keys)
                EXPECT_EQ(dictionary->stringForKey(key), reference->stringForKey(key)) << key;
        }
    }
}

// Holds raw bytes of any form. An empty expected value covers a file refused by the readers as
// well as one that holds no version.
struct DetectionCase {
    std::string name;
    std::string bytes;
    std::optional<std::string> expected;
    friend void PrintTo(const DetectionCase &tested, std::ostream *out) { *out << tested.name; }
};

class EncodingDetection : public testing::TestWithParam<DetectionCase> {};

// Which reader ran can't be seen from outside; a case shows it through the version that comes out.
TEST_P(EncodingDetection, TriesBinaryThenMarkupThenOldStyle)
{
    EXPECT_EQ(packageVersion(GetParam().bytes), GetParam().expected);
}

// Begins directly with the angle bracket, so that each case decides what stands before it. The
// cases wrap it in std::string because a literal and a string_view can't be joined with a plus
// sign.
constexpr std::string_view xmlReceipt =
    "<plist version=\"1.0\"><dict><key>PackageVersion</key><string>10.2.1</string></dict>"
    "</plist>";

// Blanks and a byte order mark may precede the character that decides. A leading angle bracket
// means markup, even where old-style data could start the same way, while a comment in front leads
// to old-style reading, in which the markup that follows is an error.
INSTANTIATE_TEST_SUITE_P(
    FirstBytes, EncodingDetection,
    testing::Values(
        DetectionCase{"BinaryMagicBeforeABraceIsNeither", "bplist00{ PackageVersion = 10.2.1; }",
                      std::nullopt},
        DetectionCase{"MarkupAfterBlanks", " \r\n\t" + std::string(xmlReceipt), "10.2.1"},
        DetectionCase{"MarkupAfterUtf8Mark", "\xEF\xBB\xBF" + std::string(xmlReceipt), "10.2.1"},
        DetectionCase{"MarkupInUtf16",
                      utf16WithMark(u" <plist version=\"1.0\"><dict><key>"
                                    u"PackageVersion</key><string>10.2.1</string>"
                                    u"</dict></plist>",
                                    true),
                      "10.2.1"},
        DetectionCase{"BraceInUtf16IsOldStyle",
                      utf16WithMark(u" { PackageVersion = 10.2.1; }", true), "10.2.1"},
        DetectionCase{"DataFirstIsMarkup", "<31302e32>", std::nullopt},
        DetectionCase{"OldStyleHoldingMarkup", "{ PackageVersion = \"<string>x</string>\"; }",
                      "<string>x</string>"},
        DetectionCase{"CommentBeforeMarkupIsOldStyle", "// x\n" + std::string(xmlReceipt),
                      std::nullopt},
        DetectionCase{"Json", R"({ "PackageVersion" : "10.2.1" })", std::nullopt}),
    [](const auto &tested) { return tested.param.name; });

// Where the platform's reader is more lenient, or stricter, than the grammar of old-style text:
// what it reads, in both the braced and the strings form.
INSTANTIATE_TEST_SUITE_P(
    PlatformReadings, OldStyleConstruct,
    testing::Values(
        Case{"UnknownEscapeIsTheCharacter", "{ PackageVersion = \"\\q\\/\\-\\ \\\u00E9\"; }",
             "q/- \u00E9"},
        Case{"LowerCaseUEscapeIsTheLetter", R"(PackageVersion = "\u0041";)", "u0041"},
        Case{"LoneLowSurrogateShowsAsReplacement", R"({ PackageVersion = "\UDC1B"; })", "\uFFFD"},
        Case{"LoneHighSurrogateShowsAsReplacement", R"(PackageVersion = "10.2.1\UD83Dx";)",
             "10.2.1\uFFFDx"},
        Case{"HighSurrogateBeforeNoLow", R"({ PackageVersion = "\UD83D\U0041"; })", "\uFFFDA"},
        Case{"HighSurrogateBeforeAPair", R"({ PackageVersion = "\UD83D\UD83D\UDC1B"; })",
             "\uFFFD\U0001F41B"},
        Case{"LoneSurrogateInAnotherKey", R"({ "\UD800" = x; PackageVersion = 10.2.1; })",
             "10.2.1"},
        Case{"CommentOpenAtTheEndOfADictionary", "{ PackageVersion = 10.2.1; } /* open", "10.2.1"},
        Case{"CommentOpenAtTheEndOfStrings", "PackageVersion = 10.2.1;\n/* open ; x = y;",
             "10.2.1"},
        Case{"LineAndParagraphSeparatorsAreBlanks",
             "{\u2028PackageVersion\u2029=\u202810.2.1\u2029;\u2028}", "10.2.1"},
        Case{"SeparatorsBetweenStrings", "\u2029PackageVersion = 10.2.1;\u2028", "10.2.1"},
        Case{"LineCommentEndsAtALineSeparator", "// note\u2028PackageVersion = 10.2.1;", "10.2.1"},
        Case{"LineCommentEndsAtAParagraphSeparator", "// note\u2029PackageVersion = 10.2.1;",
             "10.2.1"},
        Case{"OtherCharacterInALineComment",
             "// note \u2027 PackageVersion = 1;\nPackageVersion = 2;", "2"},
        Case{"OctalEscapesInTheNextstepCharacterSet",
             R"({ PackageVersion = "\200\341\351\352\2561\375"; })",
             "\u00A0\u00C6\u00D8\u0152\uFB01"
             "1\u00FF"},
        Case{"DataWithEveryBlankItTakes",
             "{ D = < 0f\tbd\n7f\r1c\u2028"
             "27\u2029ae >; PackageVersion = 10.2.1; }",
             "10.2.1"}),
    [](const auto &tested) { return tested.param.name; });

// These mark the edges of what PlatformReadings accepts. Octal \375 is still a character there,
// \376 and \377 are refused, and \400 is 256, too large for a byte. A line separator may stand
// between hex pairs but not inside one. A file of zero bytes is refused, although one of blanks
// alone is an empty dictionary.
INSTANTIATE_TEST_SUITE_P(
    PlatformRefusals, OldStyleError,
    testing::Values(
        ErrorCase{"FileOfZeroBytes", ""},
        ErrorCase{"VerticalTabInData", "{ D = <0f\vbd>; PackageVersion = 10.2.1; }"},
        ErrorCase{"FormFeedInData", "{ D = <0f\fbd>; PackageVersion = 10.2.1; }"},
        ErrorCase{"CommentInData", "{ D = <0f/**/bd>; PackageVersion = 10.2.1; }"},
        ErrorCase{"NoBreakSpaceInData", "{ D = <0f\u00A0bd>; PackageVersion = 10.2.1; }"},
        ErrorCase{"OctalEscapeOfAByteWithoutACharacter", R"(PackageVersion = "\376";)"},
        ErrorCase{"OctalEscapeOfTheLastByte", R"(PackageVersion = "\377";)"},
        ErrorCase{"OctalEscapeAboveAByte", R"(PackageVersion = "\400";)"},
        ErrorCase{"SeparatorInsideAHexPair", "D = <0\u2028f>; PackageVersion = 10.2.1;"}),
    [](const auto &tested) { return tested.param.name; });

// A key that holds a lone surrogate is equal to no key that can be asked for, not even the one
// its text shows as.
TEST(OldStyleLoneSurrogate, MakesAKeyEqualToNoOther)
{
    // One key has a high surrogate in its middle, the other is a low surrogate alone. The raw
    // literal leaves both escapes for the reader to decode.
    const auto dictionary =
        Dictionary::fromPropertyList(R"({ "Package\UD800Version" = x; "\UDC00" = y; })");
    ASSERT_TRUE(dictionary);
    // As a value, a lone surrogate shows as U+FFFD. Were keys compared in that shown form, these
    // two lookups would find x and y.
    EXPECT_EQ(dictionary->stringForKey("Package\uFFFDVersion"), std::nullopt);
    EXPECT_EQ(dictionary->stringForKey("\uFFFD"), std::nullopt);
}

// Starting with the binary magic doesn't rule out old-style text: "bplist00 = x;" is a valid entry
// whose key merely looks like the magic. In FirstBytes the same characters stand right before a
// brace, which fits neither form.
INSTANTIATE_TEST_SUITE_P(
    PlatformReadings, EncodingDetection,
    testing::Values(DetectionCase{"BinaryMagicOnOldStyleText",
                                  "bplist00 = x;\nPackageVersion = 10.2.1;\n", "10.2.1"},
                    DetectionCase{"BinaryMagicOnADictionaryKey",
                                  "{ bplist00 = x; PackageVersion = 10.2.1; }", "10.2.1"},
                    DetectionCase{"OtherBinaryVersionOnOldStyleText",
                                  "bplist07 = x; PackageVersion = 10.2.1;", "10.2.1"},
                    DetectionCase{"BinaryMagicAloneIsNoText", "bplist00", std::nullopt}),
    [](const auto &tested) { return tested.param.name; });

} // namespace
