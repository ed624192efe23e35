/*
 * Checks the decoding of bytes in a named character set to UTF-8, along two paths. The table
 * drives decodedFromCharset, which gives the whole text or, for a bad byte or a name it does not
 * accept, nothing. SingleByteCharset offers the other path, through an object looked up by name
 * that checks and appends texts, and its results are compared with those of decodedFromCharset.
 * The last test lists names for which that lookup must come back empty.
 */
#include "charsets.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace {

using platform::text::decodedFromCharset;
using namespace std::string_literals;

struct Case {
    std::string name;
    std::string charset;
    // Literals with a NUL byte carry the s suffix, since the text would otherwise end at the NUL.
    std::string bytes;
    std::optional<std::string> expected;
    friend void PrintTo(const Case &tested, std::ostream *out) { *out << tested.name; }
};

class CharsetDecoding : public testing::TestWithParam<Case> {};

TEST_P(CharsetDecoding, GivesUtf8OrNothing)
{
    EXPECT_EQ(decodedFromCharset(GetParam().bytes, GetParam().charset), GetParam().expected);
}

// Latin2 splits its literal because a hexadecimal escape runs on over every hex digit, so the d
// would become part of the escape before it. In ISO-2022-JP, escape $B switches to two bytes a
// character and escape (B switches back to ASCII; a text may also end without switching back. A
// character cut short and one with a wrong second byte both cost the whole text, as do the five
// bytes that windows-1252 leaves undefined.
INSTANTIATE_TEST_SUITE_P(
    Charsets, CharsetDecoding,
    testing::Values(
        Case{"Latin1", "ISO-8859-1", "Caf\xE9 \x80\xFF\0"s, "Caf\u00E9 \u0080\u00FF\0"s},
        Case{"Latin2", "iso-8859-2",
             "\xA3\xF3"
             "d\xBF",
             "\u0141\u00F3d\u017C"},
        Case{"Latin9EuroSign", "ISO-8859-15", "\xA4", "\u20AC"},
        Case{"UsAscii", "US-ASCII", "10.2.1\x7F\0"s, "10.2.1\x7F\0"s},
        Case{"UsAsciiHighByte", "us-ascii", "10.2.1\x80", std::nullopt},
        Case{"Windows1252", "windows-1252", "\x80\x9F\xE9\x85\x8A",
             "\u20AC\u0178\u00E9\u2026\u0160"},
        Case{"Windows1252Undefined81", "cp1252", "a\x81", std::nullopt},
        Case{"Windows1252Undefined8D", "cp1252", "\x8D", std::nullopt},
        Case{"Windows1252Undefined8F", "cp1252", "\x8F", std::nullopt},
        Case{"Windows1252Undefined90", "cp1252", "\x90", std::nullopt},
        Case{"Windows1252Undefined9D", "cp1252", "\x9D", std::nullopt},
        Case{"Windows1251", "windows-1251", "\xCF\xF0\xE8", "\u041F\u0440\u0438"},
        Case{"MacRoman", "macintosh", "\x80\xA5\xDE\xF0\xDB\xCA\xFF",
             "\u00C4\u2022\uFB01\uF8FF\u20AC\u00A0\u02C7"},
        Case{"MacRomanIncrementAndAscii", "x-mac-roman", "\xC6x\0"s, "\u2206x\0"s},
        Case{"MacCentralEuropean", "x-mac-ce", "\x80\x81", "\u00C4\u0100"},
        Case{"MacCyrillic", "x-mac-cyrillic", "\x80\xDF", "\u0410\u044F"},
        Case{"ShiftJis", "Shift_JIS", "10.2.1 \x93\xFA\x96{", "10.2.1 \u65E5\u672C"},
        Case{"ShiftJisHalfWidthKatakana", "sjis", "\xB1", "\uFF71"},
        Case{"ShiftJisCutInTheMiddleOfACharacter", "Shift_JIS", "ab\x93", std::nullopt},
        Case{"ShiftJisInvalidSecondByte", "Shift_JIS", "\x93\x20", std::nullopt},
        Case{"EucJp", "EUC-JP", "\xC6\xFC\xCB\xDC", "\u65E5\u672C"},
        Case{"Iso2022JpShiftsAndBack", "ISO-2022-JP", "a\x1B$BF|K\\\x1B(Bb", "a\u65E5\u672Cb"},
        Case{"Iso2022JpLeftShifted", "ISO-2022-JP", "\x1B$BF|", "\u65E5"},
        Case{"Gb2312", "GB2312", "\xC8\xD5\xB1\xBE", "\u65E5\u672C"},
        Case{"Gbk", "GBK", "\xC8\xD5\xB1\xBE", "\u65E5\u672C"},
        Case{"Gb18030FourBytes", "GB18030", "\x94\x39\xFC\x36", "\U0001F600"},
        Case{"Big5", "Big5", "\xA4\xA4", "\u4E2D"}, Case{"EucKr", "EUC-KR", "\xB0\xA1", "\uAC00"},
        Case{"Koi8R", "KOI8-R", "\xF0\xD2\xC9", "\u041F\u0440\u0438"},
        Case{"Koi8U", "KOI8-U", "\xA7", "\u0457"}, Case{"Empty", "Shift_JIS", "", ""},
        Case{"UnknownName", "x-unknown", "10.2.1", std::nullopt},
        Case{"NameWithTheConvertersOwnSuffix", "latin1//TRANSLIT", "10.2.1", std::nullopt},
        Case{"ConvertersNameThatIsNoIanaName", "WCHAR_T", "10.2.1", std::nullopt},
        Case{"Utf7IsNotRead", "UTF-7", "10.2.1", std::nullopt}),
    [](const auto &tested) { return tested.param.name; });

