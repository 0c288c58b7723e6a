#pragma once

// What a list statement gives, for the tests that put two forms of one
// statement side by side: the ids of its rows and the lines of its plan.

#include "common/TextConversion.h"
#include "db/SQLite3DBEx.h"

#include <string>
#include <vector>

namespace daxtest {

/// The first column of every row, in the statement's order.
inline std::vector<int> FirstColumnIds(CSQLite3DBEx& db, const std::wstring& statement)
{
    CppSQLite3Table table = db.GetReadOnlyTableWide(statement);
    std::vector<int> ids;
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        ids.push_back(table.getIntField(0));
    }
    return ids;
}

/// The detail lines of the statement's query plan, each ending in "\n".
inline std::string QueryPlanOf(CSQLite3DBEx& db, const std::wstring& statement)
{
    CppSQLite3Table plan = db.GetTable("explain query plan " + WideToUtf8A(statement));
    std::string details;
    for (int row = 0; row < plan.numRows(); ++row) {
        plan.setRow(row);
        details += plan.getStringField(3) + std::string("\n");
    }
    return details;
}

} // namespace daxtest
