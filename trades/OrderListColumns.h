#pragma once

// The sub-order list's SELECT column list and its column table (one row per
// sub-order). No state; any thread.

#include "trades/ReportColumnDef.h"

#include <array>

/// The 51 columns the list reads, in the order the row reader expects them;
/// `a` is the sub-order table of the list's statement.
extern const wchar_t* const kOrderListSelectColumns;
inline constexpr int kOrderListSelectColumnCount = 51;

inline constexpr int kOrderListCellCount = 50;
extern const std::array<ReportColumnDef, kOrderListCellCount> kOrderListColumns;

/// Column ids the sub-order list's commands ask for.
namespace OrderListColumnId {
inline constexpr int Oid = 200;
inline constexpr int Tid = 201;
inline constexpr int NumIid = 205;
inline constexpr int OuterIid = 226;
} // namespace OrderListColumnId

/// The saved-layout number of the sub-order list's grid.
inline constexpr int kOrderListLayoutId = 6;
