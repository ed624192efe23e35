#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Reads one environment variable: its value, or nothing when it is not set.
using Environment = std::function<std::optional<std::string>(const char *name)>;

// Whether the window toolkit has somewhere to show a window: a display of the X Window System or
// of Wayland named in the environment, or a platform chosen by the -platform argument or by
// QT_QPA_PLATFORM, which the toolkit takes as the user's word. An empty value names nothing.
bool hasGraphicalDisplay(const std::vector<std::string> &arguments, const Environment &environment);

// Why the toolkit could not start its platform, in words for the person who started it: the
// platform that the arguments or QT_QPA_PLATFORM chose, or else the display that the
// environment names.
std::string whyThePlatformCannotStart(const std::vector<std::string> &arguments,
                                      const Environment &environment);

// The process's own environment.
std::optional<std::string> processEnvironment(const char *name);

} // namespace platform
