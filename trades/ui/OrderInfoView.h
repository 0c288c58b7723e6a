#pragma once

// COrderInfoView: the detail view under the sub-order lists (pane "订单信息").
// It shows one sub-order in four tabs: the trade it belongs to, the
// sub-order itself (shown first), the packages holding it and its operation
// log, and answers the "查看买家信息" command with the buyer card. The lists
// point it at a sub-order with SetKey; the trade is read again only for
// another tid. Pages are built by the core (trades/TradePages.h and its
// siblings). UI thread only.

#include "common/MarkupElement.h"
#include "db/TradeWithOrders.h"
#include "trades/ui/DetailViewServices.h"
#include "ui/html/HtmlTabView.h"

#include <functional>
#include <memory>
#include <string>

class COrderInfoView : public CHtmlTabView {
public:
    enum Tab { kTradeTab, kOrderTab, kPackagesTab, kOperLogTab };

    explicit COrderInfoView(DetailViewServices services = DefaultDetailViewServices());

    /// Points the view at a sub-order and shows the selected tab. The trade
    /// is loaded only when the tid differs from the current one; a trade
    /// that is not stored leaves the browser on its page.
    void SetKey(const std::wstring& tid, const std::wstring& oid);
    /// SetKey with the stored sub-order's tid (empty when it is not stored).
    void ShowOrderByOid(const std::wstring& oid);
    /// The page of the tab; empty for an unknown tab or without a trade.
    std::wstring BuildTabPage(int index);
    void ShowTab(int index) override;
    void OnPageCommand(const std::wstring& command, const std::wstring& postedData) override;
    /// Decrypts the loaded trade's buyer into the card, when the body posts a tid.
    void ShowBuyerCard(const std::wstring& postedData);

    /// A click on a buyer card (of either view): the nick's hyperlink opens
    /// the chat-contact page in the browser. True when the click was on a
    /// hyperlink.
    static bool OnBuyerCardLinkClick(const MarkupElement& element,
                                     const DetailPageSettings& settings,
                                     const std::function<bool(const std::string&)>& openUrl);

    const std::wstring& GetTid() const { return m_tid; }
    const std::wstring& GetOid() const { return m_oid; }
    const TradeWithOrders* GetTrade() const { return m_trade.get(); }
    /// The page last loaded into the browser.
    const std::wstring& GetShownPage() const { return m_shownPage; }

protected:
    void CreateTabs(CHtmlTabControl& tabs) override;

private:
    DetailViewServices m_services;
    std::wstring m_tid;
    std::wstring m_oid;
    std::unique_ptr<TradeWithOrders> m_trade;
    std::wstring m_shownPage;
};
