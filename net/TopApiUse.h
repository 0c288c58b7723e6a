#pragma once

// The accounts' platform-API usage as the vendor's server keeps it. Each
// logged-in account holds one TopApiUseCounters block (shared, so a report
// still on its way keeps it alive after the account is removed). Successful
// platform calls count themselves as pending; at 200 pending calls the
// counters are reported ("dax.topapiuse.add", queued) and restart from 0.
// The server's answers set the allowance and the reported totals.
//
// Every field is atomic: the pending counters are raised by the call
// wrappers' threads and taken by a report's exchange; the allowance and the
// totals are written by a pool worker while windows read them.

#include "db/AppUserSession.h"
#include "net/ApiResult.h"
#include "net/CredentialList.h"
#include "net/DaxHttpClient.h"
#include "net/DaxRequests.h"

#include <array>
#include <atomic>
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

struct TopApiUseCounters {
    /// The server's "maxapicount" plus "bonus".
    std::atomic<int32_t> allowance{0};
    /// The totals the server last reported.
    std::array<std::atomic<int32_t>, kTopApiCounterCount> reported{};
    std::atomic<int32_t> pendingTotal{0};
    std::array<std::atomic<int32_t>, kTopApiCounterCount> pending{};

    /// Takes every pending counter with an exchange against 0 and lowers the
    /// total by what was taken.
    TopApiCounterValues TakePending();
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
