/*
 * Joins a report grid with a docked detail pane and a context menu. CreateFrame lets the base
 * build its windows, then moves the splitter into a host panel run by the docking manager and
 * binds the grid's events. Selection events carry a row key to ShowDetail; right clicks go through
 * OnGridContextMenu to RunContextCommand. Derived frames fill in the virtual methods, and calls
 * that need the view check it for null first.
 */
#include "trades/ui/ListReportFrame.h"

#include "common/CommandIds.h"
#include "common/SystemHelpers.h"
#include "trades/ListCopyText.h"
#include "trades/ui/ListWindowServices.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DSplitterWnd.h"

#include <wx/menu.h>
#include <wx/sizer.h>

namespace {

// The docking manager knows panes by text name, so the id 21554 becomes "21554".
const wxString kDetailPaneName = wxString::Format("%d", CListReportFrame::kDetailPaneId);

} // namespace

CListReportFrame::~CListReportFrame()
{
    // wxAuiManager must let go of its managed window before that window is destroyed. The child
    // windows are still alive here; the base destructor removes them later.
    m_panes.UnInit();
}

bool CListReportFrame::CreateFrame(wxWindow* parent, wxWindowID id)
{
    if (!CDReportFrameBase::CreateFrame(parent, id))
        return false;
    // The list and its task panel move into a host whose docking manager
    // puts the detail pane below them; the toolbar stays on top.
    CDSplitterWnd* splitter = GetSplitter();
    m_paneHost = new wxPanel(this);
    // The host takes the splitter's place in the sizer before the splitter gets its new parent, so
    // the sizer no longer manages it once it has moved.
    GetSizer()->Replace(splitter, m_paneHost);
    splitter->Reparent(m_paneHost);
    m_panes.SetManagedWindow(m_paneHost);
    m_panes.AddPane(splitter, wxAuiPaneInfo().Name("list").CenterPane());
    m_detail = CreateDetailView(m_paneHost);
    if (m_detail)
        m_panes.AddPane(m_detail, wxAuiPaneInfo()
                                      .Name(kDetailPaneName)
                                      .Caption(DetailPaneCaption())
                                      .Bottom()
                                      .BestSize(200, 120)
                                      .MinSize(200, 120)
                                      .CloseButton(true));
    // Added panes are laid out only by Update.
    m_panes.Update();
    Layout();
    Bind(DAX_EVT_REPORT_SELCHANGED, &CListReportFrame::OnGridNotify, this);
    Bind(DAX_EVT_REPORT_DBLCLICK, &CListReportFrame::OnGridNotify, this);
    return true;
}

wxString CListReportFrame::DetailPaneCaption() const
{
    return wxString::FromUTF8("订单信息");
}

CDReportDBViewBase* CListReportFrame::CreateReportView(wxWindow* splitter)
{
    CDReportDBViewBase* view = NewReportView();
    // A view that fails to create is deleted here, before the hook is set, and the caller gets
    // null.
    if (!view->Create(splitter)) {
        delete view;
        return nullptr;
    }
    CDReportCtrlBase& grid = view->GetReportCtrl();
    grid.SetRightClickHook([this](int x, int y, std::intptr_t) { OnGridContextMenu(x, y); }, 0);
    grid.EnableRightClickHook(true);
    return view;
}

bool CListReportFrame::IsDetailPaneShown()
{
    return m_detail && m_panes.GetPane(m_detail).IsShown();
}

void CListReportFrame::OnGridNotify(wxCommandEvent& event)
{
    const std::wstring key = event.GetString().ToStdWstring();
    if (event.GetEventType() == DAX_EVT_REPORT_DBLCLICK)
        OnRowActivated(key);
    else
        OnRowSelected(key);
}

void CListReportFrame::OnRowSelected(const std::wstring& key)
{
    // An empty key leaves the pane on the row it showed before.
    if (!key.empty())
        ShowDetail(key);
}

void CListReportFrame::OnRowActivated(const std::wstring& key)
{
    OnRowSelected(key);
    if (!m_detail)
        return;
    m_panes.GetPane(m_detail).Show();
    m_panes.Update();
    m_detail->SetFocus();
}

std::unique_ptr<wxMenu> CListReportFrame::BuildContextMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    for (const ListMenuItem& item : ContextMenuItems()) {
        if (item.command == 0)
            menu->AppendSeparator();
        else
            menu->Append(WxIdOfCommand(item.command), wxString(item.caption));
    }
    return menu;
}

void CListReportFrame::OnGridContextMenu(int x, int y)
{
    CDReportDBViewBase* view = GetView();
    if (!view)
        return;
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    wxWindow& grid = view->GetReportCtrl();
    const auto& choose = GetListWindowServices().chooseCommand;
    const int chosen = choose ? choose(grid, *menu, wxPoint(x, y))
                              : grid.GetPopupMenuSelectionFromUser(*menu, wxPoint(x, y));
    // A menu closed without a choice gives a negative id. A real choice is a wx id made by
    // WxIdOfCommand and is turned back into the command number.
    if (chosen > 0)
        RunContextCommand(CommandOfWxId(chosen));
}

bool CListReportFrame::RunContextCommand(int command)
{
    if (command == ListMenuCommand::TickSelected) {
        if (GetView())
            GetView()->GetReportCtrl().CheckSelectedRows(kTickAll);
        return true;
    }
    // 0 means the command copies nothing, so a column with id 0 cannot be offered for copying.
    if (const int columnId = CopyColumnOfCommand(command)) {
        CopySelectedColumn(columnId);
        return true;
    }
    return false;
}

std::wstring CListReportFrame::CopySelectedColumn(int columnId)
{
    if (!GetView())
        return {};
    const std::wstring text =
        JoinCopyValues(CollectSelectedColumnValues(GetView()->GetReportCtrl().GetCore(), columnId));
    if (!text.empty())
        CopyTextToClipboard(this, text);
    return text;
}

void CListReportFrame::LoadStatement(const std::wstring& sql, const std::wstring& headSql)
{
    if (CDReportDBViewBase* view = GetView())
        view->LoadRecords(GetListWindowServices().tradeDB(), sql, false, headSql);
}
