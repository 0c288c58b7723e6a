#pragma once

// The goods summaries of ticked sub-orders: the grouped statement of each of
// the four summary commands and the totals statement they share, over a key
// list of oids written as SQL literals. No state; any thread.

#include <string>
#include <vector>

/// The summary commands of the sub-order list's multi-function menu.
namespace OrderSummaryCommand {
inline constexpr int ByNumIid = 32920;
inline constexpr int ByOuterIid = 32921;
inline constexpr int BySkuId = 32922;
inline constexpr int ByOuterSkuId = 32923;
} // namespace OrderSummaryCommand

/// The non-empty keys as SQL literals joined by ","; empty when none is left.
std::wstring BuildSummaryKeyList(const std::vector<std::wstring>& keys);

/// The grouped statement of a summary command; empty for another command.
/// Per group: caption, group key, quantity, price, sub-orders, payment,
/// discount and adjustment sums, in the order the summary window reads them.
std::wstring BuildOrderSummaryStatement(int command, const std::wstring& keyList);
/// The totals over the same sub-orders.
std::wstring BuildOrderSummaryTotalsStatement(const std::wstring& keyList);
