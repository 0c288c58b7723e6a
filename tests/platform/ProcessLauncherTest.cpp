#include "platform/ProcessLauncher.h"

#include "tests/support/FakeProgram.h"
#include "tests/support/TestData.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessLauncherTest, PassesEveryArgumentUnchangedWithoutAShell)
{
    const auto dir = daxtest::MakeTempDir("launch");
    const auto program = daxtest::WriteArgumentRecorder(dir / "recorder", dir / "arguments");
    const std::vector<std::string> arguments = {"https://a.example/?q=1&x=$(touch " +
                                                    (dir / "pwned").string() + ")",
                                                "two words; rm -rf /", "`id`", "'\"", ""};
    ASSERT_TRUE(LaunchDetached(program.string(), arguments));
    EXPECT_EQ(daxtest::WaitForRecordedArguments(dir / "arguments"), arguments);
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

} // namespace
