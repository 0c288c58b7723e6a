#pragma once

// A connection whose statement wrappers never let a database error escape:
// each returns a result value, logs the failed statement (its literals
// masked) at debug level, and serialises itself with the object's own lock.
// Any thread may call the wrappers; rows of a returned query may be stepped
// outside the lock (the connection runs in SQLite's serialized mode).

#include "db/CppSQLite3.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CSQLite3DBEx : public CppSQLite3DB {
public:
    CSQLite3DBEx();
    ~CSQLite3DBEx() override;

    /// The whole result; an empty table (0 rows, 0 fields) on failure.
    CppSQLite3Table GetTable(const char* sql);
    CppSQLite3Table GetTable(const std::string& sql) { return GetTable(sql.c_str()); }
    CppSQLite3Table GetTableWide(const wchar_t* sql);
    CppSQLite3Table GetTableWide(std::wstring_view sql);
    /// The whole result of exactly one read-only statement (the lists'
    /// loads); a text that holds another statement or writes is refused
    /// unrun. An empty table on failure or refusal, which is logged.
    CppSQLite3Table GetReadOnlyTableWide(std::wstring_view sql);
    /// The same load handed to the sink in tables of at most chunkRows rows
    /// as they are read (readOnlyTableChunks), under the lock. False on
    /// refusal or failure (logged; tables handed over stay handed over) or
    /// when the sink stopped the read.
    bool ReadOnlyTableChunksWide(std::wstring_view sql, int chunkRows, const TableChunkSink& sink);

    /// The first statement, stepped to its first row; on failure a query
    /// without a statement (its questions raise CPPSQLITE_ERROR).
    CppSQLite3Query ExecQuery(const char* sql);
    CppSQLite3Query ExecQuery(const std::string& sql) { return ExecQuery(sql.c_str()); }
    CppSQLite3Query ExecQueryWide(const wchar_t* sql);
    CppSQLite3Query ExecQueryWide(std::wstring_view sql);

    /// Runs every statement of the text: the change count of the last
    /// insert, update or delete; -1 for an absent or empty text; -2 on
    /// failure. A transaction the failing text opened is rolled back, so it
    /// cannot stay open for the statements of other threads.
    int ExecDML(const char* sql);
    int ExecDML(const std::string& sql) { return ExecDML(sql.c_str()); }
    int ExecDMLWide(const wchar_t* sql);
    int ExecDMLWide(std::wstring_view sql);

    /// Runs the texts, split beforehand, in one transaction of their own:
    /// true once all ran and were committed. On a failure nothing of them
    /// stays (the failing text is logged); a transaction already open on the
    /// connection is a failure and stays as it was. `beforeCommit`, when
    /// given, runs after the last text, just before the commit.
    bool ExecScriptsInTransaction(const std::vector<const SqlScript*>& scripts,
                                  const std::function<void()>& beforeCommit = nullptr);

    /// As ExecDML, but the row id of the last insert on this connection.
    int ExecInsert(const char* sql);
    int ExecInsert(const std::string& sql) { return ExecInsert(sql.c_str()); }
    int ExecInsertWide(const wchar_t* sql);
    int ExecInsertWide(std::wstring_view sql);

    /// The object's statement lock, for work that must not interleave with
    /// the wrappers (the online backup).
    std::recursive_mutex& StatementLock() { return m_lock; }

private:
    template <typename Result, typename Call> Result Guarded(const char* sql, Call&& call);
    int RunDML(const char* sql, bool wantRowId);

    std::recursive_mutex m_lock;
};
