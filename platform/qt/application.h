#pragma once

#include "applicationdelegate.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace platform {

// The main window description, loaded: the window and the one delegate, whose properties the
// loader has already connected to the window's objects. The window goes first when this ends,
// so that none of its signals can reach a delegate that has gone.
struct LoadedWindow {
    std::unique_ptr<ApplicationDelegate> delegate;
    std::unique_ptr<QWidget> window;
};

using WindowLoader = std::function<LoadedWindow()>;

// The application's whole life: creates the application with the process's arguments, loads
// the main window, tells the delegate that launching has finished, runs the event loop and
// gives back the exit status. Closing the last window ends the application only when the
// delegate agrees.
int applicationMain(int argc, char *argv[], const WindowLoader &loadWindow);

} // namespace platform
