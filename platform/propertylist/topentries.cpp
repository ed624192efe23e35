/*
 * Keeps each key as an offset and lengths into one shared string, so endKey() must run before the
 * call that records its value.
 */
#include "topentries.h"

namespace platform {

void TopEntries::endKey()
{
    const auto length = static_cast<std::uint32_t>(texts_.size() - keyStart_);
    // The entry counts as not a text until a value call sets its length.
    entries_.push_back({static_cast<std::uint32_t>(keyStart_), length});
}

void TopEntries::endTextValue()
{
    Entry &entry = entries_.back();
    // With the key at 10, 3 bytes long, and 18 bytes in all, the value has 5.
    entry.valueLength = static_cast<std::uint32_t>(texts_.size() - entry.at - entry.keyLength);
}

void TopEntries::valueIsTheKey()
{
    Entry &entry = entries_.back();
    // Copied out first: appending a string's own characters to it may move them.
    const std::string key = texts_.substr(entry.at, entry.keyLength);
    texts_ += key;
    entry.valueLength = entry.keyLength;
}

std::optional<std::string> TopEntries::stringForKey(std::string_view key) const
{
    const std::string_view texts = texts_;
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        if (texts.substr(entry->at, entry->keyLength) != key)
            continue;
        // A key's last entry decides even here, hiding any earlier text.
        if (entry->valueLength == Entry::notAText)
            return std::nullopt;
        return std::string(texts.substr(entry->at + entry->keyLength, entry->valueLength));
    }
    return std::nullopt;
}

} // namespace platform
