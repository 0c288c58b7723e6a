/*
 * Two reads of the trade database for the detail views: one has the database class fill a small
 * struct, the other composes a SELECT over oper_log and converts its UTF-8 fields to wide text.
 */
#include "trades/TradeDetailData.h"

#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"

std::optional<StoredVirtualNumber> FindStoredVirtualNumber(CUserDB& db, const std::wstring& tid,
                                                           const std::wstring& oaid)
{
    StoredVirtualNumber number;
    // Zero and a negative result are treated alike, so the caller cannot tell a missing number
    // from a failed lookup.
    if (db.FindVirtualMobile(tid, oaid, number.scene, number.secretNo, number.expireTime) <= 0)
        return std::nullopt;
    return number;
}

bool LoadOperLogRows(CUserDB& db, OperLogKey key, const std::wstring& value,
                     std::vector<OperLogRow>& rows)
{
    std::wstring sql = L"select created,tid,oid,opertype,desc from oper_log where ";
    sql += key == OperLogKey::Tid ? L"tid=" : L"oid=";
    AppendSqlQuoted(sql, value);
    sql += L" order by id asc;";
    // A statement that cannot be compiled comes back without one, and its
    // first question raises.
    try {
        CppSQLite3Query query = db.ExecQueryWide(sql);
        for (; !query.eof(); query.nextRow()) {
            // Rows are added behind whatever the caller's vector already holds. The row exists
            // before its fields are read, so an exception midway leaves a partly filled last row.
            OperLogRow& row = rows.emplace_back();
            row.created = Utf8ToWide(query.getStringField(0));
            row.tid = Utf8ToWide(query.getStringField(1));
            row.oid = Utf8ToWide(query.getStringField(2));
            row.opertype = query.getIntField(3);
            row.desc = Utf8ToWide(query.getStringField(4));
        }
        return true;
    } catch (const CppSQLite3Exception& error) {
        LogError("operation log of %s cannot be read: %d %s",
                 key == OperLogKey::Tid ? "trade" : "sub-order", error.errorCode(),
                 error.errorMessage());
        return false;
    }
}
