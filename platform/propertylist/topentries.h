#pragma once

#ifndef SIERRA_PROPERTYLIST_INTERNALS
#error "The readers are the front's own: read property lists through propertylist.h"
#endif

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The entries of a property list's top dictionary as a text reader keeps them: each key's
// decoded text, followed by its value's when the value is a text, all in one string, so that a
// file of a million tiny entries costs a few bytes for each beyond its texts. Nothing else of
// the file is kept.
class TopEntries {
public:
    // Room for the texts decoded from a text of the size, which they outgrow only by keys that
    // stand alone. Pages never written to take no memory, and texts that never move as they grow
    // are never held twice, as a doubling copy holds them.
    void reserveFor(std::size_t textSize) { texts_.reserve(textSize); }

    // Where the reader decodes a key or a text value, between the calls below.
    std::string &texts() { return texts_; }

    // Around the decoding of a key into texts().
    void beginKey() { keyStart_ = texts_.size(); }
    void endKey();

    // After a text value has been decoded into texts() right after its key.
    void endTextValue();

    // For a key alone, which stands for the key mapped to itself.
    void valueIsTheKey();

    // The text under the key; the last entry wins when a key repeats.
    std::optional<std::string> stringForKey(std::string_view key) const;

private:
    // A file is at most 64 MiB and its decoded texts never more than three times that, so 32
    // bits hold every position.
    struct Entry {
        std::uint32_t at = 0;
        std::uint32_t keyLength = 0;
        std::uint32_t valueLength = notAText;

        static constexpr std::uint32_t notAText = UINT32_MAX;
    };

    std::size_t keyStart_ = 0;
    std::string texts_;
    std::vector<Entry> entries_;
};

} // namespace platform
