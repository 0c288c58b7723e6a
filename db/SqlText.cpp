#include "db/SqlText.h"

namespace {

template <typename Char>
void AppendQuoted(std::basic_string<Char>& out, std::basic_string_view<Char> value)
{
    out += Char('\'');
    for (Char c : value) {
        if (c == Char(0))
            continue;
        out += c;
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

std::string MaskSqlLiterals(std::string_view sql)
{
    std::string masked;
    masked.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i++];
        masked += c;
        if (c != '\'')
            continue;
        // Skip to the closing apostrophe; a doubled one belongs to the text.
        while (i < sql.size()) {
            if (sql[i] == '\'' && (i + 1 >= sql.size() || sql[i + 1] != '\''))
                break;
            i += sql[i] == '\'' ? 2 : 1;
        }
        masked += "***";
        if (i < sql.size())
            masked += sql[i++];
    }
    return masked;
}
