/*
 * Checks how an XML property list is decoded when its byte order mark, its declared encoding and
 * its actual bytes agree, disagree or are malformed. Tables of parameters drive two test bodies.
 * One passes raw document bytes to packageVersion and compares the answer, where an empty optional
 * means the document was refused. The other builds a document for an encoding name, in the listed
 * spelling and in capitals, and reads it through Dictionary. Both rely on receipt for documents in
 * the usual shape, while rows with an odd declaration spell the document out.
 */
#include "packageversion.h"
#include "propertylist.h"
#include "widetext.h"

#include <cctype>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using platform::Dictionary;
using namespace std::string_literals;

// A receipt whose version is the given text, with a declaration naming the encoding (none when
// empty), in single bytes as they stand.
std::string receipt(std::string_view encoding, std::string_view version)
{
    // The declaration comes first with nothing before it, so a row can put a byte order mark
    // directly in front of the result.
    std::string declaration = "<?xml version=\"1.0\"";
    // An empty name leaves the attribute out altogether. A row that wants encoding="" therefore
    // has to write its document by hand, as EmptyEncodingName does.
    if (!encoding.empty())
        declaration += " encoding=\"" + std::string(encoding) + "\"";
    // The version is pasted in without XML escaping, so a '<' or '&' byte in it would become
    // markup. Embedded NUL bytes survive because the length comes from the view, which the rows
    // ending in \0 depend on.
    return declaration + "?>\n<plist version=\"1.0\"><dict><key>PackageVersion</key><string>" +
           std::string(version) + "</string></dict></plist>\n";
}

constexpr std::string_view utf16BigEndianMark = "\xFE\xFF";
constexpr std::string_view utf16LittleEndianMark = "\xFF\xFE";
// The s suffix keeps the zero bytes. Built from a plain literal, this mark would end at its first
// NUL and be empty, and the little-endian one would shrink to FF FE, which is the UTF-16 mark.
const std::string utf32BigEndianMark = "\0\0\xFE\xFF"s;
// Its first two bytes equal the UTF-16 little-endian mark, so a reader can tell the two apart only
// by looking at all four bytes.
const std::string utf32LittleEndianMark = "\xFF\xFE\0\0"s;

// One document and the answer it must give.
struct Case {
    // Becomes the end of the test's name, so it must be unique within its table and use only
    // letters, digits and underscores.
    std::string name;
    // The complete document, including any mark. Some rows add bytes after the closing tag that
    // the declared encoding cannot hold: E9 80 after a US-ASCII document still gives 10.2.1,
    // whereas E9 inside the version string makes the document refused.
    std::string bytes;
    std::optional<std::string> expected;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in messages, in
    // place of a dump of the object's bytes.
    friend void PrintTo(const Case &tested, std::ostream *out) { *out << tested.name; }
};

// Holds no state. Two tables instantiate it, and their prefixes, Documents and CharacterSets, must
// differ to keep the test names apart.
class XmlEncoding : public testing::TestWithParam<Case> {};

