/*
 * Drives the worker pool through its public calls and checks task order, priorities, parallelism,
 * shutdown, the queue limit and what a throwing task does. Several tests start a single worker and
 * park it in a first task that waits on an event, so that everything else is queued before
 * release.Set() lets the worker go on. A second event, or Stop(), then tells the test when the
 * results may be read. The last test covers the names that threads receive.
 */
#include "net/ThreadPool.h"

#include "common/ManualResetEvent.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

TEST(ThreadPool, ExtraTasksWaitAndRunInArrivalOrder)
{
    xnet::ThreadPool pool("TestPool");
    pool.Start(1);
    ManualResetEvent release;
    ManualResetEvent done;
    std::vector<int> order;
    pool.Run([&] { release.Wait(5s); });
    for (int i = 0; i < 5; ++i)
        pool.Run([&order, i] { order.push_back(i); });
    // With one worker this task runs after the five pushes, so done also means that order is
    // complete and can be read without a lock.
    pool.Run([&] { done.Set(); });
    release.Set();
    ASSERT_TRUE(done.Wait(5s));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ThreadPool, BackgroundTasksRunOnlyWhenNoOtherWaits)
{
    using Priority = xnet::ThreadPool::Priority;
    xnet::ThreadPool pool("TestPool");
    pool.Start(1);
    ManualResetEvent release;
    ManualResetEvent done;
    std::vector<std::string> order;
    pool.Run([&] { release.Wait(5s); });
    pool.Run([&] { order.push_back("background 1"); }, Priority::Background);
    pool.Run([&] { order.push_back("normal 1"); });
    pool.Run([&] { order.push_back("background 2"); }, Priority::Background);
    pool.Run([&] { order.push_back("normal 2"); }, Priority::Normal);
    // This task is itself Background and queued last. With normal priority it would overtake both
    // background tasks and order would be compared half filled.
    pool.Run([&] { done.Set(); }, Priority::Background);
    release.Set();
    ASSERT_TRUE(done.Wait(5s));
    EXPECT_EQ(order,
              (std::vector<std::string>{"normal 1", "normal 2", "background 1", "background 2"}));
}

TEST(ThreadPool, TasksRunSideBySideUpToTheWorkerCount)
{
    xnet::ThreadPool pool("TestPool");
    pool.Start(3);
    std::atomic<int> arrived{0};
    ManualResetEvent allThere;
    ManualResetEvent release;
    for (int i = 0; i < 3; ++i)
        pool.Run([&] {
            // The count reaches 3 while the earlier arrivals are still held in release.Wait, which
            // takes three workers at the same time.
            if (++arrived == 3)
                allThere.Set();
            release.Wait(5s);
        });
    EXPECT_TRUE(allThere.Wait(5s));
    release.Set();
    // The tasks hold references to locals that are destroyed before pool, so the workers must be
    // finished before the scope ends.
    pool.Stop();
}

TEST(ThreadPool, WithoutWorkersTheCallerRunsTheTask)
{
    xnet::ThreadPool pool("TestPool");
    std::thread::id ranOn;
    // Start was not called, so Run executes the task before it returns and ranOn can be read at
    // once.
    pool.Run([&] { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(ThreadPool, StopFinishesRunningTasksAndDropsQueuedOnes)
{
    xnet::ThreadPool pool("TestPool");
    pool.Start(1);
    ManualResetEvent started;
    ManualResetEvent release;
    std::atomic<bool> firstFinished{false};
    std::atomic<int> queuedRan{0};
    pool.Run([&] {
        started.Set();
        release.Wait(5s);
        firstFinished = true;
    });
    pool.Run([&] { ++queuedRan; });
    pool.Run([&] { ++queuedRan; });
    ASSERT_TRUE(started.Wait(5s));

    // Stop waits for the running task, and that task waits for release, which this thread sets.
    // Stop therefore needs a thread of its own.
    std::thread stopper([&] { pool.Stop(); });
    // Releasing before Stop has taken effect would let the worker pick up the queued tasks, and
    // queuedRan could reach 2.
    while (pool.IsRunning())
        std::this_thread::yield();
    release.Set();
    stopper.join();
    EXPECT_TRUE(firstFinished);
    EXPECT_EQ(queuedRan, 0);
}

TEST(ThreadPool, BoundedQueueMakesRunWait)
{
    xnet::ThreadPool pool("TestPool", 1);
    pool.Start(1);
    ManualResetEvent release;
    ManualResetEvent started;
    pool.Run([&] {
        started.Set();
        release.Wait(5s);
    });
    // The first task must have left the queue: the limit of 1 counts waiting tasks, and the next
    // Run would block here if the place were still taken.
    ASSERT_TRUE(started.Wait(5s));
    pool.Run([] {});
    std::atomic<bool> thirdQueued{false};
    std::thread producer([&] {
        pool.Run([] {});
        thirdQueued = true;
    });
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(thirdQueued);
    release.Set();
    producer.join();
    EXPECT_TRUE(thirdQueued);
}

TEST(ThreadPoolDeathTest, StandardExceptionFromATaskAborts)
{
    // The threadsafe style runs the test program anew for the child process instead of relying on
    // a bare fork, which suits code that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            xnet::ThreadPool pool("DyingPool");
            pool.Start(1);
            pool.Run([] { throw std::runtime_error("task broke"); });
            std::this_thread::sleep_for(5s);
        },
        "exception caught in ThreadPool DyingPool\nreason: task broke");
}

TEST(Thread, UnnamedThreadsAreNumbered)
{
    xnet::Thread first([] {});
    xnet::Thread second([] {});
    xnet::Thread named([] {}, "Named");
    ASSERT_EQ(first.Name().rfind("Thread", 0), 0u);
    // "Thread" has six characters, so the number starts at index 6. Only the step between the
    // names is checked, because other threads may have taken numbers earlier: "Thread4" must be
    // followed by "Thread5".
    const int number = std::stoi(first.Name().substr(6));
    EXPECT_EQ(second.Name(), "Thread" + std::to_string(number + 1));
    EXPECT_EQ(named.Name(), "Named");
}
