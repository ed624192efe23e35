/*
 * Checks the text functions for splitting, searching, case folding, replacing, trimming and UTF-8
 * validation. Most tests walk a table of cases and name the failing one through SCOPED_TRACE, with
 * escaped making its bytes readable. The folding and validation tests also go through whole ranges
 * of code points, for which encodedIn, shortestLength and encoded build the bytes independently of
 * the code under test. A few tests use very large inputs, where slow growth or deep recursion
 * would show. Table entries with a NUL byte carry the sv suffix, as a plain literal would end
 * there.
 */
#include "casefolding.h"
#include "text.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_view_literals;
using platform::text::componentsSeparatedByString;
using platform::text::containsString;
using platform::text::containsStringIgnoringCase;
using platform::text::foldCase;
using platform::text::isValidUtf8;
using platform::text::replacingOccurrences;
using platform::text::trimmingWhitespace;

// Shows bytes so that a failing case with control or non-ASCII bytes can be told apart.
std::string escaped(std::string_view bytes)
{
    static constexpr std::string_view digits = "0123456789ABCDEF";
    std::string shown;
    for (const char byte : bytes) {
        // Where char is signed, a byte such as E9 is negative and would give an index outside the
        // digits. As an unsigned value it splits into 14 and 9 and is shown as E9.
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x20 && value < 0x7F) {
            shown += byte;
            continue;
        }
        shown += "\\x";
        shown += digits[value >> 4];
        shown += digits[value & 0x0F];
    }
    return shown;
}

// The UTF-8 form of a code point in exactly the given number of bytes, overlong or not.
std::string encodedIn(std::size_t length, char32_t codePoint)
{
    if (length == 1)
        return std::string(1, static_cast<char>(codePoint));
    // Indexed by the length. The first two entries are only padding, as a length of one has
    // returned already and zero is not a valid length.
    static constexpr unsigned char leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
    std::string bytes(length, '\0');
    // Fills the bytes from the last to the second, six bits at a time. For E9 in two bytes the
    // last becomes A9 and 3 is left, which makes the lead C3. In three bytes the same code point
    // gives E0 83 A9, an overlong form.
    for (std::size_t index = length - 1; index > 0; --index) {
        bytes[index] = static_cast<char>(0x80 | (codePoint & 0x3F));
        codePoint >>= 6;
    }
    // What is left must fit beside the marker bits of the lead, which holds as long as the length
    // is at least shortestLength. For 10FFFF in four bytes 4 is left, giving F4.
    bytes[0] = static_cast<char>(leads[length] | codePoint);
    return bytes;
}

// The limits follow from the payload of each form: 7 bits in one byte, 11 in two and 16 in three.
// Surrogates are not singled out and get three bytes.
std::size_t shortestLength(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x800)
        return 2;
    if (codePoint < 0x10000)
        return 3;
    return 4;
}

// Encodes surrogates like other code points, so that the validation test below has their bytes to
// reject.
std::string encoded(char32_t codePoint)
{
    return encodedIn(shortestLength(codePoint), codePoint);
}

struct SplitCase {
    std::string_view text;
    std::string_view separator;
    std::vector<std::string_view> pieces;
};

// There is one piece more than there are separators, so an empty text gives one empty piece and a
// final separator leaves an empty piece at the end. Matches are taken from the left without
// overlap: aaa split at aa gives an empty piece and a. An empty separator splits nothing, and a
// carriage return before a line feed stays with its piece.
TEST(Text, SplitsIntoThePiecesBetweenSeparators)
{
    const SplitCase cases[] = {
        {"", "\n", {""}},
        {"line", "\n", {"line"}},
        {"line\n", "\n", {"line", ""}},
        {"\n", "\n", {"", ""}},
        {"\n\n\n", "\n", {"", "", "", ""}},
        {"a\nb\nc", "\n", {"a", "b", "c"}},
        {"a\r\nb\r\n", "\n", {"a\r", "b\r", ""}},
        {"a\rb", "\n", {"a\rb"}},
        {"a\0b\n\0"sv, "\n", {"a\0b"sv, "\0"sv}},
        {"n\u00E9e\n\u00FC", "\n", {"n\u00E9e", "\u00FC"}},
        {"a--b----c", "--", {"a", "b", "", "c"}},
        {"aaa", "aa", {"", "a"}},
        {"a", "abc", {"a"}},
        {"\u00E9x\u00E9", "\u00E9", {"", "x", ""}},
        {"a\nb", "", {"a\nb"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(escaped(test.text) + " at " + escaped(test.separator));
        EXPECT_EQ(componentsSeparatedByString(test.text, test.separator), test.pieces);
    }
}

// Compares addresses and not just contents: the pieces point into the text itself, so it has to
// outlive them. The word first and its line feed take six bytes, which puts the second piece at
// offset 6.
TEST(Text, PiecesViewIntoTheText)
{
    const std::string text = "first\nsecond";
    const auto pieces = componentsSeparatedByString(text, "\n");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].data(), text.data());
    EXPECT_EQ(pieces[1].data(), text.data() + 6);
}

