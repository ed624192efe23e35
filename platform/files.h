#pragma once

#include "propertylist.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file services the probes read through. Every path is taken as an absolute path below
// the manager's root, which is "/" in the application; a test roots a manager at a folder of
// fixtures instead. Paths are plain byte strings, as the system calls take them. Nothing here
// ever writes.
//
// Whatever stands at a path, a read is bounded: only regular files are read, they are opened
// without blocking, and a file larger than maximumFileSize is refused without being read.
class FileManager {
public:
    static constexpr std::size_t maximumFileSize = std::size_t{64} * 1024 * 1024;

    explicit FileManager(std::string root = "/");

    // True when an item exists at the path, following symbolic links: a dangling link is
    // not an item.
    bool fileExistsAtPath(std::string_view path) const;

    // The whole file, as bytes; nothing when it is not a readable regular file within the bound.
    std::optional<std::string> contentsAtPath(std::string_view path) const;

    // The whole file as UTF-8 text; nothing when it cannot be read or is not valid UTF-8.
    std::optional<std::string> stringWithContentsOfFile(std::string_view path) const;

    // The top-level dictionary of a property-list file in any of its encodings; nothing when the
    // file cannot be read, is not a valid property list or does not hold a dictionary.
    std::optional<Dictionary> dictionaryWithContentsOfFile(std::string_view path) const;

private:
    std::string resolve(std::string_view path) const;

    std::string root_;
};

} // namespace platform
