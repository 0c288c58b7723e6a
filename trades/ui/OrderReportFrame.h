#pragma once

// COrderReportFrame: the sub-order list of the trade workspace. A search
// record with view 1 becomes the list's statement (trades/ListQueryBuilders.h);
// the docked pane shows the focused sub-order in a COrderInfoView. The
// toolbar's multi-function button carries the goods summaries (32920-32923),
// which open a summary window over the ticked sub-orders, and the task panel
// the CSV export of the ticked sub-orders (item 8). Made by class in the
// workspace. UI thread only.

#include "common/SearchParams.h"
#include "trades/ui/ListReportFrame.h"
#include "ui/WorkspaceFrame.h"

class COrderInfoView;
class wxMenu;

class COrderReportFrame : public CListReportFrame, public CSearchListTarget<TradeSearchParam> {
public:
    static constexpr int kExportItemId = 8;

    /// The tail of the statement after the fixed FROM text.
    static std::wstring BuildQueryCondition(const TradeSearchParam& search);
    /// Starts loading the sub-orders of the search; the list fills asynchronously.
    void LoadRows(const TradeSearchParam& search) override;
    /// Points the detail pane at the sub-order (an unknown oid: an empty tid).
    void ShowOrderDetail(const std::wstring& oid);

    COrderInfoView* GetOrderInfoView() const;
    /// What task item 8 does: the ticked sub-orders to the CSV export.
    void ExportCheckedOrders();
    /// What a summary command does: a summary window over the ticked sub-orders.
    void OpenSummary(int command);
    /// The summary menu of the multi-function button (item ids from
    /// WxIdOfCommand); null without the button.
    wxMenu* GetSummaryMenu() const { return m_summaryMenu; }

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
    std::vector<std::wstring> CheckedOids() const;

    wxMenu* m_summaryMenu = nullptr;

    wxDECLARE_DYNAMIC_CLASS(COrderReportFrame);
};
