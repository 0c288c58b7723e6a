#include "trades/ui/OrderReportFrame.h"

#include "common/CommandIds.h"
#include "trades/ListQueryBuilders.h"
#include "trades/OrderSummaryStatements.h"
#include "trades/ui/OrderInfoView.h"
#include "trades/ui/OrderListPane.h"
#include "trades/ui/OrderReportView.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(COrderReportFrame, CDReportFrameBase);

namespace {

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

} // namespace

std::wstring COrderReportFrame::BuildQueryCondition(const TradeSearchParam& search)
{
    return BuildOrderQueryCondition(search);
}

void COrderReportFrame::LoadRows(const TradeSearchParam& search)
{
    if (GetView())
        LoadStatement(BuildOrderListStatement(search));
}

COrderInfoView* COrderReportFrame::GetOrderInfoView() const
{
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
    auto link =
        std::make_unique<CTaskPanelLinkItem>(kExportItemId, wxString::FromUTF8("导出商品记录"),
                                             wxString::FromUTF8("导出勾选的订单商品记录到CSV"));
    // Greyed: the export comes with the CSV export of the lists.
    link->SetTextColor(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    group->AddItem(std::move(link));
}

bool COrderReportFrame::OnTaskPanelItemClick(CDTaskPanelGroupItem*)
{
    return true;
}

void COrderReportFrame::CreateListToolBarItems(wxToolBar& toolBar)
{
    wxToolBarToolBase* button = toolBar.FindById(ReportFrameCommand::MultiFunction);
    if (!button)
        return;
    button->SetLabel(wxString::FromUTF8("交易商品多功能操作菜单"));
    auto* menu = new wxMenu;
    for (const SummaryEntry& entry : kSummaryEntries) {
        menu->Append(WxIdOfCommand(entry.command), wxString::FromUTF8(entry.caption),
                     wxString::FromUTF8(entry.description));
        // Enabled with the summary window.
        menu->Enable(WxIdOfCommand(entry.command), false);
    }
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
