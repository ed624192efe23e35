#pragma once

#include <string_view>

namespace probes {

// What the agent and the VirusScan probes both show when their file is not on the Mac.
inline constexpr std::string_view not_found_message = "NOT FOUND";

} // namespace probes
