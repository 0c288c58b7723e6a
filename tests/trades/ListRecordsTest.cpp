/*
 * Checks what trade and sub-order rows look like after FillFromRow: cell texts, formatted money,
 * code texts, icons, colours and previews. Cells are looked up through the column tables by column
 * id, so a mismatch between table and record shows up as a wrong text. A sub-order's preview is
 * ready after filling, while a trade's is read from a database on the first LoadPreviewText call.
 */
#include "db/OrderMarkup.h"
#include "db/TradeCodeTexts.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/trades/ListFixtureTrades.h"
#include "trades/OrderListColumns.h"
#include "trades/OrderReportRecord.h"
#include "trades/TradeListColumns.h"
#include "trades/TradeReportRecord.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kBlue = ReportRgb(0, 0, 255);
constexpr std::uint32_t kRed = ReportRgb(255, 0, 0);

// The cell of a list column, found through the column's id as the windows do.
template <class Record, size_t N>
const std::wstring& Cell(const Record& record, const std::array<ReportColumnDef, N>& table, int id)
{
    // The id only leads to an item index, which is what the record is asked for; the two are
    // different numberings.
    for (const ReportColumnDef& def : table) {
        if (def.columnId == id)
            return record.CellText(def.itemIndex);
    }
    // Static, because the function returns a reference. The text matches no expected value, so an
    // unknown id fails its comparison.
    static const std::wstring none = L"<no column>";
    return none;
}

// The amounts exercise the money format: 48.5 and 50 lack decimals, post_fee is empty, and
// 12.345abc has too many digits and trailing letters. has_post_fee is 7 to show that a value other
// than 1 also reads 是.
TradeRecord SampleTrade()
{
    TradeRecord trade;
    trade.tid = L"3021";
    trade.ordernum = 2;
    trade.received_payment = L"48.5";
    trade.payment = L"50";
    trade.post_fee = L"";
    trade.total_fee = L"12.345abc";
    trade.buyer_nick = L"买家甲";
    trade.status = L"WAIT_SELLER_SEND_GOODS";
    trade.type = L"fixed";
    trade.step_trade_status = L"";
    trade.seller_flag = 3;
    trade.seller_rate = 1;
    trade.buyer_rate = 0;
    trade.has_post_fee = 7;
    trade.outer_iids = L"OI1,OI2";
    trade.receiver_zip = L"1.50";
    trade.dbstate = 1;
    return trade;
}

TEST(TradeReportRecord, CellsFollowTheColumnTable)
{
    CTradeReportRecord record;
    const TradeRecord trade = SampleTrade();
    record.FillFromRow(trade);
    const auto& t = kTradeListColumns;
    EXPECT_EQ(record.m_key, L"3021");
    EXPECT_EQ(record.GetItemCount(), 2 + kTradeListCellCount) << "row number, tick, 45 cells";
    // Empty money text becomes ￥0.00, and 12.345abc becomes ￥12.35: the letters are ignored and
    // the number is rounded to two places.
    struct Case {
        int id;
        std::wstring text;
    } cases[] = {
        {100, L"3021"},
        {101, L"2"},
        {102, L"￥48.50"},
        {103, L"买家甲"},
        {111, L""},
        {121, L"是"},
        {122, L"否"},
        {123, GetTradeCodeText(L"status", L"WAIT_SELLER_SEND_GOODS")},
        {124, GetTradeCodeText(L"type", L"fixed")},
        {125, L"￥50.00"},
        {127, L"是"},
        {128, L"￥0.00"},
        {130, L"￥12.35"},
        {131, GetTradeCodeText(L"step_trade_status", L"")},
        {136, L"OI1,OI2"},
        {143, L"同步"},
        {144, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Cell(record, t, c.id), c.text);
    }
    // The expected text for 123 comes from GetTradeCodeText itself, so that comparison alone would
    // pass even if the code came back untranslated.
    EXPECT_NE(Cell(record, t, 123), L"WAIT_SELLER_SEND_GOODS") << "the status shows its word";
    // Flag value 3 shows icon 8. The casts check the type of the items, which the text comparisons
    // cannot see.
    auto* flag = dynamic_cast<CReportRecordItemFlag*>(record.CellItem(11));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->GetValue(), 3);
    EXPECT_EQ(flag->GetIconIndex(), 8);
    EXPECT_NE(dynamic_cast<CReportRecordItemPrice*>(record.CellItem(2)), nullptr);
    EXPECT_NE(dynamic_cast<CReportRecordItemBoolean*>(record.CellItem(21)), nullptr);
    EXPECT_TRUE(record.HasTickBox());
}

// An empty uid must not leave empty brackets behind the name.
TEST(TradeReportRecord, BuyerCellShowsTheOpenUidOnlyWhenThereIsOne)
{
    TradeRecord trade = SampleTrade();
    CTradeReportRecord plain;
    plain.FillFromRow(trade);
    EXPECT_EQ(Cell(plain, kTradeListColumns, 103), L"买家甲");
    trade.encrypt_buyer_nick = L"AAopen1";
    CTradeReportRecord withUid;
    withUid.FillFromRow(trade);
    EXPECT_EQ(Cell(withUid, kTradeListColumns, 103), L"买家甲[AAopen1]");
}

