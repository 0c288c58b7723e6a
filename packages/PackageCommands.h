#pragma once

// What the package list's commands hand their dialogs and write themselves:
// the package filter of the ticked packages and the local package memo. No
// state; any thread. (The express summary's statements are the summary
// window's, goods/ExpressSummaryStatements.h.)

#include "db/SQLite3DBEx.h"

#include <string>
#include <vector>

/// " id in('12','15')" for the keys 12 and 15; empty keys are skipped, and
/// no key gives an empty text.
std::wstring PackageFilter(const std::vector<std::wstring>& keys);

/// A package's new local memo.
struct PackageMemoWrite {
    std::wstring id; ///< the package's key
    std::wstring memo;
};

/// Writes the memos as one transaction on the shared connection (other
/// threads' statements wait for its end). Per write whether its memo is
/// stored: false for a package that is gone or whose update failed, and for
/// all of them when the transaction could not begin or commit (logged).
std::vector<bool> UpdatePackageMemos(CSQLite3DBEx& db, const std::vector<PackageMemoWrite>& writes);
/// Writes one package's memo; false when it is not stored.
bool UpdatePackageMemo(CSQLite3DBEx& db, const std::wstring& id, const std::wstring& memo);
