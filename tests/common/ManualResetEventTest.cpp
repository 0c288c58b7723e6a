/*
 * Checks that an event stays set for any number of waits until it is reset, and that WaitAny
 * returns the list index of a set event or -1 when time runs out.
 */
#include "common/ManualResetEvent.h"

#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

TEST(ManualResetEvent, StaysSetUntilReset)
{
    ManualResetEvent event;
    EXPECT_FALSE(event.Wait(0ms));
    event.Set();
    EXPECT_TRUE(event.Wait(0ms));
    EXPECT_TRUE(event.Wait(0ms));
    event.Reset();
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(1ms));
}

TEST(ManualResetEvent, WaitAnyWakesOnTheEventSetFromAnotherThread)
{
    ManualResetEvent reply;
    ManualResetEvent stop;
    std::thread setter([&] { stop.Set(); });
    // Five seconds is only an upper bound; the wait ends as soon as the other thread sets stop,
    // which is entry 1.
    EXPECT_EQ(ManualResetEvent::WaitAny({&reply, &stop}, 5s), 1);
    setter.join();

    reply.Set();
    EXPECT_EQ(ManualResetEvent::WaitAny({&reply, &stop}, 0ms), 0) << "first set event wins";
    EXPECT_EQ(ManualResetEvent::WaitAny({&reply, nullptr}, 0ms), 0);

    ManualResetEvent never;
    EXPECT_EQ(ManualResetEvent::WaitAny({&never, nullptr}, 5ms), -1);
    // A poll keeps the indexes of the list, null entries included.
    EXPECT_EQ(ManualResetEvent::WaitAny({nullptr, &never}, 0ms), -1);
    EXPECT_EQ(ManualResetEvent::WaitAny({nullptr, &never, &stop}, 0ms), 2);
}
