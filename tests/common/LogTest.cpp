/*
 * Checks the logging wrappers in two ways. The LogTest cases open a LogCapture at a chosen level
 * and count or inspect the lines that get through; the LogFileTest cases write a real file between
 * InitLogging and CloseLogging and read it back afterwards. Priorities are log4cpp's, where a
 * lower number is more severe and a line passes when its priority is not above the threshold.
 */
#include "common/Log.h"

#include "common/TextConversion.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <clocale>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <log4cpp/Appender.hh>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using daxtest::LogCapture;

// Runs a test in a fresh current folder, where InitLogging puts its file.
class LogFileTest : public testing::Test {
protected:
    std::filesystem::path m_dir = daxtest::MakeTempDir("log");
    // Read while the fixture is constructed, before SetUp changes the folder, so that TearDown can
    // go back.
    std::filesystem::path m_previous = std::filesystem::current_path();

    void SetUp() override { std::filesystem::current_path(m_dir); }
    void TearDown() override
    {
        // The test folder is left before it is deleted, so the process never stands in a removed
        // folder.
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_dir);
    }
    std::string LogText() { return daxtest::ReadFileText(m_dir / "daxclient.log"); }
};

} // namespace

TEST(LogTest, DebugLinesPassOnlyAtDebugLevel)
{
    {
        LogCapture capture(300);
        LogDebug("hidden %d", 1);
        LogError("shown %d", 2);
        EXPECT_EQ(capture.Count(), 1u);
    }
    {
        LogCapture capture(700);
        LogDebug("shown %d", 1);
        EXPECT_EQ(capture.Count(), 1u);
    }
}

TEST(LogTest, OutsideTextIsNeverAFormat)
{
    LogCapture capture(700);
    // If the finished text were used as a format again, its %n and %s would look for arguments
    // that do not exist.
    LogError("%s", "100% %n %s");
    EXPECT_NE(capture.Last().find("100% %n %s"), std::string::npos);
}

TEST(LogTest, WrappersWriteAtTheirPriorities)
{
    struct Case {
        int level;
        // Critical is 200, error 300 and debug 700, so 199 passes nothing, 200 one line, and 600
        // still holds back the debug line.
        size_t written; // of LogCrit, LogError, LogDebug
    } cases[] = {{0, 0}, {199, 0}, {200, 1}, {300, 2}, {600, 2}, {700, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        LogCapture capture(c.level);
        LogCrit("crit");
        LogError("error");
        LogDebug("debug");
        EXPECT_EQ(capture.Count(), c.written);
    }
}

TEST_F(LogFileTest, StartAndCloseLinesFrameTheLogInTheCurrentFolder)
{
    EXPECT_EQ(InitLogging(300), 1);
    LogCrit("verson: %ls", L"20260623112233456");
    LogDebug("not at 300");
    LogError("%s", "an error");
    CloseLogging();
    LogError("after the close");

    const std::string text = LogText();
    const auto start = text.find(": FATAL : orvanesoft start log \n\n");
    const auto version = text.find(": CRIT : verson: 20260623112233456\n");
    const auto error = text.find(": ERROR : an error\n");
    const auto close = text.find(": FATAL : orvanesoft close log \n\n");
    EXPECT_NE(start, std::string::npos) << text;
    // A missing line gives npos, the largest value. The chain of comparisons therefore also proves
    // that the middle lines exist, while a missing close line would slip through and needs its own
    // check.
    EXPECT_LT(start, version);
    EXPECT_LT(version, error);
    EXPECT_LT(error, close);
    EXPECT_NE(close, std::string::npos) << text;
    EXPECT_EQ(text.find("not at 300"), std::string::npos);
    EXPECT_EQ(text.find("after the close"), std::string::npos);
}

TEST_F(LogFileTest, LevelIsKeptBetweenEmergencyAndDebug)
{
    // Levels outside 0 to 700 are pulled to the nearer end: 5000 becomes 700 and -5 becomes 0.
    struct Case {
        int level;
        int threshold;
    } cases[] = {{300, 300}, {600, 600}, {700, 700}, {800, 700}, {5000, 700}, {0, 0}, {-5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        InitLogging(c.level);
        EXPECT_EQ(g_Logger.getPriority(), c.threshold);
        CloseLogging();
    }
    // Even the lowest level writes the start and close lines.
    const std::string text = LogText();
    size_t starts = 0;
    for (auto at = text.find("start log"); at != std::string::npos;
         at = text.find("start log", at + 1))
        ++starts;
    // Each round adds to the same file, so all the start lines are still there at the end.
    EXPECT_EQ(starts, std::size(cases));
}

TEST_F(LogFileTest, WideTextIsWrittenAsUtf8)
{
    const char* previous = std::setlocale(LC_CTYPE, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    // %ls converts wide text by the current LC_CTYPE, and the plain "C" locale cannot encode these
    // characters.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    InitLogging(300);
    LogError("receiver %ls", L"张三");
    CloseLogging();
    std::setlocale(LC_CTYPE, saved.c_str());
    EXPECT_NE(LogText().find("receiver 张三"), std::string::npos) << LogText();
}

// Requests are UTF-8, answers and older callers may bring CR LF or code page 936.
TEST_F(LogFileTest, TheFileIsUtf8WithOneLineEnding)
{
    InitLogging(700);
    LogDebug("%s", "request a=1\r\nb=2\rc=3");
    LogDebug("%s", WideToGbk(L"answer 店铺").c_str());
    LogDebug("%s", "utf-8 店铺\r\n");
    CloseLogging();
    const std::string text = LogText();
    EXPECT_EQ(text.find('\r'), std::string::npos) << text;
    EXPECT_TRUE(IsStrictUtf8(text)) << text;
    EXPECT_NE(text.find("request a=1\nb=2\nc=3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("answer 店铺\n"), std::string::npos) << text;
    // The message's own CR LF becomes one line feed, and the log line adds its own after it.
    EXPECT_NE(text.find("utf-8 店铺\n\n"), std::string::npos) << text;
}

TEST_F(LogFileTest, UnwritableFolderDropsTheLinesQuietly)
{
    std::filesystem::create_directory(m_dir / "daxclient.log"); // the file cannot be opened
    // InitLogging returns 1 here too, so its result does not tell whether the file could be
    // opened.
    EXPECT_EQ(InitLogging(700), 1);
    LogError("lost %d", 1);
    CloseLogging();
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "daxclient.log"));
}
