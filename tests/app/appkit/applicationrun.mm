#include "applicationrun.h"

#include "appkitcompat.h"
#include "appkitobjects.h"
#include "appkitstatusfield.h"
#include "appkitstrings.h"
#include "appkitwindow.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace appkit_test {
// A C++ action, held by an Objective-C object. The object holds it through a base without
// members, because g++ cannot encode a std::function's type for the runtime.
class ScheduledAction {
public:
    ScheduledAction() = default;
    ScheduledAction(const ScheduledAction &) = delete;
    ScheduledAction &operator=(const ScheduledAction &) = delete;
    virtual ~ScheduledAction() = default;
    virtual void run() = 0;
};
} // namespace appkit_test

// Runs a C++ action from the event loop.
@interface SierraTestAction : NSObject {
    appkit_test::ScheduledAction *action_;
}
- (id)initWithAction:(appkit_test::ScheduledAction *)action;
- (void)run:(id)sender;
@end

@implementation SierraTestAction

// Takes ownership of the action.
- (id)initWithAction:(appkit_test::ScheduledAction *)action
{
    self = [super init];
    if (self != nil)
        action_ = action;
    return self;
}

- (void)run:(id)sender
{
    (void)sender;
    action_->run();
}

- (void)dealloc
{
    delete action_;
    [super dealloc];
}

@end

namespace appkit_test {

class FunctionAction : public ScheduledAction {
public:
    explicit FunctionAction(std::function<void()> action)
        : action_(std::move(action))
    {
    }
    void run() override { action_(); }

private:
    std::function<void()> action_;
};

namespace {

using namespace std::chrono_literals;

constexpr auto runDeadline = 30s;
constexpr auto waitDeadline = 10s;
constexpr NSTimeInterval pollSeconds = 0.02;
constexpr unsigned childAlarmSeconds = 25;
// Entries are written to the parent one after another, each ended by a NUL.
constexpr char entryEnd = '\0';

void writeEntry(int pipe, const std::string &entry)
{
    std::string bytes = entry + entryEnd;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const ssize_t written = write(pipe, rest.data(), rest.size());
        if (written <= 0)
            return;
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

void runLater(std::function<void()> action, NSTimeInterval delay = 0)
{
    SierraTestAction *target = [[[SierraTestAction alloc]
        initWithAction:new FunctionAction(std::move(action))] autorelease];
    [target performSelector:@selector(run:) withObject:nil afterDelay:delay];
}

// Stands between the toolkit and the delegate and notes what the toolkit asks of it, and when.
// Once the delegate has launched, the event loop runs the scenario.
class WitnessDelegate : public platform::ApplicationDelegate {
public:
    WitnessDelegate(std::unique_ptr<platform::ApplicationDelegate> delegate, NSWindow *window,
                    std::function<void(const std::string &)> note, bool allowEnd,
                    const Scenario &scenario)
        : delegate_(std::move(delegate))
        , window_(window)
        , note_(std::move(note))
        , allowEnd_(allowEnd)
        , scenario_(scenario)
    {
    }

    void applicationDidFinishLaunching(const platform::Notification &notification) override
    {
        note_(std::string("launched: ") + (allPropertiesConnected() ? "connected" : "unconnected") +
              ", window " + shownOrHidden());
        delegate_->applicationDidFinishLaunching(notification);
        // GNUstep runs the run loop while it finishes launching, so an action scheduled before
        // could run before the launch; one scheduled now runs in the event loop.
        runLater([this] { runScenario(); });
    }

    bool
    applicationShouldTerminateAfterLastWindowClosed(const platform::Application &sender) override
    {
        note_("asked to end");
        askedToEnd_ = true;
        return delegate_->applicationShouldTerminateAfterLastWindowClosed(sender) && allowEnd_;
    }

private:
    AppDelegate &appDelegate() const { return dynamic_cast<AppDelegate &>(*delegate_); }

    std::string shownOrHidden() const { return [window_ isVisible] ? "shown" : "hidden"; }

    bool allPropertiesConnected() const
    {
        const AppDelegate &delegate = appDelegate();
        return delegate.check_button() && delegate.exit_button() && delegate.agent_version() &&
               delegate.av_version() && delegate.osx_version();
    }

    void runScenario()
    {
        note_("event loop: window " + shownOrHidden());
        RunningApplication application{appDelegate(), window_, note_, [this] {
                                           return askedToEnd_;
                                       }};
        scenario_(application);
    }

    std::unique_ptr<platform::ApplicationDelegate> delegate_;
    NSWindow *window_;
    std::function<void(const std::string &)> note_;
    bool allowEnd_;
    const Scenario &scenario_;
    bool askedToEnd_ = false;
};

[[noreturn]] void runInChild(const Launch &launch, const Scenario &scenario, int pipe)
{
    // A last resort, should the parent's kill not come.
    alarm(childAlarmSeconds);
    const auto note = [pipe](const std::string &line) {
        writeEntry(pipe, line);
    };
    const auto load = [&] {
        platform::LoadedWindow loaded = loadMainWindow(platform::FileManager(launch.root.string()));
        NSWindow *window = loaded.window.get();
        loaded.delegate = std::make_unique<WitnessDelegate>(std::move(loaded.delegate), window,
                                                            note, launch.allowEnd, scenario);
        return loaded;
    };
    std::vector<std::string> arguments = launch.arguments;
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int status =
        platform::applicationMain(static_cast<int>(arguments.size()), argv.data(), load);
    note("event loop returned " + std::to_string(status));
    std::exit(status);
}

Log readEntries(int pipe, pid_t child)
{
    Log log;
    std::string pending;
    const auto deadline = std::chrono::steady_clock::now() + runDeadline;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{pipe, POLLIN, 0};
        if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) == 0) {
            kill(child, SIGKILL);
            log.push_back("killed at the deadline");
            return log;
        }
        char buffer[4096];
        const ssize_t count = read(pipe, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return log;
        for (const char byte : std::string_view(buffer, static_cast<std::size_t>(count))) {
            if (byte != entryEnd) {
                pending += byte;
                continue;
            }
            log.push_back(std::exchange(pending, {}));
        }
    }
}

int exitStatus(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return -WTERMSIG(status);
}

void pollUntil(std::function<bool()> condition, std::function<void()> action,
               std::chrono::steady_clock::time_point deadline)
{
    runLater(
        [=] {
            if (condition() || std::chrono::steady_clock::now() > deadline) {
                action();
                return;
            }
            pollUntil(condition, action, deadline);
        },
        pollSeconds);
}

} // namespace

