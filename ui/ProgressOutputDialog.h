#pragma once

// CProgressOutputDialog: the output dialog of batch jobs. A progress bar
// (a marquee until the job sets a range, then determinate), a log
// list of markup lines (errors large, bold, on red), a Stop button that
// becomes Close, and a status bar; its worker thread runs the subclass's
// RunJob once the dialog has been open for a moment.
//
// Threads: the window and its controls live on the UI thread. RunJob runs on
// the worker and reaches the window only through AppendLog, AppendErrorLog
// and SetStatusText (any thread). The dialog owns its worker: it stops and
// joins it when its modal loop ends, in Destroy and in its destructor; a
// subclass destroyed without running modally must call Stop() itself.
//
// Closing: the job ran to its end (non-zero, not stopped) -> the dialog closes
// itself with wxID_OK. Stopped, returned 0 or threw -> it stays open with
// "关闭", which ends it with wxID_CANCEL. Until the window has taken the job's
// end, Stop and the close box only set the stop event.

#include "common/DoorbellQueue.h"
#include "common/JobProgress.h"
#include "common/OutputJob.h"
#include "common/WorkThread.h"
#include "ui/GaugeProgress.h"
#include "ui/MarkupListCtrl.h"
#include "ui/ResizeDialog.h"
#include "ui/WindowCall.h"

#include <deque>
#include <memory>
#include <vector>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/timer.h>

class CDStatusBar;
class ManualResetEvent;

class CProgressOutputDialog : public CResizeDialog,
                              public CWorkThread,
                              public IJobSink,
                              public IJobProgress {
public:
    static constexpr int kProgressBarId = 1020;
    static constexpr int kLogListId = 1022;
    static constexpr int kStopButtonId = 1023;
    static constexpr int kStartTimerId = 3200;

    /// appendAtEnd: new log lines at the bottom (else at the top).
    CProgressOutputDialog(wxWindow* parent, bool appendAtEnd);
    ~CProgressOutputDialog() override;

    int ShowModal() override;
    bool Destroy() override;

    /// Adds a log line, shown literally; any thread. It goes to the bottom of
    /// the list or, without append at end, on top.
    void AppendLog(std::wstring text);
    void AppendErrorLog(std::wstring text);
    /// Sets a status-bar pane; any thread (waits for the UI thread unless stopped).
    void SetStatusText(int pane, std::wstring text);

    // IJobProgress: any thread, clamped; the bar turns determinate at the
    // first range a job sets and stays a marquee otherwise.
    void SetProgressRange(int upper) override { m_bar->SetProgressRange(upper); }
    void SetProgressPos(int position) override { m_bar->SetProgressPos(position); }
    void StepProgress() override { m_bar->StepProgress(); }
    const CGaugeProgress& Progress() const { return *m_bar; }
    /// Sets a status-bar pane without waiting for the UI thread; any thread.
    void PostStatusText(int pane, std::wstring text);

    /// The job's only stop signal; the job tests it between items.
    const CStopEvent& StopEvent() { return m_job.StopEvent(); }
    bool StopRequested() const { return m_job.StopRequested(); }
    OutputJobState State() const { return m_job.State(); }

    /// Also sets cancel, right after the job's stop, whenever the stop is
    /// set while the subclass lives ("停止", the close box, the end of the
    /// modal loop, Destroy), so a call waiting on its own event (platform
    /// retries) ends at once.
    void AlsoSetOnStop(ManualResetEvent& cancel);

    /// Delay between opening and starting the job (200 ms).
    void SetStartDelay(int milliseconds) { m_startDelayMs = milliseconds; }

    // What tests and subclasses look at.
    CMarkupListCtrl* LogList() const { return m_logList; }
    CDStatusBar* StatusBar() const { return m_statusBar; }
    wxButton* StopButton() const { return m_stopButton; }
    wxGauge* ProgressBar() const { return m_progressBar; }
    /// The bar's state at the end of the job (ProgressState::*; Normal before).
    int ProgressBarState() const { return m_barState; }
    /// Whether the window has taken the job's end and every line the job
    /// wrote is in the list (the last slices of a flood follow on a timer).
    bool ShowsEveryLine() const { return m_endShown && m_backlog.empty(); }

protected:
    /// UI thread, when the dialog opens, before the job starts: set the title, read inputs.
    virtual void OnPrepare() {}
    /// The job, on the worker thread. Non-zero: ran to its end, the dialog may close.
    virtual int RunJob() { return 0; }
    /// UI thread, each time Stop, the close box or the end of the dialog sets
    /// the stop event; for subclasses whose job waits on events of its own.
    virtual void OnStopRequested() {}

    void OnInitDialog() override;
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

private:
    // IJobSink, for the job's reports.
    void Log(LogSeverity severity, std::wstring text) override;
    void SetStatus(int pane, std::wstring text) override;

    void QueueLine(LogSeverity severity, std::wstring text);
    void DrainLog();
    void PostDrain();
    void ScheduleDrain();
    void OnJobEnded(OutputJobOutcome outcome);
    void OnStopOrClose();
    void EndOnce(int code);
    void StopWorker();
    void OnTimer(wxTimerEvent& event);
    void RequestStop();

    COutputJob m_job;
    CDoorbellQueue<std::wstring> m_pending; // markup of lines written, not yet taken
    std::deque<std::wstring> m_backlog;     // taken, not yet in the list (UI thread)
    WindowLinkPtr m_link;
    WindowLinkPtr m_statusLink;
    CDStatusBar* m_statusBar = nullptr;
    CMarkupListCtrl* m_logList = nullptr;
    wxGauge* m_progressBar = nullptr;
    wxButton* m_stopButton = nullptr;
    wxTimer m_startTimer;
    wxTimer m_marqueeTimer;
    wxTimer m_drainTimer;
    std::unique_ptr<CGaugeProgress> m_bar;
    int m_startDelayMs = 200;
    int m_barState;
    bool m_appendAtEnd;
    bool m_ended = false;
    bool m_endShown = false; // the job's end reached the window (UI thread)
    std::vector<ManualResetEvent*> m_alsoSetOnStop;
    struct StartRecord {
    } m_startRecord;
};
