/*
 * Reads and rewrites the table that orders the parts of a goods text. Both loaders sort by id, and
 * the save numbers its rows in list order, so a saved list comes back in the same sequence. Saving
 * deletes all rows and inserts the new ones inside one transaction under the database's statement
 * lock.
 */
#include "printing/PrintItemOrder.h"

#include "common/TextConversion.h"
#include "db/BoundStatement.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"
#include "printing/GoodsTextRules.h"

#include <mutex>

std::vector<int> LoadPrintItemOrder(CUserDB& db)
{
    std::vector<int> order;
    const int rows = ForEachRow(
        db, L"select printid from print_custom_content_order order by id asc;", "print-item order",
        [&](const CppSQLite3Query& query, int) { order.push_back(query.getIntField(0)); });
    // Rows gathered before a failure are dropped, so the caller gets the whole order or none.
    if (rows < 0)
        order.clear();
    return order;
}

const std::vector<PrintCustomContentLine>& DefaultPrintCustomContentLines()
{
    static const std::vector<PrintCustomContentLine> lines{
        {PrintItem::GoodsMarker, L"商品-序号"},     {PrintItem::GoodsOuterIid, L"商品-货号"},
        {PrintItem::GoodsSku, L"商品-销售属性"},    {PrintItem::GoodsNum, L"商品-件数"},
        {PrintItem::GoodsShortTitle, L"商品-标题"},
    };
    return lines;
}

std::vector<PrintCustomContentLine> LoadPrintCustomContentLines(CUserDB& db)
{
    std::vector<PrintCustomContentLine> lines;
    const int rows = ForEachRow(
        db,
        L"select printid,printname,status,content from print_custom_content_order order by id "
        L"asc;",
        "print-item order lines", [&](const CppSQLite3Query& query, int) {
            lines.push_back({query.getIntField(0), Utf8ToWide(query.getStringField(1))});
        });
    // Zero rows and a failed query both end here; a partly filled list is never returned.
    if (rows <= 0)
        return DefaultPrintCustomContentLines();
    return lines;
}

std::wstring SavePrintCustomContentOrder(CUserDB& db,
                                         const std::vector<PrintCustomContentLine>& lines)
{
    // Held until return, so no other holder of this lock can slip a statement into the open
    // transaction.
    std::lock_guard guard(db.StatementLock());
    if (db.ExecDML("begin transaction;") < 0)
        return L"无法开始事务";
    std::wstring error;
    if (db.ExecDML("delete from print_custom_content_order;") < 0)
        error = L"无法清除原有的排序";
    for (size_t i = 0; error.empty() && i < lines.size(); ++i) {
        // Ids are index + 1: three lines get 1, 2 and 3. The first failed insert ends the loop and
        // skips the commit.
        const BoundStatementResult result = RunBoundStatement(
            db,
            "insert into print_custom_content_order(id,printid, printname, status, content) "
            "values (?,?,?,0,'');",
            {static_cast<int>(i + 1), lines[i].printid, lines[i].printname});
        if (!result.ok)
            error = Utf8ToWide(result.error);
    }
    if (error.empty() && db.ExecDML("commit;") < 0)
        error = L"提交失败";
    // Also runs after a failed commit, which can leave the transaction open.
    if (!error.empty())
        db.ExecDML("rollback;");
    return error;
}
