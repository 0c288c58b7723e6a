#pragma once

// A job sink that keeps what a job reported, for the tests of batch jobs.

#include "common/JobSink.h"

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

} // namespace daxtest
