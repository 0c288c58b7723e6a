#pragma once

// What every navigation item of the trade and waybill-printing panes puts in
// its search record besides its own conditions, and the date texts of the
// items that search from today or from the last 72 hours.

#include "common/SearchParams.h"

#include <string>

/// Flag, provinces, buyer message, sort order and upper time bound cleared;
/// first page of pageSize rows (the setting shortcutsearchpagesize).
void ApplyNavigationDefaults(PrintExpressSearchParam& param, int pageSize);
/// The same, on the trade list, with showHidden the setting shortcutviewrecordofhide.
void ApplyNavigationDefaults(TradeSearchParam& param, int pageSize, int showHidden);

/// The local date daysBack days before now as "YYYY-MM-DD" (0: today). As a
/// lower bound it takes in the whole of that day.
std::wstring NavigationDateText(int daysBack);
