#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Texts in UTF-16 and UTF-32, as the readers' tests and benchmarks write their files in them.

// The text's UTF-16 units in either byte order, after their byte-order mark.
inline std::string utf16WithMark(std::u16string_view text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    bytes.reserve(bytes.size() + 2 * text.size());
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Each byte of a Latin-1 text, whose bytes are their characters' code points, as one unit of the
// width, two bytes for UTF-16 and four for UTF-32, in either byte order, without a mark.
inline std::string widened(std::string_view latin1, std::size_t width, bool bigEndian)
{
    std::string bytes(latin1.size() * width, '\0');
    for (std::size_t index = 0; index < latin1.size(); ++index)
        bytes[index * width + (bigEndian ? width - 1 : 0)] = latin1[index];
    return bytes;
}
