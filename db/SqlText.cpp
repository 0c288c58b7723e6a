#include "db/SqlText.h"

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
