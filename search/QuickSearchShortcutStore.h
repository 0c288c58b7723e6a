#pragma once

// The quick-search manager's reads and writes of search_shortcut_lnk: which
// built-in searches a navigation pane shows, under which name, in which order.

#include "db/SQLite3DBEx.h"

#include <string>
#include <vector>

struct QuickSearchShortcutRow {
    int id = 0;
    std::wstring name;
    std::wstring desc;
    std::wstring caption;
    int position = 0;
    int is_show = 0;
};

/// Every row of the command type (of any dbflag) by position; empty when the
/// select fails.
std::vector<QuickSearchShortcutRow> LoadQuickSearchShortcuts(CSQLite3DBEx& db, int cmdType);

/// Each write returns false when its statement failed.
bool SetQuickSearchShown(CSQLite3DBEx& db, int id, bool shown);
bool SetQuickSearchCaption(CSQLite3DBEx& db, int id, const std::wstring& caption);
bool SetQuickSearchPosition(CSQLite3DBEx& db, int id, int position);
/// Gives each row the other's position, in one transaction.
bool SwapQuickSearchPositions(CSQLite3DBEx& db, const QuickSearchShortcutRow& first,
                              const QuickSearchShortcutRow& second);
