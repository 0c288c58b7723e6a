#pragma once

// The former statements of the package workspace's lists, made from
// today's, which pick their page's keys first. The equality tests and the
// list plans bench put the two side by side.

#include <string>

namespace daxtest {

/// The package list ordered by batch creation: the left join sorting every
/// package, with the filters of the page keys' first part, then today's
/// ordering and page.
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

/// The batch list, ordered: every batch sorted and counted, with the
/// filters of its page keys, then today's ordering and page.
inline std::wstring EveryBatchFirstStatement(const std::wstring& statement)
{
    const std::wstring keysStart =
        L" and a.id in (select a.id from batchpackage a where a.dbflag=0";
    const size_t keys = statement.find(keysStart);
    const size_t filters = keys + keysStart.size();
    const size_t filtersEnd = statement.find(L" order by ", filters);
    const size_t keysEnd = statement.find(L")", filtersEnd) + 1;
    return statement.substr(0, keys) + statement.substr(filters, filtersEnd - filters) +
           statement.substr(keysEnd);
}

} // namespace daxtest
