#pragma once

// The extension of the buyer's confirmation deadline of ticked trades: one
// taobao.trade.receivetime.delay call per trade, under the shop of its
// stored row; nothing is written locally. A trade not stored is not sent; a
// failed call is a red line and the next trade is still tried. Runs on the
// output window's worker.

#include "trades/TradeOperationRun.h"

#include <string>
#include <vector>

inline constexpr const wchar_t* kDelayReceiveTimeTitle = L"延长交易收货时间";

struct ReceiveTimeDelayJob {
    int days = 3;
    std::vector<std::wstring> tids;
};

/// The run with its first and last lines: DelayReceiveTimes' result.
int RunReceiveTimeDelayJob(const ReceiveTimeDelayJob& job, const TradeOperationRun& run);
/// 1 when every trade succeeded and no stop came, else 0.
int DelayReceiveTimes(const ReceiveTimeDelayJob& job, const TradeOperationRun& run);
