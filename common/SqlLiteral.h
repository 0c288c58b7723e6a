#pragma once

// SQL text literals. Values from users and platforms enter statements only
// through these (or as bound parameters).

#include <string>
#include <string_view>

/// The value as an SQL text literal: in apostrophes, inner apostrophes
/// doubled. NUL characters are dropped: the statement reaches SQLite as a
/// zero-terminated text, which would end inside the literal.
std::wstring SqlQuote(std::wstring_view value);
std::string SqlQuote(std::string_view value);
/// Appends SqlQuote(value) to `out` without a temporary.
void AppendSqlQuoted(std::wstring& out, std::wstring_view value);
/// " and column>='from'" and " and column <= 'to'", each only when its bound
/// is given: an upper bound alone still ends the range.
void AppendSqlTimeRange(std::wstring& out, std::wstring_view column, std::wstring_view from,
                        std::wstring_view to);
