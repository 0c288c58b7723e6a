/*
 * Runs one job on a worker thread behind a modal progress bar and settles how the dialog ends.
 * OnDialogConstructed starts the worker and posts the job, DoWork runs it there and posts the
 * outcome, and OnJobEnded acts on it in the UI thread. Bar updates from the job arrive as messages
 * in OnWindowMessage. Each path that ends the dialog checks m_ended first, so EndDialog is called
 * once.
 */
#include "ui/ProgressDlg.h"

#include "common/OutputJob.h"
#include "common/WindowMessages.h"

#include <wx/sizer.h>

namespace {
constexpr int kMarqueeStepMs = 1000;
constexpr int kMargin = 10;
} // namespace

CProgressDlg::CProgressDlg(const wxString& title, long long range, wxWindow* parent)
    : m_marqueeTimer(this), m_range(TaskDialogMessage::ClampRange(range)),
      m_barState(ProgressState::Normal)
{
    InstallUiStopPump();
    Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxCLOSE_BOX);
    m_link = CWindowLink::Create(this);
    // The gauge gets a range of at least 1, while m_range keeps the value that IsMarquee tests.
    m_gauge = new wxGauge(this, wxID_ANY, std::max(m_range, 1), wxDefaultPosition, wxSize(320, -1));
    // wxID_CANCEL: Escape and the close box land in the same closing rule.
    m_closeButton = new wxButton(this, wxID_CANCEL, wxString(L"关闭"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_gauge, 0, wxEXPAND | wxALL, kMargin);
    sizer->Add(m_closeButton, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, kMargin);
    SetSizerAndFit(sizer);

    m_closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCloseRequest(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            event.Veto();
        OnCloseRequest();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_gauge->Pulse(); });
    Bind(DAX_EVT_WINDOW_MESSAGE, &CProgressDlg::OnWindowMessage, this);
}

CProgressDlg::~CProgressDlg()
{
    // Covers a dialog destroyed without a modal run; ShowModal otherwise joins the worker earlier,
    // while the subclass members used by RunJob still exist.
    Stop();
}

int CProgressDlg::ShowModal()
{
    int code = CInitOnShow<wxDialog>::ShowModal();
    Stop();
    return code;
}

void CProgressDlg::OnDialogConstructed()
{
    if (IsMarquee()) {
        m_gauge->Pulse();
        m_marqueeTimer.Start(kMarqueeStepMs);
    } else {
        m_gauge->SetValue(0);
        m_gauge->SetRange(m_range);
    }
    if (!StartThread()) {
        // No job will run to clear this flag, and OnCloseRequest refuses to close while it is set.
        m_busy = false;
        m_barState = ProgressState::Error;
        return;
    }
    PostJob(WorkKey::Start, 0, &m_startRecord);
}

void CProgressDlg::DoWork(std::uintptr_t key, std::uint32_t, void*)
{
    if (key != WorkKey::Start)
        return;
    std::optional<int> result = RunCatchingAll([this] { return RunJob(); }, "progress dialog job");
    const bool failed = !result;
    // Cleared before the posted call runs, so a Close pressed in between ends the dialog with
    // wxID_CANCEL; m_ended then keeps the later ClickButton from ending it again.
    m_busy = false;
    bool close = !failed && *result != 0;
    PostToWindow(m_link, [close, failed](wxWindow& window) {
        static_cast<CProgressDlg&>(window).OnJobEnded(close, failed);
    });
}

void CProgressDlg::AllowStop()
{
    m_stoppable = true;
    m_closeButton->SetLabel(wxString(L"取消"));
}

void CProgressDlg::OnJobEnded(bool close, bool failed)
{
    if (m_stoppable)
        m_closeButton->SetLabel(wxString(L"关闭"));
    // A requested stop outweighs the job's result: even a non-zero one ends with wxID_CANCEL.
    if (m_stopRequest.IsSet() && !m_ended) {
        m_ended = true;
        SetReturnCode(wxID_CANCEL);
        EndDialog(wxID_CANCEL);
        return;
    }
    if (close) {
        CWindowMessageEvent click(TaskDialogMessage::ClickButton, wxID_OK);
        DeliverWindowMessage(*this, click);
        return;
    }
    if (failed) {
        m_marqueeTimer.Stop();
        m_barState = ProgressState::Error;
    }
}

void CProgressDlg::OnCloseRequest()
{
    // While the job runs, a press at most sets the stop request; OnJobEnded closes the dialog
    // later.
    if (m_busy && m_stoppable)
        m_stopRequest.Set();
    if (m_busy || m_ended)
        return;
    m_ended = true;
    SetReturnCode(wxID_CANCEL);
    EndDialog(wxID_CANCEL);
}

void CProgressDlg::SetProgressRange(int steps)
{
    int clamped = TaskDialogMessage::ClampRange(steps);
    // The range travels in the upper 16 bits: 100 is sent as 6553600 and shifted back to 100 in
    // OnWindowMessage.
    SendWindowMessage(m_link, TaskDialogMessage::SetProgressRange, 0,
                      static_cast<std::intptr_t>(clamped) << 16, {}, &QuitEvent());
}

void CProgressDlg::SetProgressPos(int step)
{
    SendWindowMessage(m_link, TaskDialogMessage::SetProgressPos, static_cast<std::uintptr_t>(step),
                      0, {}, &QuitEvent());
}

void CProgressDlg::OnWindowMessage(CWindowMessageEvent& event)
{
    switch (event.Message()) {
    case TaskDialogMessage::SetProgressRange:
        m_range = static_cast<int>((event.LParam() >> 16) & 0xFFFF);
        // A range from the job ends the marquee, as further pulses would disturb the position
        // shown.
        m_marqueeTimer.Stop();
        m_gauge->SetRange(std::max(m_range, 1));
        break;
    case TaskDialogMessage::SetProgressPos:
        // A position beyond the range is cut to it: 60 with a range of 50 shows 50.
        m_gauge->SetValue(std::min(static_cast<int>(event.WParam()), m_gauge->GetRange()));
        break;
    case TaskDialogMessage::ClickButton:
        if (event.WParam() == wxID_OK && !m_ended) {
            m_ended = true;
            SetReturnCode(wxID_OK);
            EndDialog(wxID_OK);
        }
        break;
    default:
        event.Skip();
        return;
    }
    event.SetResult(0);
}
