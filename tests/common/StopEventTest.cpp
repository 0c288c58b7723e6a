/*
 * Exercises a manual-reset event and a completion across threads. A waiter hands the completion a
 * stop event, so it wakes on either and learns from the return value whether there is a result.
 */
#include "common/StopEvent.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(StopEvent, IsManualResetAndZeroTimeoutOnlyTests)
{
    CStopEvent event;
    EXPECT_FALSE(event.IsSet());
    EXPECT_FALSE(event.Wait(0ms));
    event.Set();
    EXPECT_TRUE(event.Wait(0ms));
    EXPECT_TRUE(event.Wait(0ms)) << "stays set";
    event.Reset();
    EXPECT_FALSE(event.IsSet());
}

TEST(StopEvent, WaitEndsWhenSetFromAnotherThread)
{
    CStopEvent event;
    std::thread setter([&] {
        std::this_thread::sleep_for(5ms);
        event.Set();
    });
    // Ten seconds is only a ceiling that keeps a failure from hanging; the wait should end soon
    // after the 5 ms sleep.
    EXPECT_TRUE(event.Wait(10s));
    setter.join();
}

TEST(Completion, WaitReturnsTheResultOnceCompleted)
{
    auto completion = std::make_shared<CCompletion>();
    CStopEvent stop;
    std::thread runner([completion] { completion->Complete(17); });
    EXPECT_TRUE(completion->Wait(&stop));
    // The result is read only after Wait returned true, when the runner has stored the 17.
    EXPECT_EQ(completion->Result(), 17);
    runner.join();
}

TEST(Completion, WaitEndsWhenStopIsSetBeforeOrDuring)
{
    {
        SCOPED_TRACE("stop already set");
        CStopEvent stop;
        stop.Set();
        CCompletion completion;
        EXPECT_FALSE(completion.Wait(&stop));
    }
    {
        SCOPED_TRACE("stop set while waiting");
        CStopEvent stop;
        CCompletion completion;
        // The lambda refers to the local stop, so the join must come before the scope ends.
        std::thread setter([&] {
            std::this_thread::sleep_for(5ms);
            stop.Set();
        });
        EXPECT_FALSE(completion.Wait(&stop));
        setter.join();
    }
}

// The caller may stop waiting and leave; the late Complete must still be safe.
TEST(Completion, LateCompleteAfterAnAbandonedWaitIsSafe)
{
    auto completion = std::make_shared<CCompletion>();
    CStopEvent stop;
    stop.Set();
    // The thread holds its own shared_ptr, so the completion lives on even if the waiter drops its
    // reference.
    std::thread late([completion] {
        std::this_thread::sleep_for(2ms);
        completion->Complete(1);
    });
    EXPECT_FALSE(completion->Wait(&stop));
    late.join();
}

} // namespace
