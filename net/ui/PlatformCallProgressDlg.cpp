/*
 * Runs one blocking call on a worker thread while a modal dialog keeps a gauge moving.
 * OnInitDialog starts the thread and posts the job, DoWork stores the result and posts to the
 * window, and OnCallEnded then ends the modal loop on the UI thread. The result is written before
 * that post and read after it, so this order must stay. A cancel request only sets m_cancel; the
 * dialog remains until the call returns.
 */
#include "net/ui/PlatformCallProgressDlg.h"

#include "common/OutputJob.h"

#include <wx/sizer.h>

namespace {
constexpr int kPulseMs = 100;
constexpr int kMargin = 10;
} // namespace

CPlatformCallProgressDlg::CPlatformCallProgressDlg(wxWindow* parent, const wxString& title,
                                                   Call call)
    : m_call(std::move(call)), m_pulseTimer(this)
{
    InstallUiStopPump();
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX);
    m_link = CWindowLink::Create(this);
    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(320, -1));
    m_cancelButton = new wxButton(this, wxID_ANY, wxString(L"取消"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_gauge, 0, wxEXPAND | wxALL, kMargin);
    sizer->Add(m_cancelButton, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    SetSizerAndFit(sizer);

    m_cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RequestCancel(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            event.Veto();
        RequestCancel();
    });
    // Escape would end the modal loop while the call still runs.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            RequestCancel();
        else
            event.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_gauge->Pulse(); });
}

CPlatformCallProgressDlg::~CPlatformCallProgressDlg()
{
    // Set before Stop, so that a call waiting on the event can return.
    m_cancel.Set();
    Stop();
}

int CPlatformCallProgressDlg::ShowModal()
{
    const int code = CInitOnShow<wxDialog>::ShowModal();
    // The worker posts the end of the call from inside DoWork and may still be running when the
    // modal loop ends.
    Stop();
    return code;
}

void CPlatformCallProgressDlg::OnInitDialog()
{
    m_gauge->Pulse();
    m_pulseTimer.Start(kPulseMs);
    // Without a thread m_cancel is unset and the result is still kApiCancelled, so ShowModal gives
    // wxID_OK and the caller must look at Result().
    if (!StartThread()) {
        // No worker: nothing ran, and the result says so.
        CallAfter([this] { OnCallEnded(); });
        return;
    }
    PostJob(WorkKey::Start);
}

void CPlatformCallProgressDlg::DoWork(std::uintptr_t key, std::uint32_t, void*)
{
    if (key != WorkKey::Start)
        return;
    // An exception skips the assignment and leaves kApiCancelled, but the post below still runs;
    // without it the dialog would not end.
    RunCatchingAll(
        [this] {
            m_result = m_call(&m_cancel);
            return 1;
        },
        "platform call");
    PostToWindow(m_link, [](wxWindow& window) {
        static_cast<CPlatformCallProgressDlg&>(window).OnCallEnded();
    });
}

void CPlatformCallProgressDlg::OnCallEnded()
{
    if (m_ended)
        return;
    m_ended = true;
    m_pulseTimer.Stop();
    // A call that succeeded as the user cancelled keeps its result: an
    // exchanged code cannot be exchanged again.
    EndModal(m_cancel.IsSet() && m_result != kApiOk ? wxID_CANCEL : wxID_OK);
}

void CPlatformCallProgressDlg::RequestCancel()
{
    if (m_ended || m_cancel.IsSet())
        return;
    m_cancel.Set();
    m_cancelButton->SetLabel(wxString(L"正在取消…"));
    m_cancelButton->Disable();
}

ApiResult RunPlatformCallWithProgress(wxWindow* parent, const wxString& title,
                                      CPlatformCallProgressDlg::Call call)
{
    CPlatformCallProgressDlg dialog(parent, title, std::move(call));
    // A call that succeeds despite a cancel ends with wxID_OK, so its kApiOk is returned.
    if (dialog.ShowModal() != wxID_OK)
        return kApiCancelled;
    return dialog.Result();
}
