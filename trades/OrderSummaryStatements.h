#pragma once

// The goods summaries of ticked sub-orders (keys: oids) and of ticked trades
// (keys: tids): the grouped statement of each of the four summary commands
// and the totals statement they share, over a key list written as SQL
// literals. No state; any thread.

#include <string>
#include <vector>

/// The summary commands of the sub-order list's multi-function menu.
namespace OrderSummaryCommand {
inline constexpr int ByNumIid = 32920;
inline constexpr int ByOuterIid = 32921;
inline constexpr int BySkuId = 32922;
inline constexpr int ByOuterSkuId = 32923;
} // namespace OrderSummaryCommand

/// The same summaries in the trade list's multi-function menu.
namespace TradeSummaryCommand {
inline constexpr int ByNumIid = 32916;
inline constexpr int ByOuterIid = 32917;
inline constexpr int BySkuId = 32918;
inline constexpr int ByOuterSkuId = 32919;
} // namespace TradeSummaryCommand

/// The non-empty keys as SQL literals joined by ","; empty when none is left.
std::wstring BuildSummaryKeyList(const std::vector<std::wstring>& keys);

/// The grouped statement of a summary command; empty for another command.
/// Per group: caption, group key, quantity, price, sub-orders, payment,
/// discount and adjustment sums, in the order the summary window reads them.
std::wstring BuildOrderSummaryStatement(int command, const std::wstring& keyList);
/// The totals over the same sub-orders.
std::wstring BuildOrderSummaryTotalsStatement(const std::wstring& keyList);

/// The grouped statement of a trade summary command over the sub-orders of
/// the listed trades; empty for another command.
std::wstring BuildTradeSummaryStatement(int command, const std::wstring& keyList);
/// The totals over the sub-orders of the listed trades.
std::wstring BuildTradeSummaryTotalsStatement(const std::wstring& keyList);
