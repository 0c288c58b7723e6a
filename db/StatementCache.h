#pragma once

// Runs SQL texts quickly. Each insert, update or delete of a text runs as its
// compiled form with the text's quoted literals bound as parameters, and the
// compiled form is kept, so the thousand inserts of one batch that differ
// only in their values compile once. Every other statement runs through
// SQLite's exec unchanged. Results, errors and change counts are those of
// SQLite's exec.

#include "db/SqlScript.h"

#include <mutex>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class StatementCache {
public:
    StatementCache() = default;
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;
    ~StatementCache();

    /// Runs every statement of the text on `db`. SQLITE_OK, or the failing
    /// statement's code with its message in `error`.
    int Exec(sqlite3* db, const SqlScript& script, std::string& error);
    /// Finalizes the kept statements (before their connection closes).
    void Clear();

private:
    sqlite3_stmt* Prepared(sqlite3* db, const std::string& sql);

    std::mutex m_lock;
    std::unordered_map<std::string, sqlite3_stmt*> m_statements;
};
