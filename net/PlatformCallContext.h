#pragma once

// What the platform call families reach besides their arguments: the
// platform client, the vendor client that takes the usage reports, the
// credential list, the trade database and the shop accounts' usage counters.
// The program's calls use DefaultPlatformCallContext(), which start-up
// completes once before the first call and which is only read afterwards;
// tests pass their own.

#include "net/CredentialList.h"
#include "net/DaxHttpClient.h"
#include "net/TaobaoClient.h"
#include "net/TopApiUse.h"

#include <functional>
#include <memory>
#include <string>

class CUserDB;
class ManualResetEvent;

/// A trade shop's usage block and the user id its reports go under; null
/// counters when the nick is not a logged-in trade shop.
struct ShopApiUse {
    std::wstring userId;
    std::shared_ptr<TopApiUseCounters> counters;
};

using ShopApiUseFinder = std::function<ShopApiUse(const std::wstring& nick)>;
/// The open trade database, or null when it cannot be opened.
using TradeDBOpener = std::function<CUserDB*()>;

struct PlatformCallContext {
    CTaobaoClient* top = &g_TaobaoClient;
    CDaxHttpClient* dax = &g_DaxRestClient;
    const CCredentialList* credentials = &g_CredentialList;
    TradeDBOpener tradeDB;     ///< null: the process's trade database, opened on first use
    ShopApiUseFinder findShop; ///< null: calls are not counted
    /// The "description" of the reachability check's client info.
    std::wstring programName = L"DaxClient";
};

PlatformCallContext& DefaultPlatformCallContext();

/// The context's trade database, opened when needed; null when it cannot be.
CUserDB* OpenTradeDB(const PlatformCallContext& context);

/// Counts one successful call of the shop (nothing when it is not found) and
/// reports the counters once the pending total passes 199.
void CountShopApiCall(const PlatformCallContext& context, const std::wstring& nick,
                      TopApiCounter counter, ManualResetEvent* cancel);
/// Reports the shop's pending call counts now (after a batch of calls);
/// nothing when the nick is not a logged-in shop.
void FlushShopApiUse(const PlatformCallContext& context, const std::wstring& nick,
                     ManualResetEvent* cancel);
