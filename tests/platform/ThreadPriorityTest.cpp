/*
 * Lowers a worker thread's priority and compares nice values by thread id, before and after, in
 * both threads.
 */
#include "platform/ThreadPriority.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

// On Linux each thread has its own nice value, and PRIO_PROCESS accepts a thread id.
int NiceOf(pid_t thread)
{
    return getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
}

TEST(ThreadPriority, LowersTheCallingThreadOnly)
{
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    const int before = NiceOf(self);
    int inThread = 0, afterInThread = 0;
    bool lowered = false;
    std::thread worker([&] {
        const pid_t thread = static_cast<pid_t>(syscall(SYS_gettid));
        inThread = NiceOf(thread);
        lowered = LowerCurrentThreadPriority();
        afterInThread = NiceOf(thread);
    });
    worker.join();
    ASSERT_TRUE(lowered);
    // Nice values end at 19: a start of 17 gives 19, not 22.
    EXPECT_EQ(afterInThread, std::min(inThread + 5, 19));
    EXPECT_EQ(NiceOf(self), before) << "the thread that started it keeps its priority";
}

} // namespace
