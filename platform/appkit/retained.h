#pragma once

#import <Foundation/Foundation.h>
#include <utility>

namespace platform {

// An owning reference to an Objective-C object under manual reference counting: it retains
// what it is given and releases it when it goes, so that C++ objects can own AppKit objects.
template <typename Type> class Retained {
public:
    Retained() = default;
    explicit Retained(Type *object)
        : object_([object retain])
    {
    }
    Retained(const Retained &other)
        : object_([other.object_ retain])
    {
    }
    Retained(Retained &&other) noexcept
        : object_(std::exchange(other.object_, nil))
    {
    }
    Retained &operator=(Retained other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~Retained() { [object_ release]; }

    Type *get() const { return object_; }

private:
    Type *object_ = nil;
};

} // namespace platform
