/*
 * Drives a two-step job, load then build, between the UI thread and a worker. Both sides share the
 * atomic m_state, which moves from LoadPosted through Loading and Loaded to Building and Done, and
 * a press of the button starts, stops or closes depending on it. A press may come before the load
 * is finished, so the loading steps change the state by compare-and-exchange and yield to
 * Building. The worker reaches controls only through calls sent or posted to the window.
 */
#include "packages/ui/BuildRunDlgBase.h"

#include "common/Log.h"
#include "common/TimeTexts.h"
#include "ui/DReportRows.h"
#include "ui/MarkupStatic.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

bool IsPressEvent(wxEventType type)
{
    return type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP || type == wxEVT_CHAR ||
           type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_UP || type == wxEVT_LEFT_DCLICK ||
           type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP || type == wxEVT_RIGHT_DCLICK ||
           type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_UP || type == wxEVT_MIDDLE_DCLICK;
}

} // namespace

// A filter sees the events of the whole program, so presses are narrowed to those whose window has
// this dialog as top-level parent. A press sets the countdown to -1 even while rows still load,
// and the first tick after the load then just restores the label. Esc is swallowed on key-down, so
// it stops the countdown without closing the dialog; other presses go on to their control.
int CBuildRunDlgBase::CountdownFilter::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (!IsPressEvent(type))
        return Event_Skip;
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    if (!window || wxGetTopLevelParent(window) != &m_dialog)
        return Event_Skip;
    m_dialog.m_countdown = -1;
    if (type == wxEVT_KEY_DOWN && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE)
        return Event_Processed;
    return Event_Skip;
}

CBuildRunDlgBase::CBuildRunDlgBase(wxWindow* parent)
    : CDReportDlgBase(parent, kDialogId, wxString::FromUTF8("审核打印内容")),
      m_link(CWindowLink::Create(this)), m_timer(this, kCountdownTimerId)
{
    Bind(wxEVT_TIMER, &CBuildRunDlgBase::OnTimer, this);
    Bind(wxEVT_CLOSE_WINDOW, &CBuildRunDlgBase::OnClose, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnClickedOk(); }, kButtonId);
}

CBuildRunDlgBase::~CBuildRunDlgBase()
{
    StopRun();
}

// Runs from the derived destructor and again from the base one, so each step must bear repeating.
// The stop flag is set before Stop() so that a running job can leave early.
void CBuildRunDlgBase::StopRun()
{
    m_timer.Stop();
    if (m_filter) {
        wxEvtHandler::RemoveFilter(m_filter.get());
        m_filter.reset();
    }
    m_stop.Set();
    Stop();
}

// The grid must already be created as a child of this dialog. The progress bar is touched only
// after the base OnInitDialog has run.
void CBuildRunDlgBase::CreateLayout(CDReportCtrl* grid)
{
    m_grid = grid;
    SetSize(FromDIP(wxSize(1000, 620)));
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_status = new CMarkupStatic(this, kStatusId, wxDefaultPosition, FromDIP(wxSize(-1, 80)));
    column->Add(m_status, 0, wxEXPAND | wxALL, FromDIP(4));
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, kLabelId, wxString::FromUTF8("波次名称：")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(4));
    m_batchName = new wxTextCtrl(this, kBatchNameId, wxString(FormatNowStamp()));
    nameRow->Add(m_batchName, 1, wxEXPAND);
    column->Add(nameRow, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(4));
    column->Add(grid, 1, wxEXPAND | wxALL, FromDIP(4));
    m_button = new wxButton(this, kButtonId, wxString::FromUTF8("下一步"));
    m_button->SetDefault();
    column->Add(m_button, 0, wxALIGN_RIGHT | wxALL, FromDIP(4));
    ContentSizer()->Add(column, 1, wxEXPAND);

    CDReportDlgBase::OnInitDialog();
    GetProgressBar()->SetId(kProgressId);
    m_filter = std::make_unique<CountdownFilter>(*this);
    wxEvtHandler::AddFilter(m_filter.get());
}

void CBuildRunDlgBase::PostLoad()
{
    Layout();
    // State and stop flag are set before the job is posted, as the worker may start at once and
    // expects to find LoadPosted.
    m_state.exchange(LoadPosted);
    m_stop.Reset();
    PostJob(WorkKey::Job258);
}

void CBuildRunDlgBase::ApplyStatus(const std::wstring& markup)
{
    m_statusMarkup = markup;
    m_status->SetMarkupText(markup);
}

void CBuildRunDlgBase::PlaceProgressBar()
{
    const wxRect grid = m_grid->GetRect();
    const int height = FromDIP(15);
    // GetBottom is the last pixel row inside the rectangle, hence the + 1: a grid at y 100 with
    // height 400 ends at 499, and a bar 15 high starts at 485 and covers 485 to 499.
    GetProgressBar()->SetSize(grid.x, grid.GetBottom() - height + 1, grid.width, height);
    GetProgressBar()->Raise();
}

void CBuildRunDlgBase::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == kCountdownTimerId)
        OnCountdownTick();
    else
        event.Skip();
}

// With m_countdown at 2 the ticks show 2, then 1, and the third starts the build. Once the state
// has left Loaded, a late tick only stops the timer.
void CBuildRunDlgBase::OnCountdownTick()
{
    if (m_state.load() != Loaded) {
        m_timer.Stop();
        return;
    }
    if (m_countdown > 0) {
        m_button->SetLabel(wxString::Format(wxString::FromUTF8("下一步(%d秒)"), m_countdown));
        --m_countdown;
        return;
    }
    m_timer.Stop();
    if (m_countdown == 0)
        StartBuild();
    else if (m_countdown == -1)
        m_button->SetLabel(wxString::FromUTF8("下一步"));
}

