#pragma once

// CBatchPrintDialog ("打印任务栏", dialog 332): the base of every batch-print
// window. It owns the grid of print rows (1205, where the hidden placeholder
// 1204 stands), the buttons Pause (1209), Reprint (1206), Resume (1207) and
// Close (1208), a one-pane status bar, the worker that runs the print job and
// the pause event through which the user stops a running job. A derived
// dialog supplies Prepare (before anything is shown), LoadRows (once the
// window's modal loop runs) and RunPrintJob (one job, on the worker).
//
// ShowModal gives wxID_OK after a job that succeeded with no pause asked for,
// wxID_CANCEL when Prepare refused or the user closed the dialog. Close and
// the close box only pause while a job runs; Esc never closes it.
//
// Threads: Prepare, LoadRows and the buttons on the UI thread; RunPrintJob on
// the worker, which reaches the window only through SendToWindow and
// PostToWindow (RunOnWindow). An exception escaping RunPrintJob counts as a
// failure: it is logged and shown in the status bar, and the dialog stays.

#include "common/ManualResetEvent.h"
#include "common/WorkThread.h"
#include "ui/ResizeDialog.h"
#include "ui/WindowCall.h"

#include <atomic>
#include <functional>
#include <string>

class CDReportCtrl;
class CDStatusBar;
class wxButton;
class wxStaticText;

class CBatchPrintDialog : public CResizeDialog, public CWorkThread {
public:
    static constexpr int kDialogId = 332;
    static constexpr int kPlaceholderId = 1204;
    static constexpr int kGridId = 1205;
    static constexpr int kReprintId = 1206;
    static constexpr int kResumeId = 1207;
    static constexpr int kCloseId = 1208;
    static constexpr int kPauseId = 1209;

    /// The job's state, written with exchanges.
    enum JobState { NeverRun = 0, Running = 1, Finished = 2 };

    explicit CBatchPrintDialog(wxWindow* parent = nullptr);
    ~CBatchPrintDialog() override;

    int ShowModal() override;

    /// Set by the creator before ShowModal; read by the derived dialog.
    int m_preview = 0;

    int GetJobState() const { return m_jobState.load(); }
    bool IsPauseRequested() const { return m_pause.IsSet(); }
    CDReportCtrl* GetGrid() const { return m_grid; }
    CDStatusBar* GetStatusBar() const { return m_statusBar; }
    wxButton* GetButton(int id) const;
    /// Jobs finished so far (for tests and the acceptance driver).
    int GetJobsFinished() const { return m_jobsFinished.load(); }

    /// Worker or UI thread: the status bar's text.
    void SetStatusText(const std::wstring& text);

    // The buttons' handlers, UI thread.
    void OnPause();
    void OnReprint();
    void OnResume();
    /// Close: pauses a running job, else ends the dialog with wxID_CANCEL.
    void OnCancel();

protected:
    /// 1 to open, 0 to refuse (the derived dialog has shown its message).
    virtual int Prepare() { return 1; }
    /// Adds the grid's columns and rows; non-zero starts the first job.
    virtual int LoadRows() = 0;
    /// One job (resume 0 from the start, 1 resumed); non-zero for success.
    virtual int RunPrintJob(int resume) = 0;

    void OnInitDialog() override;
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

    /// Worker: runs call on the UI thread and waits (given up when the
    /// dialog is closing). False when it did not run.
    bool RunOnWindow(std::function<void(CBatchPrintDialog&)> call);
    /// Ends a running job's waits and joins the worker; derived destructors
    /// call it before their members go.
    void StopWorker();
    /// Set when the dialog closes; a job's waits end on it.
    ManualResetEvent& ClosingEvent() { return m_closing; }
    /// The same for SendToWindow: a worker waiting for the UI thread stops
    /// waiting once the dialog closes.
    const CStopEvent* ClosingStop() const { return &m_closingStop; }
    /// UI thread (or the closing dialog): the pause event has just been
    /// set; a job blocked in a wait of its own ends that wait here.
    virtual void OnPauseRequested() {}

private:
    void RequestPause();
    /// Ends the dialog with the code, also when it was shown without a
    /// modal loop (then it hides, and its opener reads the code).
    void EndWithCode(int code);
    void CreateControls();
    void SetRunningButtons(bool running);
    /// Loads the rows and queues the first job, unless the dialog is closing.
    void LoadAndStart();

    WindowLinkPtr m_link;
    std::atomic<int> m_jobState{NeverRun};
    std::atomic<int> m_jobsFinished{0};
    ManualResetEvent m_pause;
    ManualResetEvent m_closing;
    CStopEvent m_closingStop; ///< the same for SendToWindow
    CDReportCtrl* m_grid = nullptr;
    CDStatusBar* m_statusBar = nullptr;
    wxStaticText* m_placeholder = nullptr;
};
