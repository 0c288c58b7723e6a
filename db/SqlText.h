#pragma once

// Small helpers for SQL text built by the program.

#include <string>
#include <string_view>

/// The value as an SQL text literal: in apostrophes, inner apostrophes
/// doubled. NUL characters are dropped: the statement reaches SQLite as a
/// zero-terminated text, which would end inside the literal.
std::wstring SqlQuote(std::wstring_view value);
std::string SqlQuote(std::string_view value);
/// Appends SqlQuote(value) to `out` without a temporary.
void AppendSqlQuoted(std::wstring& out, std::wstring_view value);

/// The statement with the contents of every apostrophe-quoted literal
/// replaced by "***", so a failed statement can be logged without the
/// sessions, tokens and buyer data it carries. Identifiers and numbers stay.
std::string MaskSqlLiterals(std::string_view sql);
