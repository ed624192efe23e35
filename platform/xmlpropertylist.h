#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A property list in the XML encoding, parsed by libplist only after one linear pass of our own
// has made sure that the document is one that libplist reads correctly and safely: well-formed
// UTF-8 XML without NUL, with no entity beyond the five predefined ones, no character reference
// outside XML's characters, nesting within the bound, dictionaries of paired keys and values
// within a bound on their size, and every element closed.
class XmlPropertyList {
public:
    // Nothing unless the whole document passes that pass and parses, and its top level is a
    // dictionary. A leading UTF-8 byte-order mark is allowed.
    static std::optional<XmlPropertyList> fromBytes(std::string_view bytes,
                                                    std::size_t maximumNesting);

    // The text under the key in the top dictionary; the last entry wins when a key repeats.
    std::optional<std::string> stringForKey(std::string_view key) const;

private:
    struct PlistFree {
        void operator()(void *node) const;
    };
    using Node = std::unique_ptr<void, PlistFree>;

    explicit XmlPropertyList(Node top);

    Node top_;
};

} // namespace platform
