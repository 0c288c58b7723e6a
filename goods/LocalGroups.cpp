/*
 * Changes the local goods groups by building SQL text and sending it to the goods database. A
 * rename is one statement, while adding and deleting can touch both localgroup and localshortitem
 * and therefore run as one transaction. Every write ends in ExecGoodsSql, whose number the group
 * functions turn into their own result.
 */
#include "goods/LocalGroups.h"

#include "common/SqlLiteral.h"
#include "db/SQLite3DBEx.h"
#include "goods/StockTreeLoaders.h"

#include <cwchar>

int ExecGoodsSql(CSQLite3DBEx* goodsDb, const std::wstring& sql)
{
    if (!goodsDb)
        return -1;
    return goodsDb->ExecDMLWide(sql);
}

namespace {

// The statements as one transaction: a refused one leaves the groups and
// their goods as they were (ExecDML rolls the text back).
int ExecGoodsTransaction(CSQLite3DBEx* goodsDb, const std::wstring& statements)
{
    return ExecGoodsSql(goodsDb, L"begin transaction;" + statements + L"commit;");
}

} // namespace

AddLocalGroupResult AddLocalGroup(CSQLite3DBEx* goodsDb, int parentCid, int newId,
                                  bool parentHasSubGroups, const std::function<bool()>& moveGoods)
{
    const std::wstring parent = std::to_wstring(parentCid);
    std::wstring statements;
    if (!parentHasSubGroups) {
        // The count is read and moveGoods is asked before the transaction text runs, so no
        // transaction is open while the answer is awaited.
        const auto count = QueryFirstText(
            goodsDb,
            L"select count(num_iid) from localshortitem where local_groupid=" + parent + L";");
        if (!count)
            return AddLocalGroupResult::Ended;
        // With parent 5 and new group 9, a yes moves the goods of 5 to 9. A no, or an empty
        // moveGoods, sets them to 0, which is ungrouped.
        if (wcstol(count->c_str(), nullptr, 10) > 0)
            statements = L"update localshortitem set local_groupid=" +
                         std::to_wstring(moveGoods && moveGoods() ? newId : 0) +
                         L" where local_groupid=" + parent + L";";
    }
    // With the group row last, its change count is the text's result.
    statements += L"insert into localgroup(cid,parent_cid,name,createtime) values(" +
                  std::to_wstring(newId) + L"," + parent + L"," + SqlQuote(kNewLocalGroupName) +
                  L",'');";
    return ExecGoodsTransaction(goodsDb, statements) > 0 ? AddLocalGroupResult::Added
                                                         : AddLocalGroupResult::NotStored;
}

bool RenameLocalGroup(CSQLite3DBEx* goodsDb, int cid, const std::wstring& name)
{
    if (name.empty())
        return false;
    // A change count of 0 is accepted, so a cid without a row does not refuse the edit; only the
    // negative results do.
    return cid == 0 || ExecGoodsSql(goodsDb, L"update localgroup set name=" + SqlQuote(name) +
                                                 L" where cid=" + std::to_wstring(cid) + L";") >= 0;
}

bool DeleteLocalGroup(CSQLite3DBEx* goodsDb, int cid)
{
    const std::wstring id = std::to_wstring(cid);
    // As in the rename, 0 changes count as success: deleting a group that has no row returns true.
    return ExecGoodsTransaction(goodsDb, L"update localshortitem set local_groupid=0 where "
                                         L"local_groupid=" +
                                             id + L";delete from localgroup where cid=" + id +
                                             L";") >= 0;
}
