/*
 * Checks how crash reports are named, and that a process killed by a fatal signal leaves one
 * readable report behind. The crashes happen in forked children, which install the handler and
 * then die, while the parent checks the exit status and reads the file left in the shared
 * temporary folder. The fixture owns that folder, and its reader accepts exactly one file, so
 * tests that crash several children empty the folder between rounds.
 */
#include "platform/CrashHandler.h"

#include "tests/support/TestData.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Turns calendar fields into seconds since 1970 with timegm, which applies no time zone, so the
// expected digits do not depend on the machine's zone setting.
int64_t LocalSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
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
    // The 2040 case is 2208988800 seconds, above the signed 32-bit limit of 2147483647. The last
    // case, -1, must step back to 23:59:59 on the previous day.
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
        // The count is returned as text instead of a report, so a caller's search fails and, where
        // the caller prints the text, shows how many files there were.
        if (reports.size() != 1)
            return "reports found: " + std::to_string(reports.size());
        const std::string name = reports[0].filename().string();
        // The name holds the current time, so only its shape is checked: 10 characters of prefix,
        // 14 digits and 4 of suffix make 28.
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
        // The handler is installed inside the statement, which runs in the child, so the test
        // process keeps its own signal settings.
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
        // Report() needs exactly one file, so this round's report must go before the next signal
        // is tried.
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            std::filesystem::remove(entry.path());
    }
}

TEST_F(CrashReportTest, NullPointerWriteReportsAddressZeroAndTheCallers)
{
    // The volatile access keeps the compiler from dropping the write, so a real fault occurs and
    // its address, zero, must appear in the report.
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

// With the normal stack used up, a handler can only run on an alternate signal stack, so this
// fails if the handler depends on the ordinary one.
TEST_F(CrashReportTest, StackOverflowIsCaught)
{
    EXPECT_EXIT(
        {
            InstallCrashHandler(m_dir);
            struct Recurse {
                // Depth starts at 0 and only grows, so the stack runs out long before the exit
                // test could matter: at over 4096 bytes a frame, 8 MiB lasts about 2000 calls.
                static int Down(int depth)
                {
                    // The volatile buffer makes each frame large, and reading it after the
                    // recursive call keeps that call from becoming a loop that uses no stack.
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
    // The type appears in its mangled form: St stands for std, and 13 is the length of
    // "runtime_error".
    EXPECT_NE(report.find("cause: std::terminate with an exception of type St13runtime_error"),
              std::string::npos)
        << report;
}
#pragma GCC diagnostic pop

// WebKit's JavaScript engine installs its own SIGSEGV handler after ours and
// calls ours from it; the handler the kernel resets is then its, not ours.
struct sigaction s_chained {};

// Passes all three arguments on to the handler saved in s_chained, which must have been installed
// with SA_SIGINFO for sa_sigaction to be the valid member.
void ChainingHandler(int signal, siginfo_t* info, void* context)
{
    s_chained.sa_sigaction(signal, info, context);
}

// A signal sent with kill has no faulting instruction to run again, so merely returning from the
// handler would let the process carry on. Both rounds require that it ends anyway.
TEST_F(CrashReportTest, SentSignalThroughAChainingHandlerWritesOneReportAndEnds)
{
    for (const bool chained : {false, true}) {
        SCOPED_TRACE(chained ? "behind a chaining handler" : "our handler alone");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InstallCrashHandler(m_dir);
            if (chained) {
                struct sigaction action {};
                action.sa_sigaction = ChainingHandler;
                action.sa_flags = SA_SIGINFO | SA_ONSTACK;
                sigemptyset(&action.sa_mask);
                // Saves the handler installed just before into s_chained, so InstallCrashHandler
                // has to run first.
                sigaction(SIGSEGV, &action, &s_chained);
            }
            (void)!write(ready[1], "r", 1);
            // pause returns once a handler has returned, so the loop keeps a surviving child alive
            // for the parent's deadline to detect.
            for (;;)
                pause();
        }
        // With the parent's write end closed, a child that dies early gives end of file here
        // instead of blocking the read forever.
        close(ready[1]);
        char byte = 0;
        // Waits until the child has its handlers in place; a signal sent sooner could kill it by
        // default action, with no report.
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        ASSERT_EQ(kill(child, SIGSEGV), 0);

        int status = 0;
        pid_t ended = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // WNOHANG makes waitpid return 0 while the child still runs, so a hang becomes a failure
        // after five seconds and not a stuck test.
        while ((ended = waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ended == 0) {
            // SIGKILL cannot be caught, so the blocking wait that follows is sure to finish and
            // reap the child.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the process still ran 5 s after the signal";
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
        }
        EXPECT_NE(Report().find("signal: 11 (SIGSEGV)"), std::string::npos) << Report();
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            std::filesystem::remove(entry.path());
    }
}

// The target folder does not exist, so no report can be opened there. The child must still die of
// SIGSEGV, and the empty parent folder shows that "missing" was not created either.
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
