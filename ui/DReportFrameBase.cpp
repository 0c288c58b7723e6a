/*
 * Builds a pane with a list toolbar above a splitter holding a report view and a task panel, and
 * turns commands into actions on the view's grid. CreateFrame makes the children and then binds
 * the handlers. A command goes from OnCommand to ExecuteCommand; an id unknown there is tried as a
 * drop-down tool and otherwise skipped on to other handlers. The check marks of the toggle tools
 * are read back from the grid in OnUpdateCommand, and OnSize shares a new width between list and
 * panel.
 */
#include "ui/DReportFrameBase.h"

#include "common/ReportFrameLayout.h"
#include "common/WindowMessages.h"
#include "ui/CommandUpdate.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DReportRows.h"
#include "ui/DSplitterWnd.h"
#include "ui/DTaskPanel.h"
#include "ui/DTaskPanelDlgBase.h"
#include "ui/ReportFieldsChooserDlg.h"
#include "ui/ReportFilterTextDlg.h"
#include "ui/ToolBarMenu.h"
#include "ui/WindowCall.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

// Lets wx create the frame from its class information, which needs a default constructor; the
// child windows therefore come later, in CreateFrame.
wxIMPLEMENT_DYNAMIC_CLASS(CDReportFrameBase, CDPaneFrame);

namespace {

// One toolbar entry. The tool appears only when its mask bit is set in m_toolbarMask, and its
// description serves as both the short and the long help.
struct ListTool {
    int command;
    std::uint32_t mask;
    const char* caption;
    const char* description;
    wxArtID art;
    wxItemKind kind;
};

// The list toolbar in order; a separator follows 32805, 32801 and every
// later control but the last.
const ListTool kListTools[] = {
    {ReportFrameCommand::TickAll, CDReportFrameBase::MaskTickAll, "全选", "勾选当前显示的所有记录",
     wxART_TICK_MARK, wxITEM_NORMAL},
    {ReportFrameCommand::InvertAll, CDReportFrameBase::MaskInvertAll, "全反选",
     "反选当前显示的所有记录", wxART_CROSS_MARK, wxITEM_NORMAL},
    {ReportFrameCommand::TickSelected, CDReportFrameBase::MaskTickSelected, "勾选选择",
     "勾选当前多选的记录", wxART_TICK_MARK, wxITEM_NORMAL},
    {ReportFrameCommand::InvertSelected, CDReportFrameBase::MaskInvertSelected, "反选选择",
     "反选当前多选的记录", wxART_CROSS_MARK, wxITEM_NORMAL},
    {ReportFrameCommand::Refresh, CDReportFrameBase::MaskRefresh, "刷新",
     "刷新当前列表显示，从数据库重新读取记录信息", wxART_REDO, wxITEM_NORMAL},
    {ReportFrameCommand::Hide, CDReportFrameBase::MaskHide, "隐藏",
     "勾选记录标记隐藏，可在工具中取消记录隐藏标记", wxART_DELETE, wxITEM_NORMAL},
    {ReportFrameCommand::GroupBox, CDReportFrameBase::MaskGroupBox, "分组显示",
     "在列表中按字段分组显示记录，支持多级分组显示", wxART_LIST_VIEW, wxITEM_CHECK},
    {ReportFrameCommand::Search, CDReportFrameBase::MaskSearch, "搜索",
     "在当前显示的列表中搜索符合条件的记录，支持多个条件，支持“与”“或”关系", wxART_FIND,
     wxITEM_CHECK},
    {ReportFrameCommand::FieldChooser, CDReportFrameBase::MaskFieldChooser, "显示字段",
     "显示列表中隐藏的字段；在列表中拖拽字段到显示区域外，可以隐藏字段内容", wxART_REPORT_VIEW,
     wxITEM_CHECK},
    {ReportFrameCommand::Multiline, CDReportFrameBase::MaskMultiline, "全显",
     "一列内容过多时会隐藏后半部分显示，当全显时会显示所有内容", wxART_NORMAL_FILE, wxITEM_CHECK},
    {ReportFrameCommand::Preview, CDReportFrameBase::MaskPreview, "显示图", "显示宝贝详情和图片",
     wxART_MISSING_IMAGE, wxITEM_CHECK},
    {ReportFrameCommand::Print, CDReportFrameBase::MaskPrint, "打印报表", "打印当前报表显示内容",
     wxART_PRINT, wxITEM_NORMAL},
    {ReportFrameCommand::MultiFunction, CDReportFrameBase::MaskMultiFunction, "多功能菜单", "",
     wxART_EXECUTABLE_FILE, wxITEM_DROPDOWN},
};

// Lists the tools that get no separator, so a tool added to the table gets one unless it is named
// here. The tick and invert tools stay together in pairs; with InvertAll masked out, TickAll
// stands directly beside the next tool.
bool SeparatorFollows(int command)
{
    return command != ReportFrameCommand::TickAll && command != ReportFrameCommand::TickSelected &&
           command != ReportFrameCommand::MultiFunction;
}

} // namespace