// The output is written a chunk at a time; characters of every width straddle the chunks'
// edges, and the text comes out whole.
TEST(CharsetDecoding, ReadsTextLongerThanAChunkWhole)
{
    std::string bytes;
    std::string expected;
    for (int i = 0; i < 100000; ++i) {
        // Each round adds four bytes of input and seven of output: one for the letter and three
        // for each of the two Japanese characters. The whole is 400,000 bytes in and 700,000 out.
        bytes += "a\x93\xFA\xB1";
        expected += "a\u65E5\uFF71";
    }
    EXPECT_EQ(decodedFromCharset(bytes, "Shift_JIS"), expected);
    // A lone lead byte at the very end discards everything decoded before it; the good part is not
    // handed back.
    EXPECT_EQ(decodedFromCharset(bytes + "\x93", "Shift_JIS"), std::nullopt);
}

using platform::text::SingleByteCharset;

// A set of a byte per character is read through a table that the converter fills: its texts come
// out as the whole conversion gives them, Apple's Mac OS Roman included, and a byte the set
// lacks is no text of it.
TEST(SingleByteCharset, ReadsBytesAsTheConverterDoes)
{
    for (const auto &[name, bytes] :
         {std::pair<std::string, std::string>{"windows-1252", "a\x80\x9F\xE9"},
          {"macintosh", "\xC6\xF0\xDB"},
          {"ISO-8859-5", "\xBF\xE0\xD8"},
          {"KOI8-U", "\xA7\xF0"},
          {"x-mac-cyrillic", "\x80\xDF"}}) {
        SCOPED_TRACE(name);
        const auto charset = SingleByteCharset::named(name);
        // Stops the test here if the name is unknown, as the lines below dereference the result.
        ASSERT_TRUE(charset);
        EXPECT_TRUE(charset->isText(bytes));
        // Starting from a text that is not empty shows that the bytes are added at the end and
        // what was there is kept.
        std::string text = "<";
        charset->appendAsUtf8(text, bytes);
        EXPECT_EQ(text, "<" + *decodedFromCharset(bytes, name));
    }
    const auto windows1252 = SingleByteCharset::named("cp1252");
    ASSERT_TRUE(windows1252);
    // One undefined byte is enough to refuse the text, although the six before it are plain ASCII.
    EXPECT_FALSE(windows1252->isText("10.2.1\x81"));
    EXPECT_FALSE(SingleByteCharset::named("US-ASCII")->isText("\x80"));
}

// Sets of several bytes a character, or whose converter joins a letter with the accents after
// it, are converted whole instead; unknown names are neither.
TEST(SingleByteCharset, IsNoneOfTheOtherSets)
{
    // The names windows-1255 and windows-1258 are here although each of their characters takes one
    // byte: a letter and the accent after it may become one character, which a table looked up
    // byte by byte cannot express.
    for (const std::string name : {"Shift_JIS", "ISO-2022-JP", "GB18030", "Big5", "EUC-KR",
                                   "windows-1255", "windows-1258", "UTF-8", "x-unknown"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(SingleByteCharset::named(name));
    }
}

} // namespace
