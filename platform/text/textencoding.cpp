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

char16_t utf16UnitAt(const unsigned char *bytes, bool bigEndian)
{
    const auto first = static_cast<unsigned>(bytes[0]);
    const auto second = static_cast<unsigned>(bytes[1]);
    return static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
}

// Writes the character as UTF-8 where the output points, and gives where it ends.
char *writtenAsUtf8(char *output, char32_t character)
{
    const auto byte = [](char32_t bits) {
        return static_cast<char>(bits);
    };
    if (character < 0x80) {
        *output++ = byte(character);
    } else if (character < 0x800) {
        *output++ = byte(0xC0 | character >> 6);
        *output++ = byte(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        *output++ = byte(0xE0 | character >> 12);
        *output++ = byte(0x80 | (character >> 6 & 0x3F));
        *output++ = byte(0x80 | (character & 0x3F));
    } else {
        *output++ = byte(0xF0 | character >> 18);
        *output++ = byte(0x80 | (character >> 12 & 0x3F));
        *output++ = byte(0x80 | (character >> 6 & 0x3F));
        *output++ = byte(0x80 | (character & 0x3F));
    }
    return output;
}

// UTF-16 is decoded a chunk of units at a time straight into the one output buffer: each chunk's
// room is made once, written through a pointer and cut to what was written, so that a unit
// costs a few instructions rather than an append of its own.
class Utf16Decoder {
public:
    Utf16Decoder(std::string_view bytes, bool bigEndian)
        : at_(reinterpret_cast<const unsigned char *>(bytes.data()))
        , end_(at_ + bytes.size())
        , bigEndian_(bigEndian)
    {
    }

    // False at a surrogate that is not half of a pair.
    bool decodeInto(std::string &text)
    {
        while (at_ != end_) {
            if (!decodeChunk(text))
                return false;
        }
        return true;
    }

private:
    static constexpr std::size_t chunkUnits = std::size_t{16} * 1024;

    bool decodeChunk(std::string &text)
    {
        const std::size_t units = std::min(chunkUnits, static_cast<std::size_t>(end_ - at_) / 2);
        const unsigned char *chunkEnd = at_ + 2 * units;
        const std::size_t used = text.size();
        // Three bytes for each unit, and one more for a pair whose low half lies past the chunk.
        text.resize(used + 3 * units + 1);
        char *output = text.data() + used;
        bool valid = true;
        while (at_ < chunkEnd && valid) {
            const char16_t unit = utf16UnitAt(at_, bigEndian_);
            at_ += 2;
            if (unit < 0x80) {
                *output++ = static_cast<char>(unit);
                continue;
            }
            const auto character = characterFrom(unit);
            valid = character.has_value();
            if (valid)
                output = writtenAsUtf8(output, *character);
        }
        text.resize(static_cast<std::size_t>(output - text.data()));
        return valid;
    }

    // The character that starts with the unit, taking the low half of a pair from the input.
    std::optional<char32_t> characterFrom(char16_t unit)
    {
        if (isLowSurrogate(unit))
            return std::nullopt;
        if (!isHighSurrogate(unit))
            return unit;
        if (at_ == end_)
            return std::nullopt;
        const char16_t low = utf16UnitAt(at_, bigEndian_);
        if (!isLowSurrogate(low))
            return std::nullopt;
        at_ += 2;
        return fromSurrogatePair(unit, low);
    }

    const unsigned char *at_;
    const unsigned char *end_;
    bool bigEndian_;
};

std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::string text;
    // Room for the widest case, three bytes of UTF-8 for every unit; pages never written to
    // take no memory.
    text.reserve(bytes.size() / 2 * 3 + 1);
    if (!Utf16Decoder(bytes, bigEndian).decodeInto(text))
        return std::nullopt;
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
