#include "common/Log.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <log4cpp/Appender.hh>
#include <log4cpp/StringQueueAppender.hh>

namespace {

// Captures the root category's lines in memory for one test.
class LogCapture {
public:
    explicit LogCapture(int level)
    {
        g_Logger.removeAllAppenders();
        m_appender = new log4cpp::StringQueueAppender("capture");
        g_Logger.addAppender(m_appender);
        g_Logger.setPriority(level);
    }
    ~LogCapture() { g_Logger.removeAllAppenders(); }
    size_t Count() const { return m_appender->queueSize(); }
    std::string Last() { return m_appender->getQueue().back(); }

private:
    log4cpp::StringQueueAppender* m_appender;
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
    LogError("%s", "100% %n %s");
    EXPECT_NE(capture.Last().find("100% %n %s"), std::string::npos);
}
