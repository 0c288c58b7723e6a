#pragma once

// The grouped sub-order list's SELECT column list and its column table (one
// row per sub-order, grouped under one heading per receiver). No state; any
// thread.

#include "trades/ReportColumnDef.h"

#include <array>

/// The 70 columns the list reads, in the order the row reader expects them:
/// the sub-order list's 51 (with the trade's modified in place of the
/// sub-order's), then the trade's receiver, status, memo, time and encrypted
/// columns. `a` is the sub-order, `b` its trade.
extern const wchar_t* const kGroupOrderSelectColumns;
inline constexpr int kGroupOrderSelectColumnCount = 70;

inline constexpr int kGroupOrderCellCount = 44;
extern const std::array<ReportColumnDef, kGroupOrderCellCount> kGroupOrderColumns;

/// Column ids the grouped list's commands ask for.
namespace GroupOrderColumnId {
inline constexpr int Oid = 200;
inline constexpr int Tid = 201;
inline constexpr int NumIid = 205;
inline constexpr int BuyerNick = 210;
inline constexpr int Receiver = 214;
inline constexpr int OuterIid = 226;
} // namespace GroupOrderColumnId

/// Cells (0-based, in column order) the package collection reads.
namespace GroupOrderCell {
inline constexpr int Oid = 0;
inline constexpr int Title = 2;
inline constexpr int Num = 4;
inline constexpr int NumIid = 5;
inline constexpr int SkuProperties = 7;
inline constexpr int ItemMeal = 8;
inline constexpr int BuyerNick = 11;
inline constexpr int SellerNick = 12;
inline constexpr int Receiver = 13;
inline constexpr int OuterIid = 25;
inline constexpr int SellerFlag = 37;
} // namespace GroupOrderCell

/// The saved-layout number of the grouped list's grid.
inline constexpr int kGroupOrderLayoutId = 2;
