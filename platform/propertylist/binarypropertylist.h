#pragma once

#ifndef SIERRA_PROPERTYLIST_INTERNALS
#error "The readers are the front's own: read property lists through propertylist.h"
#endif

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A property list in the binary encoding ("bplist00"), checked whole when it is read and then
// kept as its bytes: a text is decoded only when it is asked for, so a shared object is never
// copied and a large file is never expanded into a tree.
class BinaryPropertyList {
public:
    // Whether the bytes claim the binary encoding.
    static bool hasMagic(std::string_view bytes);

    // Nothing unless every object reachable from the top object is well-formed, no container
    // holds itself, no container lies deeper than maximumNesting, and the top object is a
    // dictionary.
    static std::optional<BinaryPropertyList> fromBytes(std::string_view bytes,
                                                       std::size_t maximumNesting);

    // The text under the key in the top dictionary; the last entry wins when a key repeats.
    std::optional<std::string> stringForKey(std::string_view key) const;

    struct Trailer {
        std::uint8_t offsetSize = 0;
        std::uint8_t referenceSize = 0;
        std::uint64_t objectCount = 0;
        std::uint64_t topObject = 0;
        std::uint64_t offsetTableOffset = 0;
    };

private:
    BinaryPropertyList(std::string bytes, Trailer trailer);

    std::string bytes_;
    Trailer trailer_;
};

} // namespace platform
