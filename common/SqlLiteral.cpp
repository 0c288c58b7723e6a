/*
 * Builds SQL text literals for wide and narrow strings through one shared template, which also
 * quotes the bounds of time ranges.
 */
#include "common/SqlLiteral.h"

namespace {

template <typename Char>
void AppendQuoted(std::basic_string<Char>& out, std::basic_string_view<Char> value)
{
    out += Char('\'');
    for (Char c : value) {
        // Dropped before the apostrophe test, so no NUL reaches the statement.
        if (c == Char(0))
            continue;
        out += c;
        // Doubling keeps the literal open: O'Brien becomes 'O''Brien'.
        if (c == Char('\''))
            out += c;
    }
    out += Char('\'');
}

template <typename Char> std::basic_string<Char> Quote(std::basic_string_view<Char> value)
{
    std::basic_string<Char> quoted;
    quoted.reserve(value.size() + 2);
    AppendQuoted(quoted, value);
    return quoted;
}

} // namespace

std::wstring SqlQuote(std::wstring_view value)
{
    return Quote(value);
}

std::string SqlQuote(std::string_view value)
{
    return Quote(value);
}

void AppendSqlQuoted(std::wstring& out, std::wstring_view value)
{
    AppendQuoted(out, value);
}

void AppendSqlTimeRange(std::wstring& out, std::wstring_view column, std::wstring_view from,
                        std::wstring_view to)
{
    if (!from.empty()) {
        // The column is appended unquoted, so it must be a column name or expression, never a
        // value.
        out.append(L" and ").append(column).append(L">=");
        AppendQuoted(out, from);
    }
    if (!to.empty()) {
        out.append(L" and ").append(column).append(L" <= ");
        AppendQuoted(out, to);
    }
}
