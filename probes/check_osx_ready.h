#pragma once

#include "files.h"

#include <optional>
#include <string_view>

// The readiness verdict. Versions are only ever tested for containment or equality, never
// compared as numbers: the required versions are matched wherever they occur in a text.
namespace probes {

// The verdict for the running system's product version (nothing when it could not be read)
// and the agent and VirusScan texts as the window shows them.
std::string_view readiness_verdict(std::optional<std::string_view> product_version,
                                   std::string_view agent_text, std::string_view virusscan_text);

// The verdict for the system version file on this Mac and the agent and VirusScan texts.
std::string_view readiness_verdict(const platform::FileManager &files, std::string_view agent_text,
                                   std::string_view virusscan_text);

} // namespace probes
