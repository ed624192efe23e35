#include "application.h"

#include "nodisplay.h"

#include <cstdlib>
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

} // namespace

int applicationMain(int argc, char *argv[], const WindowLoader &loadWindow)
{
    if (!hasGraphicalDisplay()) {
        sayThereIsNoDisplay(argc, argv);
        return 1;
    }
    NSAutoreleasePool *pool = [[NSAutoreleasePool alloc] init];
    passArgumentsToToolkit(argc, argv);
    NSApplication *application = [NSApplication sharedApplication];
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
