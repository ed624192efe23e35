#pragma once

#include "objects.h"

namespace platform {

// What the toolkit asks of the application's delegate.
class ApplicationDelegate {
public:
    ApplicationDelegate() = default;
    ApplicationDelegate(const ApplicationDelegate &) = delete;
    ApplicationDelegate &operator=(const ApplicationDelegate &) = delete;
    virtual ~ApplicationDelegate() = default;

    // Sent once, after the window's objects exist and are connected, before any user event.
    virtual void applicationDidFinishLaunching(const Notification &notification) = 0;

    // Asked when the last window has closed; true ends the application.
    virtual bool applicationShouldTerminateAfterLastWindowClosed(const Application &sender) = 0;
};

} // namespace platform
