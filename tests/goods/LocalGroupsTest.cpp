/*
 * Checks the local groups that goods can be sorted into, and the trees that show groups and
 * categories. Group tests change the tables through the group functions and then read them back
 * with plain queries, so they see what was stored and not just what was returned. Tree tests load
 * rows into an in-memory tree and compare its dump, where a node reads text:data and its children
 * follow in brackets. Group 0 stands for no group, both as the parent of a top-level group and as
 * the group of loose goods.
 */
#include "goods/LocalGroups.h"

#include "goods/StockTreeLoaders.h"
#include "tests/goods/StockGoodsTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using daxtest::MemoryTree;

class LocalGroupsTest : public daxtest::GoodsDatabaseTest {
protected:
    void AddGroup(int cid, int parent, const std::wstring& name)
    {
        // One changed row is expected. A failed assertion leaves only this helper, not the test
        // that called it.
        ASSERT_EQ(m_db.ExecDMLWide(L"insert into localgroup(cid,parent_cid,name,createtime) "
                                   L"values(" +
                                   std::to_wstring(cid) + L"," + std::to_wstring(parent) + L",'" +
                                   name + L"','')"),
                  1);
    }
    // The result is dereferenced unchecked, so the item must have been added before. The id comes
    // back as text, with "0" for goods in no group.
    std::wstring GroupOf(const wchar_t* numIid)
    {
        return *QueryFirstText(&m_db, L"select local_groupid from localshortitem where num_iid='" +
                                          std::wstring(numIid) + L"'");
    }
};

TEST_F(LocalGroupsTest, GroupIdsStartAt100AndFollowTheLargest)
{
    EXPECT_EQ(NextLocalGroupId(nullptr), 100);
    EXPECT_EQ(NextLocalGroupId(&m_db), 100);
    // No callback is needed here, since with the fourth argument true the question about the
    // parent's goods is not asked.
    ASSERT_EQ(AddLocalGroup(&m_db, 0, 100, true, nullptr), AddLocalGroupResult::Added);
    EXPECT_EQ(NextLocalGroupId(&m_db), 101);
    AddGroup(250, 0, L"b");
    EXPECT_EQ(NextLocalGroupId(&m_db), 251);
    // After the deletion -1 is the largest id left. One more would be 0, which already means no
    // group, so numbering starts again at 100.
    AddGroup(-1, 0, L"minus one");
    m_db.ExecDML("delete from localgroup where cid>=0");
    EXPECT_EQ(NextLocalGroupId(&m_db), 100) << "max(cid)+1 is 0";
}

TEST_F(LocalGroupsTest, TheTreeLoadsEveryLevelAndStopsAtACycle)
{
    AddGroup(100, 0, L"春款");
    AddGroup(101, 100, L"上衣");
    AddGroup(102, 0, L"");
    // A null name is loaded like an empty one, and the group keeps its place in the tree.
    m_db.ExecDML("insert into localgroup(cid,parent_cid,name) values(103,101,null)");
    MemoryTree tree;
    LoadLocalGroupTree(&m_db, tree, 0, 0);
    EXPECT_EQ(tree.Dump(), L"春款:100[上衣:101[:103]],:102");

    // 200 and 201 are each other's parent.
    AddGroup(200, 201, L"x");
    AddGroup(201, 200, L"y");
    MemoryTree cycle;
    // Loading starts below 200, finds 201, and below that 200 again. That node is still added, but
    // its children are not followed, or the recursion would never end.
    LoadLocalGroupTree(&m_db, cycle, 0, 200);
    EXPECT_EQ(cycle.Dump(), L"y:201[x:200]");

    MemoryTree none;
    LoadLocalGroupTree(nullptr, none, 0, 0);
    EXPECT_EQ(none.Dump(), L"");
}

TEST_F(LocalGroupsTest, AFailedInsertionEndsTheLevel)
{
    AddGroup(100, 0, L"a");
    AddGroup(101, 0, L"b");
    MemoryTree tree;
    // One insertion succeeds and the next fails, so group 101 is missing from the dump.
    tree.failAfter = 1;
    LoadLocalGroupTree(&m_db, tree, 0, 0);
    EXPECT_EQ(tree.Dump(), L"a:100");
}

