#pragma once

// Captures the root log category's lines in memory for the life of the object.

#include "common/Log.h"

#include <algorithm>
#include <log4cpp/StringQueueAppender.hh>
#include <string>
#include <vector>

namespace daxtest {

class LogCapture {
public:
    explicit LogCapture(int level = 700)
    {
        g_Logger.removeAllAppenders();
        m_appender = new log4cpp::StringQueueAppender("capture");
        g_Logger.addAppender(m_appender);
        g_Logger.setPriority(level);
    }
    ~LogCapture() { g_Logger.removeAllAppenders(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t Count() const { return m_appender->queueSize(); }
    /// The newest line; there must be one.
    std::string Last() const { return m_appender->getQueue().back(); }
    std::vector<std::string> Lines() const
    {
        auto queue = m_appender->getQueue();
        std::vector<std::string> lines;
        for (; !queue.empty(); queue.pop())
            lines.push_back(queue.front());
        return lines;
    }
    /// True when some line contains the text.
    bool Contains(const std::string& text) const
    {
        const auto lines = Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }
    /// Every line, joined without a separator.
    std::string All() const
    {
        std::string all;
        for (const std::string& line : Lines())
            all += line;
        return all;
    }

private:
    log4cpp::StringQueueAppender* m_appender;
};

} // namespace daxtest