TEST(Text, SplitsAMillionLinesAndOneLongLine)
{
    std::string manyLines;
    // Each line ends with a separator, so a million lines give a million and one pieces, the last
    // of them empty.
    for (int line = 0; line < 1'000'000; ++line)
        manyLines += "<Version>1</Version>\n";
    const auto pieces = componentsSeparatedByString(manyLines, "\n");
    ASSERT_EQ(pieces.size(), 1'000'001u);
    EXPECT_EQ(pieces.front(), "<Version>1</Version>");
    EXPECT_EQ(pieces.back(), "");

    // The opposite extreme: 64 MiB without a separator, which must come back as a single piece.
    const std::string longLine(std::size_t{64} * 1024 * 1024, 'x');
    const auto single = componentsSeparatedByString(longLine, "\n");
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single.front().size(), longLine.size());
}

// Serves both search tests, the exact one and the one that ignores case.
struct SearchCase {
    std::string_view text;
    std::string_view needle;
    bool found;
};

// An empty needle is never found, even in an empty text, unlike with the standard find, which
// reports it at position 0. Bytes are compared without normalisation, so an e followed by a
// combining accent does not match the single accented letter.
TEST(Text, FindsANeedleLiterallyAndCaseSensitively)
{
    const SearchCase cases[] = {
        {"abc", "b", true},
        {"abc", "abc", true},
        {"abc", "abcd", false},
        {"abc", "", false},
        {"", "", false},
        {"", "a", false},
        {"abc", "B", false},
        {"    <Version>5.0.4</Version>", "<Version>", true},
        {"<version>5.0.4</version>", "<Version>", false},
        {"<Version id=\"1\">5.0.4</Version>", "<Version>", false},
        {"5.0.4.283", "5.0.4", true},
        {"15.0.4", "5.0.4", true},
        {"5.0 4", "5.0.4", false},
        {"a\0b"sv, "\0b"sv, true},
        {"a\0b"sv, "ab", false},
        {"n\u00E9e", "\u00E9", true},
        {"ne\u0301e", "\u00E9", false},
        {"10.12", "10.12.", false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(escaped(test.text) + " for " + escaped(test.needle));
        EXPECT_EQ(containsString(test.text, test.needle), test.found);
    }
}

// Case is ignored one code point against one: sharp s does not match SS, yet the Kelvin sign
// matches k, and the two small sigmas match the capital. The bracket and brace rows hold
// characters that differ by 20 hexadecimal, just as upper and lower case letters do, and must
// still stay apart. A byte that is not valid UTF-8 matches itself.
TEST(Text, FindsANeedleIgnoringCaseByCodePoint)
{
    const SearchCase cases[] = {
        {"10.12.1", "10.12.", true},
        {"ABC", "abc", true},
        {"abc", "ABC", true},
        {"xAbCx", "aBc", true},
        {"abc", "abd", false},
        {"abc", "", false},
        {"", "a", false},
        {"1.2", "1,2", false},
        {"[", "{", false},
        {"@", "`", false},
        {"\u00C9COLE", "\u00E9cole", true},
        {"\u0178", "\u00FF", true},
        {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C2", true},
        {"Stra\u00DFe", "STRASSE", false},
        {"\u1E9E", "\u00DF", true},
        {"OK", "\u212A", true},
        {"\u212A", "k", true},
        {"\u0130", "i", false},
        {"\u13A0", "\uAB70", true},
        {"\U00010400", "\U00010428", true},
        {"A\0B"sv, "a\0b"sv, true},
        {"\xFFZ", "\xFFz", true},
        {"ne\u0301e", "N\u00C9E", false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(escaped(test.text) + " for " + escaped(test.needle));
        EXPECT_EQ(containsStringIgnoringCase(test.text, test.needle), test.found);
    }
}

// Several rows sit at the edges of ranges, where a table is easily off by one: the characters on
// either side of A to Z, and 1E921, which folds, next to 1E922, which does not. Folding is not
// always towards lower case, as AB70 becomes 13A0.
TEST(Text, FoldsEachCodePointToOne)
{
    const struct {
        char32_t codePoint;
        char32_t folded;
    } cases[] = {
        {U'A', U'a'},       {U'Z', U'z'},         {U'a', U'a'},       {U'@', U'@'},
        {U'[', U'['},       {U'1', U'1'},         {0x00C9, 0x00E9},   {0x00D7, 0x00D7},
        {0x00DF, 0x00DF},   {0x0100, 0x0101},     {0x0101, 0x0101},   {0x012E, 0x012F},
        {0x0130, 0x0130},   {0x0178, 0x00FF},     {0x03A3, 0x03C3},   {0x03C2, 0x03C3},
        {0x0345, 0x03B9},   {0x1E9E, 0x00DF},     {0x1F88, 0x1F80},   {0x1FBC, 0x1FB3},
        {0x212A, U'k'},     {0x2126, 0x03C9},     {0x24B6, 0x24D0},   {0xAB70, 0x13A0},
        {0x13A0, 0x13A0},   {0x13F8, 0x13F0},     {0x10400, 0x10428}, {0x1E921, 0x1E943},
        {0x1E922, 0x1E922}, {0x10FFFF, 0x10FFFF}, {0x0000, 0x0000},   {0xFFFF, 0xFFFF},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(static_cast<unsigned>(test.codePoint));
        EXPECT_EQ(foldCase(test.codePoint), test.folded);
    }
}

// Folding a result again must change nothing, so text folded once can be compared directly. The
// loop includes the surrogates and unassigned code points, which also have to stay within the
// Unicode range.
TEST(Text, FoldingIsStableOnEveryCodePoint)
{
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        const char32_t folded = foldCase(codePoint);
        // ASSERT ends the test at the first failure; EXPECT could print a message for each of more
        // than a million code points.
        ASSERT_EQ(foldCase(folded), folded) << static_cast<unsigned>(codePoint);
        ASSERT_LE(folded, char32_t{0x10FFFF}) << static_cast<unsigned>(codePoint);
    }
}

struct ReplaceCase {
    std::string_view text;
    std::string_view target;
    std::string_view replacement;
    std::string_view result;
};

// The scan goes on after each match and never looks at what it has just put in, so replacing a by
// aa in aa gives aaaa and comes to an end. In aaa the first two letters are taken as aa, which
// leaves ba. An empty target changes nothing.
TEST(Text, ReplacesEveryOccurrenceLeftToRight)
{
    const ReplaceCase cases[] = {
        {"<Version>5.0/4</Version>", "/", " ", "<Version>5.0 4< Version>"},
        {"Version 5.0.4", "Version", " ", "  5.0.4"},
        {"VersionVersion", "Version", " ", "  "},
        {"version", "Version", " ", "version"},
        {"aaa", "aa", "b", "ba"},
        {"aa", "a", "aa", "aaaa"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
        {"", "", "b", ""},
        {"abc", "abc", "", ""},
        {"abc", "d", "x", "abc"},
        {"abc", "abcd", "x", "abc"},
        {"x\0y"sv, "\0"sv, "-", "x-y"},
        {"x-y", "-", "\0"sv, "x\0y"sv},
        {"n\u00E9e", "\u00E9", "e", "nee"},
        {"a\r\n", "\n", " ", "a\r "},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(escaped(test.text) + ": " + escaped(test.target) + " by " +
                     escaped(test.replacement));
        EXPECT_EQ(replacingOccurrences(test.text, test.target, test.replacement), test.result);
    }
}

// Covers a replacement as long as the target, a shorter one and a longer one, so the result keeps
// its size, shrinks to nothing or doubles.
TEST(Text, ReplacesAMillionOccurrences)
{
    const std::string slashes(1'000'000, '/');
    EXPECT_EQ(replacingOccurrences(slashes, "/", " "), std::string(1'000'000, ' '));
    EXPECT_EQ(replacingOccurrences(slashes, "/", ""), "");
    EXPECT_EQ(replacingOccurrences(slashes, "/", "<>").size(), 2'000'000u);
}

struct TrimCase {
    std::string_view text;
    std::string_view result;
};

// Line ends are not trimmed, and they shield the blanks before them: spaces followed by a carriage
// return all stay. A NUL byte stops the trimming in the same way. Blanks between words are left
// alone.
TEST(Text, TrimsSpacesAndTabsAtBothEnds)
{
    const TrimCase cases[] = {
        {"", ""},
        {"   ", ""},
        {"\t \t", ""},
        {" a ", "a"},
        {"\t5.0.4.283\t", "5.0.4.283"},
        {"a b", "a b"},
        {"  a \t b  ", "a \t b"},
        {"    5.0.4.283    \r", "5.0.4.283    \r"},
        {"\r a", "\r a"},
        {"a \n", "a \n"},
        {"\0 a"sv, "\0 a"sv},
        {" a\0 "sv, "a\0"sv},
        {"\u00A0\u3000a\u2003\u202F", "a"},
        {" \u00E9 ", "\u00E9"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(escaped(test.text));
        EXPECT_EQ(trimmingWhitespace(test.text), test.result);
    }
}

TEST(Text, TrimsExactlyTheSpaceSeparatorsAndTheTab)
{
    // The 17 code points of Unicode's space separator category, and the tab.
    const std::string_view trimmed[] = {
        "\t",     " ",      "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
        "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000",
    };
    for (const auto space : trimmed) {
        SCOPED_TRACE(escaped(space));
        const std::string text = std::string(space) + "x" + std::string(space);
        EXPECT_EQ(trimmingWhitespace(text), "x");
    }

    // Characters that are easily taken for blanks but must stay: line and paragraph ends, other
    // control characters, and invisible or blank-looking characters outside the space separator
    // category.
    const std::string_view kept[] = {
        "\r",     "\n",     "\v",     "\f",     "\u0085", "\u180E", "\u200B",
        "\u2028", "\u2029", "\uFEFF", "\u00AD", "\u3164", "\x1F",
    };
    for (const auto other : kept) {
        SCOPED_TRACE(escaped(other));
        const std::string text = std::string(other) + "x" + std::string(other);
        EXPECT_EQ(trimmingWhitespace(text), text);
    }
}

struct Utf8Case {
    std::string_view bytes;
    bool valid;
};

// A byte order mark and the noncharacters FFFE and FFFF are valid, as are the code points on both
// sides of the surrogate range. Refused are overlong forms, surrogates, even when written as a
// pair of three-byte forms, values above 10FFFF, and sequences that are cut short or have a wrong
// byte inside. The last rows put the fault right after 8 or 16 ASCII bytes, where a check that
// takes ASCII in blocks hands over to the one that goes byte by byte.
TEST(Text, ValidatesUtf8Strictly)
{
    const Utf8Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"\0"sv, true},
        {"\x7F", true},
        {"\xEF\xBB\xBF<plist>", true},
        {"\xEF\xBF\xBE", true},
        {"\xEF\xBF\xBF", true},
        {"\xED\x9F\xBF", true},
        {"\xEE\x80\x80", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"long enough ASCII before \xC3\xA9 and after", true},
        {"\xC0\x80", false},
        {"\xC1\xBF", false},
        {"\xE0\x80\x80", false},
        {"\xE0\x9F\xBF", false},
        {"\xF0\x80\x80\x80", false},
        {"\xF0\x8F\xBF\xBF", false},
        {"\xED\xA0\x80", false},
        {"\xED\xBF\xBF", false},
        {"\xED\xA0\xBD\xED\xB8\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xF5\x80\x80\x80", false},
        {"\xF7\xBF\xBF\xBF", false},
        {"\xF8\x88\x80\x80\x80", false},
        {"\xFE", false},
        {"\xFF", false},
        {"\x80", false},
        {"a\xBF", false},
        {"\xC3\xA9\xA9", false},
        {"\xC2", false},
        {"\xE2\x82", false},
        {"\xF0\x9F\x98", false},
        {"\xC2Z", false},
        {"\xE2\x28\xA1", false},
        {"\xE2\x82\x28", false},
        {"\xF0\x9F\x98\x28", false},
        {"eight by\x80", false},
        {"sixteen bytes of\xC0\xAF", false},
        {"sixteen bytes of ASCII, then a truncated \xE2\x82", false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(escaped(test.bytes));
        EXPECT_EQ(isValidUtf8(test.bytes), test.valid);
    }
}

TEST(Text, AcceptsEveryScalarValueAndRejectsEverySurrogate)
{
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        // D800 to DFFF have a three-byte pattern like their neighbours, but UTF-8 does not allow
        // them, so they are the only values here that must fail.
        const bool isSurrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        ASSERT_EQ(isValidUtf8(encoded(codePoint)), !isSurrogate)
            << static_cast<unsigned>(codePoint);
    }
}

TEST(Text, RejectsEveryOverlongForm)
{
    for (std::size_t length = 2; length <= 4; ++length) {
        // Runs through the code points that would fit in fewer bytes: up to 7F for two bytes, up
        // to 7FF for three and up to FFFF for four. The shortest length never falls as the code
        // point rises, so the loop ends at the first one that needs the full length.
        for (char32_t codePoint = 0; shortestLength(codePoint) < length; ++codePoint)
            ASSERT_FALSE(isValidUtf8(encodedIn(length, codePoint)))
                << length << " bytes for " << static_cast<unsigned>(codePoint);
    }
}

} // namespace