// Any state before Building starts a build, so this relies on the order of the state values. While
// building, a press only asks the worker to stop, and the dialog stays open.
void CBuildRunDlgBase::OnBnClickedOk()
{
    const int state = m_state.load();
    if (state < Building) {
        StartBuild();
    } else if (state == Building) {
        m_stop.Set();
    } else if (IsModal()) {
        EndModal(wxID_OK);
    }
}

void CBuildRunDlgBase::StartBuild()
{
    m_timer.Stop();
    m_state.exchange(Building);
    m_button->SetLabel(wxString::FromUTF8("停止生成"));
    m_stop.Reset();
    OnStartBuild();
    // Behind a load still running, the worker's queue keeps the order.
    PostJob(WorkKey::Job259);
}

void CBuildRunDlgBase::OnClose(wxCloseEvent& event)
{
    // The worker finishes the row in hand; ShowModal then joins it.
    m_stop.Set();
    m_timer.Stop();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        event.Skip();
}

void CBuildRunDlgBase::DoWork(std::uintptr_t key, std::uint32_t, void*)
{
    try {
        if (key == WorkKey::Job258) {
            // A build asked for before the load began keeps its state.
            int posted = LoadPosted;
            m_state.compare_exchange_strong(posted, Loading);
            RunLoad();
        } else if (key == WorkKey::Job259) {
            const bool closeWithOk = RunBuild();
            // Done is set before the close is posted: the posted call acts by state, and with
            // Building still there it would ask for a stop instead of ending the dialog.
            m_state.exchange(Done);
            if (closeWithOk)
                PostToWindow(m_link, [](wxWindow& window) {
                    static_cast<CBuildRunDlgBase&>(window).OnBnClickedOk();
                });
        }
    } catch (const std::exception& error) {
        LogError("builder job %u failed: %s", static_cast<unsigned>(key), error.what());
        m_state.exchange(Done);
    } catch (...) {
        LogError("builder job %u failed", static_cast<unsigned>(key));
        m_state.exchange(Done);
    }
}

// Sends the call to the UI thread and waits, with CancelEvent passed along for the wait. Callers
// capture their arguments by value, so the call holds no reference to the worker's stack.
void CBuildRunDlgBase::OnWindow(std::function<void(CBuildRunDlgBase&)> call)
{
    SendToWindow(
        m_link,
        [call = std::move(call)](wxWindow& window) {
            call(static_cast<CBuildRunDlgBase&>(window));
            return 1L;
        },
        &CancelEvent());
}

void CBuildRunDlgBase::RefreshRow(CDReportCtrl& grid, bool previewChanged)
{
    if (!previewChanged) {
        grid.GetRowsWindow()->Refresh();
        return;
    }
    // Populate rebuilds the rows, so the scroll position is noted first and put back afterwards.
    const int top = grid.GetTopRowIndex();
    grid.Populate();
    if (top > 0)
        grid.SetTopRowIndex(top);
}

void CBuildRunDlgBase::SetStatus(const std::wstring& markup)
{
    OnWindow([markup](CBuildRunDlgBase& dialog) { dialog.ApplyStatus(markup); });
}

void CBuildRunDlgBase::ShowReport(const std::wstring& markup)
{
    OnWindow([markup](CBuildRunDlgBase& dialog) {
        dialog.m_button->SetLabel(wxString::FromUTF8("关闭"));
        dialog.m_button->Show();
        dialog.ApplyStatus(markup);
        dialog.Layout();
    });
}

void CBuildRunDlgBase::ShowProgress(int range)
{
    OnWindow([range](CBuildRunDlgBase& dialog) {
        wxGauge* bar = dialog.GetProgressBar();
        bar->SetRange(range > 0 ? range : 1);
        bar->SetValue(0);
        dialog.PlaceProgressBar();
        bar->Show();
    });
}

void CBuildRunDlgBase::StepProgress()
{
    // Posted without waiting: a step needs no answer, and the queue keeps it
    // in order with the calls around it. Halves the round trips per row.
    PostToWindow(m_link, [](wxWindow& window) {
        wxGauge* bar = static_cast<CBuildRunDlgBase&>(window).GetProgressBar();
        bar->SetValue(std::min(bar->GetValue() + 1, bar->GetRange()));
    });
}

void CBuildRunDlgBase::HideProgress()
{
    OnWindow([](CBuildRunDlgBase& dialog) { dialog.GetProgressBar()->Hide(); });
}

void CBuildRunDlgBase::LoadFinished(PackageLoadOutcome outcome, const std::wstring& summaryMarkup)
{
    OnWindow([outcome, summaryMarkup](CBuildRunDlgBase& dialog) {
        // Set here, before the countdown can start building, so the worker
        // never overwrites the building state; a build the button already
        // asked for during loading keeps it.
        int loading = Loading;
        // A build asked for during loading has left Building here, so the exchange fails and
        // neither the summary nor the countdown follows. Without a template the state goes
        // straight to Done, which makes the next press close the dialog.
        const bool buildAsked = !dialog.m_state.compare_exchange_strong(
            loading, outcome == PackageLoadOutcome::LoadedWithoutTemplate ? Done : Loaded);
        if (outcome == PackageLoadOutcome::Stopped)
            return;
        dialog.m_grid->Populate();
        dialog.m_button->Show();
        if (buildAsked) {
            dialog.Layout();
            return;
        }
        if (outcome == PackageLoadOutcome::Loaded) {
            dialog.ApplyStatus(summaryMarkup);
            dialog.m_timer.Start(dialog.m_countdownPeriod);
        } else {
            // No template: the report stays and the button only closes.
            dialog.ApplyStatus(dialog.NoTemplateReport());
        }
        dialog.Layout();
    });
}
