#pragma once

#include "propertylist.h"

#include <optional>
#include <string>
#include <string_view>

// What the VirusScan probe takes from a receipt's bytes: the text under PackageVersion of the
// top dictionary; nothing when the bytes hold no dictionary or the key no text.
inline std::optional<std::string> packageVersion(std::string_view bytes)
{
    const auto dictionary = platform::Dictionary::fromPropertyList(bytes);
    if (!dictionary)
        return std::nullopt;
    return dictionary->stringForKey("PackageVersion");
}
