#include "common/Log.h"

#include "common/PrivateFiles.h"
#include "common/TextConversion.h"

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

// The file is UTF-8 with "\n" ending every line: a message's own CR LF or CR
// becomes "\n", and a message that is not UTF-8 (code page 936 text of an older
// caller) is converted.
class Utf8LineLayout final : public log4cpp::Layout {
public:
    Utf8LineLayout() { m_pattern.setConversionPattern("%d: %p %c%x: %m%n"); }

    std::string format(const log4cpp::LoggingEvent& event) override
    {
        const std::string& message = event.message;
        const bool plain = message.find('\r') == std::string::npos && IsStrictUtf8(message);
        if (plain)
            return m_pattern.format(event);
        log4cpp::LoggingEvent copy(event.categoryName, UnixLines(message), event.ndc,
                                   event.priority);
        copy.timeStamp = event.timeStamp;
        return m_pattern.format(copy);
    }

private:
    static std::string UnixLines(const std::string& message)
    {
        const std::string utf8 = IsStrictUtf8(message) ? message : WideToUtf8A(GbkToWide(message));
        std::string lines;
        lines.reserve(utf8.size());
        for (size_t i = 0; i < utf8.size(); ++i) {
            if (utf8[i] != '\r')
                lines.push_back(utf8[i]);
            else if (i + 1 == utf8.size() || utf8[i + 1] != '\n')
                lines.push_back('\n');
        }
        return lines;
    }

    log4cpp::PatternLayout m_pattern;
};

} // namespace

int InitLogging(int level)
{
    auto* layout = new Utf8LineLayout();
    auto* appender = new log4cpp::RollingFileAppender("rollfileAppender", "daxclient.log", 10485760,
                                                      1, true, kPrivateFileMode);
    appender->setLayout(layout);
    // An earlier version's log and its backup were readable by others.
    KeepPrivate("daxclient.log");
    KeepPrivate("daxclient.log.1");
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
