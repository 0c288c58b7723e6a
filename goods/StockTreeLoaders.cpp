/*
 * Fills the stock trees from database rows and appends goods counts to the node texts. Local
 * groups and shop categories are walked depth first by parent id, with one set of visited ids
 * shared by all levels of a call, while item categories form a flat list. The counters take the
 * ids back from the node data, so the tree must be loaded before it is counted. They add to
 * whatever text a node has, so a second count needs freshly loaded nodes. The database is only
 * read here.
 */
#include "goods/StockTreeLoaders.h"

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/SQLite3DBEx.h"
#include "goods/GoodsSearchParam.h"
#include "goods/StockListStatement.h"

#include <cwchar>
#include <set>

namespace {

// Each level runs its own query and descends while its rows are still held, so depth costs one
// open result per level.
void LoadGroupLevel(CSQLite3DBEx& db, IStockTree& tree, StockTreeNode parent, int parentCid,
                    std::set<int>& placed)
{
    CppSQLite3Table rows = db.GetTableWide(L"select cid,parent_cid,name from localgroup where "
                                           L"parent_cid=" +
                                           std::to_wstring(parentCid) + L";");
    for (int row = 0; row < rows.numRows(); ++row) {
        rows.setRow(row);
        const int cid = rows.getIntField(0, 0);
        const char* name = rows.getStringField(2, "");
        const StockTreeNode node = tree.AppendItem(parent, Utf8ToWide(name ? name : ""), cid);
        // A failed insertion ends this level only; the levels above go on with their next row.
        if (node == 0)
            return;
        // A repeated id still gets a node but is not descended into. Starting from 0 with 5 under
        // 0, 6 under 5 and 5 again under 6, the tree shows 5, 6, 5 and stops there.
        if (placed.insert(cid).second)
            LoadGroupLevel(db, tree, node, cid, placed);
    }
}

// Ids stay text for the query and the visited set; only the node data is converted to an integer.
void LoadShopLevel(CSQLite3DBEx& db, IStockTree& tree, StockTreeNode parent,
                   const std::wstring& parentCid, std::set<std::wstring>& placed)
{
    CppSQLite3Table rows =
        db.GetTableWide(L"select cid,parent_cid,name,is_parent from shopcat where parent_cid=" +
                        SqlQuote(parentCid) + L";");
    for (int row = 0; row < rows.numRows(); ++row) {
        rows.setRow(row);
        const std::wstring cid = Utf8ToWide(rows.getStringField(0, ""));
        const StockTreeNode node =
            tree.AppendItem(parent, Utf8ToWide(rows.getStringField(2, "")),
                            static_cast<int>(wcstol(cid.c_str(), nullptr, 10)));
        if (node == 0)
            return;
        // Testing is_parent first spares a query for each leaf and keeps leaf ids out of the set.
        if (rows.getIntField(3, 0) == 1 && placed.insert(cid).second) {
            LoadShopLevel(db, tree, node, cid, placed);
            // Expanding comes after loading, since a node without children has nothing to open.
            tree.Expand(node);
        }
    }
}

void AppendCount(CSQLite3DBEx* db, IStockTree& tree, StockTreeNode node, const std::wstring& sql)
{
    // Without a result the text stays as it is; with a count of 12, "A" becomes "A(12)".
    if (const auto count = QueryFirstText(db, sql))
        tree.SetText(node, tree.GetText(node) + L"(" + *count + L")");
}

} // namespace

void LoadLocalGroupTree(CSQLite3DBEx* goodsDb, IStockTree& tree, StockTreeNode parent,
                        int parentCid)
{
    if (!goodsDb)
        return;
    // The starting id counts as placed, so a row that leads back to it does not load the whole
    // tree again below itself.
    std::set<int> placed{parentCid};
    LoadGroupLevel(*goodsDb, tree, parent, parentCid, placed);
}

void LoadShopCategoryTree(CSQLite3DBEx* goodsDb, IStockTree& tree, StockTreeNode parent,
                          const std::wstring& parentCid)
{
    if (!goodsDb)
        return;
    std::set<std::wstring> placed{parentCid};
    LoadShopLevel(*goodsDb, tree, parent, parentCid, placed);
}

void LoadItemCategoryList(CSQLite3DBEx* systemDb, IStockTree& tree, StockTreeNode node)
{
    // Clearing comes before the database check, so a null database leaves the branch empty and not
    // stale.
    tree.DeleteChildren(node);
    if (!systemDb)
        return;
    // The order by parent_cid keeps categories of one parent next to each other in the flat list.
    CppSQLite3Table rows =
        systemDb->GetTable("select cid, name from itemcate where is_parent=0 and status='normal' "
                           "and prop_modified <> '' and value_modified <> '' order by parent_cid "
                           "ASC;");
    for (int row = 0; row < rows.numRows(); ++row) {
        rows.setRow(row);
        if (tree.AppendItem(node, Utf8ToWide(rows.getStringField(1, "")), rows.getIntField(0, 0)) ==
            0)
            return;
    }
}

std::optional<std::wstring> QueryFirstText(CSQLite3DBEx* db, const std::wstring& sql)
{
    if (!db)
        return std::nullopt;
    CppSQLite3Table rows = db->GetTableWide(sql);
    // An aggregate such as max() over an empty table still returns one row holding null, which
    // gives an empty text here and not nullopt.
    if (rows.numRows() < 1 || rows.numFields() < 1)
        return std::nullopt;
    rows.setRow(0);
    const char* text = rows.getStringField(0, "");
    return Utf8ToWide(text ? text : "");
}

void CountShopCategoryItems(CSQLite3DBEx* goodsDb, IStockTree& tree, StockTreeNode node)
{
    const std::vector<StockTreeNode> children = tree.Children(node);
    // A node with children gets no count of its own; the recursion passes it by and counts its
    // leaves.
    if (!children.empty()) {
        for (StockTreeNode child : children)
            CountShopCategoryItems(goodsDb, tree, child);
        return;
    }
    // Data 0 stands for goods without a shop category, matched by an empty seller_cids. The state
    // test is a lower bound, so states above OnSale count as well.
    const int category = tree.GetData(node);
    const std::wstring onSale = std::to_wstring(GoodsState::OnSale);
    AppendCount(goodsDb, tree, node,
                category != 0 ? L"select count(*) from items where item_state>=" + onSale +
                                    L" and " + SellerCidsContain(category) + L";"
                              : L"select count(*) from items where item_state>=" + onSale +
                                    L" and seller_cids='';");
}

void CountItemCategoryItems(CSQLite3DBEx* goodsDb, IStockTree& tree, StockTreeNode root)
{
    for (StockTreeNode child : tree.Children(root))
        AppendCount(goodsDb, tree, child,
                    L"select count(*) from items where item_state>=" +
                        std::to_wstring(GoodsState::OnSale) + L" and cid='" +
                        std::to_wstring(tree.GetData(child)) + L"';");
}

int NextLocalGroupId(CSQLite3DBEx* goodsDb)
{
    const auto text = QueryFirstText(goodsDb, L"select max(cid)+1 from localgroup;");
    // On an empty table max(cid)+1 is null, the text is empty, wcstol gives 0 and the result is
    // 100; with a highest cid of 104 it is 105. The id is not reserved: calls without an insert
    // between them return the same number.
    const int next = text ? static_cast<int>(wcstol(text->c_str(), nullptr, 10)) : 0;
    return next != 0 ? next : 100;
}
