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

/// Writes the package's memo; false when the write failed (logged by the
/// database).
bool UpdatePackageMemo(CSQLite3DBEx& db, const std::wstring& id, const std::wstring& memo);
