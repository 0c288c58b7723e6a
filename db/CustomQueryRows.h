#pragma once

// The custom queries a workspace's custom-query pane lists: the shown, usable
// rows of advancesearch_shortcut_lnk of one command type, by position.

#include "common/CustomQueryMarkup.h"
#include "db/SQLite3DBEx.h"

#include <vector>

/// Empty when the query fails (logged by the wrapper).
std::vector<CustomQueryRow> LoadCustomQueryRows(CSQLite3DBEx& db, int cmdType);
/// The same on the trade database, opened first when needed.
std::vector<CustomQueryRow> LoadCustomQueryRows(int cmdType);
