/*
 * Starts small scripts in a temporary folder and judges each launch by its return value and by the
 * files the script leaves behind. LaunchDetached is tested for unchanged arguments and for
 * programs that cannot start, LaunchAndWait for its results Ended, NotStarted and TimedOut. A
 * detached program runs beside the test, so its record is waited for.
 */
#include "platform/ProcessLauncher.h"

#include "tests/support/FakeProgram.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace {

TEST(ProcessLauncherTest, PassesEveryArgumentUnchangedWithoutAShell)
{
    const auto dir = daxtest::MakeTempDir("launch");
    const auto program = daxtest::WriteArgumentRecorder(dir / "recorder", dir / "arguments");
    // A shell would act on these texts: $(touch ...) would create the file pwned, and the quotes
    // would disappear. The empty string at the end shows that an empty argument is not dropped.
    const std::vector<std::string> arguments = {"https://a.example/?q=1&x=$(touch " +
                                                    (dir / "pwned").string() + ")",
                                                "two words; rm -rf /", "`id`", "'\"", ""};
    ASSERT_TRUE(LaunchDetached(program.string(), arguments));
    EXPECT_EQ(daxtest::WaitForRecordedArguments(dir / "arguments"), arguments);
    // Checked after the record has arrived, since before that the missing file would prove
    // nothing.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
    std::filesystem::remove_all(dir);
}

TEST(ProcessLauncherTest, MissingOrNonExecutableProgramFails)
{
    const auto dir = daxtest::MakeTempDir("launch");
    EXPECT_FALSE(LaunchDetached((dir / "missing").string(), {}));
    EXPECT_FALSE(LaunchDetached(dir.string(), {}));
    EXPECT_FALSE(LaunchDetached("no-such-program-on-the-path", {}));
    std::filesystem::remove_all(dir);
}

TEST(ProcessLauncherTest, WaitsForTheProgramUpToTheTimeOut)
{
    const auto dir = daxtest::MakeTempDir("launch");
    const auto program = daxtest::WriteArgumentRecorder(dir / "recorder", dir / "arguments");
    // The record exists as soon as the wait says the program ended.
    EXPECT_EQ(LaunchAndWait(program.string(), {"a b", "c"}, std::chrono::seconds(10)),
              LaunchWaitResult::Ended);
    ASSERT_TRUE(std::filesystem::exists(dir / "arguments"));
    EXPECT_EQ(daxtest::WaitForRecordedArguments(dir / "arguments"),
              (std::vector<std::string>{"a b", "c"}));

    EXPECT_EQ(LaunchAndWait((dir / "missing").string(), {}, std::chrono::seconds(10)),
              LaunchWaitResult::NotStarted);

    // A program that waits for the test outlives a short time-out and runs on.
    const auto waiter = dir / "waiter";
    // The script loops until "release" exists, which makes the time-out certain without a long
    // sleep. It then creates "done", which proves that the time-out did not kill it.
    std::ofstream(waiter) << "#!/bin/sh\nwhile [ ! -e '" << (dir / "release").string()
                          << "' ]; do sleep 0.01; done\ntouch '" << (dir / "done").string()
                          << "'\n";
    std::filesystem::permissions(waiter, std::filesystem::perms::owner_all);
    EXPECT_EQ(LaunchAndWait(waiter.string(), {}, std::chrono::milliseconds(20)),
              LaunchWaitResult::TimedOut);
    std::ofstream(dir / "release").put('x');
    const auto record = dir / "done";
    // At most 1000 waits of 10 ms, about ten seconds, because the script ends in its own time.
    for (int i = 0; i < 1000 && !std::filesystem::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(record));
    std::filesystem::remove_all(dir);
}

} // namespace
