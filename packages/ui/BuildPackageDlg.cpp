#include "packages/ui/BuildPackageDlg.h"

#include "common/Log.h"
#include "common/TimeTexts.h"
#include "packages/ui/PackageRecord.h"
#include "packages/ui/PackageReportCtrl.h"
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

int CBuildPackageDlg::CountdownFilter::FilterEvent(wxEvent& event)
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

CBuildPackageDlg::CBuildPackageDlg(CPackageInfoList& packages, wxWindow* parent, CUserDB& db,
                                   const PlatformCallContext& context)
    : CDReportDlgBase(parent, kDialogId, wxString::FromUTF8("审核打印内容")),
      m_build(packages, db, context), m_link(CWindowLink::Create(this)),
      m_timer(this, kCountdownTimerId)
{
    Bind(wxEVT_TIMER, &CBuildPackageDlg::OnTimer, this);
    Bind(wxEVT_CLOSE_WINDOW, &CBuildPackageDlg::OnClose, this);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBnClickedOk(); }, kButtonId);
}

CBuildPackageDlg::~CBuildPackageDlg()
{
    m_timer.Stop();
    if (m_filter)
        wxEvtHandler::RemoveFilter(m_filter.get());
    // The job uses this class's members: it must end before they go.
    m_stop.Set();
    Stop();
}

void CBuildPackageDlg::SetTemplate(int id, const std::wstring& displayName)
{
    m_build.SetTemplate(id, displayName);
}

void CBuildPackageDlg::OnInitDialog()
{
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
    CreateReportCtrl();
    column->Add(m_packageGrid, 1, wxEXPAND | wxALL, FromDIP(4));
    m_button = new wxButton(this, kButtonId, wxString::FromUTF8("下一步"));
    m_button->SetDefault();
    m_button->Hide();
    column->Add(m_button, 0, wxALIGN_RIGHT | wxALL, FromDIP(4));
    ContentSizer()->Add(column, 1, wxEXPAND);

    CDReportDlgBase::OnInitDialog();
    GetProgressBar()->SetId(kProgressId);
    m_filter = std::make_unique<CountdownFilter>(*this);
    wxEvtHandler::AddFilter(m_filter.get());

    if (!m_build.Open()) {
        ApplyStatus(m_build.ResultReportMarkup());
        m_button->SetLabel(wxString::FromUTF8("关闭"));
    }
    Layout();
    m_state.exchange(LoadPosted);
    m_stop.Reset();
    PostJob(WorkKey::Job258);
}

void CBuildPackageDlg::CreateReportCtrl()
{
    m_packageGrid = new CPackageReportCtrl;
    m_packageGrid->SetTickColumnOn(false);
    m_packageGrid->Create(wxRect(0, 0, 900, 400), this, kGridId);
    m_packageGrid->SetMultilineView(true);
    m_packageGrid->GetCore().SetPreviewMode(true);
    SetReplacementGrid(m_packageGrid);
}

void CBuildPackageDlg::ApplyStatus(const std::wstring& markup)
{
    m_statusMarkup = markup;
    m_status->SetMarkupText(markup);
}

void CBuildPackageDlg::PlaceProgressBar()
{
    const wxRect grid = m_packageGrid->GetRect();
    const int height = FromDIP(15);
    GetProgressBar()->SetSize(grid.x, grid.GetBottom() - height + 1, grid.width, height);
    GetProgressBar()->Raise();
}

void CBuildPackageDlg::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == kCountdownTimerId)
        OnCountdownTick();
    else
        event.Skip();
}

void CBuildPackageDlg::OnCountdownTick()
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

void CBuildPackageDlg::OnBnClickedOk()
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

void CBuildPackageDlg::StartBuild()
{
    m_timer.Stop();
    m_state.exchange(Building);
    m_button->SetLabel(wxString::FromUTF8("停止生成"));
    m_stop.Reset();
    m_batchNameAtStart = m_batchName->GetValue().ToStdWstring();
    PostJob(WorkKey::Job259);
}

void CBuildPackageDlg::OnClose(wxCloseEvent& event)
{
    // The worker finishes the package in hand; ShowModal then joins it.
    m_stop.Set();
    m_timer.Stop();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        event.Skip();
}

