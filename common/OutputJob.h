#pragma once

// The GUI-free part of the output dialog's job: its state, its stop event and
// the rule that turns the job's result into what the dialog does next.

#include "common/JobSink.h"
#include "common/StopEvent.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>

enum class OutputJobState { NotStarted = 0, Running = 1, Finished = 2 };

/// How a job ended, as the dialog shows it.
enum class OutputJobOutcome {
    Completed, ///< ran to its end with a non-zero result: the dialog closes itself
    Stopped,   ///< the stop event was set: "关闭", bar paused and hidden
    Failed,    ///< returned 0 or threw: "关闭", bar in the error state
};

/// The line shown (red, and in the status bar) when a job throws.
inline constexpr const wchar_t* kJobFailedLine = L"退出：任务异常中止";

class COutputJob {
public:
    /// Runs the job body on the calling (worker) thread. An exception from the
    /// body is a failure: it is logged, reported to the sink as an error line
    /// and in the status bar, and never closes the dialog.
    OutputJobOutcome Run(const std::function<int()>& body, IJobSink& sink);

    OutputJobState State() const { return static_cast<OutputJobState>(m_state.load()); }
    /// The job's only stop signal: set by the UI thread, polled by the job.
    CStopEvent& StopEvent() { return m_stop; }
    bool StopRequested() const { return m_stop.IsSet(); }

private:
    std::atomic<int> m_state{0};
    CStopEvent m_stop;
};

/// Runs a job body inside a catch-all: its result, or empty when it threw
/// (the exception is logged under the caller's name).
std::optional<int> RunCatchingAll(const std::function<int()>& body, const char* jobName);

/// The markup item of one log line (errors large, bold, on red).
std::wstring LogLineMarkup(std::wstring_view text, LogSeverity severity);
