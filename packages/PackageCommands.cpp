#include "packages/PackageCommands.h"

#include "common/StringHelpers.h"
#include "db/BoundStatement.h"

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
    CWriteTransaction transaction(db);
    // The memo and the key go in as bound values: both reach the row as typed.
    sqlite3_stmt* update = transaction.Prepare("update packageinfo set package_memo=? where id=?;");
    for (size_t i = 0; i < writes.size() && transaction.IsOpen(); ++i)
        stored[i] = transaction.Run(update, {writes[i].memo, writes[i].id}) == 1;
    if (!transaction.Commit())
        return std::vector<bool>(writes.size(), false);
    return stored;
}

bool UpdatePackageMemo(CSQLite3DBEx& db, const std::wstring& id, const std::wstring& memo)
{
    return UpdatePackageMemos(db, {{id, memo}})[0];
}
