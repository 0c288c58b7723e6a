/*
 * Checks the table of retry delays and the timer that runs continuations after a delay or as soon
 * as a cancel event is set. Fired collects each continuation's id and cancelled flag, and its
 * event lets the test wait for the expected number without sleeping. Waits of an hour stand for
 * "not by deadline": if such a continuation runs within the five seconds allowed, cancellation
 * caused it.
 */
#include "net/RetryTimer.h"

#include "common/ManualResetEvent.h"

#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;

TEST(RetryDelays, TableByRetriesLeft)
{
    // The delay doubles from 3 s at six retries left to 48 s at two. Other values, above six as
    // well as below two, give 60 s.
    const struct {
        int retriesLeft;
        std::chrono::milliseconds delay;
    } cases[] = {
        {6, 3000ms},  {5, 6000ms},  {4, 12000ms}, {3, 24000ms}, {2, 48000ms},
        {1, 60000ms}, {7, 60000ms}, {8, 60000ms}, {0, 60000ms}, {-1, 60000ms},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.retriesLeft);
        EXPECT_EQ(RetryDelayForRetriesLeft(row.retriesLeft), row.delay);
    }
    // RetryDelayAt counts upward from the first retry: index 0 matches six retries left, index 4
    // matches two, and later indexes stay at 60 s.
    const std::vector<std::chrono::milliseconds> walked = {
        RetryDelayAt(0), RetryDelayAt(1), RetryDelayAt(2), RetryDelayAt(3),
        RetryDelayAt(4), RetryDelayAt(5), RetryDelayAt(9)};
    EXPECT_EQ(walked, (std::vector<std::chrono::milliseconds>{3000ms, 6000ms, 12000ms, 24000ms,
                                                              48000ms, 60000ms, 60000ms}));
}

namespace {

// Records continuations as they run, in order.
struct Fired {
    std::mutex mutex;
    std::vector<std::pair<int, bool>> order;
    ManualResetEvent all;
    // Set this before scheduling. The event fires only when the count equals it exactly, and since
    // an entry is added first, 0 is never matched.
    size_t expected = 0;

    IRetryScheduler::Continuation Make(int id)
    {
        return [this, id](bool cancelled) {
            std::lock_guard lock(mutex);
            order.emplace_back(id, cancelled);
            if (order.size() == expected)
                all.Set();
        };
    }
};

} // namespace

TEST(RetryTimer, RunsInDeadlineOrder)
{
    CRetryTimer timer;
    Fired fired;
    fired.expected = 3;
    // Scheduled out of deadline order, so running in order of insertion would fail.
    timer.Schedule(40ms, nullptr, fired.Make(3));
    timer.Schedule(1ms, nullptr, fired.Make(1));
    timer.Schedule(20ms, nullptr, fired.Make(2));
    ASSERT_TRUE(fired.all.Wait(5s));
    EXPECT_EQ(fired.order, (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, false}}));
    EXPECT_EQ(timer.PendingCount(), 0u);
}

TEST(RetryTimer, CancelEndsTheWaitAtOnce)
{
    CRetryTimer timer;
    ManualResetEvent cancel;
    ManualResetEvent other;
    Fired fired;
    fired.expected = 1;
    // This wait is scheduled first and its event is never set, so it shows that cancelling one
    // wait leaves another alone.
    timer.Schedule(1h, &other, fired.Make(2));
    timer.Schedule(1h, &cancel, fired.Make(1));
    cancel.Set();
    ASSERT_TRUE(fired.all.Wait(5s)) << "the hour-long wait ended when its event was set";
    EXPECT_EQ(fired.order, (std::vector<std::pair<int, bool>>{{1, true}}));
    EXPECT_EQ(timer.PendingCount(), 1u) << "the other wait goes on";
}

TEST(RetryTimer, AlreadySetEventCancelsAndStopDropsPendingWaits)
{
    Fired fired;
    fired.expected = 1;
    {
        CRetryTimer timer;
        ManualResetEvent cancel;
        cancel.Set();
        timer.Schedule(1h, &cancel, fired.Make(1));
        ASSERT_TRUE(fired.all.Wait(5s));
        // Still pending when the block ends and the timer is destroyed. It must be dropped, not
        // run as cancelled, so its id 2 does not appear below.
        timer.Schedule(1h, nullptr, fired.Make(2));
    }
    std::lock_guard lock(fired.mutex);
    EXPECT_EQ(fired.order, (std::vector<std::pair<int, bool>>{{1, true}}));
}
