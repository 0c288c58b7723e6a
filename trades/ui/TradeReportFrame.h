#pragma once

// CTradeReportFrame: the trade list of the trade workspace. A search record
// (view not 1) becomes the list's statement (trades/ListQueryBuilders.h);
// the docked pane shows the focused trade in a CTradeInfoView. The task
// panel (memo, flag, CSV export; with the gift plug-in first the gift-shipping
// group, CTradeGiftPanel), the toolbar's hide button and its
// multi-function menu (32909-32919) run the commands on the ticked trades,
// each through its dialog, and reload the list afterwards where the command
// changed trades. Made by class in the workspace. UI thread only.

#include "common/SearchParams.h"
#include "trades/ui/ListReportFrame.h"
#include "trades/ui/TradeGiftPanel.h"
#include "ui/WorkspaceFrame.h"

class CTradeInfoView;
class wxMenu;

/// The trade list's own commands: task-panel items and multi-function menu.
namespace TradeListCommand {
inline constexpr int MemoItem = 8;
inline constexpr int FlagItem = 10;
inline constexpr int ExportItem = 13;
inline constexpr int MemoHistory = 32909;
inline constexpr int Details = 32910;
inline constexpr int DummySend = 32911;
inline constexpr int SellerDelivery = 32912;
inline constexpr int DelayReceiveTime = 32913;
inline constexpr int Unhide = 32914;
inline constexpr int CustomFields = 32915;
// 32916-32919: the summaries (TradeSummaryCommand).
} // namespace TradeListCommand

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

    /// Runs a command of the menu or the hide button (32807); false for a
    /// command the list does not run.
    bool RunTradeListCommand(int command);
    /// The multi-function menu (item ids from WxIdOfCommand); null without
    /// the toolbar button.
    wxMenu* GetCommandMenu() const { return m_commandMenu; }
    /// The ticked trades' keys; none without a view.
    std::vector<std::wstring> CheckedTids() const;
    /// What 32909 does: the memo histories into the 卖家备注 cells, then the
    /// multi-line view.
    void ShowMemoHistory();
    /// The gift-shipping group's keeper; null without the gift plug-in.
    CTradeGiftPanel* GetGiftPanel() const { return m_giftPanel.get(); }

protected:
    void CreateTaskPanelItems(CDTaskPanel& taskPanel) override;
    void CreateListToolBarItems(wxToolBar& toolBar) override;
    bool OnTaskPanelItemClick(CDTaskPanelGroupItem* item) override;
    wxWindow* CreateDetailView(wxWindow* parent) override;
    void ShowDetail(const std::wstring& key) override { ShowTradeDetail(key); }
    std::vector<ListMenuItem> ContextMenuItems() const override;
    int CopyColumnOfCommand(int command) const override;
    CDReportDBViewBase* NewReportView() override;

private:
    /// Asks the gift plug-in (then unloaded) and applies its workspace
    /// settings; true in gift-shipping mode.
    bool IsGiftPlugInPresent();
    void CreateGiftPanel(CDTaskPanel& taskPanel);
    /// The ship button of the gift group.
    void OnGiftConsign();
    void Reload();
    void OpenSummary(int command);
    /// Writes the texts (by tid) into the 卖家备注 cells of the ticked rows.
    void WriteMemoCells(const std::vector<std::wstring>& tids,
                        const std::vector<std::wstring>& texts);

    wxMenu* m_commandMenu = nullptr;
    std::unique_ptr<CTradeGiftPanel> m_giftPanel;

    wxDECLARE_DYNAMIC_CLASS(CTradeReportFrame);
};
