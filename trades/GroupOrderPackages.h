#pragma once

// What the grouped sub-order list does with its ticked rows: turn them into
// packages (one per receiver group, or one per unit of quantity) and change
// the groups before that (split ticked rows out of their group, merge ticked
// rows of one buyer into one group). A receiver group is the run of rows
// below a receiver heading (a group row whose caption begins with
// kReceiverHeadingPrefix), walked in the grid's row order; collapsed
// groups count with their rows. The grid's records must be
// CGroupOrderReportRecord. UI thread, like the grid.

#include "db/PackageInfoList.h"

class CAppUserList;
class CReportGridCore;
class CUserDB;

/// Where the packages' shop ids and the trades' custom texts come from.
struct GroupOrderPackageSources {
    const CAppUserList& users;
    /// Null: every package's custom texts stay empty.
    CUserDB* tradeDB = nullptr;
};

/// Appends one package per receiver group holding ticked rows; returns how
/// many were appended.
int CollectPackagesByGroup(const CReportGridCore& grid, const GroupOrderPackageSources& sources,
                           CPackageInfoList& packages);

/// Appends, for every ticked record in load order (shown or not), one
/// package of one unit per unit of its quantity; returns how many.
int CollectPackagesPerUnit(const CReportGridCore& grid, const GroupOrderPackageSources& sources,
                           CPackageInfoList& packages);

/// Moves ticked rows of groups with more than one row into groups of their
/// own (a group ticked throughout keeps its first row). Returns the number
/// of rows moved; the caller populates the grid when it is not 0.
int SplitTickedOrders(CReportGridCore& grid);

enum class MergeOutcome {
    NothingTicked,
    BuyersDiffer, ///< nothing changed
    Merged,       ///< the caller populates the grid
};
/// The message shown when the ticked rows belong to different buyers.
inline constexpr const wchar_t* kMergeBuyersDifferText = L"合并订单的买家必须是同一个人";

/// Puts the ticked rows into one group named by their oids (as far as they
/// share the receiver identity); the buyer nicks must be equal exactly.
MergeOutcome MergeTickedOrders(CReportGridCore& grid);
