#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading text in the character sets a Mac knows by their IANA names (the ISO-8859 family, the
// Windows code pages, the Mac's own, the East Asian ones and more), through the C library's
// converter rather than a table of our own for each.
namespace platform::text {

// The bytes, read in the named character set, as UTF-8; nothing when the name is none of the
// known ones, when the system's converter lacks the set, or when a byte sequence is no
// character of it (a truncated one at the end included). Linear in the bytes, and never more
// than the output's own size beyond them.
std::optional<std::string> decodedFromCharset(std::string_view bytes, std::string_view name);

} // namespace platform::text
