#pragma once

// One insert, update or delete with its values bound as parameters ("?"),
// for writes of user texts that must reach the row unchanged and whose
// failure the caller shows. Runs under the connection's statement lock.

#include "db/SQLite3DBEx.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

/// A parameter: a number or a wide text (stored as UTF-8).
using BoundValue = std::variant<int, std::wstring>;

struct BoundStatementResult {
    bool ok = false;
    int changes = 0;   ///< rows changed by the statement
    int64_t rowId = 0; ///< the connection's last insert row id after it
    std::string error; ///< SQLite's message when it failed
};

/// Compiles `sql` (exactly one statement), binds the values in order and
/// steps it once. A closed connection, a statement that does not compile
/// or a failing step gives ok false with the reason; the failure is logged.
BoundStatementResult RunBoundStatement(CSQLite3DBEx& db, const std::string& sql,
                                       const std::vector<BoundValue>& values);
