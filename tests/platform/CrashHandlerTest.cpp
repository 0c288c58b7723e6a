#include "platform/CrashHandler.h"

#include "tests/support/TestData.h"

#include <csignal>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

namespace {

int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return int64_t(timegm(&tm));
}

TEST(CrashHandlerTest, ReportIsNamedAfterTheProgramAndTheLocalTime)
{
    struct Case {
        const char* note;
        int64_t seconds;
        const char* expected;
    } cases[] = {
        {"a plain date", LocalSeconds(2026, 12, 20, 8, 5, 9), "daxclient_20261220080509.dmp"},
        {"leap day, last second", LocalSeconds(2028, 2, 29, 23, 59, 59),
         "daxclient_20280229235959.dmp"},
        {"past 2038", LocalSeconds(2040, 1, 1, 0, 0, 0), "daxclient_20400101000000.dmp"},
        {"the epoch", 0, "daxclient_19700101000000.dmp"},
        {"before the epoch", -1, "daxclient_19691231235959.dmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(CrashReportName(c.seconds), c.expected);
    }
}

class CrashReportTest : public testing::Test {
protected:
    std::filesystem::path m_dir = daxtest::MakeTempDir("crash");

    // The child must see this fixture's folder, so it is forked, not re-run.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // The one report the crash left in the folder.
    std::string Report()
    {
        std::vector<std::filesystem::path> reports;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            reports.push_back(entry.path());
        if (reports.size() != 1)
            return "reports found: " + std::to_string(reports.size());
        const std::string name = reports[0].filename().string();
        EXPECT_EQ(name.size(), CrashReportName(0).size()) << name;
        EXPECT_TRUE(name.starts_with("daxclient_") && name.ends_with(".dmp")) << name;
        std::ifstream in(reports[0]);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(CrashReportTest, EachFatalSignalWritesAReportAndEndsWithThatSignal)
{
    struct Case {
        int signal;
        const char* name;
    } cases[] = {{SIGSEGV, "SIGSEGV"},
                 {SIGBUS, "SIGBUS"},
                 {SIGILL, "SIGILL"},
                 {SIGFPE, "SIGFPE"},
                 {SIGABRT, "SIGABRT"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                InstallCrashHandler(m_dir);
                raise(c.signal);
            },
            testing::KilledBySignal(c.signal), "");
        const std::string report = Report();
        EXPECT_NE(report.find(std::string("(") + c.name + ")"), std::string::npos) << report;
        EXPECT_NE(report.find("address: 0x"), std::string::npos) << report;
        EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            std::filesystem::remove(entry.path());
    }
}

TEST_F(CrashReportTest, NullPointerWriteReportsAddressZeroAndTheCallers)
{
    EXPECT_EXIT(
        {
            InstallCrashHandler(m_dir.string() + "/"); // with its trailing separator
            *static_cast<volatile int*>(nullptr) = 1;
        },
        testing::KilledBySignal(SIGSEGV), "");
    const std::string report = Report();
    EXPECT_NE(report.find("signal: 11 (SIGSEGV)"), std::string::npos) << report;
    EXPECT_NE(report.find("address: 0x0000000000000000"), std::string::npos) << report;
    EXPECT_NE(report.find("dax_platform_tests"), std::string::npos) << report;
}

TEST_F(CrashReportTest, StackOverflowIsCaught)
{
    EXPECT_EXIT(
        {
            InstallCrashHandler(m_dir);
            struct Recurse {
                static int Down(int depth)
                {
                    volatile char pad[4096];
                    pad[0] = char(depth);
                    return depth < 0 ? 0 : Down(depth + 1) + pad[0];
                }
            };
            Recurse::Down(0);
        },
        testing::KilledBySignal(SIGSEGV), "");
    EXPECT_NE(Report().find("(SIGSEGV)"), std::string::npos);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wterminate"
TEST_F(CrashReportTest, UncaughtExceptionNamesItsType)
{
    EXPECT_EXIT(
        {
            InstallCrashHandler(m_dir);
            // Out of a noexcept function, so the test framework cannot catch it.
            [](const char* what) noexcept { throw std::runtime_error(what); }("lost");
        },
        testing::KilledBySignal(SIGABRT), "");
    const std::string report = Report();
    EXPECT_NE(report.find("cause: std::terminate with an exception of type St13runtime_error"),
              std::string::npos)
        << report;
}
#pragma GCC diagnostic pop

TEST_F(CrashReportTest, UnwritableFolderStillEndsWithTheSignal)
{
    EXPECT_EXIT(
        {
            InstallCrashHandler(m_dir / "missing");
            raise(SIGSEGV);
        },
        testing::KilledBySignal(SIGSEGV), "");
    EXPECT_TRUE(std::filesystem::is_empty(m_dir));
}

} // namespace
