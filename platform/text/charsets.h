#pragma once

#include <array>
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

// A character set of one byte for each character whose first half is ASCII (the ISO-8859
// family, the Windows code pages, the Mac's sets, KOI8-R and KOI8-U among them), as a table of
// its upper half that the converter fills once. Markup in it reads byte by byte, as in UTF-8,
// and only the texts kept need decoding, so that a document never has to be held decoded
// whole, when one of its bytes may take three in UTF-8.
class SingleByteCharset {
public:
    // Nothing when the name is none of the known sets, the set is not of that kind, or the
    // system's converter lacks it.
    static std::optional<SingleByteCharset> named(std::string_view name);

    // Whether every byte is a character of the set.
    bool isText(std::string_view bytes) const;

    // Appends the bytes, every one a character of the set, as UTF-8.
    void appendAsUtf8(std::string &text, std::string_view bytes) const;

private:
    SingleByteCharset() = default;

    // The UTF-8 of each byte from 0x80 on; empty for a byte that is no character of the set.
    std::array<std::string, 128> upperHalf_;
};

} // namespace platform::text
