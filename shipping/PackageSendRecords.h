#pragma once

// The record of a package's send that went out without its outcome being
// written: made (and committed) before the send leaves, removed in the
// transaction that writes the accepted send back. A run that finds one left
// by a killed or stopped run asks the platform what became of the trade
// before it sends anything, so a trade is never sent twice and one the
// platform took ends shipped locally. The table is made on first use, so
// older trade databases open as they are.

#include "db/PackageInfo.h"

#include <string>
#include <vector>

class CUserDB;

/// Makes the table when it is missing; false when that failed.
bool EnsurePackageSendTable(CUserDB& db);

/// The statements that record the send of the sub-orders of one trade of the
/// package (replacing an earlier record of that trade), stamped `created`.
std::wstring BuildPackageSendRecordSql(const CPackageInfo& package, const std::wstring& tid,
                                       const std::vector<std::wstring>& oids,
                                       const std::wstring& created);

/// The statement that removes the record of one trade of the package.
std::wstring BuildPackageSendClearSql(int packageId, const std::wstring& tid);

/// Whether a send of this trade of the package is recorded.
bool HasPackageSendRecord(CUserDB& db, int packageId, const std::wstring& tid);
/// Whether a send of any trade of the package is recorded.
bool HasAnyPackageSendRecord(CUserDB& db, int packageId);
