#pragma once

// The goods database of one shop account ("<account>/tbstock.db"): the
// shop's items as downloaded, items kept only locally, local item groups.

#include "db/ShortItemRecord.h"
#include "db/UserDB.h"

/// FindShortItem's answers.
constexpr int kShortItemMissing = 0;
constexpr int kShortItemUnchanged = 0x100;
constexpr int kShortItemChanged = 0x101;

struct sqlite3;
struct sqlite3_stmt;

class CUserStockDB : public CUserDB {
public:
    CUserStockDB() = default;
    ~CUserStockDB() override;

    int CreateTables() override;

    /// Whether a row of the item's num_iid exists and whether its modified
    /// text equals the record's (letter case counts). A failed lookup gives
    /// kShortItemMissing, so the caller inserts.
    int FindShortItem(const ShortItemRecord& item);

    /// Marks the item's rows as present and unchanged (dbstate 1) with a new
    /// dbmodified; the changed-row count, or -1/-2.
    int SetShortItemState(const std::wstring& numIid);

private:
    // The lookup runs once per downloaded good: it stays compiled, for the
    // connection it was compiled on.
    sqlite3_stmt* m_findShortItem = nullptr;
    sqlite3* m_findConnection = nullptr;
};

/// The insert statement of a downloaded item (dbstate from the record).
std::wstring BuildShortItemInsertSql(const ShortItemRecord& item);
/// The update statement of a changed item; nick, dbcreated, itemfilename,
/// errormemo, local_groupid, expandid and expandiid keep their values.
std::wstring BuildShortItemUpdateSql(const ShortItemRecord& item);
