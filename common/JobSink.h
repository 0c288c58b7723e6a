#pragma once

// What a batch job reports while it runs. A job calls these on its worker
// thread; the window that shows the job implements them and moves the data to
// the UI thread itself. Text is passed by value and copied across threads.

#include <string>

enum class LogSeverity { Info, Error };

class IJobSink {
public:
    virtual ~IJobSink() = default;
    /// One line of the job's log (an item's outcome, the first and last lines).
    virtual void Log(LogSeverity severity, std::wstring text) = 0;
    /// Sets a status-bar pane (the job's last line goes to pane 0).
    virtual void SetStatus(int pane, std::wstring text) = 0;
};
