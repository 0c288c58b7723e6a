#pragma once

// The seller-memo history of listed trades, fetched for a list's cells: one
// platform call per trade in list order on the output window's worker, the
// stop event tested before each. Nothing is stored; the texts go back to the
// list, which writes them on the UI thread.

#include "trades/TradeOperationRun.h"

#include <functional>
#include <string>
#include <vector>

inline constexpr const wchar_t* kSellerMemoHistoryTitle = L"获取订单备注信息";

struct SellerMemoHistoryRow {
    std::wstring sellerNick;
    std::wstring tid;
};

/// The history of one trade ("" when the call failed).
using SellerMemoHistoryFetch =
    std::function<std::wstring(const SellerMemoHistoryRow& row, ManualResetEvent* cancel)>;

/// The platform's history (GetSellerMemoHistory over the run's context).
SellerMemoHistoryFetch PlatformSellerMemoHistory(const PlatformCallContext& context);

/// Fetches the rows in order into texts (texts[i] for rows[i]; a stop leaves
/// texts shorter than rows), with its first and last lines. 1 when every row
/// was reached, 0 when stopped.
int RunSellerMemoHistoryJob(const std::vector<SellerMemoHistoryRow>& rows,
                            const SellerMemoHistoryFetch& fetch, const TradeOperationRun& run,
                            std::vector<std::wstring>& texts);
