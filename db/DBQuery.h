#pragma once

// The core of the SQL query tool: which kind of statement the user typed,
// running it on the chosen database, and the answer to show (a message box
// or a result page). No windows; the dialog shows what this returns.

#include "db/SQLite3DBEx.h"

#include <functional>
#include <string>
#include <string_view>

/// What the trimmed text starts with (letter case ignored).
enum class SqlStatementKind {
    Query,        ///< "select": its first statement runs, its rows become a page
    DataChange,   ///< "insert", "delete", "update": every statement runs
    SchemaChange, ///< "drop table", "create index": every statement runs
    Invalid,      ///< anything else: nothing runs
};

/// Database choices of the tool, by their index in its list.
enum QueryDatabaseIndex { kQuerySystemDB = 0, kQueryTradeDB = 1, kQueryGoodsDB = 2 };

SqlStatementKind ClassifySqlStatement(std::wstring_view trimmedText);

/// The text without white space (space, tab, line breaks, VT, FF) before it.
std::wstring_view TrimLeadingWhiteSpace(std::wstring_view text);

struct DBQueryOutcome {
    std::wstring message; ///< empty: no message box
    std::wstring caption;
    std::wstring html; ///< not empty: open a result window with this page
};

/// The database of a choice index; null for a choice that runs nothing.
using QueryDatabaseFn = std::function<CSQLite3DBEx*(int index)>;

/// Classifies and runs the typed text on the database of the index and
/// returns what to show; appTitle is the caption of the plain answers.
DBQueryOutcome RunDBQuery(int index, const std::wstring& text, const QueryDatabaseFn& databaseFor,
                          const std::wstring& appTitle);

/// The program's databases for the tool: the system database, the trade
/// database (opened on first use), and none for the goods choice, which has
/// no account to pick.
CSQLite3DBEx* ProgramQueryDatabase(int index);

inline constexpr const wchar_t* kQueryHintCaption = L"提示";
