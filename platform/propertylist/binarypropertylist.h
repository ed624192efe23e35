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
// kept as its bytes, taken over from the file: a text is decoded only when it is asked for, so a
// shared object is never copied and a large file is never expanded into a tree.
class BinaryPropertyList {
public:
    // Whether the bytes claim the binary encoding: "bplist0" and a version digit, every one of
    // which the platform reads as "bplist00".
    static bool hasMagic(std::string_view bytes);

    // Nothing unless the trailer is whole and exact, every object reachable from the top object
    // is well-formed, no container holds itself, no container lies deeper than maximumNesting,
    // and the top object is a dictionary. The list takes the bytes over when it reads them, and
    // leaves them as they were when it does not.
    static std::optional<BinaryPropertyList> fromBytes(std::string &bytes,
                                                       std::size_t maximumNesting);

    // The text under the key in the top dictionary; the last entry wins when a key repeats. A
    // lone surrogate of a UTF-16 text shows as U+FFFD, the text being UTF-8.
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