TEST_F(LocalGroupsTest, ASubGroupTakesOrReleasesTheGoodsOfItsParent)
{
    AddGroup(100, 0, L"春款");
    AddGood("localshortitem", L"g1", 0, L"", L"", 100);
    int asked = 0;
    // The callback is asked once whether the new group takes the parent's goods. True moves g1
    // from 100 to 101.
    ASSERT_EQ(AddLocalGroup(&m_db, 100, 101, false,
                            [&] {
                                ++asked;
                                return true;
                            }),
              AddLocalGroupResult::Added);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(GroupOf(L"g1"), L"101");

    // False does not leave the goods in the parent: g1 goes from 101 to group 0.
    ASSERT_EQ(AddLocalGroup(&m_db, 101, 102, false, [] { return false; }),
              AddLocalGroupResult::Added);
    EXPECT_EQ(GroupOf(L"g1"), L"0");

    // An empty parent, or one with sub-groups, is never asked about.
    ASSERT_EQ(AddLocalGroup(&m_db, 102, 103, false,
                            [&] {
                                ++asked;
                                return true;
                            }),
              AddLocalGroupResult::Added);
    // g1 is in group 0 by now, yet with the fourth argument true the callback is still not called.
    ASSERT_EQ(AddLocalGroup(&m_db, 0, 104, true,
                            [&] {
                                ++asked;
                                return true;
                            }),
              AddLocalGroupResult::Added);
    EXPECT_EQ(asked, 1);
    // A new group starts with the name 新建分组 and is stored under the parent it was given.
    EXPECT_EQ(*QueryFirstText(&m_db, L"select name||'/'||parent_cid from localgroup where cid=103"),
              L"新建分组/102");
}

TEST_F(LocalGroupsTest, WithoutADatabaseNothingIsStored)
{
    // Without a database the two calls end differently: Ended for a parent whose goods would have
    // to be looked at, NotStored when that step is left out.
    EXPECT_EQ(AddLocalGroup(nullptr, 100, 101, false, nullptr), AddLocalGroupResult::Ended);
    EXPECT_EQ(AddLocalGroup(nullptr, 0, 101, true, nullptr), AddLocalGroupResult::NotStored);
    // -1 means there is no database, -2 that the database rejected the statement, here because the
    // table does not exist.
    EXPECT_EQ(ExecGoodsSql(nullptr, L"delete from localgroup"), -1);
    EXPECT_EQ(ExecGoodsSql(&m_db, L"delete from nowhere"), -2);
}

TEST_F(LocalGroupsTest, RenameKeepsQuotesAndRefusesAnEmptyName)
{
    AddGroup(100, 0, L"old");
    EXPECT_FALSE(RenameLocalGroup(&m_db, 100, L""));
    EXPECT_TRUE(RenameLocalGroup(&m_db, 100, L"Tom's \"best\""));
    EXPECT_EQ(*QueryFirstText(&m_db, L"select name from localgroup where cid=100"),
              L"Tom's \"best\"");
    // No row has cid 0, and the rename still reports success, so true does not prove that a row
    // changed.
    EXPECT_TRUE(RenameLocalGroup(&m_db, 0, L"未分组"));
}

TEST_F(LocalGroupsTest, DeletingAGroupUngroupsItsGoods)
{
    AddGroup(100, 0, L"a");
    AddGood("localshortitem", L"g1", 0, L"", L"", 100);
    // The goods outlive their group: g1 stays in localshortitem and only its group id is reset.
    DeleteLocalGroup(&m_db, 100);
    EXPECT_EQ(GroupOf(L"g1"), L"0");
    EXPECT_EQ(*QueryFirstText(&m_db, L"select count(*) from localgroup"), L"0");
}

TEST_F(LocalGroupsTest, ARefusedWriteLeavesTheGroupsAndTheirGoodsAsTheyWere)
{
    const struct {
        const char* note;
        const char* refused; // the statement the database refuses
        // Makes the change and returns true only if it was reported as done.
        std::function<bool(CSQLite3DBEx*)> change;
    } cases[] = {
        {"a sub-group taking the goods", "insert on localgroup",
         [](CSQLite3DBEx* db) {
             return AddLocalGroup(db, 100, 101, false, [] { return true; }) ==
                    AddLocalGroupResult::Added;
         }},
        {"a sub-group releasing the goods", "insert on localgroup",
         [](CSQLite3DBEx* db) {
             return AddLocalGroup(db, 100, 101, false, [] { return false; }) ==
                    AddLocalGroupResult::Added;
         }},
        {"a rename", "update on localgroup",
         [](CSQLite3DBEx* db) { return RenameLocalGroup(db, 100, L"夏款"); }},
        {"a deletion", "delete on localgroup",
         [](CSQLite3DBEx* db) { return DeleteLocalGroup(db, 100); }},
    };
    AddGroup(100, 0, L"春款");
    AddGood("localshortitem", L"g1", 0, L"", L"", 100);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // Puts g1 back into group 100, so each case starts from the same state whatever the one
        // before did.
        ASSERT_GE(m_db.ExecDML("update localshortitem set local_groupid=100;"), 0);
        // The trigger refuses only the statement on localgroup; updates of the goods still go
        // through. An abort undoes just the refused statement, so goods moved earlier in the same
        // change would stay moved unless the change itself takes that back.
        ASSERT_GE(m_db.ExecDML(std::string("create trigger refuse before ") + c.refused +
                               " begin select raise(abort,'refused'); end;"),
                  0);
        EXPECT_FALSE(c.change(&m_db));
        EXPECT_EQ(GroupOf(L"g1"), L"100");
        // One text covers all three kinds of change: an added group would lengthen it, a rename
        // would alter it and a deletion would empty it.
        EXPECT_EQ(*QueryFirstText(&m_db, L"select group_concat(cid||name) from localgroup"),
                  L"100春款");
        // The next case creates a trigger of the same name, which would fail while this one
        // exists.
        ASSERT_GE(m_db.ExecDML("drop trigger refuse;"), 0);
    }
}

