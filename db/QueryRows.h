#pragma once

// Stepping a select's rows without letting a database error escape: the
// readers of the database classes tell a failed select from an empty one
// through it.

#include "common/Log.h"
#include "db/SQLite3DBEx.h"

#include <string_view>

/// Calls onRow(query, rowIndex) for each row of the select, in order. The
/// number of rows, or -1 when the select or a step failed (logged under
/// `what`; rows seen before the failure were handed over).
template <typename OnRow>
int ForEachRow(CSQLite3DBEx& db, std::wstring_view sql, const char* what, OnRow&& onRow)
{
    try {
        CppSQLite3Query query = db.ExecQueryWide(sql);
        int rows = 0;
        for (; !query.eof(); query.nextRow())
            onRow(static_cast<const CppSQLite3Query&>(query), rows++);
        return rows;
    } catch (const CppSQLite3Exception& error) {
        LogError("%s failed: %s (%d)", what, error.errorMessage(), error.errorCode());
        return -1;
    }
}
