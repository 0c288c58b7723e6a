#pragma once

// CGroupOrderReportFrame: the grouped sub-order list of the waybill-printing
// workspace. A search record of its panes becomes the list's statement
// (trades/ListQueryBuilders.h); the rows show grouped under one heading per
// receiver; the docked pane shows the focused sub-order in a COrderInfoView.
// The ticked rows become packages (one per receiver group or one per unit)
// and the groups can be split and merged (trades/GroupOrderPackages.h); the
// task panel offers splitting (item 6) and merging (item 7). Made by class in
// the workspace. UI thread only.

#include "common/SearchParams.h"
#include "db/PackageInfoList.h"
#include "trades/ui/ListReportFrame.h"
#include "ui/WorkspaceFrame.h"

class COrderInfoView;
class CReportGridCore;

class CGroupOrderReportFrame : public CListReportFrame,
                               public CSearchListTarget<PrintExpressSearchParam> {
public:
    static constexpr int kSplitItemId = 6;
    static constexpr int kMergeItemId = 7;

    /// The tail of the statement after the fixed FROM text.
    static std::wstring BuildQueryCondition(const PrintExpressSearchParam& search);
    /// Starts loading the sub-orders of the search; the list fills
    /// asynchronously. Without a view, nothing happens.
    void LoadRows(const PrintExpressSearchParam& search) override;
    /// Points the detail pane at the sub-order (an unknown oid: an empty tid).
    void ShowOrderDetail(const std::wstring& oid);
    COrderInfoView* GetOrderInfoView() const;

    /// One package per receiver group holding ticked rows, appended.
    void CollectPackagesByGroup(CPackageInfoList& packages);
    /// One package per unit of every ticked sub-order, appended.
    void CollectPackagesPerUnit(CPackageInfoList& packages);
    /// "拆单": ticked rows move into groups of their own.
    void OnSplitOrders();
    /// "合并订单": ticked rows of one buyer share a group; rows of different
    /// buyers are refused with a message.
    void OnMergeOrders();

protected:
    void CreateTaskPanelItems(CDTaskPanel& taskPanel) override;
    bool OnTaskPanelItemClick(CDTaskPanelGroupItem* item) override;
    wxWindow* CreateDetailView(wxWindow* parent) override;
    void ShowDetail(const std::wstring& key) override { ShowOrderDetail(key); }
    std::vector<ListMenuItem> ContextMenuItems() const override;
    int CopyColumnOfCommand(int command) const override;
    CDReportDBViewBase* NewReportView() override;

private:
    /// The view's grid when it has rows, else null.
    CReportGridCore* GridWithRows() const;

    wxDECLARE_DYNAMIC_CLASS(CGroupOrderReportFrame);
};
