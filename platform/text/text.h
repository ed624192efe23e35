#pragma once

#include <string>
#include <string_view>
#include <vector>

// The text operations the probes work with. Texts are UTF-8 held in std::string; every
// operation here is literal unless its name says otherwise, and none of them parses numbers.
namespace platform::text {

// The pieces of the text between occurrences of the separator, in order, empty pieces included.
// An empty text gives one empty piece. The pieces view into the text.
std::vector<std::string_view> componentsSeparatedByString(std::string_view text,
                                                          std::string_view separator);

// Whether the needle occurs anywhere in the text, case-sensitive. An empty needle never occurs.
bool containsString(std::string_view text, std::string_view needle);

// Whether the needle occurs anywhere in the text, ignoring letter case (Unicode simple case
// folding). An empty needle never occurs.
bool containsStringIgnoringCase(std::string_view text, std::string_view needle);

// A copy of the text with every occurrence of the target replaced, scanning left to right
// without overlaps. An empty target replaces nothing.
std::string replacingOccurrences(std::string_view text, std::string_view target,
                                 std::string_view replacement);

// A copy of the text without its leading and trailing whitespace: the space separators of
// Unicode and the horizontal tab. Line breaks are not whitespace here.
std::string trimmingWhitespace(std::string_view text);

// Appends the UTF-8 encoding of a Unicode scalar value to the text.
void appendUtf8(std::string &text, char32_t codePoint);

// Whether the bytes are well-formed UTF-8: no overlong forms, no surrogates, nothing above
// U+10FFFF, no truncated or stray sequences.
bool isValidUtf8(std::string_view bytes);

} // namespace platform::text
