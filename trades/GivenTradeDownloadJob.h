#pragma once

// The download of trades named by their ids: each id's full details are
// fetched by one synchronous call and stored with their sub-orders in one
// transaction. With a shop, ids are those typed for it (a stored trade is
// updated, a new one inserted); without one, ids come from a trade list and
// each is updated under the shop of its stored row (ids not stored are
// skipped without a line).

#include "trades/TradeOperationRun.h"

#include <string>
#include <vector>

inline constexpr const wchar_t* kGivenTradesTitle = L"下载指定订单信息";
inline constexpr const wchar_t* kGivenTradesInputTitle = L"下载指定订单详情";

struct GivenTradeDownloadJob {
    std::wstring shopNick;          ///< empty: each trade's stored shop
    std::vector<std::wstring> tids; ///< empty entries are skipped, but step the bar
};

/// How DownloadOneTrade chooses between insert and update.
enum class GivenTradeMode : int {
    Update = 1,         ///< always an update (the trade is stored)
    InsertOrUpdate = 2, ///< an update when stored, else an insert
};

/// The whole run with its first and last lines: 1 when every trade tried
/// was stored and no stop came, else 0.
int RunGivenTradeDownloadJob(const GivenTradeDownloadJob& job, const TradeOperationRun& run);

/// The ids of one shop, in mode InsertOrUpdate; a piece that is not an
/// order number gets a red line instead of a call. 1 or 0 as above.
int DownloadGivenTrades(const std::wstring& nick, const std::vector<std::wstring>& tids,
                        const TradeOperationRun& run);
/// The ids of a list, each in mode Update under its stored shop.
int DownloadGivenTradesOfStoredShops(const std::vector<std::wstring>& tids,
                                     const TradeOperationRun& run);
/// Fetches and stores one trade: 1, or 0 when the lookup, the call or the
/// write failed (each with its error line).
int DownloadOneTrade(const std::wstring& nick, const std::wstring& tid, GivenTradeMode mode,
                     const TradeOperationRun& run);