// dbstate picks the word and the text colour: 2 is blue, 3 is red, and 0 and 4 both read 未知.
// dbflag affects the background alone, and only in the trade list.
TEST(ListRecords, StateWordsAndColoursOfBothLists)
{
    struct Case {
        int dbstate;
        int dbflag;
        const wchar_t* word;
        std::uint32_t text;
        std::uint32_t back; ///< trade list
    } cases[] = {
        {0, 0, L"未知", kReportColorDefault, kReportColorDefault},
        {1, 0, L"同步", kReportColorDefault, kReportColorDefault},
        {2, 0, L"更新", kBlue, kReportColorDefault},
        {3, 0, L"新增", kRed, kReportColorDefault},
        {4, 0, L"未知", kReportColorDefault, kReportColorDefault},
        {2, 1, L"更新", kBlue, kHiddenTradeBackColor},
        {0, 1, L"未知", kReportColorDefault, kHiddenTradeBackColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dbstate " << c.dbstate << " dbflag " << c.dbflag);
        TradeRecord trade = SampleTrade();
        trade.dbstate = c.dbstate;
        trade.dbflag = c.dbflag;
        CTradeReportRecord tradeRecord;
        tradeRecord.FillFromRow(trade);
        EXPECT_EQ(Cell(tradeRecord, kTradeListColumns, 143), c.word);
        // Runs over the row number and tick items too, since the colour applies to the whole row.
        for (int i = 0; i < tradeRecord.GetItemCount(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tradeRecord.GetItem(i)->GetTextColor(), c.text);
            EXPECT_EQ(tradeRecord.GetItem(i)->GetBackgroundColor(), c.back);
        }

        CTBOrderItem order;
        order.oid = L"O1";
        order.dbstate = c.dbstate;
        order.dbflag = c.dbflag;
        COrderReportRecord orderRecord;
        orderRecord.FillFromRow(order);
        EXPECT_EQ(Cell(orderRecord, kOrderListColumns, 249), c.word);
        for (int i = 0; i < orderRecord.GetItemCount(); ++i) {
            EXPECT_EQ(orderRecord.GetItem(i)->GetTextColor(), c.text);
            EXPECT_EQ(orderRecord.GetItem(i)->GetBackgroundColor(), kReportColorDefault)
                << "no hidden background on the sub-order list";
        }
    }
}

TEST(OrderReportRecord, CellsPreviewAndKey)
{
    CTBOrderItem order;
    order.oid = L"301";
    order.tid = L"3021";
    order.title = L"宝贝<1>";
    // An empty price reads ￥0.00, and the payment 9.999 rounds up to ￥10.00.
    order.price = L"";
    order.payment = L"9.999";
    order.num = 3;
    order.num_iid = L"NI1";
    order.outer_iid = L"OI1";
    order.status = L"TRADE_FINISHED";
    order.refund_status = L"NO_REFUND";
    order.printexpress_flag = 1;
    order.is_daixiao = 0;
    COrderReportRecord record;
    record.FillFromRow(order);
    EXPECT_EQ(record.m_key, L"301");
    EXPECT_EQ(record.GetItemCount(), 2 + kOrderListCellCount);
    struct Case {
        int id;
        std::wstring text;
    } cases[] = {
        {200, L"301"},
        {201, L"3021"},
        {202, L"宝贝<1>"},
        {203, L"￥0.00"},
        {204, L"3"},
        {205, L"NI1"},
        {209, L"￥10.00"},
        {218, L"是"},
        {242, L"否"},
        {224, GetTradeCodeText(L"status", L"TRADE_FINISHED")},
        {225, GetTradeCodeText(L"refund_status", L"NO_REFUND")},
        {226, L"OI1"},
        {249, L"未知"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Cell(record, kOrderListColumns, c.id), c.text);
    }
    EXPECT_EQ(record.m_previewText, BuildOrderItemMarkup(order));
    // Needed because two empty texts would also pass the comparison above.
    EXPECT_FALSE(record.m_previewText.empty());
}

class TradeRecordPreviewTest : public daxtest::TradeDBTest {
protected:
    void SetUp() override
    {
        daxtest::TradeDBTest::SetUp();
        // The apostrophe checks that the preview lookup copes with such a tid; the second of the
        // two sub-orders supplies the text 宝贝2 looked for later.
        daxtest::StoreListTrade(m_db, {L"T'1", L"WAIT_SELLER_SEND_GOODS", L"2023-11-01", 2});
        // The database source is set on the class, not on a record. The lambda holds this and must
        // not outlive the fixture.
        CTradeReportRecord::SetPreviewDatabase([this] { return &m_db; });
    }
    void TearDown() override
    {
        // Removed before the base tear-down, so that no record can reach m_db through the lambda
        // once the fixture is being dismantled.
        CTradeReportRecord::SetPreviewDatabase(nullptr);
        daxtest::TradeDBTest::TearDown();
    }
};

TEST_F(TradeRecordPreviewTest, PreviewIsReadOnceOnDemand)
{
    CTradeReportRecord record;
    // Only the tid is given: it alone has to lead to the stored sub-orders.
    record.FillFromRow(daxtest::ListTradeRecord({L"T'1", L"", L""}));
    EXPECT_TRUE(record.m_previewText.empty()) << "nothing is read while the row is filled";
    record.LoadPreviewText();
    const std::wstring preview = record.m_previewText;
    EXPECT_NE(preview.find(L"宝贝2"), std::wstring::npos);
    // With the sub-orders gone a second read could not find 宝贝2, so an unchanged text proves that
    // the first one was kept. The 2 matches the sub-orders stored in SetUp.
    ASSERT_EQ(m_db.ExecDML("delete from tradeorder;"), 2);
    record.LoadPreviewText();
    EXPECT_EQ(record.m_previewText, preview) << "read once";

    CTradeReportRecord gone;
    gone.FillFromRow(daxtest::ListTradeRecord({L"T9", L"", L""}));
    gone.LoadPreviewText();
    EXPECT_TRUE(gone.m_previewText.empty()) << "a trade no longer stored has no preview";
}

} // namespace
