/*
 * Checks the SQL behind the stock lists in two ways. The plain tests compare the condition and the
 * whole statement as text for combinations of pane and kind, with the time passed in so that the
 * result is fixed. The StockListRowsTest cases run the built statements against a real goods
 * database and compare the num_iids that come back, which shows that the conditions select the
 * intended rows and not just that they read as expected.
 */
#include "goods/StockListStatement.h"

#include "tests/goods/StockGoodsTestSupport.h"

#include <gtest/gtest.h>

namespace {

GoodsSearchParam Record(int pane, int kind)
{
    GoodsSearchParam record;
    record.pane = pane;
    record.kind = kind;
    return record;
}

TEST(StockListStatementTest, EachPaneAndKindHasItsCondition)
{
    // Takes the record by value and returns the changed copy, so a table row can set one more
    // field within its initialiser.
    auto with = [](GoodsSearchParam record, auto change) {
        change(record);
        return record;
    };
    // Kinds 3 of pane 1 and 4 of pane 3 appear twice: with an id they filter by it, and with the
    // id left unset they select the goods that have no category or group. An unknown kind or pane
    // gives an empty condition.
    const struct {
        const char* note;
        GoodsSearchParam record;
        const wchar_t* condition;
    } cases[] = {
        {"on sale, all", Record(1, 1), L" banner=32"},
        {"on sale, item category", with(Record(1, 2), [](auto& r) { r.itemCategoryId = 50012; }),
         L" banner=32 and cid='50012'"},
        {"on sale, shop category 12: whole ids only",
         with(Record(1, 3), [](auto& r) { r.shopCategoryId = 12; }),
         L" (banner=32 and (','||seller_cids||',') like '%,12,%')"},
        {"on sale, uncategorised", Record(1, 3), L" (banner=32 and seller_cids='')"},
        {"on sale, other kind", Record(1, 9), L""},
        {"warehouse, waiting", Record(2, 1), L" (banner=1 or banner=2 or banner=4)"},
        {"warehouse, delisted", Record(2, 4), L" banner=4"},
        {"warehouse, scheduled", Record(2, 5), L" banner=1"},
        {"warehouse, never listed", Record(2, 6), L" banner=2"},
        {"warehouse, sold out", Record(2, 7), L" banner=8"},
        {"warehouse, violation", Record(2, 8), L" banner=16"},
        {"warehouse, other kind", Record(2, 2), L""},
        {"local, all", Record(3, 1), L" banner<>8"},
        {"local, item category", with(Record(3, 2), [](auto& r) { r.itemCategoryId = 7; }),
         L" cid='7'"},
        {"local, whole upload history", Record(3, 3), L" banner=8"},
        {"local, group", with(Record(3, 4), [](auto& r) { r.groupId = 101; }),
         L" (banner<>8 and local_groupid=101)"},
        {"local, ungrouped", Record(3, 4),
         L" (banner<>8 and (local_groupid=0 or local_groupid=''))"},
        {"unknown pane", Record(4, 1), L""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(BuildStockListCondition(row.record, 0), row.condition);
    }
}

TEST(StockListStatementTest, UploadHistoryCountsBackFromNow)
{
    GoodsSearchParam today = Record(3, 3);
    today.seconds = 62400;
    // A fixed clock makes the limit predictable: 1800000000 - 62400 = 1799937600, which FormatTime
    // turns into the text compared with dbmodified.
    const TimeValue now = 1'800'000'000;
    EXPECT_EQ(BuildStockListCondition(today, now),
              L" (banner=8 and dbmodified >= '" + FormatTime(now - 62400) + L"')");
}

TEST(StockListStatementTest, TheStatementReadsTheTableOfThePane)
{
    EXPECT_EQ(BuildStockListSql(Record(1, 1), 0),
              std::wstring(L"select ") + kStockListColumns +
                  L" from shortitem where banner=32 order by dbmodified DESC;");
    // Kind 9 has no condition, so the word "where" has to disappear as well; the order clause
    // stays.
    EXPECT_EQ(BuildStockListSql(Record(3, 9), 0),
              std::wstring(L"select ") + kStockListColumns +
                  L" from localshortitem order by dbmodified DESC;");
}

class StockListRowsTest : public daxtest::GoodsDatabaseTest {};

TEST_F(StockListRowsTest, ShopCategoryMatchesWholeIdsNotDigits)
{
    // With commas put around it, "5,12" becomes ",5,12," and "12" becomes ",12,", so both contain
    // ",12,". The values 112 and 120 do not match, and f has the right category but the wrong
    // banner.
    AddGood("shortitem", L"a", 32, L",12,");
    AddGood("shortitem", L"b", 32, L",112,");
    AddGood("shortitem", L"c", 32, L",120,5,");
    AddGood("shortitem", L"d", 32, L"5,12");
    AddGood("shortitem", L"e", 32, L"12");
    AddGood("shortitem", L"f", 4, L",12,");
    GoodsSearchParam record = Record(1, 3);
    record.shopCategoryId = 12;
    std::vector<std::wstring> ids = Ids(BuildStockListSql(record, 0));
    // The rows share one dbmodified, so the statement's order does not settle theirs; sorting
    // makes the comparison stable.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"a", L"d", L"e"}));
}

TEST_F(StockListRowsTest, LocalListsKeepUploadedGoodsApart)
{
    AddGood("localshortitem", L"ungrouped", 0, L"", L"", 0);
    AddGood("localshortitem", L"group101", 0, L"", L"", 101);
    AddGood("localshortitem", L"uploaded-old", 8, L"", L"", 0, L"2020-01-01 00:00:00");
    AddGood("localshortitem", L"uploaded-new", 8, L"", L"", 0, FormatNowPlusSeconds(-60));
    // An empty text is not equal to 0 in SQLite, so this row is found through the second half of
    // the ungrouped condition.
    m_db.ExecDML("insert into localshortitem(num_iid,banner,local_groupid) values('blank',0,'')");

    GoodsSearchParam ungrouped = Record(3, 4);
    std::vector<std::wstring> ids = Ids(BuildStockListSql(ungrouped, CurrentTime()));
    std::sort(ids.begin(), ids.end());
    // Both uploaded rows have group 0 too, but banner 8 keeps them out.
    EXPECT_EQ(ids, (std::vector<std::wstring>{L"blank", L"ungrouped"}));

    GoodsSearchParam today = Record(3, 3);
    today.seconds = 62400;
    EXPECT_EQ(Ids(BuildStockListSql(today, CurrentTime())),
              (std::vector<std::wstring>{L"uploaded-new"}));
    // With seconds left unset there is no time limit, so the upload from 2020 counts again.
    EXPECT_EQ(Ids(BuildStockListSql(Record(3, 3), CurrentTime())).size(), 2u);
}

} // namespace
