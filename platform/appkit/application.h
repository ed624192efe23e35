#pragma once

#include "applicationdelegate.h"
#include "retained.h"

#import <AppKit/AppKit.h>
#include <functional>
#include <memory>

namespace platform {

// The main window description, loaded: the one delegate, whose properties the loader has
// already connected to the window's objects, the window, the main menu with the Services and
// Window menus in it, which the application fills, and the object that takes the actions of
// the window's controls and of the menu, which AppKit does not own.
// The delegate goes last when this ends, so that nothing can reach a delegate that has gone.
struct LoadedWindow {
    std::unique_ptr<ApplicationDelegate> delegate;
    Retained<NSWindow> window;
    Retained<NSMenu> mainMenu;
    Retained<NSMenu> servicesMenu;
    Retained<NSMenu> windowsMenu;
    Retained<NSObject> actionTarget;
};

using WindowLoader = std::function<LoadedWindow()>;

// The application's whole life: hands the process's arguments to AppKit, loads the main
// window, tells the delegate that launching has finished, shows the window and runs the event
// loop. Closing the last window ends the process, with status 0, when the delegate agrees, as
// AppKit ends it; when the event loop is stopped instead, this gives back status 0.
int applicationMain(int argc, char *argv[], const WindowLoader &loadWindow);

} // namespace platform
