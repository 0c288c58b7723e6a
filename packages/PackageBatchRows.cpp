/*
 * Turns batch rows into SQL text and runs it through the caller's database object, whose result
 * each write function passes back unchanged. A row is inserted before its outcome is known, then
 * either updated with desc and counts or deleted, both by the id that the insert returned. The
 * print-item order is a separate read.
 */
#include "packages/PackageBatchRows.h"

#include "common/SqlLiteral.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"

int InsertBatchRow(CUserDB& db, const PackageBatchRow& row)
{
    std::wstring sql =
        L"insert into batchpackage(dbflag,code,name,created,desc,oidcount,goodsnum,packagecount,"
        L"expressname,express_facesheet_templateid,express_facesheet_templatename,"
        L"express_print_time,invoice_facesheet_templateid,invoice_facesheet_templatename,"
        L"invoice_print_time,consign_time) values(0,";
    for (const std::wstring* text : {&row.code, &row.name, &row.created}) {
        AppendSqlQuoted(sql, *text);
        sql += L',';
    }
    // desc starts empty; UpdateBatchResult fills it later. Values follow the column list by
    // position, so a new column needs its value at the same place.
    sql += L"'',";
    sql += std::to_wstring(row.oidcount) + L',' + std::to_wstring(row.goodsnum) + L',' +
           std::to_wstring(row.packagecount) + L',';
    AppendSqlQuoted(sql, row.expressname);
    sql += L',' + std::to_wstring(row.templateId) + L',';
    AppendSqlQuoted(sql, row.templateName);
    // These five values are the express print time, the invoice template id and name, the invoice
    // print time and the consign time.
    sql += L",'',0,'','','');";
    return db.ExecInsertWide(sql);
}

int UpdateBatchResult(CUserDB& db, int batchId, const std::wstring& desc, int oidcount,
                      int goodsnum, int packagecount)
{
    return db.ExecDMLWide(L"update batchpackage set desc=" + SqlQuote(desc) + L",oidcount=" +
                          std::to_wstring(oidcount) + L",goodsnum=" + std::to_wstring(goodsnum) +
                          L",packagecount=" + std::to_wstring(packagecount) + L" where id=" +
                          std::to_wstring(batchId) + L';');
}

int DeleteBatchRow(CUserDB& db, int batchId)
{
    return db.ExecDMLWide(L"delete from batchpackage where id=" + std::to_wstring(batchId) + L';');
}

std::vector<int> LoadPrintItemOrder(CUserDB& db)
{
    std::vector<int> order;
    const int rows = ForEachRow(
        db, L"select printid from print_custom_content_order order by id asc;", "print-item order",
        [&](const CppSQLite3Query& query, int) { order.push_back(query.getIntField(0)); });
    // A failure midway may leave some ids collected; a partial order is dropped.
    if (rows < 0)
        order.clear();
    return order;
}
