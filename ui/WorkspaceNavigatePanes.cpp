/*
 * Turns a clicked link's command id into a search record and sends it to the workspace. The panes
 * differ in which shops they pass: the trade pane takes the checked ones, the other two take the
 * active users' list. Page size and the hidden-rows setting are read anew for each click, so a
 * changed setting applies to the next search.
 */
#include "ui/WorkspaceNavigatePanes.h"

#include "common/AppUserList.h"
#include "common/NavigationSearches.h"
#include "common/QuickSearchDefaults.h"
#include "ui/WorkspaceServices.h"

namespace {

NavigationContext ContextFor(std::wstring shops)
{
    return {std::move(shops), SearchPageSize(), SearchShowsHidden()};
}

template <class Record>
void SendIfAny(const CDShortcutBarPane& pane, const std::optional<Record>& record)
{
    // An id that yields no record sends nothing. The record is a temporary of the calling
    // statement, so the receiver must finish with the address before SendSearchRecord returns.
    if (record)
        pane.SendSearchRecord(reinterpret_cast<std::uintptr_t>(&*record));
}

} // namespace

CTradeNavigatePane::CTradeNavigatePane() : CNavigateShortcutBarPane(kQuickSearchTrades) {}

void CTradeNavigatePane::RunShortcut(unsigned cmdId)
{
    SendIfAny(*this, TradeNavigationSearch(cmdId, ContextFor(GetCheckedNickList())));
}

CRefundNavigatePane::CRefundNavigatePane() : CNavigateShortcutBarPane(kQuickSearchRefunds)
{
    m_showAccounts = false;
}

void CRefundNavigatePane::RunShortcut(unsigned cmdId)
{
    SendIfAny(*this,
              RefundNavigationSearch(cmdId, ContextFor(g_AppUserList.GetActiveAppUserNickList())));
}

CPrintExpressNavigatePane::CPrintExpressNavigatePane()
    : CNavigateShortcutBarPane(kQuickSearchWaybillPrinting)
{
}

void CPrintExpressNavigatePane::RunShortcut(unsigned cmdId)
{
    SendIfAny(*this, PrintExpressNavigationSearch(
                         cmdId, ContextFor(g_AppUserList.GetActiveAppUserNickList())));
}
