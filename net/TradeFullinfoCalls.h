#pragma once

// "taobao.trade.fullinfo.get": one trade with every field the trade database
// keeps, asked for each trade that a list page shows new or changed. The
// detail download calls it synchronously on its worker; the bulk downloads
// queue it for many trades at once, and their callbacks (on HTTP pool
// threads) parse the answer with ParseFullTrade themselves.

#include "db/TBOrderItem.h"
#include "db/TradeRecord.h"
#include "net/CredentialList.h"
#include "net/FullTradeParser.h"
#include "net/PlatformCallContext.h"
#include "net/TaobaoClient.h"
#include "net/TradeListCalls.h"

#include <string>

/// The requested field list.
extern const wchar_t* const kTradeFullinfoFields;

/// The signed text with "include_oaid" = "true", "tid" and "fields", under the
/// shop's entry (kind 1, keyed by nick); empty when the shop has none.
std::wstring BuildTradeFullinfoGetRequest(const std::wstring& nick, const std::wstring& tid,
                                          const std::wstring& fields,
                                          const CCredentialList& list = g_CredentialList);

/// Fetches and parses the trade; on kApiOk the record is filled, the
/// sub-orders appended, the access reported and the call counted. An answer
/// without "trade" gives kApiCancelled with nothing filled. Failures leave
/// the record and orders untouched and their text in g_TradeErrorText.
ApiResult TradeFullinfoGet(const std::wstring& nick, const std::wstring& tid,
                           ManualResetEvent* cancel, TradeRecord& record, OrderItemList& orders,
                           const PlatformCallContext& context = DefaultPlatformCallContext());

/// Queues the request (kind 2); the callback runs once on a pool thread with
/// the code, the answer (freed when it returns) and the error text. The
/// result is that of the queuing: kApiNoLoginData, with the client's text in
/// g_TradeErrorText, when the shop has no entry.
ApiResult TradeFullinfoGetAsync(const std::wstring& nick, const std::wstring& tid,
                                ApiCallback callback, void* userData, ManualResetEvent* cancel,
                                const PlatformCallContext& context = DefaultPlatformCallContext());
