#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The top-level dictionary of a property list, read whole and checked whole, in the binary,
// the XML or the old-style encoding (the strings form included).
class Dictionary {
public:
    // Nothing when the bytes are not a valid property list in any of those encodings, or when
    // its top level is not a dictionary.
    static std::optional<Dictionary> fromPropertyList(std::string_view bytes);

    // The same, for a file's contents that the caller gives up: the readers that keep the
    // file's bytes take them over instead of copying them.
    static std::optional<Dictionary> fromFileContents(std::string contents);

    // The text stored under the key, exactly as stored; nothing when the key is absent or its
    // value is not a text.
    std::optional<std::string> stringForKey(std::string_view key) const;

    class Storage;

private:
    explicit Dictionary(std::shared_ptr<const Storage> storage);

    std::shared_ptr<const Storage> storage_;
};

} // namespace platform
