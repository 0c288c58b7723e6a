/*
 * Runs SQL with bound values on a shared connection, either one statement at a time or several
 * inside a write transaction. RunBoundStatement prepares, binds, steps and finalizes in one call.
 * CWriteTransaction begins in its constructor, keeps its prepared statements for repeated runs,
 * and rolls back in its destructor unless Commit succeeded. Both work under the connection's
 * statement lock, and m_open tells whether there is still a transaction to end.
 */
#include "db/BoundStatement.h"

#include "common/Log.h"
#include "common/TextConversion.h"

#include <mutex>
#include <sqlite3.h>

namespace {

BoundStatementResult Failure(const std::string& sql, std::string error)
{
    LogError("bound statement failed: %s (%s)", error.c_str(), sql.c_str());
    BoundStatementResult result;
    result.error = std::move(error);
    return result;
}

void BindValues(sqlite3_stmt* statement, const std::vector<BoundValue>& values)
{
    // SQLite counts parameters from 1, so the values 7 and abc go to the first and second
    // placeholder.
    int index = 1;
    for (const BoundValue& value : values) {
        if (const int* number = std::get_if<int>(&value)) {
            sqlite3_bind_int(statement, index++, *number);
        } else {
            const std::string text = WideToUtf8A(std::get<std::wstring>(value));
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as text is gone before the statement
            // runs.
            sqlite3_bind_text(statement, index++, text.data(), static_cast<int>(text.size()),
                              SQLITE_TRANSIENT);
        }
    }
}

} // namespace

BoundStatementResult RunBoundStatement(CSQLite3DBEx& db, const std::string& sql,
                                       const std::vector<BoundValue>& values)
{
    // Held to the end because the error message, change count and last row id belong to the
    // connection, and another statement could overwrite them.
    std::lock_guard guard(db.StatementLock());
    sqlite3* handle = db.handle();
    if (!handle)
        return Failure(sql, "database not open");
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.c_str(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK ||
        !statement) {
        // Copied before the next SQLite call, which may replace the message. A null statement with
        // SQLITE_OK means the text held no SQL.
        std::string error = sqlite3_errmsg(handle);
        sqlite3_finalize(statement);
        return Failure(sql, std::move(error));
    }
    BindValues(statement, values);
    const int step = sqlite3_step(statement);
    sqlite3_finalize(statement);
    // A single step is made: a first row counts as success, but its data and any further rows are
    // not read.
    if (step != SQLITE_DONE && step != SQLITE_ROW)
        return Failure(sql, sqlite3_errmsg(handle));
    BoundStatementResult result;
    result.ok = true;
    // Both values describe the connection's latest insert, update or delete, so after another kind
    // of statement they still show earlier work.
    result.changes = sqlite3_changes(handle);
    result.rowId = sqlite3_last_insert_rowid(handle);
    return result;
}

// Autocommit off means a transaction is already running, and SQLite cannot nest a second one.
// m_open then stays false, so Prepare gives null, Run -1 and Commit false.
CWriteTransaction::CWriteTransaction(CSQLite3DBEx& db) : m_db(db), m_lock(db.StatementLock())
{
    // Immediate: the write lock is taken now, not at the first update, so a
    // reader on another connection cannot make the commit fail half-way.
    m_open =
        db.handle() && sqlite3_get_autocommit(db.handle()) && Exec("begin immediate transaction;");
}

CWriteTransaction::~CWriteTransaction()
{
    for (sqlite3_stmt* statement : m_statements)
        sqlite3_finalize(statement);
    if (m_open)
        Exec("rollback;");
}

sqlite3_stmt* CWriteTransaction::Prepare(const std::string& sql)
{
    if (!m_open)
        return nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db.handle(), sql.c_str(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK ||
        !statement) {
        Failure(sql, sqlite3_errmsg(m_db.handle()));
        sqlite3_finalize(statement);
        return nullptr;
    }
    // The object owns the statement and finalizes it in the destructor, so callers must not.
    m_statements.push_back(statement);
    return statement;
}

int CWriteTransaction::Run(sqlite3_stmt* statement, const std::vector<BoundValue>& values)
{
    if (!m_open || !statement)
        return -1;
    // Bindings survive a reset. Without this, a placeholder that gets no value would keep the one
    // from the previous run instead of null.
    sqlite3_clear_bindings(statement);
    BindValues(statement, values);
    const int step = sqlite3_step(statement);
    // Readies the statement for its next run, since SQLite refuses to bind values while one is in
    // progress.
    sqlite3_reset(statement);
    if (step == SQLITE_DONE || step == SQLITE_ROW)
        return sqlite3_changes(m_db.handle());
    Failure(sqlite3_sql(statement), sqlite3_errmsg(m_db.handle()));
    // Some errors, such as a full disk, make SQLite roll back by itself. After others the
    // transaction stays open, and the caller may go on or let the destructor undo it.
    if (sqlite3_get_autocommit(m_db.handle()))
        m_open = false;
    return -1;
}

bool CWriteTransaction::Commit()
{
    if (!m_open || !Exec("commit;"))
        return false;
    // Keeps the destructor from rolling back. When the commit fails with the transaction still
    // open, m_open stays true and the destructor does roll back.
    m_open = false;
    return true;
}

bool CWriteTransaction::Exec(const char* sql)
{
    if (sqlite3_exec(m_db.handle(), sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    Failure(sql, sqlite3_errmsg(m_db.handle()));
    // A failed commit can leave the transaction open: it is rolled back.
    if (sqlite3_get_autocommit(m_db.handle()))
        m_open = false;
    return false;
}
