#pragma once

#include "files.h"

#include <string>
#include <string_view>

// How the agent field's text follows from the agent's configuration file. The file is not
// parsed as XML: it is scanned line by line for the version tag, as the agent writes it.
namespace probes {

// Whether the line carries the agent's version: it holds the exact tag, case and all.
bool is_version_line(std::string_view line);

// The version a version line carries, with the tag's text blanked out and the ends trimmed.
std::string agent_version_from_line(std::string_view line);

// What the agent field shows for a configuration text: the version of its last version line,
// or the message for a configuration that names no version.
std::string agent_version_from_config(std::string_view config);

// What the agent field shows for the agent's configuration file on this Mac, whether it is
// there, unreadable or readable.
std::string agent_version(const platform::FileManager &files);

} // namespace probes