Ending runApplication(const Launch &launch, const Scenario &scenario)
{
    int ends[2];
    if (pipe(ends) != 0)
        return {-1, {"no pipe"}};
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        runInChild(launch, scenario, ends[1]);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return {-1, {"no child"}};
    }
    Log log = readEntries(ends[0], child);
    close(ends[0]);
    return {exitStatus(child), std::move(log)};
}

void runWhen(std::function<bool()> condition, std::function<void()> action)
{
    pollUntil(std::move(condition), std::move(action),
              std::chrono::steady_clock::now() + waitDeadline);
}

void endRun()
{
    // The notes are written as they are made, so nothing is left to flush; GNUstep's own
    // clean-up at exit is not what the tests look at.
    std::_Exit(endedByScenario);
}

void pressKey(NSWindow *window, NSString *characters, NSUInteger modifiers)
{
    for (const NSEventType type : {NSEventTypeKeyDown, NSEventTypeKeyUp}) {
        NSEvent *event = [NSEvent keyEventWithType:type
                                          location:NSZeroPoint
                                     modifierFlags:modifiers
                                         timestamp:0
                                      windowNumber:[window windowNumber]
                                           context:nil
                                        characters:characters
                       charactersIgnoringModifiers:characters
                                         isARepeat:NO
                                           keyCode:0];
        [NSApp sendEvent:event];
    }
}

std::vector<std::string> shownTexts(const AppDelegate &delegate)
{
    std::vector<std::string> texts;
    for (const auto &field :
         {delegate.agent_version(), delegate.av_version(), delegate.osx_version()}) {
        const auto *shown = dynamic_cast<const platform::AppKitStatusField *>(field.get());
        texts.push_back(shown == nullptr ? "(not a text field)"
                                         : platform::utf8String([shown->textField() stringValue]));
    }
    return texts;
}

std::string pasteboardText()
{
    return platform::utf8String(
        [[NSPasteboard generalPasteboard] stringForType:NSPasteboardTypeString]);
}

} // namespace appkit_test
