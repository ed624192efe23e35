#pragma once

#include "appdelegate.h"

#import <AppKit/AppKit.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace appkit_test {

using Log = std::vector<std::string>;

// What a scenario sees of the running application.
struct RunningApplication {
    AppDelegate &delegate;
    NSWindow *window;
    // Notes a line for the test to read once the application has ended.
    std::function<void(const std::string &line)> note;
    // Whether the toolkit has asked the delegate whether to end.
    std::function<bool()> askedToEnd;
};

using Scenario = std::function<void(RunningApplication &application)>;

struct Ending {
    // The exit status, or minus the signal that ended the process.
    int status;
    Log log;
};

// The exit status of a run that the scenario ended, so that a run that AppKit ended is told
// apart from it.
inline constexpr int endedByScenario = 7;

struct Launch {
    std::vector<std::string> arguments{"sierra-readiness"};
    std::filesystem::path root;
    // The delegate's answer is and-ed with this when it is asked whether to end.
    bool allowEnd = true;
};

// Runs the whole application, the real entry with the real window and delegate, in a process
// of its own: AppKit ends the process when the last window closes, and a process runs
// NSApplication once. The scenario runs once the event loop does; the log holds what the
// toolkit asked of the delegate, and when, and what the scenario noted. A run that does not end
// within its time is killed.
Ending runApplication(const Launch &launch, const Scenario &scenario);

// Runs the action from the event loop once the condition holds, which is looked at between
// events; after a few seconds it runs anyway, so that a test sees what it waited for in vain.
void runWhen(std::function<bool()> condition, std::function<void()> action);

// Ends the process from within the event loop, with status endedByScenario.
[[noreturn]] void endRun();

// A key press as the window system delivers it: down and up, through the application.
void pressKey(NSWindow *window, NSString *characters, NSUInteger modifiers);

// The texts that the window's fields show, in the order agent, VirusScan, verdict.
std::vector<std::string> shownTexts(const AppDelegate &delegate);

std::string pasteboardText();

} // namespace appkit_test
