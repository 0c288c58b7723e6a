#pragma once

// The trade list's SELECT column list and its column table (one row per
// trade). No state; any thread.

#include "trades/ReportColumnDef.h"

#include <array>

/// The 59 columns the list reads, in the order the row reader expects them;
/// `c` is the outer trade table of the list's statement.
extern const wchar_t* const kTradeListSelectColumns;
inline constexpr int kTradeListSelectColumnCount = 59;

inline constexpr int kTradeListCellCount = 45;
extern const std::array<ReportColumnDef, kTradeListCellCount> kTradeListColumns;

/// Column ids the trade list's commands ask for.
namespace TradeListColumnId {
inline constexpr int Tid = 100;
inline constexpr int OuterIids = 136;
} // namespace TradeListColumnId

/// The saved-layout number of the trade list's grid.
inline constexpr int kTradeListLayoutId = 5;
