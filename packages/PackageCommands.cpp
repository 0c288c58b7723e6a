#include "packages/PackageCommands.h"

#include "common/SqlLiteral.h"
#include "common/StringHelpers.h"

std::wstring PackageFilter(const std::vector<std::wstring>& keys)
{
    const std::wstring ids = JoinWithQuotes(keys, 1);
    return ids.empty() ? std::wstring() : L" id in(" + ids + L")";
}

bool UpdatePackageMemo(CSQLite3DBEx& db, const std::wstring& id, const std::wstring& memo)
{
    // The id is a grid key of ours, but it goes in quoted all the same.
    std::wstring sql = L"update packageinfo set package_memo=";
    AppendSqlQuoted(sql, memo);
    sql += L" where id=";
    AppendSqlQuoted(sql, id);
    sql += L';';
    return db.ExecDMLWide(sql) >= 0;
}
