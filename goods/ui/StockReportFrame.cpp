/*
 * Shows the goods that match a search record, in a grid with its own toolbar. The base class
 * builds the window, and the overrides here supply the grid view and the buttons. CreateFrame has
 * to succeed before a load shows anything, because each load turns the record into SQL and passes
 * it to the view together with the record's database. Without a view, loads do nothing and the
 * getters return null.
 */
#include "goods/ui/StockReportFrame.h"

#include "db/UserStockDB.h"
#include "goods/StockListStatement.h"
#include "goods/ui/StockReportView.h"
#include "ui/ReportFieldsChooserDlg.h"

#include <wx/artprov.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

// Creation through wxWidgets class information needs the default constructor; the window itself is
// made later by CreateFrame.
wxIMPLEMENT_DYNAMIC_CLASS(CStockReportFrame, CDReportFrameBase);

namespace {

struct StockTool {
    int command;
    const wchar_t* caption;
    wxArtID art;
    wxItemKind kind;
};

namespace Cmd = ReportFrameCommand;

// The order here is the order on the toolbar. The wxITEM_CHECK entries are toggle buttons, the
// others plain ones.
const StockTool kStockTools[] = {
    {Cmd::TickAll, L"勾选全部", wxART_TICK_MARK, wxITEM_NORMAL},
    {Cmd::InvertAll, L"反选全部", wxART_CROSS_MARK, wxITEM_NORMAL},
    {Cmd::TickSelected, L"勾选选择", wxART_TICK_MARK, wxITEM_NORMAL},
    {Cmd::InvertSelected, L"反选选择", wxART_CROSS_MARK, wxITEM_NORMAL},
    {Cmd::Refresh, L"刷新", wxART_REDO, wxITEM_NORMAL},
    {Cmd::Hide, L"删除勾选", wxART_DELETE, wxITEM_NORMAL},
    {Cmd::Search, L"搜索", wxART_FIND, wxITEM_CHECK},
    {Cmd::GroupBox, L"分组显示", wxART_LIST_VIEW, wxITEM_CHECK},
    {Cmd::FieldChooser, L"显示字段", wxART_REPORT_VIEW, wxITEM_CHECK},
    {Cmd::MultiFunction, L"多功能菜单", wxART_EXECUTABLE_FILE, wxITEM_NORMAL},
};

} // namespace

CStockReportFrame::CStockReportFrame()
{
    // Only this list's own buttons: none of the base's.
    ToolbarButtonMask() = 0;
}

bool CStockReportFrame::CreateFrame(wxWindow* parent, wxWindowID id)
{
    if (!CDReportFrameBase::CreateFrame(parent, id))
        return false;
    if (wxToolBar* toolBar = GetListToolBar())
        toolBar->SetId(kToolBarId);
    // Bound after the base's handler, so these run first.
    for (int inert : {Cmd::Refresh, Cmd::Hide})
        Bind(
            wxEVT_MENU, [](wxCommandEvent&) {}, inert);
    // None of these handlers calls Skip, so a command handled here goes no further. The field
    // chooser is toggled: a visible one is hidden, a hidden one is placed and shown.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent&) {
            CDReportCtrlBase* grid = GetReportCtrl();
            wxWindow* chooser = grid ? grid->GetFieldChooser() : nullptr;
            if (!chooser)
                return;
            if (chooser->IsShown()) {
                chooser->Hide();
                return;
            }
            // The place is worked out at each showing, so it follows the frame: with the client
            // area at screen (200, 100) the chooser opens at (205, 105).
            chooser->Move(ClientToScreen(wxPoint(5, 5)));
            chooser->Show();
        },
        Cmd::FieldChooser);
    Bind(
        wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(false); }, Cmd::MultiFunction);
    return true;
}

void CStockReportFrame::CreateListToolBarItems(wxToolBar& toolBar)
{
    bool first = true;
    for (const StockTool& tool : kStockTools) {
        // A bar goes before each tool but the first, so ten tools get nine bars.
        if (!first)
            toolBar.AddControl(new wxStaticText(&toolBar, wxID_ANY, L"|"));
        first = false;
        toolBar.AddTool(tool.command, tool.caption,
                        wxArtProvider::GetBitmapBundle(tool.art, wxART_TOOLBAR, wxSize(16, 16)),
                        tool.caption, tool.kind);
    }
}

CDReportDBViewBase* CStockReportFrame::CreateReportView(wxWindow* splitter)
{
    auto* view = new CStockReportView;
    // A view that could not be created is deleted here, and the caller gets null.
    if (!view->Create(splitter)) {
        delete view;
        return nullptr;
    }
    return view;
}

CStockReportView* CStockReportFrame::GetStockView() const
{
    return dynamic_cast<CStockReportView*>(GetView());
}

CDReportCtrlBase* CStockReportFrame::GetReportCtrl() const
{
    CStockReportView* view = GetStockView();
    return view ? &view->GetReportCtrl() : nullptr;
}

void CStockReportFrame::Load(const GoodsSearchParam& record)
{
    // The three public loads all end here; what they list differs only by the record they are
    // given. The current time goes into the statement, so the same record can give another list
    // later.
    if (CStockReportView* view = GetStockView())
        view->LoadRecords(record.database, BuildStockListSql(record, CurrentTime()), false);
}

void CStockReportFrame::LoadOnSaleGoods(const GoodsSearchParam& record)
{
    Load(record);
}

void CStockReportFrame::LoadWarehouseGoods(const GoodsSearchParam& record)
{
    Load(record);
}

void CStockReportFrame::LoadLocalGoods(const GoodsSearchParam& record)
{
    Load(record);
}
