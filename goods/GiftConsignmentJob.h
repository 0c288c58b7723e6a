#pragma once

// The gift consignment of the trades ticked in the trade list: for each order
// number, a gift waybill from the gift site for the default express and gift
// goods, the waybill kept on the trade (trade_expand, "company:number") and
// as a gift parcel row, the order sent at the platform with it, the trade
// marked shipped and the parcel's sending result stored. An order whose
// trade_expand already holds a waybill (6 characters or more) is refused as
// a repeat, so no order gets two paid waybills; so is one whose parcel
// could not be stored after its waybill was bought, unless it asks again
// with the same request, which then uses that waybill. Every write is
// checked; a failed one is a red line naming the order and the waybill.
//
// Runs on an output window's worker: one line per order through the sink,
// the stop event tested before each order, the cancel event handed to the
// gift-site and platform calls (their waits end at once).

#include "common/AppUserList.h"
#include "common/JobProgress.h"
#include "common/JobSink.h"
#include "common/StopEvent.h"
#include "db/GiftRecords.h"
#include "goods/GiftSiteClient.h"
#include "net/PlatformCallContext.h"

#include <functional>
#include <string>
#include <vector>

class CUserDB;
class ManualResetEvent;

inline constexpr const wchar_t* kGiftConsignmentTitle = L"代发货";

/// What the gift panel hands over: the ticked order numbers in row order,
/// the default express with its prices, the default sender, and whether the
/// gift site is to check the receiver against the order.
struct GiftConsignmentParams {
    std::vector<std::wstring> tids;
    GiftExpressInfo express;
    SenderInfo sender;
    bool verifyReceiver = true;
};

/// The open gift database, or null when it cannot be opened.
using GiftDBOpener = std::function<CUserDB*()>;

/// Where the job reads and writes. The trade database is the platform
/// context's (the program's: g_TradeDB, "tbtrade").
struct GiftConsignmentPeers {
    GiftSiteClient& giftSite;
    const CAppUserList& users; ///< gives each order's shop id
    const PlatformCallContext& platform;
    GiftDBOpener giftDB;
};

/// The program's peers: g_GiftSiteClient, g_AppUserList, the default
/// platform context and g_GiftDB ("tbgift", opened on first use).
GiftConsignmentPeers ProgramGiftConsignmentPeers();

struct GiftConsignmentRun {
    IJobSink& sink;
    const CStopEvent& stop;
    ManualResetEvent* cancel;         ///< set with stop; may be null
    IJobProgress* progress = nullptr; ///< one step per order number; may be null
};

/// The whole job: "开始代发货", the orders, then "退出代发货" when stopped or
/// "完成代发货" (also into status pane 0). 1 when every order was sent and
/// stored, else 0.
int RunGiftConsignment(const GiftConsignmentParams& params, const GiftConsignmentPeers& peers,
                       const GiftConsignmentRun& run);
