/*
 * Runs the goods report against a real database filled with the fixture's five sub-orders. The
 * report statement is built from a navigation item, a look-back time and the shops, then executed,
 * and its rows are read into report rows and records. Short titles live in their own table and are
 * joined by item id, so saving one changes both what a row shows and which navigation items list
 * it. The export test turns ticked items back into the ids of their sub-orders.
 */
#include "common/TextConversion.h"
#include "goods/GoodsReportQuery.h"
#include "goods/GoodsReportRecord.h"
#include "goods/ShortTitleStore.h"
#include "tests/db/TradeDBFolderTest.h"
#include "tests/goods/GoodsOrderFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace {

using Texts = std::vector<std::wstring>;

class GoodsReportTest : public daxtest::TradeDBFolderTest {
protected:
    // The base set-up has to come first, because the sub-orders are stored in its database. A
    // failed assertion here keeps the test body from running on half the data.
    void SetUp() override
    {
        TradeDBFolderTest::SetUp();
        ASSERT_TRUE(daxtest::StoreGoodsOrderLines(m_db));
    }
    // The item ids the report lists for a navigation item over both shops.
    Texts Items(int item, const std::wstring& since = L"2024-05-25 00:00:00",
                Texts nicks = {L"店A", L"店B"})
    {
        // The limit of 50000 is far above the five stored sub-orders, so it cuts nothing off.
        CppSQLite3Table table = m_db.GetReadOnlyTableWide(
            BuildGoodsReportStatement({item, since, std::move(nicks)}, 50000));
        Texts ids;
        for (int row = 0; row < table.numRows(); ++row) {
            table.setRow(row);
            ids.push_back(ReadGoodsReportRow(table).numIid);
        }
        // The statement orders by sale date; sorting by id lets the tests compare lists without
        // depending on that order.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Gives the number of rows and the title as "count:title". The aggregate yields one row even
    // when nothing matches, so row 0 can be read; "1:" is one stored row with an empty title, and
    // a duplicate would show as "2:".
    std::wstring StoredTitle(const std::wstring& numIid)
    {
        CppSQLite3Table table = m_db.GetTableWide(
            L"select sub_title,count(*) from sub_title where num_iid='" + numIid + L"';");
        table.setRow(0);
        return std::to_wstring(table.getIntField(1)) + L":" +
               Utf8ToWide(table.getStringField(0, ""));
    }
};

TEST_F(GoodsReportTest, StatementIsAssembledInItsOrder)
{
    // The quote in o'k is doubled inside the SQL literal, and the second argument becomes the
    // limit.
    EXPECT_EQ(BuildGoodsReportStatement({0, L"", {L"店A", L"o'k"}}, 100),
              L"select a.num_iid,a.title,a.price,sum(a.num),sum(a.payment),a.outer_iid,a.pic_path,"
              L"b.sub_title  from tradeorder a left outer join sub_title b on "
              L"a.num_iid=b.num_iid where a.num_iid not in (select num_iid from sub_title) and "
              L"a.status='WAIT_SELLER_SEND_GOODS' and a.seller_nick in ('店A','o''k') group by "
              L"a.num_iid order by a.dbcreated desc limit 100;");
    // Item 9 and -1 act as item 0.
    EXPECT_EQ(BuildGoodsReportStatement({9, L"", {L"a"}}, 1),
              BuildGoodsReportStatement({0, L"", {L"a"}}, 1));
    // The look-back times are whole days of 86400 seconds: 7 days are 604800, 15 are 1296000 and
    // 30 are 2592000. Item 5 has no look-back and gives 0.
    EXPECT_EQ(GoodsReportLookBackSeconds(2), 604800);
    EXPECT_EQ(GoodsReportLookBackSeconds(3), 1296000);
    EXPECT_EQ(GoodsReportLookBackSeconds(4), 2592000);
    EXPECT_EQ(GoodsReportLookBackSeconds(5), 0);
}

TEST_F(GoodsReportTest, EachNavigationItemListsItsItems)
{
    struct Case {
        int item;
        Texts ids;
        const char* what;
    };
    // The default look-back time is 2024-05-25. Item 2 therefore drops 1002, sold on 05-20, and
    // 1004, sold on 04-01. Item 1001 has two sub-orders but appears once, because the rows are
    // grouped by item id.
    const Case cases[] = {
        {0, {L"1001", L"1003", L"1004"}, "waiting, no short title"},
        {1, {L"1001", L"1003", L"1004"}, "waiting"},
        {2, {L"1001", L"1003"}, "sold since the look-back time"},
        {5, {L"1001", L"1002", L"1003", L"1004"}, "all"},
        {6, {L"1001", L"1002", L"1003", L"1004"}, "no short title, any status"},
        {9, {L"1001", L"1003", L"1004"}, "unknown: as item 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Items(c.item), c.ids);
    }
    EXPECT_EQ(Items(5, L"", {L"店B"}), Texts{L"1003"}) << "only the active shops";

    // A short title takes the item out of items 0 and 6, not out of 1.
    ASSERT_EQ(SaveShortTitle(m_db, L"1001", L"杯"), ShortTitleSave::Inserted);
    // An empty short title still makes a row in sub_title, and the filter asks only whether a row
    // exists. So 1002 leaves item 6 as well.
    ASSERT_EQ(SaveShortTitle(m_db, L"1002", L""), ShortTitleSave::Inserted);
    EXPECT_EQ(Items(0), (Texts{L"1003", L"1004"}));
    EXPECT_EQ(Items(6), (Texts{L"1003", L"1004"}));
    EXPECT_EQ(Items(1), (Texts{L"1001", L"1003", L"1004"}));
}

TEST_F(GoodsReportTest, RowsCarryTotalsShortTitleAndPicture)
{
    SaveShortTitle(m_db, L"1001", L"红杯");
    CppSQLite3Table table =
        m_db.GetReadOnlyTableWide(BuildGoodsReportStatement({5, L"", {L"店A"}}, 50000));
    std::map<std::wstring, GoodsReportRow> rows;
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        GoodsReportRow read = ReadGoodsReportRow(table);
        rows[read.numIid] = read;
    }
    // 店A sold 1001, 1002 and 1004; 1003 belongs to 店B and is filtered out.
    ASSERT_EQ(rows.size(), 3u);
    const GoodsReportRow& cup = rows[L"1001"];
    EXPECT_EQ(cup.title, L"红色杯子");
    // Totals run over both sub-orders of 1001: 2 + 1 = 3 pieces, and 25.00 + 12.50 = 37.5 paid.
    EXPECT_EQ(cup.quantity, 3);
    // Compared as a number, so the test does not depend on how many decimals the sum is written
    // with.
    EXPECT_EQ(std::wcstod(cup.sales.c_str(), nullptr), 37.5);
    EXPECT_EQ(cup.shortTitle, L"红杯");
    EXPECT_EQ(cup.outerIid, L"CUP-R");
    EXPECT_EQ(cup.picturePath, L"/pics/1001.jpg");

    // Prices beyond a hundred thousand keep their cents.
    CGoodsReportRecord desk(rows[L"1004"]);
    EXPECT_EQ(desk.m_key, L"1004");
    // 123456.78 has eight significant digits; a format limited to six would show 123457.
    EXPECT_EQ(desk.m_price.GetCaption(), L"\uFFE5123456.78");
    EXPECT_EQ(desk.m_sales.GetCaption(), L"\uFFE5123456.78");
    EXPECT_EQ(desk.m_previewText,
              L"<Border HorizontalAlignment='Left' VerticalAlignment='Center'><Image "
              L"Source='file:///pics/1004.jpg_sum.jpg' Height='80' Width='80' "
              L"Stretch='Uniform'/></Border>");
}

TEST_F(GoodsReportTest, PicturePathCannotBreakTheMarkup)
{
    // The markup puts Source in single quotes, so a raw quote in the path would end the attribute
    // early. Each special character is escaped once: the ampersands of the new entities are not
    // escaped again.
    EXPECT_EQ(GoodsThumbnailMarkup(L"/a'b/<c>&.jpg"),
              L"<Border HorizontalAlignment='Left' VerticalAlignment='Center'><Image "
              L"Source='file:///a&apos;b/&lt;c&gt;&amp;.jpg_sum.jpg' Height='80' Width='80' "
              L"Stretch='Uniform'/></Border>");
}

TEST_F(GoodsReportTest, ShortTitleIsInsertedUpdatedOrLeft)
{
    EXPECT_EQ(SaveShortTitle(m_db, L"1001", L"杯'子"), ShortTitleSave::Inserted);
    EXPECT_EQ(StoredTitle(L"1001"), L"1:杯'子");
    EXPECT_EQ(SaveShortTitle(m_db, L"1001", L"杯'子"), ShortTitleSave::Unchanged);
    EXPECT_EQ(SaveShortTitle(m_db, L"1001", L"杯'子 "), ShortTitleSave::Updated) << "exact";
    EXPECT_EQ(StoredTitle(L"1001"), L"1:杯'子 ");
    // Clearing a title updates the row to empty text and does not delete it.
    EXPECT_EQ(SaveShortTitle(m_db, L"1001", L""), ShortTitleSave::Updated);
    EXPECT_EQ(StoredTitle(L"1001"), L"1:");
    // An id that reads as SQL stays a value.
    EXPECT_EQ(SaveShortTitle(m_db, L"1' or '1'='1", L"x"), ShortTitleSave::Inserted);
    // Had the id been read as a condition, it would have matched this row too and its empty title
    // would now be "x".
    EXPECT_EQ(StoredTitle(L"1001"), L"1:");

    // Closing the database makes the next save fail. It comes last because the steps above need it
    // open.
    m_db.close();
    EXPECT_EQ(SaveShortTitle(m_db, L"1002", L"勺"), ShortTitleSave::Failed);
}

TEST_F(GoodsReportTest, ExportTakesTheSubOrdersOfTickedItemsUnderTheFilter)
{
    // Runs the export statement and returns the sub-order ids sorted, so the expected lists do not
    // depend on row order.
    auto oids = [&](const GoodsReportFilter& filter, const Texts& items) {
        CppSQLite3Table table =
            m_db.GetReadOnlyTableWide(BuildGoodsOrderOidStatement(filter, items));
        Texts found;
        for (int row = 0; row < table.numRows(); ++row) {
            table.setRow(row);
            found.push_back(Utf8ToWide(table.getStringField(0, "")));
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(oids({5, L"", {L"店A", L"店B"}}, {L"1001", L"1003"}), (Texts{L"O1", L"O2", L"O4"}));
    // O1 was sold on 05-30 at 10:00, before the look-back time, and O2 on 05-31 at 10:00, after
    // it, so only O2 of the ticked item remains.
    EXPECT_EQ(oids({2, L"2024-05-31 00:00:00", {L"店A"}}, {L"1001"}), Texts{L"O2"});
    EXPECT_EQ(oids({1, L"", {L"店A"}}, {L"1002"}), Texts{}) << "finished: not waiting";
    // With nothing ticked there is no statement at all, rather than one that selects every
    // sub-order.
    EXPECT_EQ(BuildGoodsOrderOidStatement({5, L"", {L"店A"}}, {}), L"");
}

} // namespace
