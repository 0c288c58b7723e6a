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

AddLocalGroupResult AddLocalGroup(CSQLite3DBEx* goodsDb, int parentCid, int newId,
                                  bool parentHasSubGroups, const std::function<bool()>& moveGoods)
{
    const std::wstring parent = std::to_wstring(parentCid);
    if (!parentHasSubGroups) {
        const auto count = QueryFirstText(
            goodsDb,
            L"select count(num_iid) from localshortitem where local_groupid=" + parent + L";");
        if (!count)
            return AddLocalGroupResult::Ended;
        if (wcstol(count->c_str(), nullptr, 10) > 0) {
            if (moveGoods && moveGoods())
                ExecGoodsSql(goodsDb, L"update localshortitem set local_groupid=" +
                                          std::to_wstring(newId) + L" where local_groupid=" +
                                          parent + L";");
            else
                ExecGoodsSql(goodsDb, L"update localshortitem set local_groupid=0 where "
                                      L"local_groupid=" +
                                          parent + L";");
        }
    }
    const int stored =
        ExecGoodsSql(goodsDb, L"insert into localgroup(cid,parent_cid,name,createtime) values(" +
                                  std::to_wstring(newId) + L"," + parent + L"," +
                                  SqlQuote(kNewLocalGroupName) + L",'');");
    return stored > 0 ? AddLocalGroupResult::Added : AddLocalGroupResult::NotStored;
}

bool RenameLocalGroup(CSQLite3DBEx* goodsDb, int cid, const std::wstring& name)
{
    if (name.empty())
        return false;
    if (cid != 0)
        ExecGoodsSql(goodsDb, L"update localgroup set name=" + SqlQuote(name) + L" where cid=" +
                                  std::to_wstring(cid) + L";");
    return true;
}

void DeleteLocalGroup(CSQLite3DBEx* goodsDb, int cid)
{
    const std::wstring id = std::to_wstring(cid);
    ExecGoodsSql(goodsDb,
                 L"update localshortitem set local_groupid=0 where local_groupid=" + id + L";");
    ExecGoodsSql(goodsDb, L"delete from localgroup where cid=" + id + L";");
}
