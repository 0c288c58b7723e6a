/*
 * Writes the values one after another in the order of the column list, so the two must be changed
 * together. The operation type goes in as its enum number, Shipped as 7 for example, which makes
 * those numbers part of the stored data.
 */
#include "db/OperLogStatements.h"

#include "db/RecordStatements.h"
#include "db/SqlText.h"

std::wstring BuildOperLogInsertSql(std::wstring_view tid, std::wstring_view oid,
                                   std::wstring_view packageid, OperLogType type,
                                   std::wstring_view desc, std::wstring_view created)
{
    std::wstring sql = L"insert into oper_log(tid,oid,packageid,opertype,desc,created) values (";
    for (std::wstring_view text : {tid, oid, packageid}) {
        AppendSqlQuoted(sql, text);
        sql += L',';
    }
    AppendDecimal(sql, static_cast<int>(type));
    sql += L',';
    AppendSqlQuoted(sql, desc);
    sql += L',';
    AppendSqlQuoted(sql, created);
    sql += L");";
    return sql;
}
