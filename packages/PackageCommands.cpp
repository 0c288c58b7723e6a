#include "packages/PackageCommands.h"

#include "common/StringHelpers.h"
#include "db/BoundStatement.h"

#include <algorithm>
#include <cwchar>
#include <numeric>

std::wstring PackageFilter(const std::vector<std::wstring>& keys)
{
    const std::wstring ids = JoinWithQuotes(keys, 1);
    return ids.empty() ? std::wstring() : L" id in(" + ids + L")";
}

std::vector<bool> UpdatePackageMemos(CSQLite3DBEx& db, const std::vector<PackageMemoWrite>& writes)
{
    std::vector<bool> stored(writes.size(), false);
    if (writes.empty())
        return stored;
    // In key order: the rows are visited along the table's tree, so a
    // selection of thousands does not thrash the page cache (grid order is
    // any order).
    std::vector<size_t> order(writes.size());
    std::iota(order.begin(), order.end(), size_t(0));
    const auto key = [&](size_t i) { return std::wcstoll(writes[i].id.c_str(), nullptr, 10); };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return key(a) < key(b); });
    CWriteTransaction transaction(db);
    // The memo and the key go in as bound values: both reach the row as typed.
    sqlite3_stmt* update = transaction.Prepare("update packageinfo set package_memo=? where id=?;");
    for (size_t i : order) {
        if (!transaction.IsOpen())
            break;
        stored[i] = transaction.Run(update, {writes[i].memo, writes[i].id}) == 1;
    }
    if (!transaction.Commit())
        return std::vector<bool>(writes.size(), false);
    return stored;
}

bool UpdatePackageMemo(CSQLite3DBEx& db, const std::wstring& id, const std::wstring& memo)
{
    return UpdatePackageMemos(db, {{id, memo}})[0];
}