void CBuildPackageDlg::DoWork(std::uintptr_t key, std::uint32_t, void*)
{
    try {
        if (key == WorkKey::Job258) {
            m_state.exchange(Loading);
            m_build.LoadRows(*this, m_stop);
        } else if (key == WorkKey::Job259) {
            const bool closeWithOk = m_build.BuildBatch(*this, m_stop, m_batchNameAtStart);
            m_state.exchange(Done);
            if (closeWithOk)
                PostToWindow(m_link, [](wxWindow& window) {
                    static_cast<CBuildPackageDlg&>(window).OnBnClickedOk();
                });
        }
    } catch (const std::exception& error) {
        LogError("package build job %u failed: %s", static_cast<unsigned>(key), error.what());
        m_state.exchange(Done);
    } catch (...) {
        LogError("package build job %u failed", static_cast<unsigned>(key));
        m_state.exchange(Done);
    }
}

void CBuildPackageDlg::OnWindow(std::function<void(CBuildPackageDlg&)> call)
{
    SendToWindow(
        m_link,
        [call = std::move(call)](wxWindow& window) {
            call(static_cast<CBuildPackageDlg&>(window));
            return 1L;
        },
        &CancelEvent());
}

bool CBuildPackageDlg::AddRow(CPackageInfo& package, const PackageRowState& state)
{
    return SendRecord(std::make_unique<CPackageRecord>(package, state));
}

void CBuildPackageDlg::UpdateRow(size_t row, const PackageRowState& state)
{
    OnWindow([row, state](CBuildPackageDlg& dialog) {
        CPackageReportCtrl* grid = dialog.m_packageGrid;
        const auto& records = grid->GetCore().GetRecords();
        if (row >= records.size())
            return;
        auto& record = static_cast<CPackageRecord&>(*records[row]);
        const bool previewChanged = record.m_previewText != state.preview;
        record.SetState(state);
        // A new or removed preview line changes the row's height: only then
        // are the rows rebuilt; a new caption needs a repaint alone.
        if (!previewChanged) {
            grid->GetRowsWindow()->Refresh();
            return;
        }
        const int top = grid->GetTopRowIndex();
        grid->Populate();
        if (top > 0)
            grid->SetTopRowIndex(top);
    });
}

void CBuildPackageDlg::SetStatus(const std::wstring& markup)
{
    OnWindow([markup](CBuildPackageDlg& dialog) { dialog.ApplyStatus(markup); });
}

void CBuildPackageDlg::ShowReport(const std::wstring& markup)
{
    OnWindow([markup](CBuildPackageDlg& dialog) {
        dialog.m_button->SetLabel(wxString::FromUTF8("关闭"));
        dialog.m_button->Show();
        dialog.ApplyStatus(markup);
        dialog.Layout();
    });
}

void CBuildPackageDlg::ShowProgress(int range)
{
    OnWindow([range](CBuildPackageDlg& dialog) {
        wxGauge* bar = dialog.GetProgressBar();
        bar->SetRange(range > 0 ? range : 1);
        bar->SetValue(0);
        dialog.PlaceProgressBar();
        bar->Show();
    });
}

void CBuildPackageDlg::StepProgress()
{
    // Posted without waiting: a step needs no answer, and the queue keeps it
    // in order with the calls around it. Halves the round trips per package.
    PostToWindow(m_link, [](wxWindow& window) {
        wxGauge* bar = static_cast<CBuildPackageDlg&>(window).GetProgressBar();
        bar->SetValue(std::min(bar->GetValue() + 1, bar->GetRange()));
    });
}

void CBuildPackageDlg::HideProgress()
{
    OnWindow([](CBuildPackageDlg& dialog) { dialog.GetProgressBar()->Hide(); });
}

void CBuildPackageDlg::LoadFinished(PackageLoadOutcome outcome, const std::wstring& summaryMarkup)
{
    OnWindow([outcome, summaryMarkup](CBuildPackageDlg& dialog) {
        // Set here, before the countdown can start building, so the worker
        // never overwrites the building state.
        dialog.m_state.exchange(outcome == PackageLoadOutcome::LoadedWithoutTemplate ? Done
                                                                                     : Loaded);
        if (outcome == PackageLoadOutcome::Stopped)
            return;
        dialog.m_packageGrid->Populate();
        dialog.m_button->Show();
        if (outcome == PackageLoadOutcome::Loaded) {
            dialog.ApplyStatus(summaryMarkup);
            dialog.m_timer.Start(dialog.m_countdownPeriod);
        } else {
            // No template: the report stays and the button only closes.
            dialog.ApplyStatus(dialog.m_build.ResultReportMarkup());
        }
        dialog.Layout();
    });
}
