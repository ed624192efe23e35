#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// An atomic, strong property: it owns the object it refers to, and its getter and setter may
// be called from any thread, each seeing either the whole old or the whole new reference. A
// lock guards the reference, since the C++ library of the oldest supported systems offers no
// atomic shared pointer.
template <typename T> class AtomicProperty {
public:
    AtomicProperty() = default;
    AtomicProperty(const AtomicProperty &) = delete;
    AtomicProperty &operator=(const AtomicProperty &) = delete;

    std::shared_ptr<T> get() const
    {
        const std::lock_guard lock(mutex_);
        return value_;
    }

    // The old object is released after the lock is given up, so that whatever its destruction
    // does cannot reach this property while it is locked.
    void set(std::shared_ptr<T> value)
    {
        {
            const std::lock_guard lock(mutex_);
            value_.swap(value);
        }
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

} // namespace platform
