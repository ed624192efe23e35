#include "text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Each operation is checked against another operation or against itself, never against a copy
// of its own logic.
namespace {

using namespace platform::text;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string joined(const std::vector<std::string_view> &pieces, std::string_view glue)
{
    std::string text;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (index > 0)
            text += glue;
        text += pieces[index];
    }
    return text;
}

bool isInside(std::string_view piece, std::string_view text)
{
    return piece.data() >= text.data() && piece.data() + piece.size() <= text.data() + text.size();
}

void checkSplit(std::string_view text, std::string_view separator)
{
    const auto pieces = componentsSeparatedByString(text, separator);
    require(!pieces.empty());
    require(joined(pieces, separator) == text);
    for (const auto piece : pieces)
        require(isInside(piece, text));
    if (separator.empty()) {
        require(pieces.size() == 1);
        return;
    }
    require(containsString(text, separator) == (pieces.size() > 1));
    require(replacingOccurrences(text, separator, "\x01") == joined(pieces, "\x01"));
    require(replacingOccurrences(text, separator, separator) == text);
    if (isValidUtf8(text) && isValidUtf8(separator)) {
        for (const auto piece : pieces)
            require(isValidUtf8(piece));
    }
}

// Only tabs and spaces of ASCII may go; the rest of what goes must be non-ASCII space separators.
bool looksLikeWhitespace(std::string_view removed)
{
    for (const char byte : removed) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x80 && byte != ' ' && byte != '\t')
            return false;
    }
    return true;
}

void checkTrim(std::string_view text)
{
    const std::string trimmed = trimmingWhitespace(text);
    require(trimmingWhitespace(trimmed) == trimmed);
    require(trimmed.size() <= text.size());
    if (trimmed.empty()) {
        require(looksLikeWhitespace(text));
        return;
    }
    // In valid text the trimmed part cannot start inside the removed prefix, so its first
    // occurrence is where it was cut from.
    const std::size_t start = text.find(trimmed);
    require(start != std::string_view::npos);
    const auto prefix = text.substr(0, start);
    const auto suffix = text.substr(start + trimmed.size());
    require(looksLikeWhitespace(prefix) && looksLikeWhitespace(suffix));
    require(trimmingWhitespace(prefix).empty() && trimmingWhitespace(suffix).empty());
    require(isValidUtf8(trimmed));
}

void checkSearch(std::string_view text, std::string_view needle)
{
    if (!text.empty()) {
        require(containsString(text, text));
        require(containsStringIgnoringCase(text, text));
    }
    if (containsString(text, needle))
        require(containsStringIgnoringCase(text, needle));
    require(!containsString(text, "") && !containsStringIgnoringCase(text, ""));
}

} // namespace

// The input is one byte whose low three bits give the separator's length, that separator, and
// the text; the separator doubles as the needle of the searches.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t separatorLength = std::min<std::size_t>(data[0] & 7u, size - 1);
    const auto separator = input.substr(1, separatorLength);
    const auto text = input.substr(1 + separatorLength);

    checkSplit(text, separator);
    require(replacingOccurrences(text, "", "x") == text);
    if (!isValidUtf8(text) || !isValidUtf8(separator)) {
        (void)trimmingWhitespace(text);
        (void)containsStringIgnoringCase(text, separator);
        return 0;
    }
    checkTrim(text);
    checkSearch(text, separator);
    return 0;
}
