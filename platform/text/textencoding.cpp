#include "textencoding.h"

#include "text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::text {

namespace {

// The characters of the bytes 0x80 to 0xFF in each single-byte encoding; 0 marks a byte that
// the encoding leaves undefined.
using UpperHalf = std::array<char16_t, 128>;

// Apple's Roman mapping as Mac OS 8.5 and later have it, with the euro sign at 0xDB.
constexpr UpperHalf macRoman{
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, // 0x80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, // 0x88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, // 0x90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, // 0x98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, // 0xA0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, // 0xA8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, // 0xB0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, // 0xB8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, // 0xC0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, // 0xC8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, // 0xD0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, // 0xD8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, // 0xE0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, // 0xE8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, // 0xF0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7, // 0xF8
};

// Windows-1252 differs from Latin-1 only below 0xA0, where it holds printable characters in
// place of the C1 controls, and leaves five bytes undefined.
constexpr UpperHalf windows1252 = [] {
    constexpr std::array<char16_t, 32> belowA0{
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 0x88
        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 0x98
    };
    UpperHalf table{};
    for (std::size_t index = 0; index < table.size(); ++index)
        table[index] =
            index < belowA0.size() ? belowA0[index] : static_cast<char16_t>(0x80 + index);
    return table;
}();

constexpr UpperHalf latin1 = [] {
    UpperHalf table{};
    for (std::size_t index = 0; index < table.size(); ++index)
        table[index] = static_cast<char16_t>(0x80 + index);
    return table;
}();

constexpr UpperHalf noUpperHalf{};

bool isSurrogate(char32_t unit)
{
    return isHighSurrogate(unit) || isLowSurrogate(unit);
}

bool isBigEndian(Encoding encoding)
{
    return encoding == Encoding::Utf16BigEndian || encoding == Encoding::Utf32BigEndian;
}

char32_t unitOf(std::string_view bytes, std::size_t at, std::size_t width, bool bigEndian)
{
    char32_t unit = 0;
    for (std::size_t index = 0; index < width; ++index) {
        const std::size_t byte = bigEndian ? at + index : at + width - 1 - index;
        unit = (unit << 8) | static_cast<unsigned char>(bytes[byte]);
    }
    return unit;
}

const UpperHalf &upperHalfOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Latin1:
        return latin1;
    case Encoding::Windows1252:
        return windows1252;
    case Encoding::MacRoman:
        return macRoman;
    default:
        return noUpperHalf;
    }
}

std::optional<std::string> fromSingleBytes(std::string_view bytes, Encoding encoding)
{
    if (!isSingleByteText(bytes, encoding))
        return std::nullopt;
    std::string text;
    // Room for the widest case, three bytes of UTF-8 for every byte (the euro sign, the dagger);
    // pages never written to take no memory.
    text.reserve(bytes.size() * 3);
    appendSingleBytesAsUtf8(text, bytes, encoding);
    return text;
}

std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::string text;
    // Room for the widest case, three bytes of UTF-8 for every unit; pages never written to
    // take no memory.
    text.reserve(bytes.size() / 2 * 3);
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        char32_t character = unitOf(bytes, at, 2, bigEndian);
        if (isHighSurrogate(character) && at + 2 < bytes.size()) {
            const char32_t low = unitOf(bytes, at + 2, 2, bigEndian);
            if (isLowSurrogate(low)) {
                character = fromSurrogatePair(character, low);
                at += 2;
            }
        }
        if (isSurrogate(character))
            return std::nullopt;
        appendUtf8(text, character);
    }
    return text;
}

std::optional<std::string> fromUtf32(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 4 != 0)
        return std::nullopt;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        const char32_t character = unitOf(bytes, at, 4, bigEndian);
        if (isSurrogate(character) || character > 0x10FFFF)
            return std::nullopt;
        appendUtf8(text, character);
    }
    return text;
}

struct MarkBytes {
    std::string_view bytes;
    Encoding encoding;
};

// UTF-32 first, since its little-endian mark begins with UTF-16's.
constexpr std::array<MarkBytes, 5> byteOrderMarks{{
    {{"\0\0\xFE\xFF", 4}, Encoding::Utf32BigEndian},
    {{"\xFF\xFE\0\0", 4}, Encoding::Utf32LittleEndian},
    {"\xEF\xBB\xBF", Encoding::Utf8},
    {"\xFE\xFF", Encoding::Utf16BigEndian},
    {"\xFF\xFE", Encoding::Utf16LittleEndian},
}};

} // namespace

std::optional<ByteOrderMark> byteOrderMarkOf(std::string_view text)
{
    for (const MarkBytes &mark : byteOrderMarks)
        if (text.starts_with(mark.bytes))
            return ByteOrderMark{mark.encoding, mark.bytes.size()};
    return std::nullopt;
}

std::optional<std::string> decodedAsUtf8(std::string_view bytes, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf8:
        if (!isValidUtf8(bytes))
            return std::nullopt;
        return std::string(bytes);
    case Encoding::Utf16BigEndian:
    case Encoding::Utf16LittleEndian:
        return fromUtf16(bytes, isBigEndian(encoding));
    case Encoding::Utf32BigEndian:
    case Encoding::Utf32LittleEndian:
        return fromUtf32(bytes, isBigEndian(encoding));
    case Encoding::Latin1:
    case Encoding::UsAscii:
    case Encoding::Windows1252:
    case Encoding::MacRoman:
        return fromSingleBytes(bytes, encoding);
    }
    return std::nullopt;
}

std::size_t unitWidth(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16BigEndian:
    case Encoding::Utf16LittleEndian:
        return 2;
    case Encoding::Utf32BigEndian:
    case Encoding::Utf32LittleEndian:
        return 4;
    default:
        return 1;
    }
}

char32_t unitAt(std::string_view bytes, std::size_t at, Encoding encoding)
{
    return unitOf(bytes, at, unitWidth(encoding), isBigEndian(encoding));
}

bool isSingleByte(Encoding encoding)
{
    return encoding == Encoding::Latin1 || encoding == Encoding::UsAscii ||
           encoding == Encoding::Windows1252 || encoding == Encoding::MacRoman;
}

bool isSingleByteText(std::string_view bytes, Encoding encoding)
{
    const UpperHalf &upperHalf = upperHalfOf(encoding);
    return std::none_of(bytes.begin(), bytes.end(), [&upperHalf](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return value >= 0x80 && upperHalf[value - 0x80] == 0;
    });
}

void appendSingleBytesAsUtf8(std::string &text, std::string_view bytes, Encoding encoding)
{
    const UpperHalf &upperHalf = upperHalfOf(encoding);
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80)
            text += byte;
        else
            appendUtf8(text, upperHalf[value - 0x80]);
    }
}

} // namespace platform::text
