/*
 * Takes a lock file with SingleInstanceLock and checks who can take it next. InChild forks, so
 * that a second process can compete for the lock or die holding it, and hands the outcome back as
 * a number. The tests cover a live holder, a released, destroyed or killed one, and a program
 * started while the lock was held.
 */
#include "platform/SingleInstanceLock.h"

#include "platform/ProcessLauncher.h"
#include "tests/support/TestData.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleInstanceLockTest : public testing::Test {
protected:
    std::filesystem::path m_dir = daxtest::MakeTempDir("lock");
    std::filesystem::path m_lockFile = m_dir / "daxclient.lock";

    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Runs the body in a child process and returns its exit code.
    template <typename Body> static int InChild(Body body)
    {
        const pid_t pid = fork();
        // _exit skips the exit handlers and stream buffers copied from the parent, so they do not
        // run a second time.
        if (pid == 0)
            _exit(body());
        int status = 0;
        waitpid(pid, &status, 0);
        // Death by signal gives a negative number, such as -9 for SIGKILL, which cannot be
        // mistaken for an exit code of 0 to 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
};

TEST_F(SingleInstanceLockTest, SecondHolderOfTheSameFolderIsRefused)
{
    SingleInstanceLock first;
    ASSERT_EQ(first.Acquire(m_lockFile), InstanceLockResult::Acquired);
    const int childResult = InChild([&] {
        SingleInstanceLock second;
        return int(second.Acquire(m_lockFile));
    });
    EXPECT_EQ(childResult, int(InstanceLockResult::HeldElsewhere));

    // Another folder is another copy of the program.
    SingleInstanceLock other;
    EXPECT_EQ(other.Acquire(m_dir / "other.lock"), InstanceLockResult::Acquired);
}

TEST_F(SingleInstanceLockTest, ReleasedOrDestroyedLockCanBeTakenAgain)
{
    {
        SingleInstanceLock first;
        ASSERT_EQ(first.Acquire(m_lockFile), InstanceLockResult::Acquired);
        // first is still in scope, so Release alone must free the lock; third later relies on
        // second's destructor.
        first.Release();
        SingleInstanceLock second;
        EXPECT_EQ(second.Acquire(m_lockFile), InstanceLockResult::Acquired);
    }
    SingleInstanceLock third;
    EXPECT_EQ(third.Acquire(m_lockFile), InstanceLockResult::Acquired);
}

TEST_F(SingleInstanceLockTest, KilledHolderLeavesNoStaleLock)
{
    const int childResult = InChild([&] {
        SingleInstanceLock lock;
        lock.Acquire(m_lockFile);
        // SIGKILL cannot be caught, so no destructor runs and only the end of the process can free
        // the lock.
        raise(SIGKILL);
        return 0;
    });
    ASSERT_EQ(childResult, -SIGKILL);
    ASSERT_TRUE(std::filesystem::exists(m_lockFile));
    SingleInstanceLock lock;
    EXPECT_EQ(lock.Acquire(m_lockFile), InstanceLockResult::Acquired);
}

TEST_F(SingleInstanceLockTest, StartedProgramsDoNotInheritTheLock)
{
    {
        SingleInstanceLock lock;
        ASSERT_EQ(lock.Acquire(m_lockFile), InstanceLockResult::Acquired);
        // Its output goes elsewhere, so the test's own pipes are not held.
        ASSERT_TRUE(LaunchDetached("sh", {"-c", "exec sleep 2 </dev/null >/dev/null 2>&1"}));
    }
    // The sleeping program is still running here. Had it inherited the lock, this Acquire would be
    // refused.
    SingleInstanceLock next;
    EXPECT_EQ(next.Acquire(m_lockFile), InstanceLockResult::Acquired);
}

TEST_F(SingleInstanceLockTest, MissingFolderIsUnavailableNotHeld)
{
    SingleInstanceLock lock;
    EXPECT_EQ(lock.Acquire(m_dir / "missing" / "daxclient.lock"), InstanceLockResult::Unavailable);
}

} // namespace