CDReportFrameBase::~CDReportFrameBase()
{
    // The view's worker may be reading rows for the view: end it while the
    // view is whole.
    if (m_view)
        m_view->StopLoader();
}

bool CDReportFrameBase::CreateFrame(wxWindow* parent, wxWindowID id)
{
    if (!CDPaneFrame::CreateFrame(parent, id))
        return false;
    // The sizer must exist before the two creators below run, as both add their windows through
    // GetSizer. If CreateClient fails, the frame's handlers stay unbound.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    if (m_listToolBarOn)
        CreateListToolBar();
    if (!CreateClient())
        return false;
    Bind(wxEVT_MENU, &CDReportFrameBase::OnCommand, this);
    Bind(wxEVT_UPDATE_UI, &CDReportFrameBase::OnUpdateCommand, this);
    Bind(DAX_EVT_WINDOW_MESSAGE, &CDReportFrameBase::OnWindowMessage, this);
    Bind(wxEVT_SIZE, &CDReportFrameBase::OnSize, this);
    return true;
}

void CDReportFrameBase::CreateListToolBar()
{
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_TEXT | wxTB_HORZ_LAYOUT);
    m_toolBar->SetName(wxString::FromUTF8("列表操作"));
    m_toolBar->SetToolBitmapSize(wxSize(17, 16));
    if (m_toolbarMask & MaskLabel)
        m_toolBar->AddControl(new wxStaticText(m_toolBar, wxID_ANY, wxEmptyString));
    for (const ListTool& tool : kListTools) {
        if (!(m_toolbarMask & tool.mask))
            continue;
        wxString description = wxString::FromUTF8(tool.description);
        m_toolBar->AddTool(tool.command, wxString::FromUTF8(tool.caption),
                           wxArtProvider::GetBitmapBundle(tool.art, wxART_TOOLBAR, wxSize(16, 16)),
                           description, tool.kind);
        m_toolBar->SetToolLongHelp(tool.command, description);
        if (SeparatorFollows(tool.command))
            m_toolBar->AddSeparator();
    }
    // Further items must go in before Realize, which wxToolBar needs after tools are added in
    // order to show them.
    CreateListToolBarItems(*m_toolBar);
    m_toolBar->Realize();
    // A bar narrower than its tools hides the last ones (GTK offers no way to
    // them): the chevron on its right then lists every tool.
    m_toolBar->SetMinSize(wxSize(1, m_toolBar->GetBestSize().y));
    m_toolsMenuButton = new wxButton(this, wxID_ANY, wxString::FromUTF8("»"), wxDefaultPosition,
                                     wxDefaultSize, wxBU_EXACTFIT);
    m_toolsMenuButton->SetToolTip(wxString::FromUTF8("更多工具"));
    // Starts hidden; OnSize shows it once the frame's width is known to be too small.
    m_toolsMenuButton->Hide();
    m_toolsMenuButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowToolsMenu(); });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_toolBar, 1, wxEXPAND);
    row->Add(m_toolsMenuButton, 0, wxEXPAND);
    GetSizer()->Add(row, 0, wxEXPAND);
}

void CDReportFrameBase::UpdateToolsMenuButton(int width)
{
    if (!m_toolBar || !m_toolsMenuButton)
        return;
    // Measures the full set of tools against the frame's width, not the bar's: the chevron itself
    // narrows the bar, so testing that could keep it shown needlessly. Tools needing 900 pixels
    // bring up the chevron at 899 and not at 900.
    const bool overflow = m_toolBar->GetBestSize().x > width;
    if (overflow != m_toolsMenuButton->IsShown())
        m_toolsMenuButton->Show(overflow);
}

void CDReportFrameBase::ShowToolsMenu()
{
    // Shown by the bar, so a choice reaches the bar's handlers, then this frame's.
    m_toolBar->UpdateWindowUI();
    // The update just before brings the tools' check and enabled states up to date for the menu
    // built from them. PopupMenu returns only after the menu has closed, so a local pointer can
    // own it.
    std::unique_ptr<wxMenu> menu = BuildToolBarMenu(*m_toolBar);
    const wxRect button = m_toolsMenuButton->GetScreenRect();
    m_toolBar->PopupMenu(menu.get(), m_toolBar->ScreenToClient(button.GetBottomLeft()));
}

