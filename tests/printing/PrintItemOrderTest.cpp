/*
 * Saves an order of print parts to a trade database and loads it back in two forms: labelled lines
 * for editing and bare ids for composing the goods text. The fixture opens the database before
 * each test, and the save, the loads and the raw row queries all go through that one connection. A
 * save returns an empty string on success and the reason otherwise. Two tests break the table, one
 * with a trigger and one by dropping it, to show what a failed save leaves behind.
 */
#include "printing/PrintItemOrder.h"

#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "printing/GoodsTextRules.h"
#include "tests/db/DbTestSupport.h"

namespace {

class PrintItemOrderTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    }
    std::vector<std::string> Rows()
    {
        return daxtest::JoinedRows(
            m_db, "select id,printid,printname,status,content from print_custom_content_order "
                  "order by id");
    }
    CUserTradeDB m_db;
};

} // namespace

TEST_F(PrintItemOrderTest, AnEmptyTableMeansTheFivePartsAndSavingThemStoresExactlyThose)
{
    const std::vector<PrintCustomContentLine> lines = LoadPrintCustomContentLines(m_db);
    EXPECT_EQ(lines, DefaultPrintCustomContentLines());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines.front(), (PrintCustomContentLine{16, L"商品-序号"}));
    EXPECT_EQ(lines.back(), (PrintCustomContentLine{512, L"商品-标题"}));
    // The two loaders part ways on an empty table: the lines fall back to the five defaults, while
    // the id order stays empty.
    EXPECT_TRUE(LoadPrintItemOrder(m_db).empty());

    EXPECT_EQ(SavePrintCustomContentOrder(m_db, lines), L"");
    // Row ids count from 1 in list order, so they carry the order; status is 0 and content prints
    // as nothing.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|16|商品-序号|0|", "2|32|商品-货号|0|",
                                                "3|64|商品-销售属性|0|", "4|128|商品-件数|0|",
                                                "5|512|商品-标题|0|"}));
    EXPECT_EQ(LoadPrintItemOrder(m_db), (std::vector<int>{16, 32, 64, 128, 512}));
}

TEST_F(PrintItemOrderTest, ASavedOrderReplacesTheOldOneAndOrdersTheGoodsText)
{
    ASSERT_EQ(SavePrintCustomContentOrder(m_db, DefaultPrintCustomContentLines()), L"");
    const std::vector<PrintCustomContentLine> moved{
        {512, L"商品-标题"}, {16, L"商品-序号"}, {128, L"O'Brien 件数"}};
    ASSERT_EQ(SavePrintCustomContentOrder(m_db, moved), L"");
    EXPECT_EQ(LoadPrintCustomContentLines(m_db), moved) << "labels come back unchanged";
    EXPECT_EQ(Rows().size(), 3u) << "the old rows are gone";

    // Title and count are asked for. The saved order 512, 16, 128 puts the title before the count,
    // and the part not asked for leaves no text.
    GoodsTextSource source;
    source.oidcount = 1;
    source.titles = L"衬衫";
    source.nums = L"2";
    source.num_iids = L"N1";
    const std::wstring text = ComposeGoodsText(
        source, {PrintItem::GoodsShortTitle | PrintItem::GoodsNum, L",", LoadPrintItemOrder(m_db)},
        [](const std::wstring&) { return std::wstring(); });
    EXPECT_EQ(text, L"(衬衫,2,)");
}

TEST_F(PrintItemOrderTest, AFailedSaveKeepsTheStoredOrderAndSaysWhy)
{
    ASSERT_EQ(SavePrintCustomContentOrder(m_db, DefaultPrintCustomContentLines()), L"");
    // Ids are given in list order, so two new rows go in before the third is refused. The old
    // order can come back only if the whole save is undone.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on print_custom_content_order "
                           "when new.id=3 begin select raise(abort, 'order refused'); end;"),
              0);
    const std::vector<PrintCustomContentLine> reversed(DefaultPrintCustomContentLines().rbegin(),
                                                       DefaultPrintCustomContentLines().rend());
    const std::wstring error = SavePrintCustomContentOrder(m_db, reversed);
    EXPECT_NE(error.find(L"order refused"), std::wstring::npos) << WideToUtf8A(error);
    EXPECT_EQ(LoadPrintItemOrder(m_db), (std::vector<int>{16, 32, 64, 128, 512}));
    // A transaction left open here would also take in the later saves on this connection.
    EXPECT_FALSE(m_db.inTransaction());
    // The connection works on afterwards.
    ASSERT_GE(m_db.ExecDML("drop trigger refuse;"), 0);
    EXPECT_EQ(SavePrintCustomContentOrder(m_db, reversed), L"");
    EXPECT_EQ(LoadPrintItemOrder(m_db), (std::vector<int>{512, 128, 64, 32, 16}));
}

TEST_F(PrintItemOrderTest, AnUnreadableTableShowsTheDefaultParts)
{
    ASSERT_GE(m_db.ExecDML("drop table print_custom_content_order;"), 0);
    EXPECT_EQ(LoadPrintCustomContentLines(m_db), DefaultPrintCustomContentLines());
    // Loading hides the missing table behind the defaults, but saving has to report it.
    EXPECT_NE(SavePrintCustomContentOrder(m_db, DefaultPrintCustomContentLines()), L"");
    EXPECT_FALSE(m_db.inTransaction());
}
