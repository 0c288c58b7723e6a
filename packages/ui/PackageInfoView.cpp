/*
 * Loads one package by id and renders it as HTML on two tabs. SetKey replaces the package and its
 * trade map and then has ShowTab build the selected page and load it into the browser. Commands
 * from the page come back through OnPageCommand, which opens the buyer card from the same trade
 * map.
 */
#include "packages/ui/PackageInfoView.h"

#include "common/StringHelpers.h"
#include "packages/PackageInfoPages.h"
#include "trades/PostedFields.h"
#include "trades/ui/BuyerCardPopup.h"

CPackageInfoView::CPackageInfoView(DetailViewServices services) : m_services(std::move(services)) {}

void CPackageInfoView::CreateTabs(CHtmlTabControl& tabs)
{
    tabs.AddTab(wxString::FromUTF8("包裹信息"));
    tabs.AddTab(wxString::FromUTF8("操作日志"));
    tabs.ChangeSelection(kPackageTab);
}

void CPackageInfoView::SetKey(const std::wstring& id)
{
    // The key is remembered even when the load fails, so setting the same id again does not retry
    // it. An empty id on a new view matches the empty m_key and does nothing.
    if (id == m_key)
        return;
    m_key = id;
    // The old package and trades go first, so a failed load cannot leave them standing under the
    // new key.
    m_package.reset();
    m_trades.Clear();
    // The loaders log a failing query and come back empty.
    if (CUserDB* db = m_services.tradeDB())
        m_package = db->LoadPackage(id);
    if (m_package)
        m_trades.FromJson(m_package->tidex);
    if (GetTabControl())
        ShowTab(GetTabControl()->GetSelection());
}

std::wstring CPackageInfoView::BuildPackagePage()
{
    CUserDB* db = m_services.tradeDB();
    if (!m_package || db == nullptr)
        return {};
    // The leading :: selects the core's free function; without it the name would find this method.
    // Trades are loaded through the callback, when the core asks for one.
    return ::BuildPackagePage(
        *m_package, m_trades,
        [db](const std::wstring& tid) { return db->LoadTradeWithOrders(tid); },
        m_services.settings);
}

std::wstring CPackageInfoView::BuildOperLogPage()
{
    CUserDB* db = m_services.tradeDB();
    std::vector<PackageOperLogRow> rows;
    // An empty page is the sign of failure that ShowTab checks for; a query that succeeds goes on
    // to the page builder even with no rows.
    if (!m_package || db == nullptr || !LoadPackageOperLogRows(*db, m_key, rows))
        return {};
    return BuildPackageOperLogPage(rows);
}

std::wstring CPackageInfoView::BuildTabPage(int index)
{
    switch (index) {
    case kPackageTab:
        return BuildPackagePage();
    case kOperLogTab:
        return BuildOperLogPage();
    default:
        return {};
    }
}

void CPackageInfoView::ShowTab(int index)
{
    if (index < 0 || !m_package || GetBrowse() == nullptr)
        return;
    std::wstring page = BuildTabPage(index);
    // A log whose query failed keeps the browser on what it shows.
    if (page.empty() && index == kOperLogTab)
        return;
    m_shownPage = std::move(page);
    GetBrowse()->LoadHtmlText(m_shownPage);
}

void CPackageInfoView::OnPageCommand(const std::wstring& command, const std::wstring& postedData)
{
    if (EqualsNoCase(command, L"tb_orv:dax_open_decrypt_batch"))
        ShowBuyerCard(postedData);
}

void CPackageInfoView::ShowBuyerCard(const std::wstring& postedData)
{
    if (PostedFieldValue(postedData, L"package_id").empty())
        return;
    std::vector<std::wstring> tids;
    // GetTids has to run before front() is read: with a count of 0 the test stops there and never
    // touches the empty vector.
    if (m_trades.GetTids(tids) == 0 || tids.front().empty())
        return;
    CUserDB* db = m_services.tradeDB();
    if (db == nullptr)
        return;
    const std::unique_ptr<TradeWithOrders> trade = db->LoadTradeWithOrders(tids.front());
    if (trade)
        ShowBuyerCardPopup(this, trade->trade, m_services);
}
