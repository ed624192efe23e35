#pragma once

#include "objects.h"
#include "retained.h"

#import <AppKit/AppKit.h>

namespace platform {

// A button of the window, as the delegate holds it: an owning reference, so that the button
// lives as long as the delegate holds it.
class AppKitButton : public Button {
public:
    explicit AppKitButton(NSButton *button)
        : button_(button)
    {
    }
    NSButton *button() const { return button_.get(); }

private:
    Retained<NSButton> button_;
};

// A window of the application, as the delegate holds it, owned the same way.
class AppKitWindow : public Window {
public:
    explicit AppKitWindow(NSWindow *window)
        : window_(window)
    {
    }
    NSWindow *window() const { return window_.get(); }

private:
    Retained<NSWindow> window_;
};

} // namespace platform
