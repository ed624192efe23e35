#pragma once

#ifndef SIERRA_PROPERTYLIST_INTERNALS
#error "The readers are the front's own: read property lists through propertylist.h"
#endif

#include "textencoding.h"
#include "topentries.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A property list in the XML encoding, read in one linear pass of our own that accepts only
// well-formed XML without NUL, with no entity beyond the five predefined ones, no character
// reference outside XML's characters, nesting within the bound, dictionaries of paired keys and
// values, scalars whose contents are valid, and every element closed. Of the whole tree only the
// entries of the top dictionary are kept: each key, and its text when its value is a text.
class XmlPropertyList {
public:
    // Nothing unless the whole document passes that pass and its top level is a dictionary. The
    // bytes must be checked already as characters of the encoding, UTF-8 or a single-byte one,
    // and come without a byte-order mark (xml::documentToRead gives them so): markup is ASCII in
    // each, and the texts kept are decoded from it.
    static std::optional<XmlPropertyList> fromBytes(std::string_view bytes, text::Encoding encoding,
                                                    std::size_t maximumNesting);

    // The text under the key in the top dictionary; the last entry wins when a key repeats.
    std::optional<std::string> stringForKey(std::string_view key) const;

private:
    explicit XmlPropertyList(TopEntries entries);

    TopEntries entries_;
};

} // namespace platform
