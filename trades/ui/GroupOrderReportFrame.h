#pragma once

// CGroupOrderReportFrame: the grouped sub-order list of the waybill-printing
// workspace. A search record of its panes becomes the list's statement
// (trades/ListQueryBuilders.h); the rows show grouped under one heading per
// receiver; the docked pane shows the focused sub-order in a COrderInfoView.
// The ticked rows become packages (one per receiver group or one per unit)
// and the groups can be split and merged (trades/GroupOrderPackages.h). The
// task panel and the multi-function menu start the list's commands
// (trades/GroupOrderCommands.h): build, print and consign, traditional
// printing, the template manager, split and merge, memo, flag and detail
// downloads. A command given while a refresh holds the ticks waits until
// they are back on the rows read again, so it acts on the ticked sub-orders
// still listed and on none other. Made by class in the workspace. UI thread
// only.

#include "common/SearchParams.h"
#include "db/PackageInfoList.h"
#include "trades/GroupOrderCommands.h"
#include "trades/ui/ListReportFrame.h"
#include "ui/WorkspaceFrame.h"

class COrderInfoView;
class CReportGridCore;
class wxMenu;

class CGroupOrderReportFrame : public CListReportFrame,
                               public CSearchListTarget<PrintExpressSearchParam>,
                               private IGroupOrderListSide {
public:
    static constexpr int kSplitItemId = GroupOrderItem::Split;
    static constexpr int kMergeItemId = GroupOrderItem::Merge;

    /// The tail of the statement after the fixed FROM text.
    static std::wstring BuildQueryCondition(const PrintExpressSearchParam& search);
    /// Starts loading the sub-orders of the search; the list fills
    /// asynchronously. Without a view, nothing happens.
    void LoadRows(const PrintExpressSearchParam& search) override;
    /// Points the detail pane at the sub-order (an unknown oid: an empty tid).
    void ShowOrderDetail(const std::wstring& oid);
    COrderInfoView* GetOrderInfoView() const;

    /// One package per receiver group holding ticked rows, appended.
    void CollectPackagesByGroup(CPackageInfoList& packages) override;
    /// One package per unit of every ticked sub-order, appended.
    void CollectPackagesPerUnit(CPackageInfoList& packages) override;
    /// "拆单": ticked rows move into groups of their own.
    void OnSplitOrders();
    /// "合并订单": ticked rows of one buyer share a group; rows of different
    /// buyers are refused with a message.
    void OnMergeOrders();

    /// The tids of the ticked rows, each once, appended; their number.
    int GetCheckedTids(std::vector<std::wstring>& tids) const;
    /// Runs what a task-panel item id or a menu command stands for; while a
    /// refresh holds the ticks, once it has put them back (a later command
    /// takes its place, a new search drops it).
    void RunAction(GroupOrderAction action);
    void OnBuildPackagesAndPrint();
    void OnBuildPackagesPerUnit();
    void OnTraditionalPrint();
    void OnOpenTemplateManager();
    void OnUpdateMemo();
    void OnUpdateFlag();
    void OnDownloadDetails();
    /// Command 32934, reached by its id only.
    void OnLogisticsTrace();
    /// The multi-function menu (item ids from WxIdOfCommand); null without the button.
    wxMenu* GetMultiFunctionMenu() const { return m_multiMenu; }

protected:
    void CreateTaskPanelItems(CDTaskPanel& taskPanel) override;
    void CreateListToolBarItems(wxToolBar& toolBar) override;
    bool OnTaskPanelItemClick(CDTaskPanelGroupItem* item) override;
    wxWindow* CreateDetailView(wxWindow* parent) override;
    void ShowDetail(const std::wstring& key) override { ShowOrderDetail(key); }
    std::vector<ListMenuItem> ContextMenuItems() const override;
    int CopyColumnOfCommand(int command) const override;
    CDReportDBViewBase* NewReportView() override;

private:
    /// The view's grid when it has rows, else null.
    CReportGridCore* GridWithRows() const;
    void RunBuildChain(PackageCollection collection);
    /// The ticked tids; none: the prompt and an empty list.
    std::vector<std::wstring> TickedTidsOrTell(const wchar_t* prompt);

    /// Re-runs the query keeping the ticks (command 32828).
    void Refresh() override;
    void RunWaitingAction();

    wxMenu* m_multiMenu = nullptr;
    GroupOrderAction m_waitingAction = GroupOrderAction::None;

    wxDECLARE_DYNAMIC_CLASS(CGroupOrderReportFrame);
};
