/*
 * Turns a tid and oid into HTML pages, one for each tab. Setting the key loads the trade if needed
 * and then shows the selected tab, which builds that tab's page and hands it to the browser. The
 * loaded trade is shared by the pages and the buyer card, and without it neither is shown.
 */
#include "trades/ui/OrderInfoView.h"

#include "common/StringHelpers.h"
#include "trades/BuyerCard.h"
#include "trades/OperLogPage.h"
#include "trades/PackagesPage.h"
#include "trades/PostedFields.h"
#include "trades/TradeDetailData.h"
#include "trades/TradePages.h"
#include "trades/ui/BuyerCardPopup.h"

COrderInfoView::COrderInfoView(DetailViewServices services) : m_services(std::move(services)) {}

void COrderInfoView::CreateTabs(CHtmlTabControl& tabs)
{
    // The order of these calls must follow the Tab enum, because a tab's index picks its page: the
    // third tab has index 2, which is kPackagesTab.
    tabs.AddTab(wxString::FromUTF8("所属订单信息"));
    tabs.AddTab(wxString::FromUTF8("当前子订单信息"));
    tabs.AddTab(wxString::FromUTF8("包裹信息"));
    tabs.AddTab(wxString::FromUTF8("操作日志"));
    tabs.ChangeSelection(kOrderTab);
}

void COrderInfoView::SetKey(const std::wstring& tid, const std::wstring& oid)
{
    if (tid != m_tid) {
        // The old trade goes before the load, so a database that cannot be opened leaves no trade
        // instead of one belonging to another tid.
        m_trade.reset();
        m_tid = tid;
        m_oid = oid;
        if (CUserDB* db = m_services.tradeDB())
            m_trade = db->LoadTradeWithOrders(tid);
    } else {
        m_oid = oid;
    }
    // Without a tab control the key and trade are just stored.
    if (GetTabControl())
        ShowTab(GetTabControl()->GetSelection());
}

void COrderInfoView::ShowOrderByOid(const std::wstring& oid)
{
    CUserDB* db = m_services.tradeDB();
    // With no database the tid is empty, which drops a trade loaded for another tid.
    SetKey(db ? db->GetTidOfOid(oid) : std::wstring(), oid);
}

std::wstring COrderInfoView::BuildTabPage(int index)
{
    if (!m_trade)
        return {};
    switch (index) {
    case kTradeTab:
        return BuildOrderViewTradePage(*m_trade, m_services.settings);
    case kOrderTab:
        return BuildOrderViewOrderPage(*m_trade, m_oid, m_services.settings);
    // Packages and log rows are read again on each build, unlike the trade. Without a database the
    // page is built from an empty batch.
    case kPackagesTab: {
        PackageBatchRecords packages;
        if (CUserDB* db = m_services.tradeDB())
            db->LoadPackagesOfOid(m_oid, packages);
        return BuildOrderPackagesPage(packages, *m_trade, m_oid);
    }
    case kOperLogTab: {
        std::vector<OperLogRow> rows;
        CUserDB* db = m_services.tradeDB();
        // A log that cannot be read shows as an empty one.
        if (db == nullptr || !LoadOperLogRows(*db, OperLogKey::Oid, m_oid, rows))
            rows.clear();
        return BuildOperLogPage(rows);
    }
    default:
        return {};
    }
}

void COrderInfoView::ShowTab(int index)
{
    // A negative index means no tab is selected. Returning here also leaves m_shownPage matching
    // what the browser last received.
    if (index < 0 || !m_trade || GetBrowse() == nullptr)
        return;
    m_shownPage = BuildTabPage(index);
    GetBrowse()->LoadHtmlText(m_shownPage);
}

void COrderInfoView::OnPageCommand(const std::wstring& command, const std::wstring& postedData)
{
    if (EqualsNoCase(command, L"tb_orv:dax_open_decrypt_batch"))
        ShowBuyerCard(postedData);
}

void COrderInfoView::ShowBuyerCard(const std::wstring& postedData)
{
    // The posted tid only has to be present. The card is filled from the loaded trade, not from a
    // trade looked up by that tid.
    if (PostedFieldValue(postedData, L"tid").empty() || !m_trade)
        return;
    ShowBuyerCardPopup(this, m_trade->trade, m_services);
}

bool COrderInfoView::OnBuyerCardLinkClick(const MarkupElement& element,
                                          const DetailPageSettings& settings,
                                          const std::function<bool(const std::string&)>& openUrl)
{
    // No nick means the click was not on the card's link, and nothing is opened.
    const std::optional<std::wstring> nick = BuyerNickOfCardClick(element);
    if (!nick)
        return false;
    openUrl(BuildChatContactUrl(settings, *nick));
    return true;
}
