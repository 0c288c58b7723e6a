#pragma once

// A select by one key that is compiled once and run for many keys (the CSV
// export reads tens of thousands of rows one key at a time). The statement
// runs under the database object's lock; a failure reads as no row and is
// logged. One lookup belongs to one thread at a time.
//
// Outside a transaction SQLite takes and drops the file lock for every
// statement, which costs more than reading a row. A lookup on a connection of
// its own (OpenReadConnection) therefore reads in transactions of a batch of
// keys; a short batch lets writers on other connections in between.

#include "db/SQLite3DBEx.h"

#include <functional>
#include <memory>
#include <string>

struct sqlite3_stmt;

class CPreparedLookup {
public:
    /// sql: a select with one parameter ("... where oid=?"). batch > 0 reads
    /// that many keys in one read transaction: only on a connection no other
    /// code uses, since the transaction would take in their statements too.
    CPreparedLookup(CSQLite3DBEx& db, std::string sql, int batch = 0);
    ~CPreparedLookup();
    CPreparedLookup(const CPreparedLookup&) = delete;
    CPreparedLookup& operator=(const CPreparedLookup&) = delete;

    /// Runs the select for the key and hands its first row to read; false
    /// when there is none.
    bool Find(const std::wstring& key, const std::function<void(const CppSQLite3Query&)>& read);

private:
    void EndBatch();

    CSQLite3DBEx& m_db;
    std::string m_sql;
    sqlite3_stmt* m_statement = nullptr;
    int m_batch;
    int m_inBatch = 0;
};

/// A second connection on the database's file with its key, for reading
/// alongside the program's own (no opening steps run on it); null when the
/// file cannot be opened.
std::unique_ptr<CSQLite3DBEx> OpenReadConnection(const std::string& filePath);
