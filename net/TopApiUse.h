#pragma once

// The accounts' platform-API usage reports. Each logged-in account holds one
// TopApiUseCounters block (common/TopApiUseCounters.h). Successful platform
// calls count themselves as pending; at 200 pending calls the counters are
// reported ("dax.topapiuse.add", queued) and restart from 0. The server's
// answers set the allowance and the reported totals.

#include "db/AppUserSession.h"
#include "net/ApiResult.h"
#include "net/CredentialList.h"
#include "net/DaxHttpClient.h"
#include "net/DaxRequests.h"

#include <cjson/cJSON.h>
#include <cstdint>
#include <memory>
#include <string>

class ManualResetEvent;

/// The counter a kind of call raises, in the server's order.
enum class TopApiCounter {
    ItemImg,   ///< waybill applications and cancellations
    PropImg,   ///< full trade details
    Picture,   ///< trade list pages and counts
    UpdateApi, ///< memo and flag changes, receive-time extensions
    AddApi,    ///< logistics sends
    GetApi,    ///< reported, never raised
    OtherApi,  ///< reported, never raised
};

/// A report is due once the pending total passes this.
inline constexpr int32_t kTopApiFlushAbove = 199;

/// Counts one successful call of the account (null counters: no account,
/// nothing counted) and reports the counters when the pending total passes 199.
void CountTopApiCall(const std::wstring& userId, const std::shared_ptr<TopApiUseCounters>& counters,
                     TopApiCounter counter, ManualResetEvent* cancel,
                     CDaxHttpClient& client = g_DaxRestClient,
                     const CCredentialList& list = g_CredentialList);

/// Reports the pending counters (taken with exchanges, so calls counted
/// meanwhile go with the next report) under the account's user id, queued
/// (kind 3) with OnTopApiUseReply as completion. 0 when nothing is pending
/// or the report was queued; kApiNoLoginData, with the counts put back, when
/// the program's own credential is missing.
ApiResult FlushTopApiUse(const std::wstring& userId,
                         const std::shared_ptr<TopApiUseCounters>& counters,
                         ManualResetEvent* cancel, CDaxHttpClient& client = g_DaxRestClient,
                         const CCredentialList& list = g_CredentialList);

/// The report's completion: on kApiOk stores the answer (StoreTopApiUseAnswer);
/// on any failure adds the reported counts back to the pending ones, so the
/// next report carries them. Returns the code.
ApiResult OnTopApiUseReply(ApiResult code, const cJSON* json, TopApiUseCounters& counters,
                           const TopApiCounterValues& sent);

/// "maxapicount" + "bonus" (0 when empty); when the sum is above 0 it becomes
/// the allowance and the seven members of "top_api_use_info", when present,
/// the reported totals. Otherwise nothing changes.
void StoreTopApiUseAnswer(const cJSON* json, TopApiUseCounters& counters);

/// Asks the server for the account's usage (synchronously, g_DaxErrorText)
/// and stores the answer in counters (may be null: nothing stored).
/// kApiCancelled when the login has no credential entry (nick, application
/// type); 0 on success; -1 when the call failed.
int QueryTopApiUse(const AppUserSession& login, const std::shared_ptr<TopApiUseCounters>& counters,
                   CDaxHttpClient& client = g_DaxRestClient,
                   const CCredentialList& list = g_CredentialList);
