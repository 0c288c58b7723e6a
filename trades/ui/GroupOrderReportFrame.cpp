#include "trades/ui/GroupOrderReportFrame.h"

#include "common/AppUserList.h"
#include "trades/GroupOrderPackages.h"
#include "trades/ListQueryBuilders.h"
#include "trades/ui/GroupOrderReportView.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/OrderInfoView.h"
#include "trades/ui/OrderListPane.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"


wxIMPLEMENT_DYNAMIC_CLASS(CGroupOrderReportFrame, CDReportFrameBase);

std::wstring CGroupOrderReportFrame::BuildQueryCondition(const PrintExpressSearchParam& search)
{
    return BuildGroupOrderQueryCondition(search);
}

void CGroupOrderReportFrame::LoadRows(const PrintExpressSearchParam& search)
{
    if (GetView())
        LoadStatement(BuildGroupOrderListStatement(search));
}

COrderInfoView* CGroupOrderReportFrame::GetOrderInfoView() const
{
    return static_cast<COrderInfoView*>(GetDetailWindow());
}

void CGroupOrderReportFrame::ShowOrderDetail(const std::wstring& oid)
{
    ShowOrderInView(GetOrderInfoView(), oid);
}

CReportGridCore* CGroupOrderReportFrame::GridWithRows() const
{
    CDReportDBViewBase* view = GetView();
    if (!view || view->GetReportCtrl().GetCore().GetRows().empty())
        return nullptr;
    return &view->GetReportCtrl().GetCore();
}

void CGroupOrderReportFrame::CollectPackagesByGroup(CPackageInfoList& packages)
{
    if (const CReportGridCore* grid = GridWithRows())
        ::CollectPackagesByGroup(*grid, {g_AppUserList, GetListWindowServices().tradeDB()},
                                 packages);
}

void CGroupOrderReportFrame::CollectPackagesPerUnit(CPackageInfoList& packages)
{
    CDReportDBViewBase* view = GetView();
    if (!view || view->GetReportCtrl().GetCore().GetRecords().empty())
        return;
    ::CollectPackagesPerUnit(view->GetReportCtrl().GetCore(),
                             {g_AppUserList, GetListWindowServices().tradeDB()}, packages);
}

void CGroupOrderReportFrame::OnSplitOrders()
{
    CReportGridCore* grid = GridWithRows();
    if (grid && SplitTickedOrders(*grid) > 0)
        GetView()->GetReportCtrl().Populate();
}

void CGroupOrderReportFrame::OnMergeOrders()
{
    CReportGridCore* grid = GridWithRows();
    if (!grid)
        return;
    switch (MergeTickedOrders(*grid)) {
    case MergeOutcome::Merged:
        GetView()->GetReportCtrl().Populate();
        break;
    case MergeOutcome::BuyersDiffer:
        ShowListMessageBox(*this, wxString(kMergeBuyersDifferText));
        break;
    case MergeOutcome::NothingTicked:
        break;
    }
}

void CGroupOrderReportFrame::CreateTaskPanelItems(CDTaskPanel& taskPanel)
{
    CDTaskPanelGroup* group = taskPanel.AddGroup(wxString::FromUTF8("订单拆/合操作"));
    group->AddItem(std::make_unique<CTaskPanelLinkItem>(
        kSplitItemId, wxString::FromUTF8("拆单"),
        wxString::FromUTF8("相同买家的订单，按勾选订单个数，拆分成多个包裹，一个订单一个面单")));
    group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    group->AddItem(std::make_unique<CTaskPanelLinkItem>(
        kMergeItemId, wxString::FromUTF8("合并订单"),
        wxString::FromUTF8("合并相同买家的订单到同一个包裹，一次只能执行一个买家的订单合并")));
}

bool CGroupOrderReportFrame::OnTaskPanelItemClick(CDTaskPanelGroupItem* item)
{
    if (item && item->GetID() == kSplitItemId)
        OnSplitOrders();
    else if (item && item->GetID() == kMergeItemId)
        OnMergeOrders();
    return true;
}

wxWindow* CGroupOrderReportFrame::CreateDetailView(wxWindow* parent)
{
    return CreateOrderInfoView(parent);
}

std::vector<ListMenuItem> CGroupOrderReportFrame::ContextMenuItems() const
{
    return OrderListContextMenuItems();
}

int CGroupOrderReportFrame::CopyColumnOfCommand(int command) const
{
    return OrderListCopyColumn(command);
}

CDReportDBViewBase* CGroupOrderReportFrame::NewReportView()
{
    return new CGroupOrderReportView;
}
