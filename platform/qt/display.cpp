/*
 * Looks in the arguments and environment for somewhere to show a window, and words the reason when
 * the toolkit fails to start there. Both questions use the same lookups in the same order, a
 * chosen platform before a named display, so the message names what the answer rested on. Only
 * names are examined; no display is opened. Nothing is kept between calls.
 */
#include "display.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace platform {

namespace {

// The toolkit reads "-platform NAME", also written with two dashes, anywhere after the program.
std::optional<std::string> platformArgument(const std::vector<std::string> &arguments)
{
    // With fewer than two arguments, the search range below would start beyond its end.
    if (arguments.size() < 2)
        return std::nullopt;
    const auto last = arguments.end() - 1;
    // The final argument is left out of the search, so a match always has a value after it: "app
    // -platform" gives nothing, "app -platform xcb" gives "xcb".
    const auto option = std::find_if(arguments.begin() + 1, last, [](const std::string &argument) {
        return argument == "-platform" || argument == "--platform";
    });
    if (option == last)
        return std::nullopt;
    return *(option + 1);
}

std::optional<std::string> nonEmpty(std::optional<std::string> value)
{
    if (value && value->empty())
        return std::nullopt;
    return value;
}

// The platform and what chose it; the argument comes first, as the toolkit takes it over the
// variable.
std::optional<std::pair<std::string, std::string_view>>
chosenPlatform(const std::vector<std::string> &arguments, const Environment &environment)
{
    if (auto argument = platformArgument(arguments))
        return std::pair{*argument, std::string_view("-platform")};
    if (auto variable = nonEmpty(environment("QT_QPA_PLATFORM")))
        return std::pair{*variable, std::string_view("QT_QPA_PLATFORM")};
    return std::nullopt;
}

std::optional<std::string> namedDisplay(const Environment &environment)
{
    // An empty DISPLAY falls through to WAYLAND_DISPLAY instead of hiding it.
    if (auto x = nonEmpty(environment("DISPLAY")))
        return x;
    return nonEmpty(environment("WAYLAND_DISPLAY"));
}

} // namespace

bool hasGraphicalDisplay(const std::vector<std::string> &arguments, const Environment &environment)
{
    return chosenPlatform(arguments, environment).has_value() ||
           namedDisplay(environment).has_value();
}

std::string whyThePlatformCannotStart(const std::vector<std::string> &arguments,
                                      const Environment &environment)
{
    if (const auto platform = chosenPlatform(arguments, environment))
        return "cannot show a window on the platform \"" + platform->first + "\" named by " +
               std::string(platform->second);
    if (const auto display = namedDisplay(environment))
        return "cannot open the display \"" + *display + "\"; start it in a desktop session";
    return "no graphical display; start it in a desktop session";
}

std::optional<std::string> processEnvironment(const char *name)
{
    // A null pointer means unset; a variable set to nothing comes back as an empty string, which
    // nonEmpty later drops.
    const char *value = std::getenv(name);
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

} // namespace platform
