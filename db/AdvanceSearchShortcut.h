#pragma once

// One stored custom query: a row of advancesearch_shortcut_lnk in the trade
// database, with its condition texts decoded.

#include "db/SQLite3DBEx.h"

#include <string>

struct AdvanceSearchShortcut {
    int id = 0;
    int state = 0; ///< 1 usable
    std::wstring name;
    std::wstring desc;
    int is_show = 0;   ///< 1 listed in the workspace's link pane
    int orderbyid = 0; ///< time column: 1 creation ... 6 consignment
    int seqencing = 0; ///< 0 descending, 1 ascending
    int pageno = 0;
    int pagesize = 0;
    std::wstring paramcontent; ///< the condition editor's XML
    std::wstring conditionsql; ///< the SQL condition built from it

    bool operator==(const AdvanceSearchShortcut&) const = default;
};

/// Reads the query with that id from `db`; false when there is none or the
/// select fails (the shortcut is then untouched). The two condition texts
/// are stored Base64 of their ANSI code page bytes; an empty one stays empty.
bool LoadAdvanceSearchShortcut(CSQLite3DBEx& db, int id, AdvanceSearchShortcut& shortcut);

/// The same on the trade database, which it opens first when needed.
bool LoadAdvanceSearchShortcut(int id, AdvanceSearchShortcut& shortcut);