class CategoryTreesTest : public daxtest::GoodsDatabaseTest {};

TEST_F(CategoryTreesTest, MissingCategoryTablesLoadAndCountNothing)
{
    MemoryTree tree;
    const StockTreeNode root = tree.AppendItem(0, L"按店内分类显示", 3);
    LoadShopCategoryTree(&m_db, tree, root, L"0");
    tree.InsertFirstItem(root, L"未分类宝贝", 0);
    CountShopCategoryItems(&m_db, tree, root);
    // The nodes keep their plain text: with no tables to count from, not even a "(0)" is appended.
    EXPECT_EQ(tree.Dump(), L"按店内分类显示:3[未分类宝贝:0]");
}

TEST_F(CategoryTreesTest, ShopCategoriesAreCountedByWholeId)
{
    m_db.ExecDML("create table shopcat(cid, parent_cid, name, is_parent)");
    m_db.ExecDML("create table items(item_state, seller_cids, cid)");
    m_db.ExecDML("insert into shopcat values('12','0','上衣',1),('13','12','T恤',0),"
                 "('14','0','裤子',0)");
    // Only state 32 counts, so the fifth row is ignored. Ids match between commas: ",112," does
    // not count for 12, and ",13,12," counts for 13. The fourth row has no shop category and
    // becomes the one uncategorised item.
    m_db.ExecDML("insert into items values(32,',12,',''),(32,',112,',''),(32,',13,12,',''),"
                 "(32,'','5'),(4,',14,','5'),(32,',14,','5')");
    MemoryTree tree;
    const StockTreeNode root = tree.AppendItem(0, L"按店内分类显示", 3);
    LoadShopCategoryTree(&m_db, tree, root, L"0");
    tree.InsertFirstItem(root, L"未分类宝贝", 0);
    CountShopCategoryItems(&m_db, tree, root);
    // 上衣 matches two rows but carries no number, because it has a sub-category; the counts stand
    // on the nodes without children.
    EXPECT_EQ(tree.Dump(), L"按店内分类显示:3[未分类宝贝(1):0,上衣:12[T恤(1):13],裤子(1):14]");
    // Index 1 is 上衣, since the uncategorised node was inserted in front of it.
    EXPECT_TRUE(tree.At(tree.Children(root)[1]).expanded);

    const StockTreeNode items = tree.AppendItem(0, L"按宝贝分类显示", 2);
    tree.AppendItem(items, L"五", 5);
    // Three rows have category 5, but one is in state 4, which leaves 2. The count is added to the
    // existing text, so a tree should be counted once after each load.
    CountItemCategoryItems(&m_db, tree, items);
    CountItemCategoryItems(&m_db, tree, items);
    EXPECT_EQ(tree.GetText(tree.Children(items)[0]), L"五(2)(2)") << "counting twice appends twice";
}

TEST_F(CategoryTreesTest, ItemCategoriesComeFromTheSystemDatabase)
{
    m_db.ExecDML("create table itemcate(cid, parent_cid, name, is_parent, status, prop_modified, "
                 "value_modified)");
    // Just 7 and 8 qualify: 9 is a parent, 10 is deleted and 11 has an empty prop_modified. They
    // are listed flat under the root, whatever their parent_cid, and 7 comes first although it was
    // inserted second.
    m_db.ExecDML("insert into itemcate values(8,2,'鞋',0,'normal','x','y'),"
                 "(7,1,'帽',0,'normal','x','y'),(9,1,'父',1,'normal','x','y'),"
                 "(10,1,'删',0,'deleted','x','y'),(11,1,'空',0,'normal','','y')");
    MemoryTree tree;
    const StockTreeNode root = tree.AppendItem(0, L"按宝贝分类显示", 2);
    // Loading replaces the children of the root, so this old node must be gone afterwards.
    tree.AppendItem(root, L"stale", 1);
    LoadItemCategoryList(&m_db, tree, root);
    EXPECT_EQ(tree.Dump(root), L"帽:7,鞋:8");
}

} // namespace
