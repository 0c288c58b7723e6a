#include "ui/ProgressOutputDialog.h"

#include "common/Log.h"
#include "common/ManualResetEvent.h"
#include "common/WindowMessages.h"
#include "ui/DStatusBar.h"

#include <chrono>
#include <wx/thread.h>

namespace {
constexpr int kMarqueeStepMs = 50;
constexpr int kStatusPaneWidth = 200;
// Each line is parsed and measured as it is added; a slice of a flood stops
// after this long, well inside the 100 ms the window may be kept busy.
constexpr std::chrono::milliseconds kDrainSliceBudget{30};
} // namespace

CProgressOutputDialog::CProgressOutputDialog(wxWindow* parent, bool appendAtEnd)
    : CResizeDialog(parent, wxID_ANY, wxString(L"下载进度")), m_link(CWindowLink::Create(this)),
      m_startTimer(this, kStartTimerId), m_marqueeTimer(this), m_drainTimer(this),
      m_barState(ProgressState::Normal), m_appendAtEnd(appendAtEnd)
{
    InstallUiStopPump();
    m_progressBar = new wxGauge(this, kProgressBarId, 100, wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(371, 14)));
    m_bar = std::make_unique<CGaugeProgress>(m_progressBar);
    m_stopButton = new wxButton(this, kStopButtonId, wxString(L"停止"), wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(50, 14)));
    m_logList =
        new CMarkupListCtrl(this, kLogListId, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    m_logList->SetMinSize(ConvertDialogToPixels(wxSize(421, 110)));

    // The bar stretches with the width, the button keeps to the right edge,
    // the list takes the rest both ways. The hidden bar keeps its room, so
    // "关闭" appears where "停止" was, under the seller's pointer.
    const int margin = ConvertDialogToPixels(wxSize(7, 0)).x;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_progressBar, 1, wxALIGN_CENTER_VERTICAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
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
    // The events passed on belong to the subclass, gone by now; it has
    // joined the worker itself.
    m_alsoSetOnStop.clear();
    StopWorker();
}

void CProgressOutputDialog::StopWorker()
{
    RequestStop();
    Stop();
}

void CProgressOutputDialog::RequestStop()
{
    // The job's stop first: a call the cancel ends returns at once, and its
    // job must then see the stop, not start the next item.
    m_job.StopEvent().Set();
    for (ManualResetEvent* cancel : m_alsoSetOnStop)
        cancel->Set();
    OnStopRequested();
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
    else if (&event.GetTimer() == &m_marqueeTimer && m_progressBar->IsShown() && !m_bar->HasRange())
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
    m_endShown = true;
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
}

void CProgressOutputDialog::OnStopOrClose()
{
    // Judged by what the window shows, not by the worker's state: a press
    // that comes after the job's last line but before the window took the
    // end must not close it unseen (nor cancel a run that closes itself).
    if (m_endShown)
        EndOnce(wxID_CANCEL);
    else
        RequestStop();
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
    // a fast job costs one cross-thread call per burst, not per line. The
    // markup is built here, on the writer's thread, to spare the UI thread.
    bool ring = m_pending.Push(LogLineMarkup(text, severity));
    if (wxThread::IsMain())
        DrainLog();
    else if (ring)
        PostDrain();
}

void CProgressOutputDialog::PostDrain()
{
    // The doorbell only arms the drain timer: posted calls all run in one go
    // before any paint or input, so slices run from them would follow each
    // other without a break while a busy writer keeps ringing.
    PostToWindow(m_link, [](wxWindow& window) {
        static_cast<CProgressOutputDialog&>(window).ScheduleDrain();
    });
}

void CProgressOutputDialog::ScheduleDrain()
{
    if (!m_drainTimer.IsRunning())
        m_drainTimer.StartOnce(1);
}

void CProgressOutputDialog::DrainLog()
{
    // A flood is added a slice at a time, so the window stays responsive
    // however fast the job writes; the next slice waits for the timer.
    for (std::wstring& markup : m_pending.TakeAll())
        m_backlog.push_back(std::move(markup));
    if (m_backlog.empty())
        return;
    const auto deadline = std::chrono::steady_clock::now() + kDrainSliceBudget;
    do {
        if (m_appendAtEnd)
            m_logList->AddMarkupString(m_backlog.front());
        else
            m_logList->InsertMarkupString(0, m_backlog.front());
        m_backlog.pop_front();
    } while (!m_backlog.empty() && std::chrono::steady_clock::now() < deadline);
    // Adding changes the rows in view (all of them, newest on top) without
    // scrolling the list.
    m_logList->RefreshAll();
    if (!m_backlog.empty())
        ScheduleDrain();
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

void CProgressOutputDialog::AlsoSetOnStop(ManualResetEvent& cancel)
{
    m_alsoSetOnStop.push_back(&cancel);
}

void CProgressOutputDialog::PostStatusText(int pane, std::wstring text)
{
    if (!m_statusLink)
        return;
    PostWindowMessage(m_statusLink, WindowMessage::SetStatusPaneText,
                      static_cast<std::uintptr_t>(pane), 0, std::move(text));
}
