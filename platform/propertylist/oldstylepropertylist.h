#pragma once

#ifndef SIERRA_PROPERTYLIST_INTERNALS
#error "The readers are the front's own: read property lists through propertylist.h"
#endif

#include "topentries.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A property list in the old-style (OpenStep) text encoding, or a strings file: the pairs of a
// dictionary without its braces, as localised strings are written. The text is read whole in
// one pass, and of it only the top dictionary's keys and texts are kept.
class OldStylePropertyList {
public:
    // Nothing unless the text is valid UTF-8 (or UTF-16 after its byte-order mark), every value
    // in it is well-formed, no container lies deeper than maximumNesting, and it is either one
    // dictionary or a run of dictionary pairs.
    static std::optional<OldStylePropertyList> fromBytes(std::string_view bytes,
                                                         std::size_t maximumNesting);

    // The text under the key in the top dictionary; the last entry wins when a key repeats.
    std::optional<std::string> stringForKey(std::string_view key) const;

private:
    explicit OldStylePropertyList(TopEntries entries);

    TopEntries entries_;
};

} // namespace platform
