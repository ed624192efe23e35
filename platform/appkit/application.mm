#include "application.h"

#include "nodisplay.h"

// Not among the headers that AppKit.h brings on GNUstep.
#import <AppKit/NSErrors.h>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Stands between AppKit and the checker's delegate, which is a C++ object.
@interface SierraApplicationDelegate : NSObject <NSApplicationDelegate> {
    platform::ApplicationDelegate *delegate_;
    const platform::Application *sender_;
    NSWindow *window_;
}
- (id)initWithDelegate:(platform::ApplicationDelegate *)delegate
                sender:(const platform::Application *)sender
                window:(NSWindow *)window;
@end

@implementation SierraApplicationDelegate

- (id)initWithDelegate:(platform::ApplicationDelegate *)delegate
                sender:(const platform::Application *)sender
                window:(NSWindow *)window
{
    self = [super init];
    if (self != nil) {
        delegate_ = delegate;
        sender_ = sender;
        window_ = window;
    }
    return self;
}

// The window is shown only once the delegate has run its launch: its first frame already holds
// the results, and no user event can reach it before the event loop runs.
- (void)applicationDidFinishLaunching:(NSNotification *)notification
{
    (void)notification;
    delegate_->applicationDidFinishLaunching(platform::Notification{sender_});
    [window_ makeKeyAndOrderFront:nil];
    [NSApp activateIgnoringOtherApps:YES];
}

// GNUstep declares the sender as any object, AppKit as the application; both take this.
- (BOOL)applicationShouldTerminateAfterLastWindowClosed:(id)sender
{
    (void)sender;
    return delegate_->applicationShouldTerminateAfterLastWindowClosed(*sender_) ? YES : NO;
}

// GNUstep takes each plain command-line argument for a document to open, and shows an alert
// for each one that its delegate cannot open. The checker opens no document: its arguments
// are the toolkit's, so they are taken as handled and nothing is shown.
- (BOOL)application:(NSApplication *)application openFile:(NSString *)filename
{
    (void)application;
    (void)filename;
    return YES;
}

- (void)application:(NSApplication *)application openFiles:(NSArray *)filenames
{
    (void)filenames;
    [application replyToOpenOrPrint:NSApplicationDelegateReplySuccess];
}

@end

namespace platform {

namespace {

void passArgumentsToToolkit(int argc, char *argv[])
{
#ifdef GNUSTEP
    // GNUstep reads the process's arguments from the system unless it is given them first;
    // AppKit on a Mac always reads them from the system.
    [NSProcessInfo initializeWithArguments:argv count:argc environment:environ];
#else
    (void)argc;
    (void)argv;
#endif
}

// Started outside its bundle, as from a terminal or a build folder, a process on a Mac gets no
// menu bar and no Dock icon unless it asks to be an ordinary application; in the bundle it is
// one already. GNUstep has no activation policies: every application there is ordinary.
void becomeOrdinaryApplication(NSApplication *application)
{
#ifdef GNUSTEP
    (void)application;
#else
    [application setActivationPolicy:NSApplicationActivationPolicyRegular];
#endif
}

// Without a display GNUstep's X backend ends the process with an uncaught exception; a Mac
// always has its window server.
bool hasGraphicalDisplay()
{
#ifdef GNUSTEP
    const char *display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
#else
    return true;
#endif
}

#ifdef GNUSTEP
// GNUstep logs its own account of a backend it cannot load before it gives up; the one line
// that the application says in its place is enough.
void sayNothing(NSString *message)
{
    (void)message;
}
#endif

// GNUstep's backend, named by the GSBackend default, and its connection to the X server named
// by DISPLAY start with the application object, and end the process with an uncaught exception
// when they cannot; a Mac's window server is always there.
std::string whyTheToolkitCannotStart(NSException *exception)
{
    if ([[exception name] isEqualToString:NSWindowServerCommunicationException]) {
        const char *display = std::getenv("DISPLAY");
        return std::string("cannot open the display \"") + (display == nullptr ? "" : display) +
               "\"; start it in a desktop session";
    }
    NSString *backend = [[NSUserDefaults standardUserDefaults] stringForKey:@"GSBackend"];
    if (backend == nil)
        return "cannot start the window toolkit's backend";
    return std::string("cannot start the window toolkit's backend \"") + [backend UTF8String] +
           "\" named by GSBackend";
}

// The process's arguments while the toolkit starts, for the one line said when it cannot.
int startingArgumentCount = 0;
char **startingArguments = nullptr;

// The toolkit's exception cannot be caught where the application object is asked for: GNUstep's
// backends are unwound through by the runtime's own exceptions, which g++'s Objective-C++ does
// not catch there. So the handler of uncaught exceptions says why and ends the process as a
// failed start ends it, before the toolkit's own clean-up, which would fail as well.
[[noreturn]] void endFailedStart(NSException *exception)
{
    sayTheWindowCannotStart(startingArgumentCount, startingArguments,
                            whyTheToolkitCannotStart(exception));
    std::_Exit(1);
}

NSApplication *startToolkit(int argc, char *argv[])
{
    startingArgumentCount = argc;
    startingArguments = argv;
    NSUncaughtExceptionHandler *uncaught = NSGetUncaughtExceptionHandler();
    NSSetUncaughtExceptionHandler(endFailedStart);
#ifdef GNUSTEP
    NSLog_printf_handler *logged = _NSLog_printf_handler;
    _NSLog_printf_handler = sayNothing;
#endif
    NSApplication *application = [NSApplication sharedApplication];
#ifdef GNUSTEP
    _NSLog_printf_handler = logged;
#endif
    NSSetUncaughtExceptionHandler(uncaught);
    return application;
}

} // namespace

int applicationMain(int argc, char *argv[], const WindowLoader &loadWindow)
{
    if (!hasGraphicalDisplay()) {
        sayThereIsNoDisplay(argc, argv);
        return 1;
    }
    NSAutoreleasePool *pool = [[NSAutoreleasePool alloc] init];
    passArgumentsToToolkit(argc, argv);
    NSApplication *application = startToolkit(argc, argv);
    becomeOrdinaryApplication(application);
    const Application sender;
    {
        const LoadedWindow loaded = loadWindow();
        SierraApplicationDelegate *forwarder =
            [[SierraApplicationDelegate alloc] initWithDelegate:loaded.delegate.get()
                                                         sender:&sender
                                                         window:loaded.window.get()];
        [application setMainMenu:loaded.mainMenu.get()];
        [application setServicesMenu:loaded.servicesMenu.get()];
        [application setWindowsMenu:loaded.windowsMenu.get()];
        [application setDelegate:forwarder];
        [application run];
        [application setDelegate:nil];
        [forwarder release];
    }
    [pool release];
    return 0;
}

} // namespace platform
