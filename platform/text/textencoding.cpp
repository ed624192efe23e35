#include "textencoding.h"

#include "text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::text {

namespace {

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
    case Encoding::Utf8:
        break;
    }
    return 1;
}

char32_t unitAt(std::string_view bytes, std::size_t at, Encoding encoding)
{
    return unitOf(bytes, at, unitWidth(encoding), isBigEndian(encoding));
}

} // namespace platform::text
