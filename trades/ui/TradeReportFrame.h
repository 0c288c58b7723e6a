#pragma once

// CTradeReportFrame: the trade list of the trade workspace. A search record
// (view not 1) becomes the list's statement (trades/ListQueryBuilders.h);
// the docked pane shows the focused trade in a CTradeInfoView. The hide
// button is on the toolbar but stays disabled until the list's commands
// come. Made by class in the workspace. UI thread only.

#include "common/SearchParams.h"
#include "trades/ui/ListReportFrame.h"
#include "ui/WorkspaceFrame.h"

class CTradeInfoView;

class CTradeReportFrame : public CListReportFrame, public CSearchListTarget<TradeSearchParam> {
public:
    CTradeReportFrame();

    /// The tail of the statement after the fixed FROM text.
    static std::wstring BuildQueryCondition(const TradeSearchParam& search);
    /// Starts loading the trades of the search; the list fills asynchronously.
    void LoadRows(const TradeSearchParam& search) override;
    /// Shows the trade in the detail pane (the same tid is only shown again).
    void ShowTradeDetail(const std::wstring& tid);

    CTradeInfoView* GetTradeInfoView() const;

protected:
    wxWindow* CreateDetailView(wxWindow* parent) override;
    void ShowDetail(const std::wstring& key) override { ShowTradeDetail(key); }
    std::vector<ListMenuItem> ContextMenuItems() const override;
    int CopyColumnOfCommand(int command) const override;
    CDReportDBViewBase* NewReportView() override;

private:
    void OnUpdateHide(wxUpdateUIEvent& event);

    wxDECLARE_DYNAMIC_CLASS(CTradeReportFrame);
};
