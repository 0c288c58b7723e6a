#pragma once

// The former statement of the sub-order list or of the grouped sub-order
// list, made from today's, which picks the page's keys first. The equality tests and the list plans
// bench put the two side by side.

#include <string>

namespace daxtest {

// The ordered statement without the page keys: the
// conditions of the keys' last branch (the one led by the sub-orders, the
// status as it stands) straight in the outer select.
inline std::wstring EverySubOrderMatchFirstStatement(const std::wstring& statement)
{
    const size_t keys = statement.find(L" and a.id in (");
    const std::wstring lead = L"on a.tid=b.tid where b.dbflag=0";
    const size_t filters = statement.rfind(lead) + lead.size();
    const size_t filtersEnd = statement.find(L" order by ", filters);
    const size_t outer = statement.rfind(L") order by ") + 1;
    return statement.substr(0, keys) + statement.substr(filters, filtersEnd - filters) +
           statement.substr(outer);
}

} // namespace daxtest
