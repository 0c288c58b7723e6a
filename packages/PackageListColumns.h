#pragma once

// The column tables of the package list (25 columns, ids 300 + item) and of
// the batch list (10 columns, ids 400 + item), and their saved-layout
// numbers. No state; any thread.

#include "trades/ReportColumnDef.h"

#include <array>

inline constexpr int kPackageListCellCount = 25;
/// The cell of the local package memo ("包裹备注").
inline constexpr int kPackageMemoCell = 24;
extern const std::array<ReportColumnDef, kPackageListCellCount> kPackageListColumns;
inline constexpr int kPackageListLayoutId = 3;

inline constexpr int kBatchListCellCount = 10;
extern const std::array<ReportColumnDef, kBatchListCellCount> kBatchListColumns;
inline constexpr int kBatchListLayoutId = 4;

/// Column ids the package list's copy commands ask for; the trade ids have
/// no column (the record's own copy of the package is read).
namespace PackageListColumnId {
inline constexpr int Tid = 0;
inline constexpr int WaybillCode = 302;
inline constexpr int Oids = 309;
} // namespace PackageListColumnId
