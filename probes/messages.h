#pragma once

#include <string_view>

namespace probes {

// What the agent and the VirusScan probes both show when their file is not on the Mac.
inline constexpr std::string_view not_found_message = "NOT FOUND";

// What the agent probe shows for a configuration that names no version, and for one that cannot
// be read as text.
inline constexpr std::string_view bad_agent_message = "Bad Agent Found";
inline constexpr std::string_view unreadable_agent_message = "Unreadable Agent File";

// What the VirusScan probe shows for a receipt that cannot be read or holds no version text.
inline constexpr std::string_view unreadable_virusscan_message = "Unreadable VirusScan Receipt";

// The four verdicts, which the window also tells apart by an icon.
inline constexpr std::string_view up_to_date_message = "macOS Sierra is up to date";
inline constexpr std::string_view ready_message = "READY for macOS Sierra";
inline constexpr std::string_view not_ready_message = "NOT ready for macOS Sierra";
inline constexpr std::string_view unsupported_message = "Unsupported OS X Version";

} // namespace probes
