#pragma once

namespace platform {

// The root of the toolkit's objects. The delegate holds the window's objects through these
// handles, so that its code and the probes build and run without the window toolkit.
class Object {
public:
    Object() = default;
    Object(const Object &) = delete;
    Object &operator=(const Object &) = delete;
    virtual ~Object() = default;
};

// A push button of the window.
class Button : public Object {};

// A window of the application.
class Window : public Object {};

// The running application, as it names itself to its delegate.
class Application : public Object {};

// What the toolkit tells its delegate about an event; the delegate here needs nothing from it.
struct Notification {
    const Object *sender = nullptr;
};

} // namespace platform
