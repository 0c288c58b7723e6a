#include "db/StatementCache.h"

#include <cctype>
#include <sqlite3.h>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kMaxStatements = 32;
constexpr size_t kMaxLiterals = 250;

// One statement of a text, split at a semicolon outside quotes and comments.
struct Piece {
    std::string_view text;  // the original statement, without its semicolon
    std::string normalized; // literals replaced by "?"
    std::vector<std::string> literals;
    bool parameterizable = true; // no parameters of its own, no blob literal
};

size_t SkipQuoted(std::string_view sql, size_t i, char close)
{
    for (++i; i < sql.size(); ++i) {
        if (sql[i] == close) {
            if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                ++i;
                continue;
            }
            return i + 1;
        }
    }
    return sql.size();
}

size_t SkipComment(std::string_view sql, size_t i)
{
    if (sql.compare(i, 2, "--") == 0) {
        const size_t end = sql.find('\n', i);
        return end == std::string_view::npos ? sql.size() : end + 1;
    }
    const size_t end = sql.find("*/", i + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
}

// Splits off the next statement starting at `pos`; returns its end (the
// semicolon or the end of the text).
size_t NextPiece(std::string_view sql, size_t pos, Piece& piece)
{
    size_t i = pos;
    while (i < sql.size() && sql[i] != ';') {
        const char c = sql[i];
        if (c == '\'') {
            const bool blob = i > pos && (sql[i - 1] == 'x' || sql[i - 1] == 'X');
            const size_t end = SkipQuoted(sql, i, '\'');
            if (blob) {
                piece.parameterizable = false;
                piece.normalized.append(sql.substr(i, end - i));
            } else {
                std::string value;
                for (size_t k = i + 1; k + 1 < end; ++k) {
                    value += sql[k];
                    if (sql[k] == '\'')
                        ++k;
                }
                piece.literals.push_back(std::move(value));
                piece.normalized += '?';
            }
            i = end;
        } else if (c == '"' || c == '`' || c == '[') {
            const size_t end = SkipQuoted(sql, i, c == '[' ? ']' : c);
            piece.normalized.append(sql.substr(i, end - i));
            i = end;
        } else if (sql.compare(i, 2, "--") == 0 || sql.compare(i, 2, "/*") == 0) {
            i = SkipComment(sql, i);
            piece.normalized += ' ';
        } else {
            if (c == '?' || c == ':' || c == '@' || c == '$')
                piece.parameterizable = false;
            piece.normalized += c;
            ++i;
        }
    }
    piece.text = sql.substr(pos, i - pos);
    return i;
}

std::string FirstKeyword(std::string_view normalized)
{
    size_t i = 0;
    while (i < normalized.size() && std::isspace(static_cast<unsigned char>(normalized[i])))
        ++i;
    std::string word;
    while (i < normalized.size() && std::isalpha(static_cast<unsigned char>(normalized[i])))
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(normalized[i++])));
    return word;
}

int RunWithExec(sqlite3* db, const std::string& sql, std::string& error)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        error = message ? message : sqlite3_errstr(rc);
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

sqlite3_stmt* StatementCache::Prepared(sqlite3* db, const std::string& sql)
{
    if (auto found = m_statements.find(sql); found != m_statements.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail) !=
            SQLITE_OK ||
        !statement || (tail && *tail)) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    if (m_statements.size() >= kMaxStatements) {
        for (auto& [text, kept] : m_statements)
            sqlite3_finalize(kept);
        m_statements.clear();
    }
    m_statements.emplace(sql, statement);
    return statement;
}

int StatementCache::Exec(sqlite3* db, const char* sql, std::string& error)
{
    if (!sql)
        return SQLITE_OK;
    std::lock_guard guard(m_lock);
    const std::string_view text(sql);
    size_t pos = 0;
    while (pos < text.size()) {
        Piece piece;
        const size_t end = NextPiece(text, pos, piece);
        const std::string keyword = FirstKeyword(piece.normalized);
        if (keyword == "create") // a trigger body holds semicolons of its own
            return RunWithExec(db, std::string(text.substr(pos)), error);
        pos = end + 1;
        if (piece.normalized.find_first_not_of(" \t\r\n") == std::string::npos)
            continue;

        const bool writes = keyword == "insert" || keyword == "update" || keyword == "delete" ||
                            keyword == "replace";
        sqlite3_stmt* statement = nullptr;
        if (writes && piece.parameterizable && piece.literals.size() <= kMaxLiterals)
            statement = Prepared(db, piece.normalized);
        if (!statement) {
            if (const int rc = RunWithExec(db, std::string(piece.text), error); rc != SQLITE_OK)
                return rc;
            continue;
        }
        for (size_t i = 0; i < piece.literals.size(); ++i)
            sqlite3_bind_text(statement, static_cast<int>(i + 1), piece.literals[i].data(),
                              static_cast<int>(piece.literals[i].size()), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            error = sqlite3_errmsg(db);
        // Reset at once: a statement left mid-way would hold its read lock.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (rc != SQLITE_DONE)
            return rc;
    }
    return SQLITE_OK;
}
