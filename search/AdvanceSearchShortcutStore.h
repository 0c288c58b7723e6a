#pragma once

// Writing the custom queries of a workspace (advancesearch_shortcut_lnk),
// as the custom-query manager changes them. Reading one is
// LoadAdvanceSearchShortcut. Every function takes the database explicitly;
// the manager passes the trade database.

#include "db/AdvanceSearchShortcut.h"
#include "db/SQLite3DBEx.h"

#include <string>
#include <vector>

/// Columns of a new row: state 1, shown, sorted by payment time descending,
/// page 1 of 5000 rows, no condition.
AdvanceSearchShortcut NewAdvanceSearchShortcut(int id, const std::wstring& name);

/// Writes the shortcut back in one update with state 1 (set in the shortcut
/// too); the condition texts are stored as Base64 of their ANSI code page
/// bytes. Nothing is written for a negative id. False when the update failed.
bool SaveAdvanceSearchShortcut(CSQLite3DBEx& db, AdvanceSearchShortcut& shortcut);
/// The same on the trade database, opened first when needed.
bool SaveAdvanceSearchShortcut(AdvanceSearchShortcut& shortcut);

struct AdvanceSearchShortcutEntry {
    int id = 0;
    std::wstring name;
    int position = 0;
};

/// The queries of the command type by position; empty when the select fails.
std::vector<AdvanceSearchShortcutEntry> ListAdvanceSearchShortcuts(CSQLite3DBEx& db, int cmdType);
/// Inserts a new query with the defaults; the new id, negative on failure.
int InsertAdvanceSearchShortcut(CSQLite3DBEx& db, int cmdType, const std::wstring& name,
                                int position);
bool RenameAdvanceSearchShortcut(CSQLite3DBEx& db, int id, const std::wstring& name);
bool DeleteAdvanceSearchShortcut(CSQLite3DBEx& db, int id);

/// The manager's heading of the shown query: "当前查询条件项【name】 有效",
/// or "… ***配置不完整***" when its state is not 1 (shown in red).
std::wstring AdvanceSearchShortcutCaption(const AdvanceSearchShortcut& shortcut);
