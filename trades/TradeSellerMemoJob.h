#pragma once

// The seller memo or flag of ticked trades, changed at the platform and
// then in the stored row: one platform call per trade, under the shop of
// its stored row. A trade not stored is not sent; a platform failure leaves
// the row as it was; a local write that fails after the platform change is
// a red line (the platform change stands). Runs on the output window's
// worker.

#include "trades/TradeOperationRun.h"

#include <string>
#include <vector>

enum class TradeMemoMode : int {
    Append = 1,  ///< the stored memo directly followed by the text
    Replace = 2, ///< the text
    Flag = 3,    ///< the flag; the memo stays
    Clear = 4,   ///< the memo emptied (the platform's reset)
};

struct TradeSellerMemoJob {
    TradeMemoMode mode = TradeMemoMode::Replace;
    std::wstring memo; ///< Append and Replace
    int flag = 0;      ///< Flag
    std::vector<std::wstring> tids;
};

/// "追加卖家备注", "修改卖家备注", "修改卖家旗帜" or "删除卖家备注".
const wchar_t* TradeMemoTitle(TradeMemoMode mode);

/// The run with its first and last lines: ApplyToTrades' result.
int RunTradeSellerMemoJob(const TradeSellerMemoJob& job, const TradeOperationRun& run);
/// 1 when every trade succeeded and no stop came, else 0.
int ApplyToTrades(const TradeSellerMemoJob& job, const TradeOperationRun& run);
