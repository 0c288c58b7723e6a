#pragma once

// CTradeInfoView: the detail view under the trade list (pane "订单信息"). It
// shows the focused trade in three tabs (the trade with its sub-orders, its
// packages, its operation log) and answers the page's commands: the buyer
// card, the extension of the virtual number and the chat with the buyer.
// The list shows a trade with ShowTradeByTid (or hands over one it loaded
// with SetTrade); the same tid is not read again. Pages are built by the core
// (trades/TradePages.h and its siblings). UI thread only.

#include "db/TradeWithOrders.h"
#include "trades/ui/DetailViewServices.h"
#include "ui/html/HtmlTabView.h"

#include <memory>
#include <string>

class CTradeInfoView : public CHtmlTabView {
public:
    enum Tab { kTradeTab, kPackagesTab, kOperLogTab };

    explicit CTradeInfoView(DetailViewServices services = DefaultDetailViewServices());

    /// Loads the trade unless it is the one shown, then shows the selected
    /// tab. A trade that is not stored leaves the browser on its page.
    void ShowTradeByTid(const std::wstring& tid);
    /// Takes the tid and its loaded trade (null: none), then shows the
    /// selected tab.
    void SetTrade(const std::wstring& tid, std::unique_ptr<TradeWithOrders> trade);

    /// The page of the tab; empty for an unknown tab or without a trade.
    std::wstring BuildTabPage(int index);
    void ShowTab(int index) override;
    void OnPageCommand(const std::wstring& command, const std::wstring& postedData) override;
    /// The buyer card of the loaded trade, when the body posts a tid; the
    /// trade page is built again afterwards (a decryption may store a
    /// virtual number).
    void ShowBuyerCard(const std::wstring& postedData);
    /// Extends the loaded trade's virtual number, when the body posts a tid;
    /// on success the trade page shows the new expiry.
    void ExtendVirtualNumber(const std::wstring& postedData);

    const std::wstring& GetTid() const { return m_tid; }
    const TradeWithOrders* GetTrade() const { return m_trade.get(); }
    /// The page last loaded into the browser.
    const std::wstring& GetShownPage() const { return m_shownPage; }

protected:
    void CreateTabs(CHtmlTabControl& tabs) override;

private:
    void LoadPage(int index);

    DetailViewServices m_services;
    std::wstring m_tid;
    std::unique_ptr<TradeWithOrders> m_trade;
    std::wstring m_shownPage;
};
