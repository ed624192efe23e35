#pragma once

#ifndef SIERRA_PROPERTYLIST_INTERNALS
#error "The readers are the front's own: read property lists through propertylist.h"
#endif

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A property list in the old-style (OpenStep) text encoding, or a strings file: the pairs of a
// dictionary without its braces, as localised strings are written. The text is checked whole in
// one pass and then kept as it stands; a lookup reads the top dictionary again and decodes only
// the key's last value. Nothing is kept for each entry, so a file of millions of tiny entries
// costs no more than its own bytes.
class OldStylePropertyList {
public:
    // Nothing unless the text is valid UTF-8 (or UTF-16 after its byte-order mark), is not
    // empty, every value in it is well-formed, no container lies deeper than maximumNesting,
    // and it is either one dictionary or a run of dictionary pairs. The bytes are taken over.
    static std::optional<OldStylePropertyList> fromBytes(std::string bytes,
                                                         std::size_t maximumNesting);

    // The text under the key in the top dictionary; the last entry wins when a key repeats. A
    // lone surrogate that an escape wrote shows as U+FFFD, the text being UTF-8.
    std::optional<std::string> stringForKey(std::string_view key) const;

private:
    OldStylePropertyList(std::string storage, std::size_t textStart);

    std::string_view text() const;

    // The UTF-8 text, after its byte-order mark when it has one.
    std::string storage_;
    std::size_t textStart_;
};

} // namespace platform
