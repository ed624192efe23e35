#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading text that a Mac may have written in Unicode's encodings other than UTF-8. Other
// character sets are read through charsets.h.
namespace platform::text {

enum class Encoding {
    Utf8,
    Utf16BigEndian,
    Utf16LittleEndian,
    Utf32BigEndian,
    Utf32LittleEndian,
};

// The Unicode encoding that a byte-order mark at the start of a text names, and the mark's
// length in bytes.
struct ByteOrderMark {
    Encoding encoding;
    std::size_t length;
};

// The mark the text starts with, if any: UTF-8, UTF-16 or UTF-32 in either byte order. A
// UTF-32 little-endian mark begins with UTF-16's and is taken as UTF-32's. Every reader and the
// telling of a file's encoding judge marks through this one function.
std::optional<ByteOrderMark> byteOrderMarkOf(std::string_view text);

// The bytes, read in the encoding, as well-formed UTF-8; nothing when any byte or unit is not
// a character of that encoding: a truncated unit, an unpaired surrogate, a code point above
// U+10FFFF. U+0000 is a character.
std::optional<std::string> decodedAsUtf8(std::string_view bytes, Encoding encoding);

// The bytes that one unit of the encoding takes: four in UTF-32, two in UTF-16, one in UTF-8.
std::size_t unitWidth(Encoding encoding);

// The unit of the encoding that starts at the offset, read in the encoding's byte order; the
// bytes hold it whole.
char32_t unitAt(std::string_view bytes, std::size_t at, Encoding encoding);

constexpr bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The character that a high and a low surrogate of UTF-16 stand for together.
constexpr char32_t fromSurrogatePair(char32_t high, char32_t low)
{
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

} // namespace platform::text
