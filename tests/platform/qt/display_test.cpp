// Whether the toolkit is given somewhere to show the window, from the process's arguments and
// environment.
#include "application.h"
#include "display.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

struct Session {
    const char *name;
    // The whole argument list, with the program's own name first. It may be empty, as one row has
    // no program name either.
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    bool hasDisplay;
};

// The returned function refers to the map without copying it, so the map must outlive it. The
// callers here pass a map inside the test's parameter, which lasts longer than the call.
platform::Environment environmentOf(const std::map<std::string, std::string> &variables)
{
    return [&variables](const char *name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        // An unset variable gives std::nullopt, while one set to nothing gives an empty string.
        // The two must stay apart for the rows with empty values to test anything beyond the row
        // with no variables.
        if (found == variables.end())
            return std::nullopt;
        return found->second;
    };
}

class GraphicalDisplay : public testing::TestWithParam<Session> {};

TEST_P(GraphicalDisplay, IsNamedByTheEnvironmentOrChosenByArgument)
{
    const Session &session = GetParam();
    // Both inputs come from the row, so the result does not depend on the session in which the
    // tests run.
    EXPECT_EQ(platform::hasGraphicalDisplay(session.arguments, environmentOf(session.environment)),
              session.hasDisplay);
}

// No arguments beyond the program's name, which a real process is given as well.
const std::vector<std::string> noArguments{"sierra-readiness"};

// A variable that is set but empty counts as no display. The first argument is the program's name
// and is not taken as an option, so a program called -platform has no display, even with a
// platform name after it.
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

struct FailedStart {
    const char *name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    // The bare reason, compared as a whole. The line that the program prints has its name in front
    // and a line end behind, as the patterns further down show.
    std::string reason;
};

class PlatformStart : public testing::TestWithParam<FailedStart> {};

TEST_P(PlatformStart, FailsForWhatTheSessionNamed)
{
    const FailedStart &start = GetParam();
    EXPECT_EQ(
        platform::whyThePlatformCannotStart(start.arguments, environmentOf(start.environment)),
        start.reason);
}

// The rows fix which setting gets the blame when several are present: the -platform argument comes
// before QT_QPA_PLATFORM, that before DISPLAY, and DISPLAY before WAYLAND_DISPLAY. An empty
// DISPLAY is passed over, so the second row names wayland-9.
INSTANTIATE_TEST_SUITE_P(
    Sessions, PlatformStart,
    testing::Values(
        FailedStart{"X",
                    noArguments,
                    {{"DISPLAY", ":99"}},
                    "cannot open the display \":99\"; start it in a desktop session"},
        FailedStart{"Wayland",
                    noArguments,
                    {{"WAYLAND_DISPLAY", "wayland-9"}, {"DISPLAY", ""}},
                    "cannot open the display \"wayland-9\"; start it in a desktop session"},
        FailedStart{"XBeforeWayland",
                    noArguments,
                    {{"WAYLAND_DISPLAY", "wayland-9"}, {"DISPLAY", ":99"}},
                    "cannot open the display \":99\"; start it in a desktop session"},
        FailedStart{"PlatformVariable",
                    noArguments,
                    {{"QT_QPA_PLATFORM", "nosuch"}, {"DISPLAY", ":99"}},
                    "cannot show a window on the platform \"nosuch\" named by QT_QPA_PLATFORM"},
        FailedStart{"PlatformArgumentBeforeVariable",
                    {"sierra-readiness", "-platform", "nosuch"},
                    {{"QT_QPA_PLATFORM", "xcb"}},
                    "cannot show a window on the platform \"nosuch\" named by -platform"},
        FailedStart{
            "Nothing", noArguments, {}, "no graphical display; start it in a desktop session"}),
    [](const testing::TestParamInfo<FailedStart> &start) { return std::string(start.param.name); });

// The real start on a platform that cannot start: Qt's own lines and its abort give way to one
// line and status 1. Each runs in a process of its own, as the toolkit starts once a process.
struct StartOutcome {
    const char *name;
    std::vector<std::string> arguments;
    std::map<std::string, std::string> environment;
    // A regular expression matched against the standard error output of the child process. The
    // anchors at both ends make a further line, before or after the expected one, fail the test.
    const char *said;
};

class FailedPlatformStart : public testing::TestWithParam<StartOutcome> {};

// Changes the environment of the process and starts the toolkit in it, so it is called only inside
// the death test's child process.
int startWith(const StartOutcome &start)
{
    // The variables are cleared before the row's own are set. Otherwise a display of the desktop
    // running the tests would leak into rows that name none.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        unsetenv(name);
    for (const auto &[name, value] : start.environment)
        setenv(name.c_str(), value.c_str(), 1);
    // The row is constant but argv needs writable characters, hence the copy. It must not grow
    // once the pointers are taken, and it has to live until applicationMain returns.
    std::vector<std::string> arguments = start.arguments;
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    // A program's argv ends with a null pointer that argc does not count, which is why the count
    // below comes from the strings and not from this vector.
    argv.push_back(nullptr);
    // The loader is reached only if the start gets past the platform, which no row expects, so it
    // reports a failure and hands back an empty window.
    return platform::applicationMain(static_cast<int>(arguments.size()), argv.data(), [] {
        ADD_FAILURE() << "the window was loaded";
        return platform::LoadedWindow{};
    });
}

TEST_P(FailedPlatformStart, SaysOneLineAndEndsWithStatusOne)
{
    // This style runs the test binary afresh for the child instead of continuing in a fork of the
    // current process, so nothing the parent has set up is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The call to std::exit turns the returned status into the child's exit code, as EXPECT_EXIT
    // fails when its statement merely returns. A child killed by a signal, as after an abort, does
    // not count as exiting with 1.
    EXPECT_EXIT(std::exit(startWith(GetParam())), testing::ExitedWithCode(1), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, FailedPlatformStart,
    testing::Values(
        // No X server listens on a display of this number on a test machine.
        StartOutcome{"DisplayWithoutServer",
                     noArguments,
                     {{"DISPLAY", ":9737"}},
                     "^sierra-readiness: cannot open the display \":9737\"; start it in a desktop "
                     "session\n$"},
        StartOutcome{"NoSuchPlatform",
                     noArguments,
                     {{"QT_QPA_PLATFORM", "nosuch"}},
                     "^sierra-readiness: cannot show a window on the platform \"nosuch\" named by "
                     "QT_QPA_PLATFORM\n$"},
        StartOutcome{"NoSuchPlatformArgument",
                     {"sierra-readiness", "-platform", "nosuch"},
                     {},
                     "^sierra-readiness: cannot show a window on the platform \"nosuch\" named by "
                     "-platform\n$"},
        StartOutcome{"NoDisplay",
                     noArguments,
                     {},
                     "^sierra-readiness: no graphical display; start it in a desktop session\n$"}),
    [](const testing::TestParamInfo<StartOutcome> &start) {
        return std::string(start.param.name);
    });

} // namespace
