#pragma once

// The statements of the package workspace's two lists, built from a package
// search record: the package list (live packages joined with their batch)
// and the batch list (live batches with their count of live packages). Text
// values enter as SQL literals; the province list arrives as ready SQL from
// the search pane and is inserted as given. No state; any thread.

#include "common/SearchParams.h"

#include <string>

/// The package list's 49 columns, in the order ReadPackageListRow reads them.
extern const wchar_t* const kPackageListSelectColumns;
/// The batch list's 13 columns, the last one the live package count.
extern const wchar_t* const kBatchListSelectColumns;

/// The package list's tail after "where a.dbflag=0", without the final ";".
/// A time column other than 1, 4, 5 and 6 names no column, so it gets
/// neither bounds nor ordering.
std::wstring BuildPackageQueryCondition(const PackageSearchParam& search);
/// The whole statement of the package list.
std::wstring BuildPackageListStatement(const PackageSearchParam& search);

/// The batch list's tail; it reads no provinces.
std::wstring BuildBatchQueryCondition(const PackageSearchParam& search);
std::wstring BuildBatchListStatement(const PackageSearchParam& search);

/// The batch list's columns of one batch, deleted or not.
std::wstring BuildBatchDetailStatement(int batchId);
