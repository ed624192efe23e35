#pragma once

#ifndef SIERRA_PROPERTYLIST_INTERNALS
#error "The readers are the front's own: read property lists through propertylist.h"
#endif

#include "charsets.h"
#include "topentries.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A property list in the XML encoding, read in one linear pass of our own as a Mac's own reader
// reads it, up to the end of the root element and no further: markup as XML writes it, without
// NUL, with no entity beyond the five predefined ones, nesting within the bound, dictionaries of
// paired keys and values, scalars whose contents a Mac reads, and every element closed. Of the
// whole tree only the entries of the top dictionary are kept: each key, and its text when its
// value is a text.
class XmlPropertyList {
public:
    // Nothing unless the document passes that pass, as far as its root reaches, as characters
    // of its encoding, and its top level is a dictionary. The bytes are in UTF-8, or in the
    // single-byte character set when one is given, and come without a byte-order mark
    // (xml::documentToRead gives them so): markup is ASCII in each, and the texts kept are
    // decoded from it.
    static std::optional<XmlPropertyList> fromBytes(std::string_view bytes,
                                                    const text::SingleByteCharset *charset,
                                                    std::size_t maximumNesting);

    // The text under the key in the top dictionary; the last entry wins when a key repeats.
    std::optional<std::string> stringForKey(std::string_view key) const;

private:
    explicit XmlPropertyList(TopEntries entries);

    TopEntries entries_;
};

} // namespace platform
