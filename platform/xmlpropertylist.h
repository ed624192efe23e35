#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A property list in the XML encoding, read in one linear pass of our own that accepts only
// well-formed XML without NUL, with no entity beyond the five predefined ones, no character
// reference outside XML's characters, nesting within the bound, dictionaries of paired keys and
// values, scalars whose contents are valid, and every element closed. Of the whole tree only the
// entries of the top dictionary are kept: each key, and its text when its value is a text.
class XmlPropertyList {
public:
    // Nothing unless the whole document passes that pass and its top level is a dictionary. The
    // bytes must be valid UTF-8 already (xml::documentAsUtf8 gives them so); a leading
    // byte-order mark is allowed.
    static std::optional<XmlPropertyList> fromBytes(std::string_view bytes,
                                                    std::size_t maximumNesting);

    // The text under the key in the top dictionary; the last entry wins when a key repeats.
    std::optional<std::string> stringForKey(std::string_view key) const;

    // One entry of the top dictionary: its key's decoded text at `at` in the texts, followed by
    // its value's when the value is a text. A document is at most 4 GiB and its decoded texts are
    // never longer than their markup, so 32 bits hold every position.
    struct Entry {
        std::uint32_t at = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t valueLength = notAText;

        static constexpr std::uint32_t notAText = UINT32_MAX;
    };

private:
    XmlPropertyList(std::string texts, std::vector<Entry> entries);

    std::string texts_;
    std::vector<Entry> entries_;
};

} // namespace platform
