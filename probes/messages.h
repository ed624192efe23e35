#pragma once

#include <string_view>

namespace probes {

// What the agent and the VirusScan probes both show when their file is not on the Mac.
inline constexpr std::string_view not_found_message = "NOT FOUND";

// The four verdicts, which the window also tells apart by an icon.
inline constexpr std::string_view up_to_date_message = "macOS Sierra is up to date";
inline constexpr std::string_view ready_message = "READY for macOS Sierra";
inline constexpr std::string_view not_ready_message = "NOT ready for macOS Sierra";
inline constexpr std::string_view unsupported_message = "Unsupported OS X Version";

} // namespace probes
