/*
 * Collects counts of platform calls per account and reports them to the server in bulk.
 * CountTopApiCall raises a pending counter and starts FlushTopApiUse once enough have gathered;
 * the flush takes the counts out and sends them, and OnTopApiUseReply either stores the answer or
 * puts the counts back. QueryTopApiUse fetches the same figures on request and stores them through
 * the same function. The counter block is shared between threads, so counts move by adding and
 * taking, not by overwriting.
 */
#include "net/TopApiUse.h"

#include "common/JsonReadHelpers.h"
#include "net/ApiAnswerParser.h"

#include <algorithm>
#include <climits>

namespace {

// Out-of-range numbers are held at the 32-bit limits instead of wrapping: 3000000000 becomes
// 2147483647.
int32_t IntMember(const cJSON* holderItem, const char* key)
{
    const JsonItemRef holder(const_cast<cJSON*>(holderItem), false);
    const long long value = ApiCodeNumber(JsonGetStringEx(holder, key, kJsonUnlimitedDepth));
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

} // namespace

void CountTopApiCall(const std::wstring& userId, const std::shared_ptr<TopApiUseCounters>& counters,
                     TopApiCounter counter, ManualResetEvent* cancel, CDaxHttpClient& client,
                     const CCredentialList& list)
{
    if (!counters)
        return;
    // Raised before the total, so a flush set off by the total finds this call among the counters.
    ++counters->pending[static_cast<int>(counter)];
    // A total of 199 does not report yet; the call that makes it 200 does.
    if (++counters->pendingTotal > kTopApiFlushAbove)
        FlushTopApiUse(userId, counters, cancel, client, list);
}

// The counters must not be null here; CountTopApiCall checks that before it calls.
ApiResult FlushTopApiUse(const std::wstring& userId,
                         const std::shared_ptr<TopApiUseCounters>& counters,
                         ManualResetEvent* cancel, CDaxHttpClient& client,
                         const CCredentialList& list)
{
    if (counters->pendingTotal.load() == 0)
        return kApiOk;
    const TopApiCounterValues sent = counters->TakePending();
    // Another thread's report may have taken them first.
    if (std::all_of(sent.begin(), sent.end(), [](int32_t value) { return value == 0; }))
        return kApiOk;
    const std::wstring text = BuildDaxTopApiUseAddRequest(userId, sent, list);
    // The counts are already taken at this point, so they go back through the failure path of the
    // completion or they would be lost.
    if (text.empty()) {
        OnTopApiUseReply(kApiNoLoginData, nullptr, *counters, sent);
        return kApiNoLoginData;
    }
    // The completion holds the block, so an account removed meanwhile is not written after free.
    auto callback = [counters, sent](ApiResult code, cJSON* json, void*, const wchar_t*) {
        OnTopApiUseReply(code, json, *counters, sent);
    };
    return ExecuteDaxRequestAsync(kDaxKindMain, text, std::move(callback), counters.get(), cancel,
                                  client);
}

ApiResult OnTopApiUseReply(ApiResult code, const cJSON* json, TopApiUseCounters& counters,
                           const TopApiCounterValues& sent)
{
    if (code == kApiOk) {
        StoreTopApiUseAnswer(json, counters);
        return code;
    }
    // Returned counts are added, since new calls may have been counted meanwhile: 200 sent back
    // onto 5 new ones gives 205. Nothing is sent from here; the next counted call passes the limit
    // and reports again.
    int32_t total = 0;
    for (int i = 0; i < kTopApiCounterCount; ++i) {
        counters.pending[i] += sent[i];
        total += sent[i];
    }
    counters.pendingTotal += total;
    return code;
}

void StoreTopApiUseAnswer(const cJSON* json, TopApiUseCounters& counters)
{
    if (json == nullptr)
        return;
    // Summed in 64 bits because two values near the 32-bit limit would overflow; the result is
    // capped below.
    const int64_t allowance =
        int64_t{IntMember(json, "maxapicount")} + int64_t{IntMember(json, "bonus")};
    // Also skips the reported totals, so an answer without a positive allowance leaves earlier
    // figures standing.
    if (allowance <= 0)
        return;
    counters.allowance = static_cast<int32_t>(std::min<int64_t>(allowance, INT32_MAX));
    const JsonItemRef root(const_cast<cJSON*>(json), false);
    const cJSON* info = JsonFindItem(root, "top_api_use_info", false, kJsonUnlimitedDepth);
    if (info == nullptr)
        return;
    // Pairs counters and names by index, so the order of kTopApiCounterNames must match the
    // TopApiCounter values.
    for (int i = 0; i < kTopApiCounterCount; ++i)
        counters.reported[i] = IntMember(info, kTopApiCounterNames[i]);
}

int QueryTopApiUse(const AppUserSession& login, const std::shared_ptr<TopApiUseCounters>& counters,
                   CDaxHttpClient& client, const CCredentialList& list)
{
    CredentialEntry entry;
    // The copied entry is not used further; the lookup only tests that the login has a credential
    // before a request is sent.
    if (!list.CopyCredentialEntry(login.nick, login.appType, entry))
        return static_cast<int>(kApiCancelled);
    const std::wstring text = BuildDaxTopApiUseGetRequest(login, client.ProductCode(), list);
    JsonItemRef json;
    // The result code itself is not passed on: the caller sees -1 for each kind of failure.
    if (ExecuteDaxRequest(g_DaxErrorText, kDaxKindMain, login.nick, text, nullptr, json, client) !=
        kApiOk)
        return -1;
    if (counters)
        StoreTopApiUseAnswer(json.Get(), *counters);
    return 0;
}
