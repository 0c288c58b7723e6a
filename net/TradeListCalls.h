#pragma once

// The platform's two sold-trade lists: "taobao.trades.sold.get" (trades
// created in a time window) and "taobao.trades.sold.increment.get" (trades
// modified in one). Each has a count call, which reads only the number of
// matching trades, and a page call, which reads one page of summaries and
// whether another page follows. The download dialogs and the consignment
// tasks drive them on their workers; every call runs synchronously there.
//
// A failed call leaves its readable text in g_TradeErrorText, which callers
// read right after the call (shared with the full-details calls).

#include "db/TradeListRow.h"
#include "net/CallErrorText.h"
#include "net/CredentialList.h"
#include "net/PlatformCallContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern CCallErrorText g_TradeErrorText;

/// What the caller asks for; texts go as given and empty ones are not sent.
struct TradeListQuery {
    std::wstring fields;
    std::wstring status;
    std::wstring start;      ///< start_created or start_modified, a local date-time text
    std::wstring end;        ///< end_created or end_modified
    std::wstring buyer_nick; ///< the full list only
    std::wstring type;
    std::wstring rate_status; ///< the full list only
    std::wstring use_has_next;
    int32_t page_size = 0; ///< sent only when above 0
    int32_t page_no = 0;   ///< sent only when above 0
};

using TradeListRows = std::vector<std::unique_ptr<TradeListRow>>;

/// The signed text of "taobao.trades.sold.get" under the shop's entry (kind
/// 1, keyed by nick); empty when the shop has none.
std::wstring BuildTradesSoldGetRequest(const std::wstring& nick, const TradeListQuery& query,
                                       const CCredentialList& list = g_CredentialList);
/// The same for "taobao.trades.sold.increment.get" (no buyer_nick, no rate_status).
std::wstring BuildTradesSoldIncrementGetRequest(const std::wstring& nick,
                                                const TradeListQuery& query,
                                                const CCredentialList& list = g_CredentialList);

/// Runs the list once; count receives "total_results" (0 on failure). An
/// answer whose total is not a whole number in the range of int is
/// kApiBadAnswer.
ApiResult TradesSoldGetCount(const std::wstring& nick, const TradeListQuery& query,
                             ManualResetEvent* cancel, int32_t& count,
                             const PlatformCallContext& context = DefaultPlatformCallContext());
ApiResult
TradesSoldIncrementGetCount(const std::wstring& nick, const TradeListQuery& query,
                            ManualResetEvent* cancel, int32_t& count,
                            const PlatformCallContext& context = DefaultPlatformCallContext());

/// Runs one page; on kApiOk appends its rows (only the fields the query
/// names, framed by commas; payment for the full list only) and sets
/// lastPage to 1 unless "has_next" is "true" in any case. A page that says
/// "has_next" with no trades is kApiBadAnswer. On failure neither output is
/// touched. The page's trade ids go to the batch log.
ApiResult TradesSoldGetPage(const std::wstring& nick, const TradeListQuery& query,
                            ManualResetEvent* cancel, TradeListRows& rows, int32_t& lastPage,
                            const PlatformCallContext& context = DefaultPlatformCallContext());
ApiResult
TradesSoldIncrementGetPage(const std::wstring& nick, const TradeListQuery& query,
                           ManualResetEvent* cancel, TradeListRows& rows, int32_t& lastPage,
                           const PlatformCallContext& context = DefaultPlatformCallContext());

/// The page answer's rows and last-page flag; returns the page's tid list
/// ("a,b,c"). withPayment for the full list.
std::wstring ReadTradeListPage(const std::wstring& nick, const JsonItemRef& answer,
                               const std::wstring& fields, bool withPayment, TradeListRows& rows,
                               int32_t& lastPage);
