#include "text.h"

#include "ascii.h"
#include "casefolding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform::text {

namespace {

constexpr std::uint64_t highBits = 0x8080808080808080;

unsigned char byteAt(std::string_view bytes, std::size_t index)
{
    return static_cast<unsigned char>(bytes[index]);
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Skips ASCII eight bytes at a time: the configuration files are almost all ASCII, and a 64 MiB
// file must validate in a blink.
std::size_t skipAscii(std::string_view bytes, std::size_t index)
{
    while (bytes.size() - index >= sizeof(std::uint64_t)) {
        std::uint64_t block;
        std::memcpy(&block, bytes.data() + index, sizeof block);
        if ((block & highBits) != 0)
            break;
        index += sizeof block;
    }
    while (index < bytes.size() && byteAt(bytes, index) < 0x80)
        ++index;
    return index;
}

// The allowed range of the second byte after each lead byte, which is where overlong forms,
// surrogates and code points above U+10FFFF show; the later bytes are plain continuations.
struct Sequence {
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

std::optional<Sequence> sequenceLedBy(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return Sequence{2, 0x80, 0xBF};
    if (lead == 0xE0)
        return Sequence{3, 0xA0, 0xBF};
    if (lead == 0xED)
        return Sequence{3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return Sequence{3, 0x80, 0xBF};
    if (lead == 0xF0)
        return Sequence{4, 0x90, 0xBF};
    if (lead == 0xF4)
        return Sequence{4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3)
        return Sequence{4, 0x80, 0xBF};
    return std::nullopt;
}

// The length of the well-formed multi-byte sequence at the index, or nothing.
std::optional<std::size_t> multiByteSequenceAt(std::string_view bytes, std::size_t index)
{
    const auto sequence = sequenceLedBy(byteAt(bytes, index));
    if (!sequence || bytes.size() - index < sequence->length)
        return std::nullopt;
    const unsigned char second = byteAt(bytes, index + 1);
    if (second < sequence->secondLow || second > sequence->secondHigh)
        return std::nullopt;
    for (std::size_t offset = 2; offset < sequence->length; ++offset) {
        if (!isContinuation(byteAt(bytes, index + offset)))
            return std::nullopt;
    }
    return sequence->length;
}

char32_t decodeMultiByte(std::string_view bytes, std::size_t index, std::size_t length)
{
    static constexpr std::array<unsigned char, 5> leadPayload{0, 0, 0x1F, 0x0F, 0x07};
    char32_t codePoint = byteAt(bytes, index) & leadPayload[length];
    for (std::size_t offset = 1; offset < length; ++offset)
        codePoint = (codePoint << 6) | (byteAt(bytes, index + offset) & 0x3Fu);
    return codePoint;
}

// The text with every code point folded, still in UTF-8. A byte that starts no well-formed
// sequence is kept as it is, so that a text that slipped past validation still compares
// literally instead of failing.
std::string foldedText(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    std::size_t index = 0;
    while (index < text.size()) {
        const std::size_t asciiEnd = skipAscii(text, index);
        const std::size_t runStart = folded.size();
        folded.append(text, index, asciiEnd - index);
        std::transform(folded.begin() + static_cast<std::ptrdiff_t>(runStart), folded.end(),
                       folded.begin() + static_cast<std::ptrdiff_t>(runStart), ascii::lowerCase);
        index = asciiEnd;
        if (index == text.size())
            break;
        const auto length = multiByteSequenceAt(text, index);
        if (!length) {
            folded += text[index];
            ++index;
            continue;
        }
        appendUtf8(folded, foldCase(decodeMultiByte(text, index, *length)));
        index += *length;
    }
    return folded;
}

// The encodings of the whitespace that trimming removes: the tab and the space separators
// (category Zs) of Unicode, nothing else.
constexpr std::array<std::string_view, 18> whitespace{
    "\t",     " ",      "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
    "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200A", "\u202F", "\u205F", "\u3000",
};

std::size_t leadingWhitespaceLength(std::string_view text)
{
    for (const std::string_view space : whitespace) {
        if (text.starts_with(space))
            return space.size();
    }
    return 0;
}

std::size_t trailingWhitespaceLength(std::string_view text)
{
    for (const std::string_view space : whitespace) {
        if (text.ends_with(space))
            return space.size();
    }
    return 0;
}

} // namespace

std::vector<std::string_view> componentsSeparatedByString(std::string_view text,
                                                          std::string_view separator)
{
    if (separator.empty())
        return {text};
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (auto found = text.find(separator); found != std::string_view::npos;
         found = text.find(separator, start)) {
        pieces.push_back(text.substr(start, found - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

bool containsString(std::string_view text, std::string_view needle)
{
    if (needle.empty())
        return false;
    return text.find(needle) != std::string_view::npos;
}

// Folding keeps the text UTF-8 and keeps every code point whole, so a byte match of the folded
// needle always starts and ends on code point boundaries of the folded text.
bool containsStringIgnoringCase(std::string_view text, std::string_view needle)
{
    if (needle.empty())
        return false;
    return containsString(foldedText(text), foldedText(needle));
}

std::string replacingOccurrences(std::string_view text, std::string_view target,
                                 std::string_view replacement)
{
    if (target.empty())
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (auto found = text.find(target); found != std::string_view::npos;
         found = text.find(target, start)) {
        result.append(text, start, found - start);
        result.append(replacement);
        start = found + target.size();
    }
    result.append(text, start);
    return result;
}

std::string trimmingWhitespace(std::string_view text)
{
    while (const std::size_t length = leadingWhitespaceLength(text))
        text.remove_prefix(length);
    while (const std::size_t length = trailingWhitespaceLength(text))
        text.remove_suffix(length);
    return std::string(text);
}

void appendUtf8(std::string &text, char32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
        return;
    }
    // Built whole and appended once: the decoders call this for every character of a file.
    char sequence[4];
    std::size_t length = 0;
    if (codePoint < 0x800) {
        sequence[length++] = static_cast<char>(0xC0 | (codePoint >> 6));
    } else if (codePoint < 0x10000) {
        sequence[length++] = static_cast<char>(0xE0 | (codePoint >> 12));
        sequence[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    } else {
        sequence[length++] = static_cast<char>(0xF0 | (codePoint >> 18));
        sequence[length++] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        sequence[length++] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    }
    sequence[length++] = static_cast<char>(0x80 | (codePoint & 0x3F));
    text.append(sequence, length);
}

bool isValidUtf8(std::string_view bytes)
{
    std::size_t index = skipAscii(bytes, 0);
    while (index < bytes.size()) {
        const auto length = multiByteSequenceAt(bytes, index);
        if (!length)
            return false;
        index = skipAscii(bytes, index + *length);
    }
    return true;
}

} // namespace platform::text
