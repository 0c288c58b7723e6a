/*
 * Turns each request of the template list into one SQL statement on
 * custom_express_print_templates, opening the trade database first when it is closed. Loading
 * gathers the rows through a callback, while the writes build their statement as text and hand
 * back what the executing call returns. A failed opening gives -2 in the same return value that
 * otherwise carries a row id or change count, so callers tell them apart by sign.
 */
#include "printing/ExpressTemplateList.h"

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"
#include "printing/ExpressPrintTemplate.h"

namespace {

bool EnsureOpen(CUserDB& db)
{
    return db.IsOpened() || db.OpenOnce(L"tbtrade", 1);
}

} // namespace

bool LoadExpressTemplateList(CUserDB& db, std::vector<ExpressTemplateListRow>& rows)
{
    // Cleared before the opening, so a failed call leaves no rows of an earlier load behind.
    rows.clear();
    if (!EnsureOpen(db))
        return false;
    return ForEachRow(db,
                      L"select id,name,position from custom_express_print_templates order by "
                      L"position asc;",
                      "e-waybill template list", [&](const CppSQLite3Query& query, int) {
                          rows.push_back({query.getIntField(0), Utf8ToWide(query.getStringField(1)),
                                          query.getIntField(2)});
                      }) >= 0;
}

int InsertExpressTemplate(CUserDB& db, const std::wstring& name, int position)
{
    if (!EnsureOpen(db))
        return -2;
    // The values appended below must keep this column order: after the position, nine empty texts
    // fill seller_nick to branch_name, five zeros branch_status to quantity, and nine more texts
    // segment_code to sender_phone.
    std::wstring sql =
        L"insert into custom_express_print_templates(state,name,position,seller_nick,user_id,"
        L"logistics_name,cp_code,template_id,template_url,template_name,branch_code,branch_name,"
        L"branch_status,allocated_quantity,cancel_quantity,print_quantity,quantity,segment_code,"
        L"shipp_address_detail,shipp_address_province,shipp_address_city,"
        L"shipp_address_district,shipp_address_town,sender_mobile,sender_name,sender_phone,"
        L"service_info,printer_name,print_trade_info,print_trade_keys,print_splitchar) values(0,";
    AppendSqlQuoted(sql, name);
    sql += L',' + std::to_wstring(position) +
           L",'','','','','','','','','',0,0,0,0,0,'','','','',"
           L"'','','','','',";
    AppendSqlQuoted(sql, BuildExpressServiceInfo(L"", L""));
    // The quoted comma is the value of print_splitchar, not a delimiter of the value list.
    sql += L",'','',0,',');";
    return db.ExecInsertWide(sql);
}

int RenameExpressTemplate(CUserDB& db, int id, const std::wstring& name)
{
    if (!EnsureOpen(db))
        return -2;
    std::wstring sql = L"update custom_express_print_templates set name=";
    AppendSqlQuoted(sql, name);
    sql += L" where id=" + std::to_wstring(id) + L';';
    return db.ExecDMLWide(sql);
}

int DeleteExpressTemplate(CUserDB& db, int id)
{
    if (!EnsureOpen(db))
        return -2;
    return db.ExecDMLWide(L"delete from custom_express_print_templates where id='" +
                          std::to_wstring(id) + L"';");
}
