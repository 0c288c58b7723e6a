#pragma once

// The trade list's former statement, made from today's: every matching id
// went into the IN set, and only the outer select ordered and paged. The
// equality tests and the list bench put the two side by side.

#include <string>

namespace daxtest {

/// The statement without the sub-select's distinct, ordering and limit and
/// without the outer select's tie-break. The search's own conditions must not
/// contain " order by ".
inline std::wstring EveryMatchFirstStatement(const std::wstring& statement)
{
    std::wstring sql = statement;
    const size_t distinct = sql.find(L"select distinct b.id");
    if (distinct != std::wstring::npos)
        sql.erase(distinct + 7, 9);
    const size_t close = sql.rfind(L')');
    const size_t innerOrder = sql.rfind(L" order by ", close);
    std::wstring outer = sql.substr(close);
    const std::wstring tieBreak = L",c.id asc";
    if (const size_t at = outer.find(tieBreak); at != std::wstring::npos)
        outer.erase(at, tieBreak.size());
    return sql.substr(0, innerOrder) + outer;
}

} // namespace daxtest
