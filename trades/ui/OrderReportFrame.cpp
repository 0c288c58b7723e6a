/*
 * Runs the sub-order list: a search becomes SQL for the view, and the ticked rows feed the CSV
 * export and the summaries. Both actions collect the ticked oids when invoked and stop with a
 * message if there are none. Each then prefers a callback from the list services and falls back to
 * the program's own window. Detail pane and context menu come from helpers shared with the grouped
 * list.
 */
#include "trades/ui/OrderReportFrame.h"

#include "common/CommandIds.h"
#include "goods/ui/ExportCSVDlg.h"
#include "goods/ui/SummaryReportFrame.h"
#include "trades/ListQueryBuilders.h"
#include "trades/OrderSummaryStatements.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/OrderInfoView.h"
#include "trades/ui/OrderListPane.h"
#include "trades/ui/OrderReportView.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(COrderReportFrame, CDReportFrameBase);

namespace {

// Captions and descriptions are UTF-8 bytes and must pass through wxString::FromUTF8 before
// display.
struct SummaryEntry {
    int command;
    const char* caption;
    const char* description;
};

const SummaryEntry kSummaryEntries[] = {
    {OrderSummaryCommand::ByNumIid, "按商品ID汇总", "勾选列表订单，按商品ID汇总显示报表"},
    {OrderSummaryCommand::ByOuterIid, "按商品外部编码汇总",
     "勾选列表订单，按商品外部编码outer_iid汇总显示报表"},
    {OrderSummaryCommand::BySkuId, "按SKU汇总", "勾选列表订单，按商品销售属性汇总显示报表"},
    {OrderSummaryCommand::ByOuterSkuId, "按SKU外部编码汇总",
     "勾选列表订单，按商品销售属性外部编码outer_sku_id汇总显示报表"},
};

void ShowListMessage(wxWindow& owner, const char* utf8Message)
{
    ShowListMessageBox(owner, wxString::FromUTF8(utf8Message));
}

} // namespace

std::wstring COrderReportFrame::BuildQueryCondition(const TradeSearchParam& search)
{
    return BuildOrderQueryCondition(search);
}

void COrderReportFrame::LoadRows(const TradeSearchParam& search)
{
    // The head page statement gets the builder function itself, so both statements come from the
    // same SQL builder and cannot drift apart. Without a view there is nothing to load into.
    if (GetView())
        LoadStatement(BuildOrderListStatement(search),
                      HeadPageStatement(search, BuildOrderListStatement));
}

COrderInfoView* COrderReportFrame::GetOrderInfoView() const
{
    // The unchecked cast relies on CreateDetailView making a COrderInfoView. Returning another
    // window class there would break this. A null pointer passes through, and ShowOrderInView
    // accepts it.
    return static_cast<COrderInfoView*>(GetDetailWindow());
}

void COrderReportFrame::ShowOrderDetail(const std::wstring& oid)
{
    ShowOrderInView(GetOrderInfoView(), oid);
}

void COrderReportFrame::CreateTaskPanelItems(CDTaskPanel& taskPanel)
{
    CDTaskPanelGroup* group = taskPanel.AddGroup(wxString::FromUTF8("导出操作"));
    group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    group->AddItem(
        std::make_unique<CTaskPanelLinkItem>(kExportItemId, wxString::FromUTF8("导出商品记录"),
                                             wxString::FromUTF8("导出勾选的订单商品记录到CSV")));
}

bool COrderReportFrame::OnTaskPanelItemClick(CDTaskPanelGroupItem* item)
{
    if (item && item->GetID() == kExportItemId)
        ExportCheckedOrders();
    return true;
}

std::vector<std::wstring> COrderReportFrame::CheckedOids() const
{
    // The view's row keys are oids. Without a view the result is empty, which callers treat as
    // nothing ticked.
    std::vector<std::wstring> oids;
    if (GetView())
        GetView()->GetTickedKeys(oids);
    return oids;
}

void COrderReportFrame::ExportCheckedOrders()
{
    std::vector<std::wstring> oids = CheckedOids();
    if (oids.empty()) {
        ShowListMessage(*this, "请勾选要导出的记录");
        return;
    }
    // A set callback takes over the oids and replaces the dialog, so the return must follow the
    // move.
    if (const auto& exportOrders = GetListWindowServices().exportOrders) {
        exportOrders(std::move(oids));
        return;
    }
    CExportOrderCSVDlg dialog(nullptr, GetListWindowServices().tradeDB());
    dialog.SetKeys(std::move(oids));
    dialog.ShowModal();
}

void COrderReportFrame::OpenSummary(int command)
{
    // Both statements below use this one key list, so the totals cover the same sub-orders as the
    // detail rows. The command changes just the detail statement.
    const std::wstring keyList = BuildSummaryKeyList(CheckedOids());
    if (keyList.empty()) {
        ShowListMessage(*this, "请勾选要汇总的记录");
        return;
    }
    const std::wstring detail = BuildOrderSummaryStatement(command, keyList);
    const std::wstring totals = BuildOrderSummaryTotalsStatement(keyList);
    if (const auto& open = GetListWindowServices().openSummary)
        open(detail, totals);
    else
        OpenSummaryReport(detail, totals);
}

void COrderReportFrame::CreateListToolBarItems(wxToolBar& toolBar)
{
    // A tool bar without this button gets no menu, and GetSummaryMenu stays null.
    wxToolBarToolBase* button = toolBar.FindById(ReportFrameCommand::MultiFunction);
    if (!button)
        return;
    button->SetLabel(wxString::FromUTF8("交易商品多功能操作菜单"));
    auto* menu = new wxMenu;
    for (const SummaryEntry& entry : kSummaryEntries) {
        // Append and Bind must convert the command with the same WxIdOfCommand, or a chosen item
        // would not find its handler.
        menu->Append(WxIdOfCommand(entry.command), wxString::FromUTF8(entry.caption),
                     wxString::FromUTF8(entry.description));
        // The drop-down menu's choices reach the tool bar, not the frame.
        const int command = entry.command;
        // The handler runs long after the loop, so it holds its own copy of the command. It also
        // holds this frame, which must still exist when an item is chosen.
        menu->Bind(
            wxEVT_MENU, [this, command](wxCommandEvent&) { OpenSummary(command); },
            WxIdOfCommand(command));
    }
    // The tool takes ownership of the menu and deletes it, so m_summaryMenu is a plain pointer
    // that must not be deleted here.
    toolBar.SetDropdownMenu(ReportFrameCommand::MultiFunction, menu);
    m_summaryMenu = menu;
}

wxWindow* COrderReportFrame::CreateDetailView(wxWindow* parent)
{
    return CreateOrderInfoView(parent);
}

std::vector<ListMenuItem> COrderReportFrame::ContextMenuItems() const
{
    return OrderListContextMenuItems();
}

int COrderReportFrame::CopyColumnOfCommand(int command) const
{
    return OrderListCopyColumn(command);
}

CDReportDBViewBase* COrderReportFrame::NewReportView()
{
    return new COrderReportView;
}
