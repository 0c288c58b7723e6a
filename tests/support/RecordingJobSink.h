#pragma once

// Job sinks that keep what a job reported, for the tests of batch jobs:
// RecordingJobSink locks (jobs that log from several threads), RecordingSink
// runs onLine (optional) after each line, on the job's thread.

#include "common/JobSink.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace daxtest {

struct RecordingJobSink : IJobSink {
    struct Line {
        LogSeverity severity;
        std::wstring text;
    };
    void Log(LogSeverity severity, std::wstring text) override
    {
        std::lock_guard lock(mutex);
        lines.push_back({severity, std::move(text)});
    }
    void SetStatus(int pane, std::wstring text) override
    {
        std::lock_guard lock(mutex);
        if (pane == 0)
            status = std::move(text);
    }
    /// The texts of the lines, in order.
    std::vector<std::wstring> Texts() const
    {
        std::lock_guard lock(mutex);
        std::vector<std::wstring> texts;
        for (const Line& line : lines)
            texts.push_back(line.text);
        return texts;
    }
    /// The texts of the error lines.
    std::vector<std::wstring> Errors() const
    {
        std::lock_guard lock(mutex);
        std::vector<std::wstring> texts;
        for (const Line& line : lines)
            if (line.severity == LogSeverity::Error)
                texts.push_back(line.text);
        return texts;
    }

    mutable std::mutex mutex;
    std::vector<Line> lines;
    std::wstring status;
};

struct RecordingSink : IJobSink {
    std::vector<std::wstring> lines;
    std::vector<LogSeverity> severities;
    std::wstring status;
    std::function<void(const std::wstring&)> onLine;

    void Log(LogSeverity severity, std::wstring text) override
    {
        severities.push_back(severity);
        lines.push_back(std::move(text));
        if (onLine)
            onLine(lines.back());
    }
    void SetStatus(int pane, std::wstring text) override
    {
        if (pane == 0)
            status = std::move(text);
    }
    /// The lines reported as errors.
    std::vector<std::wstring> ErrorLines() const
    {
        std::vector<std::wstring> errors;
        for (size_t i = 0; i < lines.size(); ++i)
            if (severities[i] == LogSeverity::Error)
                errors.push_back(lines[i]);
        return errors;
    }
};

} // namespace daxtest
