#pragma once

// A job sink that keeps what a job reported, for tests of GUI-free jobs.
// onLine (optional) runs after each line, on the job's thread.

#include "common/JobSink.h"

#include <functional>
#include <string>
#include <vector>

namespace daxtest {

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
