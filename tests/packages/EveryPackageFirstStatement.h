#pragma once

// The package list's former statement ordered by batch creation, made from
// today's: the left join sorting every package, with the filters of the
// page keys' first part, then today's ordering and page. The equality test
// and the list plans bench put the two side by side.

#include <string>

namespace daxtest {

inline std::wstring EveryPackageFirstStatement(const std::wstring& statement)
{
    const std::wstring keysStart = L" and a.id in (select id from (";
    const size_t keys = statement.find(keysStart);
    const size_t filters = statement.find(L"a.dbflag=0", keys) + 10;
    const size_t filtersEnd = statement.find(L" order by b.created", filters);
    const size_t keysEnd = statement.find(L"))", filtersEnd) + 2;
    return statement.substr(0, keys) + statement.substr(filters, filtersEnd - filters) +
           statement.substr(keysEnd);
}

} // namespace daxtest