TEST_P(XmlEncoding, ReadsTheDocumentInTheEncodingItNames)
{
    const auto version = packageVersion(GetParam().bytes);
    // Refusal and success share this one comparison, since an empty result equals std::nullopt.
    EXPECT_EQ(version, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, XmlEncoding,
    testing::Values(
        Case{"Utf8Alias", receipt("utf8", "Caf\xC3\xA9"), "Caf\u00E9"},
        Case{"Utf8MarkAndName", "\xEF\xBB\xBF" + receipt("UTF-8", "10.2.1"), "10.2.1"},
        Case{"Utf8MarkBeforeADeclarationOfUtf16ReadsUtf8",
             "\xEF\xBB\xBF" + receipt("UTF-16", "Caf\xC3\xA9"), "Caf\u00E9"},
        Case{"Utf8MarkBeforeADeclarationOfLatin1ReadsUtf8",
             "\xEF\xBB\xBF" + receipt("ISO-8859-1", "Caf\xC3\xA9"), "Caf\u00E9"},
        Case{"Utf8MarkBeforeInvalidUtf8", "\xEF\xBB\xBF" + receipt("ISO-8859-1", "Caf\xE9"),
             std::nullopt},
        Case{"Utf16BigEndian",
             std::string(utf16BigEndianMark) + widened(receipt("UTF-16", "Caf\xE9"), 2, true),
             "Caf\u00E9"},
        Case{"Utf16LittleEndian",
             std::string(utf16LittleEndianMark) + widened(receipt("utf-16", "Caf\xE9"), 2, false),
             "Caf\u00E9"},
        Case{"Utf16MarkWithoutName",
             std::string(utf16LittleEndianMark) + widened(receipt("", "10.2.1"), 2, false),
             "10.2.1"},
        Case{"Utf16MarkNamingItsOrder",
             std::string(utf16BigEndianMark) + widened(receipt("UTF-16BE", "10.2.1"), 2, true),
             "10.2.1"},
        Case{"Utf16MarkBeforeADeclarationOfTheOtherOrderReadsTheMarksOrder",
             std::string(utf16BigEndianMark) + widened(receipt("UTF-16LE", "10.2.1"), 2, true),
             "10.2.1"},
        Case{"Utf16MarkBeforeADeclarationOfUtf8ReadsUtf16",
             std::string(utf16BigEndianMark) + widened(receipt("UTF-8", "Caf\xE9"), 2, true),
             "Caf\u00E9"},
        Case{"Utf16LittleEndianMarkBeforeADeclarationOfUtf8ReadsUtf16",
             std::string(utf16LittleEndianMark) + widened(receipt("UTF-8", "10.2.1"), 2, false),
             "10.2.1"},
        Case{"Utf16MarkBeforeADeclarationOfShiftJisReadsUtf16",
             std::string(utf16LittleEndianMark) + widened(receipt("Shift_JIS", "10.2.1"), 2, false),
             "10.2.1"},
        Case{"Utf16MarkTwice",
             std::string(utf16BigEndianMark) + std::string(utf16BigEndianMark) +
                 widened(receipt("UTF-16", "10.2.1"), 2, true),
             std::nullopt},
        Case{"Utf16BigEndianWithoutMark", widened(receipt("UTF-16", "10.2.1"), 2, true), "10.2.1"},
        Case{"Utf16LittleEndianWithoutMark", widened(receipt("UTF-16", "10.2.1"), 2, false),
             "10.2.1"},
        Case{"Utf16WithoutMarkNamingLatin1", widened(receipt("ISO-8859-1", "10.2.1"), 2, false),
             std::nullopt},
        Case{"Utf16TruncatedUnit",
             std::string(utf16BigEndianMark) + widened(receipt("UTF-16", "10.2.1"), 2, true) +
                 "\0"s,
             std::nullopt},
        Case{"Utf16StillRefusesNul",
             std::string(utf16BigEndianMark) + widened(receipt("UTF-16", "10.2.1\0"s), 2, true),
             std::nullopt},
        Case{"Utf32BigEndian", utf32BigEndianMark + widened(receipt("UTF-32", "Caf\xE9"), 4, true),
             "Caf\u00E9"},
        Case{"Utf32LittleEndian", utf32LittleEndianMark + widened(receipt("", "10.2.1"), 4, false),
             "10.2.1"},
        Case{"Utf32MarkBeforeADeclarationOfUtf16ReadsUtf32",
             utf32LittleEndianMark + widened(receipt("UTF-16", "10.2.1"), 4, false), "10.2.1"},
        Case{"UnicodeNameWithoutMark", receipt("UTF-16", "10.2.1"), std::nullopt},
        Case{"Latin1", receipt("ISO-8859-1", "Caf\xE9 \xA9"), "Caf\u00E9 \u00A9"},
        Case{"Latin1InSingleQuotes",
             "<?xml version='1.0' encoding='latin1'?><plist><dict><key>PackageVersion</key>"
             "<string>\xE9</string></dict></plist>",
             "\u00E9"},
        Case{"UsAscii", receipt("US-ASCII", "10.2.1"), "10.2.1"},
        Case{"UsAsciiHighByte", receipt("US-ASCII", "10.2.1\xE9"), std::nullopt},
        Case{"Windows1252", receipt("windows-1252", "\x80 \x93x\x94"), "\u20AC \u201Cx\u201D"},
        Case{"Windows1252Undefined", receipt("cp1252", "10.2.1\x81"), std::nullopt},
        Case{"MacRoman", receipt("macintosh", "\xDB \xA5 \xDE"), "\u20AC \u2022 \uFB01"},
        Case{"Utf8BytesNamedLatin1", receipt("ISO-8859-1", "Caf\xC3\xA9"), "Caf\u00C3\u00A9"},
        Case{"UnknownEncoding", receipt("x-unknown", "10.2.1"), std::nullopt},
        Case{"UnquotedEncodingName",
             "<?xml version=\"1.0\" encoding=Shift_JIS?><plist><dict><key>PackageVersion</key>"
             "<string>10.2.1</string></dict></plist>",
             std::nullopt},
        Case{"EncodingNameWithMismatchedQuotes",
             "<?xml version=\"1.0\" encoding=\"Shift_JIS'?><plist><dict><key>PackageVersion</key>"
             "<string>10.2.1</string></dict></plist>",
             std::nullopt},
        Case{"EncodingWithoutValue",
             "<?xml version=\"1.0\" encoding?><plist><dict><key>PackageVersion</key>"
             "<string>10.2.1</string></dict></plist>",
             std::nullopt},
        Case{"EncodingWithoutValueAfterAMarkIsNotLookedAt",
             std::string(utf16BigEndianMark) +
                 widened("<?xml version=\"1.0\" encoding?><plist><dict><key>PackageVersion</key>"
                         "<string>10.2.1</string></dict></plist>",
                         2, true),
             "10.2.1"},
        Case{"DeclarationSpacedAroundItsEquals",
             "<?xml version = '1.0' encoding = 'latin1' ?><plist><dict><key>PackageVersion</key>"
             "<string>\xE9</string></dict></plist>",
             "\u00E9"},
        Case{"EmptyEncodingName",
             "<?xml version=\"1.0\" encoding=\"\"?><plist><dict><key>PackageVersion</key>"
             "<string>10.2.1</string></dict></plist>",
             std::nullopt}),
    [](const auto &tested) { return tested.param.name; });

// Changes ASCII letters only and ignores the locale, so digits and punctuation stay put:
// "x-mac-roman" becomes "X-MAC-ROMAN".
std::string upperCase(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// Here the name is the encoding name itself, and expected is not optional because each row must be
// readable.
struct NameCase {
    std::string name;
    std::string version;
    std::string expected;
};

class EncodingName : public testing::TestWithParam<NameCase> {};

// An unknown name leaves the file unreadable, so each row shows that its name is known.
TEST_P(EncodingName, IsMatchedWithItsAliasesIgnoringCase)
{
    const auto &[name, version, expected] = GetParam();
    // The braces build a temporary list of two strings that lives until the loop ends, so the
    // reference stays valid.
    for (const std::string &spelling : {name, upperCase(name)}) {
        // Both spellings run inside one test, so the trace tells which of them failed.
        SCOPED_TRACE(spelling);
        const auto dictionary = Dictionary::fromPropertyList(receipt(spelling, version));
        // A failed assertion leaves the test body at once, which keeps the next line from
        // dereferencing an empty optional. The capital spelling is then not tried if the listed
        // one fails.
        ASSERT_TRUE(dictionary);
        EXPECT_EQ(dictionary->stringForKey("PackageVersion"), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Aliases, EncodingName,
    testing::Values(NameCase{"utf-8", "\xC2\xA5", "\u00A5"}, NameCase{"utf8", "\xC2\xA5", "\u00A5"},
                    NameCase{"iso-8859-1", "\xA5", "\u00A5"}, NameCase{"latin1", "\xA5", "\u00A5"},
                    NameCase{"l1", "\xA5", "\u00A5"}, NameCase{"iso_8859-1", "\xA5", "\u00A5"},
                    NameCase{"iso-ir-100", "\xA5", "\u00A5"}, NameCase{"cp819", "\xA5", "\u00A5"},
                    NameCase{"us-ascii", "10.2.1", "10.2.1"}, NameCase{"ascii", "10.2.1", "10.2.1"},
                    NameCase{"ansi_x3.4-1968", "10.2.1", "10.2.1"},
                    NameCase{"windows-1252", "\x80", "\u20AC"},
                    NameCase{"cp1252", "\x80", "\u20AC"}, NameCase{"macintosh", "\xA5", "\u2022"},
                    NameCase{"mac", "\xA5", "\u2022"}, NameCase{"x-mac-roman", "\xA5", "\u2022"},
                    NameCase{"macroman", "\xA5", "\u2022"}),
    [](const auto &tested) {
        // Encoding names hold characters a test name may not, so each one is replaced by an
        // underscore and its character code. With '-' as 45, "utf-8" becomes "utf_458" and stays
        // distinct from "utf8". The underscore is replaced as well, as 95, which keeps
        // "iso_8859-1" apart from "iso-8859-1".
        std::string name;
        for (const char c : tested.param.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c)
                                                                : "_" + std::to_string(int{c});
        return name;
    });

// A document in any character set a Mac knows by its IANA name is read through the C library's
// converter, which refuses a byte sequence the set does not have.
INSTANTIATE_TEST_SUITE_P(
    CharacterSets, XmlEncoding,
    testing::Values(
        Case{"ShiftJis", receipt("Shift_JIS", "10.2.1 \x93\xFA\x96{"), "10.2.1 \u65E5\u672C"},
        Case{"ShiftJisByteOfNoCharacter", receipt("Shift_JIS", "10.2.1 \x93"), std::nullopt},
        Case{"EucJp", receipt("EUC-JP", "\xC6\xFC\xCB\xDC"), "\u65E5\u672C"},
        Case{"Iso2022Jp", receipt("ISO-2022-JP", "\x1B$BF|K\\\x1B(B 10.2.1"),
             "\u65E5\u672C 10.2.1"},
        Case{"Gb2312", receipt("GB2312", "\xC8\xD5\xB1\xBE"), "\u65E5\u672C"},
        Case{"Gbk", receipt("GBK", "\x81\x40"), "\u4E02"},
        Case{"Gb18030", receipt("GB18030", "\x94\x39\xFC\x36"), "\U0001F600"},
        Case{"Big5", receipt("Big5", "\xA4\xA4"), "\u4E2D"},
        Case{"EucKr", receipt("EUC-KR", "\xB0\xA1"), "\uAC00"},
        Case{"Koi8R", receipt("KOI8-R", "\xF0\xD2\xC9"), "\u041F\u0440\u0438"},
        Case{"Koi8U", receipt("KOI8-U", "\xA7"), "\u0457"},
        Case{"Latin2",
             receipt("ISO-8859-2", "\xA3\xF3"
                                   "d\xBF"),
             "\u0141\u00F3d\u017C"},
        Case{"Windows1251", receipt("windows-1251", "\xCF\xF0\xE8"), "\u041F\u0440\u0438"},
        Case{"MacCentralEuropean", receipt("x-mac-ce", "\x81"), "\u0100"},
        Case{"ConvertedTextAfterTheRootIsNotRead", receipt("Shift_JIS", "10.2.1") + "\x93\xFA junk",
             "10.2.1"},
        Case{"SingleByteTextAfterTheRootIsNotRead", receipt("US-ASCII", "10.2.1") + "\xE9\x80",
             "10.2.1"},
        Case{"ConvertedNulStillSpoils", receipt("Shift_JIS", "10.2.1\0"s), std::nullopt}),
    [](const auto &tested) { return tested.param.name; });

} // namespace
