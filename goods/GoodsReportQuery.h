#pragma once

// The statements of the goods report: the items (by num_iid) of the shops'
// sub-orders under one of the goods window's seven navigation items, and the
// sub-orders of chosen items under the same item, which the report's export
// writes. No state; any thread.

#include <string>
#include <vector>

/// The goods window's navigation items; any other number acts as item 0.
namespace GoodsReportItem {
inline constexpr int WaitingWithoutShortTitle = 0;
inline constexpr int Waiting = 1;
inline constexpr int LastSevenDays = 2;
inline constexpr int LastHalfMonth = 3;
inline constexpr int LastMonth = 4;
inline constexpr int All = 5;
inline constexpr int WithoutShortTitle = 6;
} // namespace GoodsReportItem

/// The seconds an item looks back from the platform's time; 0 for an item
/// without a time bound.
int GoodsReportLookBackSeconds(int item);

struct GoodsReportFilter {
    int item = GoodsReportItem::WaitingWithoutShortTitle;
    /// For the time-bound items: the platform time looked back to, "YYYY-MM-DD hh:mm:ss".
    std::wstring since;
    /// The nicks of the active shops.
    std::vector<std::wstring> nicks;
};

/// One row per item: num_iid, title, price, quantity sold, sales, merchant
/// code, picture path and short title, newest first, at most pageSize rows.
std::wstring BuildGoodsReportStatement(const GoodsReportFilter& filter, int pageSize);

/// The oids of the sub-orders of the items under the filter, newest first;
/// empty when no item id is given.
std::wstring BuildGoodsOrderOidStatement(const GoodsReportFilter& filter,
                                         const std::vector<std::wstring>& numIids);
