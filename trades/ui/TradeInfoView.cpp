/*
 * Shows one trade as HTML pages in three tabs and runs the commands those pages send back. A trade
 * comes in through ShowTradeByTid or SetTrade and is kept in m_trade; LoadPage has BuildTabPage
 * turn it into a page and hands that to the browser. Packages, log and virtual number are read
 * from the database on each build of their page, so a command that stored a new number only needs
 * to load the trade page again.
 */
#include "trades/ui/TradeInfoView.h"

#include "common/StringHelpers.h"
#include "net/TradeLevelCalls.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "trades/OperLogPage.h"
#include "trades/PackagesPage.h"
#include "trades/PostedFields.h"
#include "trades/TradeDetailData.h"
#include "trades/TradePages.h"
#include "trades/ui/BuyerCardPopup.h"

CTradeInfoView::CTradeInfoView(DetailViewServices services) : m_services(std::move(services)) {}

void CTradeInfoView::CreateTabs(CHtmlTabControl& tabs)
{
    // The tabs must be added in the order of the Tab enum, because BuildTabPage switches on the
    // tab's index: 0 the trade, 1 its packages, 2 the log.
    tabs.AddTab(wxString::FromUTF8("订单信息"));
    tabs.AddTab(wxString::FromUTF8("订单包裹信息"));
    tabs.AddTab(wxString::FromUTF8("操作日志"));
    tabs.ChangeSelection(kTradeTab);
}

void CTradeInfoView::ShowTradeByTid(const std::wstring& tid)
{
    // The kept trade moves through SetTrade and back into m_trade, so the page is rebuilt without
    // reading the trade again. A tid whose trade was not found leaves m_trade null and is looked
    // up again.
    if (tid == m_tid && m_trade) {
        SetTrade(tid, std::move(m_trade));
        return;
    }
    CUserDB* db = m_services.tradeDB();
    SetTrade(tid, db ? db->LoadTradeWithOrders(tid) : nullptr);
}

void CTradeInfoView::SetTrade(const std::wstring& tid, std::unique_ptr<TradeWithOrders> trade)
{
    m_tid = tid;
    m_trade = std::move(trade);
    // Before the tab control exists the trade is just kept.
    if (GetTabControl())
        ShowTab(GetTabControl()->GetSelection());
}

std::wstring CTradeInfoView::BuildTabPage(int index)
{
    if (!m_trade)
        return {};
    CUserDB* db = m_services.tradeDB();
    switch (index) {
    case kTradeTab: {
        // The virtual number is read afresh: a decryption or an extension
        // may have stored a new one since the trade was loaded.
        std::optional<StoredVirtualNumber> number;
        if (db)
            number = FindStoredVirtualNumber(*db, m_tid, m_trade->trade.encrypt_receiver_address);
        return BuildTradeViewTradePage(*m_trade, number, m_services.settings, m_services.now());
    }
    case kPackagesTab: {
        PackageBatchRecords packages;
        if (db)
            db->LoadPackagesOfTid(m_tid, packages);
        return BuildTradePackagesPage(packages, *m_trade);
    }
    case kOperLogTab: {
        std::vector<OperLogRow> rows;
        // A log that cannot be read shows as an empty one.
        if (db == nullptr || !LoadOperLogRows(*db, OperLogKey::Tid, m_tid, rows))
            rows.clear();
        return BuildOperLogPage(rows);
    }
    default:
        return {};
    }
}

void CTradeInfoView::LoadPage(int index)
{
    if (!m_trade || GetBrowse() == nullptr)
        return;
    m_shownPage = BuildTabPage(index);
    GetBrowse()->LoadHtmlText(m_shownPage);
}

void CTradeInfoView::ShowTab(int index)
{
    if (index >= 0)
        LoadPage(index);
}

void CTradeInfoView::OnPageCommand(const std::wstring& command, const std::wstring& postedData)
{
    if (EqualsNoCase(command, L"tb_orv:dax_open_decrypt_batch"))
        ShowBuyerCard(postedData);
    else if (EqualsNoCase(command, L"tb_orv:dax_secret_extend"))
        ExtendVirtualNumber(postedData);
    else if (EqualsNoCase(command, L"tb_orv:dax_open_aliim"))
        OpenBuyerChatFromForm(postedData, m_services.openChat);
}

void CTradeInfoView::ShowBuyerCard(const std::wstring& postedData)
{
    // The posted tid serves as a presence test; the card is opened for the loaded trade.
    if (PostedFieldValue(postedData, L"tid").empty() || !m_trade)
        return;
    if (ShowBuyerCardPopup(this, m_trade->trade, m_services))
        LoadPage(kTradeTab);
}

void CTradeInfoView::ExtendVirtualNumber(const std::wstring& postedData)
{
    if (PostedFieldValue(postedData, L"tid").empty() || !m_trade)
        return;
    // The call works on a copy, so it does not depend on m_trade staying in place while it runs.
    const TradeRecord record = m_trade->trade;
    const ApiResult result = RunPlatformCallWithProgress(
        this, wxString::FromUTF8("延长使用期"),
        [&](ManualResetEvent* cancel) { return m_services.calls.extendNumber(record, cancel); });
    if (result == kSecretExtended)
        LoadPage(kTradeTab);
}
