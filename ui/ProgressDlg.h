#pragma once

// CProgressDlg: a small dialog with a progress bar for short jobs (bulk
// updates, exports). It cannot be closed while the job runs, unless the
// subclass allows stopping: then Close reads "取消" meanwhile, asks the job
// to stop, and the dialog ends with wxID_CANCEL once the job has returned.
// Otherwise the job's non-zero result closes it with wxID_OK; a result of 0
// or an exception leaves it open (an exception also shows the bar in the
// error state) for the Close button, which ends it with wxID_CANCEL.
//
// Threads: RunJob runs on the worker and sets the bar only through
// SetProgressRange / SetProgressPos (any thread: they send the task dialog's
// progress notifications and wait). The dialog joins its worker when its
// modal loop ends and in its destructor.

#include "common/WorkThread.h"
#include "ui/InitOnShow.h"
#include "ui/WindowCall.h"

#include <atomic>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/timer.h>

class CProgressDlg : public CInitOnShow<wxDialog>, public CWorkThread {
public:
    /// range: the number of steps (clamped to 65535), or 0 or less for an endless marquee.
    CProgressDlg(const wxString& title, long long range, wxWindow* parent);
    ~CProgressDlg() override;

    int ShowModal() override;

    /// The bar's notifications, from the job; any thread.
    void SetProgressRange(int steps);
    void SetProgressPos(int step);

    bool IsBusy() const { return m_busy.load(); }
    int Range() const { return m_range; }
    bool IsMarquee() const { return m_range <= 0; }
    int ProgressBarState() const { return m_barState; }
    wxGauge* ProgressBar() const { return m_gauge; }
    wxButton* CloseButton() const { return m_closeButton; }

protected:
    /// The job on the worker thread; non-zero closes the dialog. The base returns 1.
    virtual int RunJob() { return 1; }
    /// The dialog exists: sets up the bar, starts the worker and posts the job.
    /// A subclass that prepares inputs here calls the base last.
    virtual void OnDialogConstructed();
    /// Lets Close (Escape, the close box) stop the running job; call before
    /// the dialog is shown. The job checks StopRequest() between its steps.
    void AllowStop();
    const CStopEvent& StopRequest() const { return m_stopRequest; }

    void OnInitDialog() override { OnDialogConstructed(); }
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

private:
    void OnWindowMessage(CWindowMessageEvent& event);
    void OnCloseRequest();
    void OnJobEnded(bool close, bool failed);

    WindowLinkPtr m_link;
    wxGauge* m_gauge;
    wxButton* m_closeButton;
    wxTimer m_marqueeTimer;
    std::atomic<bool> m_busy{true};
    int m_range;
    int m_barState;
    bool m_ended = false;
    bool m_stoppable = false;
    CStopEvent m_stopRequest;
    struct StartRecord {
    } m_startRecord;
};
