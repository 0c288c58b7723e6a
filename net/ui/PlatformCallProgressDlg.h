#pragma once

// CPlatformCallProgressDlg: runs one blocking platform call on its worker
// thread under a moving bar with a "取消" button, so the window that asked
// for it stays responsive while the call waits out the platform's retries.
// Cancelling sets the call's cancel event, which ends its retry waits; the
// dialog ends once the call has returned, so the call never outlives what it
// writes to.
//
// Threads: the call runs on the worker; everything else on the UI thread.

#include "common/ManualResetEvent.h"
#include "common/WorkThread.h"
#include "net/ApiResult.h"
#include "ui/InitOnShow.h"
#include "ui/WindowCall.h"

#include <functional>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/timer.h>

class CPlatformCallProgressDlg : public CInitOnShow<wxDialog>, public CWorkThread {
public:
    using Call = std::function<ApiResult(ManualResetEvent* cancel)>;

    CPlatformCallProgressDlg(wxWindow* parent, const wxString& title, Call call);
    ~CPlatformCallProgressDlg() override;

    /// wxID_OK when the call ran to its end or succeeded, wxID_CANCEL when it
    /// was cancelled and failed.
    int ShowModal() override;

    /// The call's result; kApiCancelled when it threw or was not run.
    ApiResult Result() const { return m_result; }
    bool Cancelled() const { return m_cancel.IsSet(); }
    wxButton* CancelButton() const { return m_cancelButton; }
    /// What "取消" and the close box do.
    void RequestCancel();

protected:
    void OnInitDialog() override;
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

private:
    void OnCallEnded();

    Call m_call;
    ManualResetEvent m_cancel;
    ApiResult m_result = kApiCancelled;
    WindowLinkPtr m_link;
    wxGauge* m_gauge;
    wxButton* m_cancelButton;
    wxTimer m_pulseTimer;
    bool m_ended = false;
};

/// Runs the call under the dialog; kApiCancelled when the user cancelled a
/// call that did not succeed.
ApiResult RunPlatformCallWithProgress(wxWindow* parent, const wxString& title,
                                      CPlatformCallProgressDlg::Call call);
