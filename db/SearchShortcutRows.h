#pragma once

// The quick-search rows of the trade database (search_shortcut_lnk): the
// built-in entries written at each start, and the shown links of a pane.

#include "common/QuickSearchDefaults.h"
#include "common/ShortcutLinkSource.h"
#include "db/SQLite3DBEx.h"

#include <span>
#include <string>
#include <vector>

/// Writes the entries of one command type: a stored row gets the current
/// name and desc when they differ; its position, visibility and caption (the
/// user's choices) stay. A missing row is inserted live with an empty
/// caption. Entries with cmdid 0 or less are skipped. A failed statement
/// ends the sync (logged); the rows written before it stay.
void SyncSearchShortcutRows(CSQLite3DBEx& db, std::span<const QuickSearchDefault> rows,
                            int cmdType);
/// The same on the trade database, opened first when needed.
void SyncSearchShortcutRows(const QuickSearchDefault* rows, int count, int cmdType);

/// The live, shown rows of the command type by position; rows with cmdid 0
/// or less are left out. A failed query raises CppSQLite3Exception.
std::vector<ShortcutLinkRow> LoadShortcutLinkRows(CSQLite3DBEx& db, int cmdType);
/// The same on the trade database, opened first when needed (the program's
/// link source).
std::vector<ShortcutLinkRow> LoadShortcutLinkRows(int cmdType);
