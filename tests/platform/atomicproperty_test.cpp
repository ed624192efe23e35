#include "atomicproperty.h"

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

using platform::AtomicProperty;

// An object that a test can tell from another.
struct Watched {
    explicit Watched(int number)
        : identity(number)
    {
    }
    int identity;
};

TEST(AtomicProperty, OwnsItsObjectUntilReplacedOrDestroyed)
{
    std::weak_ptr<Watched> first;
    std::weak_ptr<Watched> second;
    {
        AtomicProperty<Watched> property;
        EXPECT_EQ(property.get(), nullptr);

        auto object = std::make_shared<Watched>(1);
        first = object;
        property.set(std::move(object));
        EXPECT_FALSE(first.expired()) << "the property must own what it was given";
        EXPECT_EQ(property.get()->identity, 1);

        auto replacement = std::make_shared<Watched>(2);
        second = replacement;
        property.set(std::move(replacement));
        EXPECT_TRUE(first.expired()) << "a replaced object must be released";
        EXPECT_EQ(property.get()->identity, 2);
    }
    EXPECT_TRUE(second.expired()) << "a destroyed property must release its object";
}

// An object whose destruction reads the property that held it, as a window that asks its
// delegate on closing does: the setter must not hold its lock while it releases the old one.
TEST(AtomicProperty, ReleasesTheOldObjectOutsideItsLock)
{
    AtomicProperty<Watched> property;
    std::shared_ptr<Watched> seenOnRelease;
    property.set(std::shared_ptr<Watched>(new Watched(1), [&](Watched *old) {
        seenOnRelease = property.get();
        delete old;
    }));
    property.set(std::make_shared<Watched>(2));
    ASSERT_NE(seenOnRelease, nullptr);
    EXPECT_EQ(seenOnRelease->identity, 2);
}

// Every reader sees a whole object, one of those written, never a torn or freed reference;
// the sanitizer build turns a race on the reference into a failure.
TEST(AtomicProperty, GetsAndSetsFromManyThreads)
{
    constexpr int writers = 4;
    constexpr int readers = 4;
    constexpr int rounds = 20000;
    AtomicProperty<Watched> property;
    property.set(std::make_shared<Watched>(0));
    std::atomic<int> wrongReads{0};

    std::vector<std::thread> threads;
    for (int writer = 1; writer <= writers; ++writer)
        threads.emplace_back([&property, writer] {
            for (int round = 0; round < rounds; ++round)
                property.set(std::make_shared<Watched>(writer));
        });
    for (int reader = 0; reader < readers; ++reader)
        threads.emplace_back([&property, &wrongReads] {
            for (int round = 0; round < rounds; ++round) {
                const auto object = property.get();
                if (!object || object->identity < 0 || object->identity > writers)
                    ++wrongReads;
            }
        });
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(wrongReads.load(), 0);
}

} // namespace
