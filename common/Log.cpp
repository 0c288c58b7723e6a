#include "common/Log.h"

#include <algorithm>
#include <cstdarg>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/Priority.hh>
#include <log4cpp/RollingFileAppender.hh>

namespace {

// The program's log category. It is never destroyed: the HTTP pool is never
// stopped, and its workers may still log while the exit handlers run, after
// log4cpp's own hierarchy has deleted its categories.
class ProcessLogCategory final : public log4cpp::Category {
public:
    ProcessLogCategory() : Category("", nullptr, log4cpp::Priority::INFO) {}
};

} // namespace

log4cpp::Category& g_Logger = *new ProcessLogCategory;

namespace {

constexpr int kMinLevel = 0;   // emergency: the start and close lines always pass
constexpr int kMaxLevel = 700; // debug

// Formats only when the priority passes the threshold, so a suppressed debug
// line costs no formatting.
void LogAt(log4cpp::Priority::Value priority, const char* format, va_list args)
{
    if (!g_Logger.isPriorityEnabled(priority))
        return;
    g_Logger.logva(priority, format, args);
}

} // namespace

int InitLogging(int level)
{
    auto* layout = new log4cpp::PatternLayout();
    layout->setConversionPattern("%d: %p %c%x: %m%n");
    auto* appender = new log4cpp::RollingFileAppender("rollfileAppender", "daxclient.log", 10485760,
                                                      1, true, 0644);
    appender->setLayout(layout);
    g_Logger.addAppender(appender);
    g_Logger.setPriority(std::clamp(level, kMinLevel, kMaxLevel));
    g_Logger.log(log4cpp::Priority::EMERG, "orvanesoft start log \r\n");
    return 1;
}

void CloseLogging()
{
    g_Logger.log(log4cpp::Priority::EMERG, "orvanesoft close log \r\n");
    // Closes the file; lines logged later go nowhere.
    g_Logger.removeAllAppenders();
    log4cpp::Category::shutdown();
}

#define DAX_DEFINE_LOG_WRAPPER(name, priority)                                                     \
    void name(const char* format, ...)                                                             \
    {                                                                                              \
        va_list args;                                                                              \
        va_start(args, format);                                                                    \
        LogAt(priority, format, args);                                                             \
        va_end(args);                                                                              \
    }

DAX_DEFINE_LOG_WRAPPER(LogCrit, log4cpp::Priority::CRIT)
DAX_DEFINE_LOG_WRAPPER(LogError, log4cpp::Priority::ERROR)
DAX_DEFINE_LOG_WRAPPER(LogDebug, log4cpp::Priority::DEBUG)
