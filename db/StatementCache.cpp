/*
 * Exec walks a split script in order and stops at the first failure. Statements with a normalized
 * form are looked up or compiled by Prepared, bound, stepped and reset; the others, and the
 * script's unsplit remainder, go through RunWithExec. One mutex covers the whole run, because the
 * kept statements are shared between calls.
 */
#include "db/StatementCache.h"

#include <cctype>
#include <sqlite3.h>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxStatements = 32;

int RunWithExec(sqlite3* db, const std::string& sql, std::string& error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        error = message ? message : sqlite3_errstr(rc);
    // SQLite allocated the message, so its own free must release it; null is accepted.
    sqlite3_free(message);
    return rc;
}

} // namespace

StatementCache::~StatementCache()
{
    Clear();
}

void StatementCache::Clear()
{
    std::lock_guard guard(m_lock);
    for (auto& [text, statement] : m_statements)
        sqlite3_finalize(statement);
    m_statements.clear();
}

// The caller must hold m_lock. The key is the SQL text alone, so a cache must serve a single
// connection until it is cleared.
sqlite3_stmt* StatementCache::Prepared(sqlite3* db, const std::string& sql)
{
    if (auto found = m_statements.find(sql); found != m_statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // A null result sends Exec back to the original text, so a compile error is reported by
    // SQLite's exec.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail) !=
            SQLITE_OK ||
        !statement || (tail && *tail)) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    // When 32 are kept, all are dropped at once; none is in use, as Exec resets each statement
    // before asking for the next.
    if (m_statements.size() >= kMaxStatements) {
        for (auto& [text, kept] : m_statements)
            sqlite3_finalize(kept);
        m_statements.clear();
    }
    m_statements.emplace(sql, statement);
    return statement;
}

int StatementCache::Exec(sqlite3* db, const SqlScript& script, std::string& error)
{
    std::lock_guard guard(m_lock);
    for (const SqlScript::Statement& piece : script.Statements()) {
        sqlite3_stmt* statement =
            piece.normalized.empty() ? nullptr : Prepared(db, piece.normalized);
        if (!statement) {
            if (const int rc = RunWithExec(db, std::string(script.Original(piece)), error);
                rc != SQLITE_OK)
                return rc;
            continue;
        }
        // SQLite numbers parameters from 1. SQLITE_STATIC makes no copy, so the script's literals
        // must stay unchanged until the bindings are cleared below.
        for (size_t i = 0; i < piece.literals.size(); ++i)
            sqlite3_bind_text(statement, static_cast<int>(i + 1), piece.literals[i].data(),
                              static_cast<int>(piece.literals[i].size()), SQLITE_STATIC);
        int rc;
        // Rows a statement returns are discarded.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        // The message is read before the reset, while it still belongs to the failed step.
        if (rc != SQLITE_DONE)
            error = sqlite3_errmsg(db);
        // Reset at once: a statement left mid-way would hold its read lock.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE)
            return rc;
    }
    if (script.RestAt() != std::string::npos)
        return RunWithExec(db, script.Text().substr(script.RestAt()), error);
    return SQLITE_OK;
}
