/*
 * Checks the life of a worker thread: starting it, handing it packets, surviving jobs that throw,
 * and stopping it from outside, from a pump thread or from within a job. Posted packets reach
 * DoWork on the worker thread, so whatever a test shares with it is guarded by a mutex, a promise
 * or an atomic, or is read after Stop has returned. Stop lets packets posted earlier finish and
 * then ends the thread. Each derived worker calls Stop in its own destructor.
 */
#include "common/WorkThread.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Rec {
    std::uintptr_t key;
    std::uint32_t bytes;
    void* overlapped;
};

// Records every packet DoWork receives; a packet with key 99 throws.
class RecordingWorker : public CWorkThread {
public:
    // Stopping here and not in the base class matters: once this destructor is over, the members
    // and the DoWork override are gone, and a thread still running would use them.
    ~RecordingWorker() override { Stop(); }
    std::vector<Rec> Received()
    {
        // Returns a copy made under the lock, so the caller can look through it while the worker
        // goes on recording.
        std::lock_guard lock(m_mutex);
        return m_received;
    }

protected:
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override
    {
        {
            // The packet is recorded before the throw, so failed jobs show up in the list too, and
            // the inner block gives the lock back first.
            std::lock_guard lock(m_mutex);
            m_received.push_back({key, bytes, overlapped});
        }
        if (key == 99)
            throw std::runtime_error("job failed");
        // A handler for std::exception alone would let this one escape and end the program.
        if (key == 98)
            throw 42; // not a std::exception
    }

private:
    std::mutex m_mutex;
    std::vector<Rec> m_received;
};

TEST(WorkThread, HandsPacketsToDoWorkInOrderAndEndsOnKeyZero)
{
    RecordingWorker worker;
    int record = 0;
    ASSERT_TRUE(worker.StartThread());
    EXPECT_FALSE(worker.StartThread()) << "the thread starts once";
    worker.PostJob(WorkKey::Start, 0, &record);
    worker.PostJob(WorkKey::Job258, 7);
    worker.PostJob(WorkKey::Job259);
    worker.PostJob(WorkKey::Export, 1);
    // Called right after posting, without waiting for the jobs. All four must still arrive, so
    // Stop may not discard what is already queued.
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(worker.HasThread());

    auto got = worker.Received();
    ASSERT_EQ(got.size(), 4u) << "key 0 never reaches DoWork";
    // These are the numbers behind Start, Job258, Job259 and Export, in the order posted.
    const std::uintptr_t keys[] = {257, 258, 259, 1};
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].key, keys[i]);
    }
    EXPECT_EQ(got[0].overlapped, &record) << "the pointer passes through unchanged";
    EXPECT_EQ(got[1].bytes, 7u);
}

TEST(WorkThread, ThrowingJobIsSwallowedAndTheLoopGoesOn)
{
    RecordingWorker worker;
    ASSERT_TRUE(worker.StartThread());
    worker.PostJob(99);
    worker.PostJob(98);
    worker.PostJob(WorkKey::Start);
    worker.Stop();
    auto got = worker.Received();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].key, WorkKey::Start);
}

TEST(WorkThread, StopBeforeStartTwiceAndAfterEndIsHarmless)
{
    RecordingWorker never;
    never.Stop();
    never.Stop();
    EXPECT_FALSE(never.HasThread());
    // Stop sets the quit event even when no thread was ever started.
    EXPECT_TRUE(never.QuitEvent().IsSet());

    RecordingWorker worker;
    ASSERT_TRUE(worker.StartThread());
    worker.Stop();
    worker.Stop();
    EXPECT_FALSE(worker.HasThread());
    EXPECT_TRUE(worker.Received().empty());
}

TEST(WorkThread, RunningIsSetWhileTheLoopRuns)
{
    struct Blocking : CWorkThread {
        // The first promise tells the test that the job has begun, and the second holds the job
        // there. A promise can be set just once, so this worker can take only a single packet.
        std::promise<void> entered;
        std::promise<void> release;
        ~Blocking() override { Stop(); }
        void DoWork(std::uintptr_t, std::uint32_t, void*) override
        {
            entered.set_value();
            release.get_future().wait();
        }
    } worker;
    ASSERT_TRUE(worker.StartThread());
    worker.PostJob(WorkKey::Start);
    // Without this wait the check below could run before the loop has started.
    worker.entered.get_future().wait();
    EXPECT_TRUE(worker.IsRunning());
    // Must come before Stop, which waits for the job while the job waits for this release; the
    // other order would hang.
    worker.release.set_value();
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
}

// A job that never looks at any stop signal: Stop waits for it to return.
TEST(WorkThread, StopWaitsForAJobThatIgnoresStopping)
{
    struct Slow : CWorkThread {
        std::atomic<bool> finished{false};
        ~Slow() override { Stop(); }
        void DoWork(std::uintptr_t, std::uint32_t, void*) override
        {
            std::this_thread::sleep_for(30ms);
            finished = true;
        }
    } worker;
    ASSERT_TRUE(worker.StartThread());
    worker.PostJob(WorkKey::Start);
    worker.Stop();
    // Holds whether Stop arrived before or during the sleep, since the packet was queued first and
    // its job runs to the end.
    EXPECT_TRUE(worker.finished);
}

// Stop on the thread of an installed pump lets the pump run until the worker
// has ended, and the worker's end wakes it.
TEST(WorkThread, StopPumpsOnThePumpThreadUntilTheWorkerEnds)
{
    struct CountingPump : IStopPump {
        // Taken while the test's own thread builds the pump, so Stop on that thread takes the
        // pumping path.
        std::thread::id thread = std::this_thread::get_id();
        // Atomic because the worker thread raises it while this thread is pumping.
        std::atomic<int> wakes{0};
        int rounds = 0;
        bool IsPumpThread() const override { return std::this_thread::get_id() == thread; }
        void PumpUntil(const std::function<bool()>& done) override
        {
            while (!done()) {
                ++rounds;
                std::this_thread::sleep_for(1ms);
            }
        }
        void Wake() override { ++wakes; }
    } pump;
    CWorkThread::SetStopPump(&pump);
    {
        // Lives in an inner block so that the worker is gone before the pump is removed; the base
        // class holds a plain pointer to it.
        RecordingWorker worker;
        ASSERT_TRUE(worker.StartThread());
        worker.PostJob(WorkKey::Start);
        worker.Stop();
        EXPECT_EQ(worker.Received().size(), 1u);
    }
    CWorkThread::SetStopPump(nullptr);
    // The destructor calls Stop a second time, but there is no thread left then, so no further
    // wake follows.
    EXPECT_EQ(pump.wakes, 1);
}

TEST(WorkThread, StopFromInsideDoWorkDoesNotJoinItself)
{
    struct SelfStopping : CWorkThread {
        ~SelfStopping() override { Stop(); }
        // Runs on the worker thread, which cannot join itself, so this call may do no more than
        // ask for the end.
        void DoWork(std::uintptr_t, std::uint32_t, void*) override { Stop(); }
    } worker;
    ASSERT_TRUE(worker.StartThread());
    worker.PostJob(WorkKey::Start);
    // This call comes from outside and can join, after which HasThread is false.
    worker.Stop();
    EXPECT_FALSE(worker.HasThread());
}

} // namespace
