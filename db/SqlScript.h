#pragma once

// One SQL text split into its statements, with the quoted literals of each
// insert, update or delete lifted out as parameters, so that the statements
// of many texts that differ only in their values compile once. Splitting
// touches no connection: a text can be made ready on any thread and run
// later by StatementCache.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class SqlScript {
public:
    /// One statement of the text, without its semicolon.
    struct Statement {
        size_t offset = 0; ///< of the original statement in the text
        size_t length = 0;
        /// The statement with its literals replaced by "?"; empty when it
        /// must run as it stands (no write, its own parameters, a blob
        /// literal, or too many literals).
        std::string normalized;
        std::vector<std::string> literals;
    };

    SqlScript() = default;
    explicit SqlScript(std::string text);

    const std::string& Text() const { return m_text; }
    bool Empty() const { return m_statements.empty() && m_restAt == std::string::npos; }
    const std::vector<Statement>& Statements() const { return m_statements; }
    std::string_view Original(const Statement& statement) const
    {
        return std::string_view(m_text).substr(statement.offset, statement.length);
    }
    /// Where the rest of the text must go to SQLite whole (a "create",
    /// whose trigger body holds semicolons of its own); npos when none.
    size_t RestAt() const { return m_restAt; }

private:
    std::string m_text;
    std::vector<Statement> m_statements;
    size_t m_restAt = std::string::npos;
};