bool CDReportFrameBase::CreateClient()
{
    m_splitter = new CDSplitterWnd(this);
    GetSizer()->Add(m_splitter, 1, wxEXPAND);
    // A view returned here is used as it is, so it must already be created as a child of the
    // splitter; Create is called only on the fallback view made when null comes back.
    m_view = CreateReportView(m_splitter);
    if (!m_view) {
        m_view = new CDReportDBViewBase;
        if (!m_view->Create(m_splitter)) {
            delete m_view;
            m_view = nullptr;
            return false;
        }
    }
    m_view->GetReportCtrl().SetOwnerWindow(this);

    m_taskPanel = new CDTaskPanel(m_splitter, wxID_ANY,
                                  wxVSCROLL | wxCLIP_SIBLINGS | wxCLIP_CHILDREN | wxTAB_TRAVERSAL);
    m_taskPanel->SetNotifyWindow(this);
    CreateTaskPanelItems(*m_taskPanel);
    m_taskPanel->SetTheme(TaskPanelTheme::ForCommand(CDTaskPanelDlgBase::CurrentThemeCommand()));
    // The panel is created and themed even when it is not shown, so code using m_taskPanel finds
    // it either way; the splitter then manages the view alone.
    if (m_taskPanelShown) {
        // The client area may still have no width at this point. The lower bound keeps the sash
        // position at 1 or more: a width of 0 gives 1. A splitter would take 0 as "choose the
        // middle" and a negative value as the width of the right pane.
        int width = std::max(GetClientSize().x, kReportFramePanelWidth + 1);
        m_splitter->SplitVertically(m_view, m_taskPanel, width - kReportFramePanelWidth);
    } else {
        m_taskPanel->Hide();
        m_splitter->Initialize(m_view);
    }
    return true;
}

void CDReportFrameBase::OnSize(wxSizeEvent& event)
{
    // Skipped so that the default size handling also runs and lays out the sizer; the early return
    // below relies on it to place a chevron just shown or hidden.
    event.Skip();
    const int width = event.GetSize().x;
    UpdateToolsMenuButton(width);
    // A change of height alone leaves the columns as they are.
    if (!m_taskPanelShown || !m_splitter || width == m_lastClientWidth)
        return;
    // The sash position is read before Layout, which resizes the splitter and may move the sash.
    // The computed list width is applied after Layout, when the splitter has the size that width
    // was worked out for.
    ReportFrameColumns columns = ResizeReportFrameColumns(
        m_lastClientWidth, width, m_taskPanelWidth, m_splitter->GetSashPosition());
    m_taskPanelWidth = columns.panelWidth;
    m_lastClientWidth = width;
    Layout();
    if (m_splitter->IsSplit())
        m_splitter->SetSashPosition(columns.listWidth);
}

// Returns true for each command it knows, even when there was nothing to do, so that OnCommand
// does not pass it on. Without a view it returns false for every id.
bool CDReportFrameBase::ExecuteCommand(int command)
{
    namespace Cmd = ReportFrameCommand;
    if (!m_view)
        return false;
    CDReportCtrlBase& grid = m_view->GetReportCtrl();
    switch (command) {
    case Cmd::TickAll:
    case Cmd::InvertAll:
    case Cmd::UntickAll:
        grid.CheckAllRows(command == Cmd::TickAll     ? kTickAll
                          : command == Cmd::InvertAll ? kTickInvert
                                                      : kTickNone);
        return true;
    case Cmd::TickSelected:
    case Cmd::InvertSelected:
    case Cmd::UntickSelected:
        grid.CheckSelectedRows(command == Cmd::TickSelected     ? kTickAll
                               : command == Cmd::InvertSelected ? kTickInvert
                                                                : kTickNone);
        return true;
    case Cmd::Refresh:
    case Cmd::Reload:
        // Runs the last request again with its ticks kept; before the first load there is none.
        // The strings passed are references to the view's own m_lastSql and m_lastHeadSql, so
        // LoadRecords must cope with arguments that are the members it stores the request in.
        if (m_view->GetLastDatabase() && !m_view->GetLastSql().empty())
            m_view->LoadRecords(m_view->GetLastDatabase(), m_view->GetLastSql(), true,
                                m_view->GetLastHeadSql());
        return true;
    case Cmd::FieldChooser:
        if (wxWindow* chooser = grid.GetFieldChooser()) {
            if (chooser->IsShown())
                chooser->Hide();
            else
                ShowFloating(chooser);
        }
        return true;
    case Cmd::Search:
        // An open search is ended through CancelSearch, not just hidden as the field chooser is.
        if (CReportFilterTextDlg* search = grid.GetFilterDialog()) {
            if (search->IsShown())
                search->CancelSearch();
            else
                ShowFloating(search);
        }
        return true;
    case Cmd::GroupBox:
        grid.ShowGroupBox(!grid.IsGroupBoxVisible());
        grid.Layout();
        grid.Refresh();
        return true;
    case Cmd::Multiline:
        grid.SetMultilineView(!grid.IsMultilineView());
        return true;
    case Cmd::Preview:
        TogglePreviews();
        return true;
    case Cmd::Print:
        m_view->OnFilePrintPreview();
        return true;
    case Cmd::RemoveTicked:
        // With the tick column off no record is removed, though the command still counts as
        // handled.
        if (grid.IsTickColumnOn())
            grid.RemoveCheckedRecords();
        return true;
    default:
        return false;
    }
}

