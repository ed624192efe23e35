/*
 * Feeds hand-written byte strings to decodedAsUtf8 and byteOrderMarkOf and compares what comes
 * back with literals. One table runs through a parameterised test, a long UTF-16 text is built in
 * a loop, and a table of marks is walked row by row. Bytes that break the rules of the named
 * encoding must give std::nullopt, not a shortened or repaired text.
 */
#include "textencoding.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace {

using platform::text::decodedAsUtf8;
using platform::text::Encoding;
using namespace std::string_literals;

struct Case {
    std::string name;
    Encoding encoding;
    // Zero bytes need the s suffix, since a plain literal stops at the first one: "\0A\0"s holds
    // three bytes and would hold none without it.
    std::string bytes;
    std::optional<std::string> expected;
    // GoogleTest finds this friend through its argument and prints the name instead of the raw
    // bytes of the case.
    friend void PrintTo(const Case &tested, std::ostream *out) { *out << tested.name; }
};

class TextDecoding : public testing::TestWithParam<Case> {};

TEST_P(TextDecoding, GivesUtf8OrNothing)
{
    // An empty optional differs from one holding an empty string, so a refusal cannot pass for the
    // decoded text of the Empty row.
    EXPECT_EQ(decodedAsUtf8(GetParam().bytes, GetParam().encoding), GetParam().expected);
}

// The pair D83D DC1B gives 0x10000 + 0x3D * 0x400 + 0x1B = 0x1F41B. C0 AF is an overlong form of a
// slash, and 0x110000 is one past the last code point, so both are refused.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TextDecoding,
    testing::Values(
        Case{"Utf8", Encoding::Utf8, "Caf\xC3\xA9\0"s, "Caf\u00E9\0"s},
        Case{"Utf8Invalid", Encoding::Utf8, "\xC0\xAF", std::nullopt},
        Case{"Utf16BigEndian", Encoding::Utf16BigEndian, "\0A\0\xE9\x20\x14\0\0"s,
             "A\u00E9\u2014\0"s},
        Case{"Utf16LittleEndian", Encoding::Utf16LittleEndian, "A\0\xE9\0"s, "A\u00E9"},
        Case{"Utf16SurrogatePair", Encoding::Utf16BigEndian, "\xD8\x3D\xDC\x1B", "\U0001F41B"},
        Case{"Utf16SurrogatePairLittleEndian", Encoding::Utf16LittleEndian, "\x3D\xD8\x1B\xDC",
             "\U0001F41B"},
        Case{"Utf16LoneHighSurrogate", Encoding::Utf16BigEndian, "\xD8\x3D\0A"s, std::nullopt},
        Case{"Utf16LoneHighSurrogateAtTheEnd", Encoding::Utf16BigEndian, "\0A\xD8\x3D"s,
             std::nullopt},
        Case{"Utf16LoneLowSurrogate", Encoding::Utf16LittleEndian, "\x1B\xDC", std::nullopt},
        Case{"Utf16OddLength", Encoding::Utf16BigEndian, "\0A\0"s, std::nullopt},
        Case{"Utf32BigEndian", Encoding::Utf32BigEndian, "\0\0\0A\0\x01\xF4\x1B"s, "A\U0001F41B"},
        Case{"Utf32LittleEndian", Encoding::Utf32LittleEndian, "A\0\0\0\xFF\xFF\x10\0"s,
             "A\U0010FFFF"},
        Case{"Utf32Surrogate", Encoding::Utf32BigEndian, "\0\0\xD8\0"s, std::nullopt},
        Case{"Utf32AboveUnicode", Encoding::Utf32BigEndian, "\0\x11\0\0"s, std::nullopt},
        Case{"Utf32Truncated", Encoding::Utf32LittleEndian, "A\0\0"s, std::nullopt},
        Case{"Empty", Encoding::Utf16LittleEndian, "", ""}),
    [](const auto &tested) { return tested.param.name; });

// UTF-16 is decoded a chunk at a time: surrogate pairs and wide characters straddle the chunks'
// edges, and the text comes out whole; a lone surrogate at the very end still spoils it.
TEST(TextDecoding, DecodesUtf16LongerThanAChunkWhole)
{
    std::string bytes = "\0a"s;
    std::string expected = "a";
    // A round adds six bytes of UTF-16 and seven of UTF-8, so the texts end at 240002 and 280001
    // bytes. Pairs start at offsets 2, 8, 14 and so on; a cut at 65536, which is 4 modulo 6, falls
    // between two halves.
    for (int i = 0; i < 40000; ++i) {
        bytes += "\xD8\x3D\xDC\x1B\x20\x14"s;
        expected += "\U0001F41B\u2014";
    }
    EXPECT_EQ(decodedAsUtf8(bytes, Encoding::Utf16BigEndian), expected);
    EXPECT_EQ(decodedAsUtf8(bytes + "\xD8\x3D", Encoding::Utf16BigEndian), std::nullopt);
}

} // namespace

namespace {

using platform::text::byteOrderMarkOf;

// The one place every reader learns a text's encoding from its mark: the longer UTF-32 mark
// wins over the UTF-16 mark it begins with, and a text without a mark has none.
TEST(ByteOrderMark, NamesTheEncodingAndTheLengthOfTheMark)
{
    const struct {
        std::string bytes;
        std::optional<Encoding> encoding;
        // Counted in bytes and compared only when a mark is found, so the 0 of the rows without
        // one is never checked.
        std::size_t length;
    } cases[] = {
        {"\xEF\xBB\xBF<"s, Encoding::Utf8, 3},
        {"\xFE\xFF\0<"s, Encoding::Utf16BigEndian, 2},
        {"\xFF\xFE<\0"s, Encoding::Utf16LittleEndian, 2},
        {"\0\0\xFE\xFF"s, Encoding::Utf32BigEndian, 4},
        {"\xFF\xFE\0\0"s, Encoding::Utf32LittleEndian, 4},
        {"\xFF\xFE\0"s, Encoding::Utf16LittleEndian, 2},
        {"\xEF\xBB"s, std::nullopt, 0},
        {"<?xml"s, std::nullopt, 0},
        {""s, std::nullopt, 0},
    };
    for (const auto &tested : cases) {
        const auto mark = byteOrderMarkOf(tested.bytes);
        // This must be fatal: the check below dereferences tested.encoding, which holds a value
        // only if both sides agree that there is a mark.
        ASSERT_EQ(mark.has_value(), tested.encoding.has_value())
            << testing::PrintToString(tested.bytes);
        if (mark) {
            EXPECT_EQ(mark->encoding, *tested.encoding) << testing::PrintToString(tested.bytes);
            EXPECT_EQ(mark->length, tested.length) << testing::PrintToString(tested.bytes);
        }
    }
}

} // namespace
