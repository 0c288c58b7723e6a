#include "ui/ProgressOutputDialog.h"

#include "common/Log.h"
#include "common/WindowMessages.h"
#include "ui/DStatusBar.h"

#include <wx/thread.h>

namespace {
constexpr int kMarqueeStepMs = 50;
constexpr int kStatusPaneWidth = 200;
} // namespace

CProgressOutputDialog::CProgressOutputDialog(wxWindow* parent, bool appendAtEnd)
    : CResizeDialog(parent, wxID_ANY, wxString(L"下载进度")), m_link(CWindowLink::Create(this)),
      m_startTimer(this, kStartTimerId), m_marqueeTimer(this), m_drainTimer(this),
      m_barState(ProgressState::Normal), m_appendAtEnd(appendAtEnd)
{
    InstallUiStopPump();
    m_progressBar = new wxGauge(this, kProgressBarId, 100, wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(371, 14)));
    m_stopButton = new wxButton(this, kStopButtonId, wxString(L"停止"), wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(50, 14)));
    m_logList = new CLogListCtrl(this, kLogListId, appendAtEnd);
    m_logList->SetMinSize(ConvertDialogToPixels(wxSize(421, 110)));

    // The bar stretches with the width, the button keeps to the right edge,
    // the list takes the rest both ways.
    const int margin = ConvertDialogToPixels(wxSize(7, 0)).x;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_progressBar, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(m_stopButton, 0, wxLEFT, 0);
    ContentSizer()->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, margin);
    ContentSizer()->Add(m_logList, 1, wxEXPAND | wxALL, margin);
    ContentSizer()->SetSizeHints(this);

    m_stopButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStopOrClose(); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnStopOrClose(); });
    Bind(wxEVT_TIMER, &CProgressOutputDialog::OnTimer, this);
}

CProgressOutputDialog::~CProgressOutputDialog()
{
    StopWorker();
}

void CProgressOutputDialog::StopWorker()
{
    m_job.StopEvent().Set();
    Stop();
}

int CProgressOutputDialog::ShowModal()
{
    int code = CResizeDialog::ShowModal();
    // The modal loop has ended: the job is over (or never ran); join the
    // worker now, while a subclass's members still exist.
    StopWorker();
    return code;
}

bool CProgressOutputDialog::Destroy()
{
    StopWorker();
    return CResizeDialog::Destroy();
}

void CProgressOutputDialog::OnInitDialog()
{
    CResizeDialog::OnInitDialog();

    // Without its status bar the dialog still works: the job runs and the
    // dialog can be closed; only the status line is missing.
    m_statusBar = new CDStatusBar(this, CDStatusBar::kId, wxSTB_DEFAULT_STYLE);
    if (m_statusBar->GetHandle()) {
        const int widths[] = {-1};
        m_statusBar->SetFieldsCount(1, widths);
        m_statusBar->SetMinSize(wxSize(kStatusPaneWidth, -1));
        m_statusLink = m_statusBar->Link();
        AddControlBar(m_statusBar, wxBOTTOM);
    } else {
        LogError("output dialog: cannot create its status bar");
        m_statusBar->Destroy();
        m_statusBar = nullptr;
    }

    m_marqueeTimer.Start(kMarqueeStepMs);
    RepositionControlBars();
    SetMinSize(GetSize());

    if (!StartThread())
        AppendErrorLog(L"退出：无法启动工作线程");
    OnPrepare();
    m_startTimer.StartOnce(m_startDelayMs);
}

void CProgressOutputDialog::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == kStartTimerId) {
        PostJob(WorkKey::Start, 0, &m_startRecord);
        return;
    }
    if (&event.GetTimer() == &m_drainTimer)
        DrainLog();
    else if (&event.GetTimer() == &m_marqueeTimer && m_progressBar->IsShown())
        m_progressBar->Pulse();
}

void CProgressOutputDialog::DoWork(std::uintptr_t key, std::uint32_t, void*)
{
    if (key != WorkKey::Start)
        return;
    OutputJobOutcome outcome = m_job.Run([this] { return RunJob(); }, *this);
    // Posted, so the worker never waits for the dialog to end.
    PostToWindow(m_link, [outcome](wxWindow& window) {
        static_cast<CProgressOutputDialog&>(window).OnJobEnded(outcome);
    });
}

void CProgressOutputDialog::OnJobEnded(OutputJobOutcome outcome)
{
    DrainLog();
    if (outcome == OutputJobOutcome::Completed) {
        EndOnce(wxID_OK);
        return;
    }
    m_stopButton->SetLabel(wxString(L"关闭"));
    m_marqueeTimer.Stop();
    m_barState =
        outcome == OutputJobOutcome::Stopped ? ProgressState::Paused : ProgressState::Error;
    m_progressBar->Hide();
    Layout();
}

void CProgressOutputDialog::OnStopOrClose()
{
    if (m_job.State() == OutputJobState::Finished)
        EndOnce(wxID_CANCEL);
    else
        m_job.StopEvent().Set();
}

void CProgressOutputDialog::EndOnce(int code)
{
    // The posted auto-close may arrive after the user closed the dialog.
    if (m_ended)
        return;
    m_ended = true;
    SetReturnCode(code);
    EndDialog(code);
}

void CProgressOutputDialog::AppendLog(std::wstring text)
{
    QueueLine(LogSeverity::Info, std::move(text));
}

void CProgressOutputDialog::AppendErrorLog(std::wstring text)
{
    QueueLine(LogSeverity::Error, std::move(text));
}

void CProgressOutputDialog::Log(LogSeverity severity, std::wstring text)
{
    QueueLine(severity, std::move(text));
}

void CProgressOutputDialog::QueueLine(LogSeverity severity, std::wstring text)
{
    // Lines from the worker queue up and one posted drain takes them all, so
    // a fast job costs one cross-thread call per burst, not per line.
    bool ring = m_pending.Push({severity, std::move(text)});
    if (wxThread::IsMain())
        DrainLog();
    else if (ring)
        PostDrain();
}

void CProgressOutputDialog::PostDrain()
{
    PostToWindow(m_link,
                 [](wxWindow& window) { static_cast<CProgressOutputDialog&>(window).DrainLog(); });
}

void CProgressOutputDialog::DrainLog()
{
    // A flood is added a slice at a time, so the window stays responsive
    // however fast the job writes. The next slice waits for a timer, not a
    // posted call: posted calls all run in one go before any paint or input.
    constexpr size_t kLinesPerSlice = 2000;
    for (LogLine& line : m_pending.TakeAll())
        m_backlog.push_back(std::move(line));
    const size_t count = std::min(kLinesPerSlice, m_backlog.size());
    std::vector<LogLine> slice(std::make_move_iterator(m_backlog.begin()),
                               std::make_move_iterator(m_backlog.begin() + count));
    m_backlog.erase(m_backlog.begin(), m_backlog.begin() + count);
    m_logList->AppendLines(std::move(slice));
    if (!m_backlog.empty() && !m_drainTimer.IsRunning())
        m_drainTimer.StartOnce(1);
}

void CProgressOutputDialog::SetStatusText(int pane, std::wstring text)
{
    SendWindowMessage(m_statusLink, WindowMessage::SetStatusPaneText,
                      static_cast<std::uintptr_t>(pane), 0, std::move(text), &m_job.StopEvent());
}

void CProgressOutputDialog::SetStatus(int pane, std::wstring text)
{
    SetStatusText(pane, std::move(text));
}