void CDReportFrameBase::ShowFloating(wxWindow* window)
{
    // Move takes screen coordinates for a top-level window, hence the conversion. The window
    // returns to this spot at each showing, wherever the user had dragged it.
    window->Move(ClientToScreen(wxPoint(50, 50)));
    window->Show();
    window->Raise();
}

void CDReportFrameBase::TogglePreviews()
{
    CDReportCtrlBase& grid = m_view->GetReportCtrl();
    // One direction is chosen for all rows before the loop, so a mixed list ends up uniform: if
    // the grid reports its previews mostly shown, they are all hidden, otherwise all shown.
    const bool show = !grid.IsPreviewMostlyShown();
    // Rows without a record are passed over, and a record that has no row at the moment keeps its
    // state.
    for (const CReportRow& row : grid.GetCore().GetRows()) {
        if (row.record)
            row.record->ShowPreview(show);
    }
    // Told once after the loop, since showing or hiding previews alters row heights.
    if (grid.GetRowsWindow())
        grid.GetRowsWindow()->HeightsChanged();
}

void CDReportFrameBase::OnCommand(wxCommandEvent& event)
{
    if (!ExecuteCommand(event.GetId()) && !ShowToolDropdown(event.GetId()))
        event.Skip();
}

bool CDReportFrameBase::ShowToolDropdown(int command)
{
    // A drop-down tool's own button opens its menu as its arrow does: where
    // the bar is too narrow, its overflow menu offers the button only.
    wxToolBarToolBase* tool = m_toolBar ? m_toolBar->FindById(command) : nullptr;
    if (!tool || tool->GetKind() != wxITEM_DROPDOWN || !tool->GetDropdownMenu())
        return false;
    // After the event: chosen in the chevron's menu, that menu is still closing.
    CallAfter([this, command] {
        // The call keeps the command id and looks the tool up again, because the tool found above
        // may have been removed by the time this runs.
        if (wxToolBarToolBase* shown = m_toolBar->FindById(command))
            if (wxMenu* menu = shown->GetDropdownMenu())
                m_toolBar->PopupMenu(menu);
    });
    // Reported as handled before the menu is open, so OnCommand does not skip the event.
    return true;
}

void CDReportFrameBase::OnUpdateCommand(wxUpdateUIEvent& event)
{
    namespace Cmd = ReportFrameCommand;
    if (!m_view || !IsCommandUpdate(event)) {
        event.Skip();
        return;
    }
    CDReportCtrlBase& grid = m_view->GetReportCtrl();
    switch (event.GetId()) {
    case Cmd::FieldChooser:
        // Follows the window's real visibility, so a chooser closed from its own window also
        // unticks the tool at the next update.
        event.Check(grid.GetFieldChooser() && grid.GetFieldChooser()->IsShown());
        return;
    case Cmd::Search:
        event.Check(grid.GetFilterDialog() && grid.GetFilterDialog()->IsShown());
        return;
    case Cmd::GroupBox:
        event.Check(grid.IsGroupBoxVisible());
        return;
    case Cmd::Multiline:
        event.Check(grid.IsMultilineView());
        return;
    case Cmd::Preview:
        event.Check(grid.IsPreviewMostlyShown());
        return;
    default:
        event.Skip();
    }
}

void CDReportFrameBase::OnWindowMessage(CWindowMessageEvent& event)
{
    switch (event.Message()) {
    case WindowMessage::TaskPanelNotify:
        // LParam is read as an item pointer only when WParam is 1 and the pair is accepted; other
        // panel notifications are answered with 0 and cause no action.
        if (IsTaskPanelNotifyHandled(event.WParam(), event.LParam()) && event.WParam() == 1)
            OnTaskPanelItemClick(reinterpret_cast<CDTaskPanelGroupItem*>(event.LParam()));
        event.SetResult(0);
        return;
    case WindowMessage::ThemeChanged: {
        int command = static_cast<int>(event.WParam());
        // Stored before this frame's own panel is themed: CreateClient reads the stored command,
        // so frames created later start with the same theme.
        CDTaskPanelDlgBase::SetCurrentThemeCommand(command);
        if (m_taskPanel)
            m_taskPanel->SetTheme(TaskPanelTheme::ForCommand(command));
        Refresh();
        Update();
        event.SetResult(0);
        return;
    }
    default:
        event.Skip();
    }
}
