/*
 * Registers the frame classes of the three workspace lists and the database getter for trade
 * previews.
 */
#include "trades/ui/TradeListWindows.h"

#include "trades/TradeReportRecord.h"
#include "trades/ui/GroupOrderReportFrame.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/OrderReportFrame.h"
#include "trades/ui/TradeReportFrame.h"

void InstallTradeListWindows()
{
    SetWorkspaceListClass(WorkspaceList::Trade, wxCLASSINFO(CTradeReportFrame));
    SetWorkspaceListClass(WorkspaceList::Order, wxCLASSINFO(COrderReportFrame));
    SetWorkspaceListClass(WorkspaceList::GroupOrder, wxCLASSINFO(CGroupOrderReportFrame));
    // The getter asks the services at each call instead of keeping the database found now.
    CTradeReportRecord::SetPreviewDatabase([] { return GetListWindowServices().tradeDB(); });
}
