#pragma once

// The trades and sub-orders whose stored state is not 1, read as the file
// holds them (no answers for an opening's pending work).

#include <sqlite3.h>

namespace daxtest {

/// -1 when the count cannot be read. The caller keeps other statements of
/// the connection away (its statement lock).
inline int StoredChangedRows(sqlite3* db)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db,
                       "select (select count(*) from trade where dbstate<>1)+(select count(*) "
                       "from tradeorder where dbstate<>1)",
                       -1, &statement, nullptr);
    const int changed =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    return changed;
}

} // namespace daxtest
