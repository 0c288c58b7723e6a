#pragma once

// One insert, update or delete with its values bound as parameters ("?"),
// for writes of user texts that must reach the row unchanged and whose
// failure the caller shows. Runs under the connection's statement lock.
// CWriteTransaction runs many such statements as one transaction.

#include "db/SQLite3DBEx.h"

#include <cstdint>
#include <mutex>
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

struct sqlite3_stmt;

/// One write transaction on a shared connection. It holds the connection's
/// statement lock from "begin immediate" to its end, so no other thread's
/// statement runs inside it; the destructor rolls back what was not
/// committed. A statement that fails is undone alone unless SQLite ended
/// the whole transaction with it (a full disk, a trigger's rollback): then
/// the transaction is closed and nothing before it is kept either.
class CWriteTransaction {
public:
    explicit CWriteTransaction(CSQLite3DBEx& db);
    ~CWriteTransaction();
    CWriteTransaction(const CWriteTransaction&) = delete;
    CWriteTransaction& operator=(const CWriteTransaction&) = delete;

    /// False when it could not begin or has ended.
    bool IsOpen() const { return m_open; }
    /// Compiles one statement for Run (kept until the transaction ends);
    /// null when it does not compile (logged).
    sqlite3_stmt* Prepare(const std::string& sql);
    /// Binds the values in order and steps the statement once: the rows it
    /// changed, or -1 when it failed (logged) or the transaction is closed.
    int Run(sqlite3_stmt* statement, const std::vector<BoundValue>& values);
    /// True when everything run is stored; on failure all of it is rolled back.
    bool Commit();

private:
    bool Exec(const char* sql);

    CSQLite3DBEx& m_db;
    std::lock_guard<std::recursive_mutex> m_lock;
    std::vector<sqlite3_stmt*> m_statements;
    bool m_open = false;
};
