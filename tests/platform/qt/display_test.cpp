// Whether the toolkit is given somewhere to show the window, from the process's arguments and
// environment.
#include "display.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

struct Session {
    const char *name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    bool hasDisplay;
};

class GraphicalDisplay : public testing::TestWithParam<Session> {};

TEST_P(GraphicalDisplay, IsNamedByTheEnvironmentOrChosenByArgument)
{
    const Session &session = GetParam();
    const platform::Environment environment =
        [&session](const char *name) -> std::optional<std::string> {
        const auto found = session.environment.find(name);
        if (found == session.environment.end())
            return std::nullopt;
        return found->second;
    };

    EXPECT_EQ(platform::hasGraphicalDisplay(session.arguments, environment), session.hasDisplay);
}

const std::vector<std::string> noArguments{"sierra-readiness"};

INSTANTIATE_TEST_SUITE_P(
    Sessions, GraphicalDisplay,
    testing::Values(
        Session{"Nothing", noArguments, {}, false}, Session{"NoProgramName", {}, {}, false},
        Session{"X", noArguments, {{"DISPLAY", ":0"}}, true},
        Session{"Wayland", noArguments, {{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        Session{"PlatformVariable", noArguments, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
        Session{"PlatformArgument", {"sierra-readiness", "-platform", "offscreen"}, {}, true},
        Session{"PlatformArgumentWithTwoDashes",
                {"sierra-readiness", "--platform", "offscreen"},
                {},
                true},
        // The toolkit ignores a -platform without a name after it.
        Session{"PlatformArgumentWithoutName", {"sierra-readiness", "-platform"}, {}, false},
        Session{"ProgramNamedLikeTheArgument", {"-platform", "offscreen"}, {}, false},
        Session{"OtherArgument", {"sierra-readiness", "-style", "fusion"}, {}, false},
        Session{"EmptyValues",
                noArguments,
                {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
                false},
        Session{"UnrelatedVariables",
                noArguments,
                {{"XDG_SESSION_TYPE", "x11"}, {"TERM", "xterm"}},
                false}),
    [](const testing::TestParamInfo<Session> &session) { return std::string(session.param.name); });

} // namespace
