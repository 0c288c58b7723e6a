#pragma once

// The package search pane's records: what its controls hold made into a
// PackageSearchParam, and the fixed records of its ten quick operations
// (command type 200). No window; any thread.

#include "common/SearchParams.h"
#include "common/TimeTexts.h"
#include "db/SQLite3DBEx.h"
#include "search/SearchOptionForm.h"

#include <string>
#include <vector>

struct PackageSearchForm {
    bool showBatches = false; ///< "显示批次" (else "显示包裹")
    int expressSelection = 0; ///< index in the express combo; 0 is "所有快递公司"
    std::wstring expressText; ///< the selected entry's text
    int consignState = 0;     ///< item data of the combos' selections
    int waybillPrintState = 0;
    int invoicePrintState = 0;
    int areaSet = 0; ///< 0 all provinces, -1 "自定义收货省份", else a set id
    int sortOrder = 0;
    int timeColumn = 0;
    std::wstring fromDate, fromTime, toDate, toTime;
    std::wstring pageNo, pageSize; ///< the edits' texts
};

/// Fills the record (kind 0). False, with the record unsent, when a chosen
/// set's provinces could not be read: searching without them would list
/// every province. A set deleted or without provinces gives none.
bool BuildPackageSearchParam(const PackageSearchForm& form, const AreaSetStatesReader& readStates,
                             PackageSearchParam& param);

/// The quick operations' ids.
inline constexpr int kPackageQuickOperationCount = 10;
/// The record of quick operation `id` (1-10) as of `now` (local dates),
/// `pageSize` rows; an unknown id gives the record of no condition.
PackageSearchParam PackageQuickSearchParam(int id, TimeValue now, int pageSize);

/// The express companies of the e-waybill templates, one per company code,
/// in template order; empty when none or the select failed (logged).
std::vector<std::wstring> LoadPackageExpressNames(CSQLite3DBEx& db);
