#include "display.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

bool isSet(const Environment &environment, const char *name)
{
    const std::optional<std::string> value = environment(name);
    return value.has_value() && !value->empty();
}

// The toolkit reads "-platform NAME", also written with two dashes, anywhere after the program.
bool choosesPlatform(const std::vector<std::string> &arguments)
{
    if (arguments.size() < 2)
        return false;
    const auto last = arguments.end() - 1;
    return std::any_of(arguments.begin() + 1, last, [](const std::string &argument) {
        return argument == "-platform" || argument == "--platform";
    });
}

} // namespace

bool hasGraphicalDisplay(const std::vector<std::string> &arguments, const Environment &environment)
{
    return choosesPlatform(arguments) || isSet(environment, "QT_QPA_PLATFORM") ||
           isSet(environment, "DISPLAY") || isSet(environment, "WAYLAND_DISPLAY");
}

std::optional<std::string> processEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

} // namespace platform
