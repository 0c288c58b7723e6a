/*
 * Checks how a gift package row becomes a line of the report: cell texts, colours, the button for
 * sending again, and the fields handed back for that sending. SetRow fills the record from a row,
 * and its state decides the colour and the button. ShowReconsignOutcome later rewrites the same
 * record in place with the result of a sending. The column table ties cell numbers to field names,
 * layout kinds and default visibility, so its order is tested by itself.
 */
#include "goods/GiftReportRecord.h"

#include "common/ReportRecordItemValues.h"

#include <gtest/gtest.h>

namespace {

// A complete row for a sent parcel, which the tests copy and change in one field. The price is in
// hundredths, so 1250 stands for 12.50. The print data and the modified time have no cell of their
// own.
GiftPackageRow SampleRow()
{
    GiftPackageRow row;
    row.id = 42;
    row.express_code = L"YTO";
    row.goods_code = L"G1";
    row.express_name = L"圆通";
    row.goods_name = L"礼品";
    row.price = 1250;
    row.seller_nick = L"店铺";
    row.buyer_nick = L"买家";
    row.tids = L"1001";
    row.receiver_city = L"杭州市";
    row.receiver_detail = L"文一路1号";
    row.receiver_district = L"西湖区";
    row.receiver_provice = L"浙江省";
    row.receiver_town = L"街道";
    row.receiver_mobile = L"13800000000";
    row.receiver_name = L"张三";
    row.receiver_phone = L"0571-1";
    row.cp_code = L"YTO";
    row.waybill_code = L"YT100";
    row.print_data = L"{\"hidden\":1}";
    row.consign_status = L"SUCCESSED";
    row.consign_time = L"2026-01-05 10:00:00";
    row.memo = L"发货成功";
    row.created = L"2026-01-04 09:00:00";
    row.modified = L"2026-01-04 09:30:00";
    row.dbcreated = L"2026-01-05 09:59:00";
    return row;
}

TEST(GiftReportRecordTest, CellsFollowTheColumnTable)
{
    CGiftReportRecord record;
    record.SetRow(SampleRow());
    // The key is the row id as text.
    EXPECT_EQ(record.m_key, L"42");
    EXPECT_EQ(record.GetId(), 42);
    EXPECT_EQ(record.GetPrintData(), L"{\"hidden\":1}");
    // The base puts two items before the cells, so there are 2 + 23 = 25 items. Cell 0 is item 2
    // and cell 22 is item 24; code that mixes the two numberings is off by two.
    ASSERT_EQ(record.GetItemCount(), 2 + kGiftReportColumnCount) << "row number, tick, 23 cells";
    EXPECT_TRUE(record.HasTickBox());
    // Listed in column order, not in the order of the row's fields. Two cells differ from the
    // stored value: the state SUCCESSED appears as 成功 and the price 1250 as ￥12.50.
    const wchar_t* expected[kGiftReportColumnCount] = {L"YTO",
                                                       L"YT100",
                                                       L"张三",
                                                       L"13800000000",
                                                       L"0571-1",
                                                       L"浙江省",
                                                       L"杭州市",
                                                       L"西湖区",
                                                       L"街道",
                                                       L"文一路1号",
                                                       L"1001",
                                                       L"店铺",
                                                       L"买家",
                                                       L"YTO",
                                                       L"G1",
                                                       L"圆通",
                                                       L"礼品",
                                                       L"￥12.50",
                                                       L"成功",
                                                       L"2026-01-05 10:00:00",
                                                       L"发货成功",
                                                       L"2026-01-04 09:00:00",
                                                       L"2026-01-05 09:59:00"};
    for (int i = 0; i < kGiftReportColumnCount; ++i) {
        SCOPED_TRACE(kGiftReportColumns[i].field);
        EXPECT_EQ(record.CellText(i), expected[i]);
        EXPECT_EQ(record.GetItem(2 + i), record.GetCell(i)) << "cell i is item i after the base's";
    }
    // The price cell must be the price item type and not plain text, because it has to carry the
    // number 12.5 beside its caption.
    auto* price = dynamic_cast<CReportRecordItemPrice*>(record.GetCell(GiftReportCell::Price));
    ASSERT_NE(price, nullptr);
    EXPECT_DOUBLE_EQ(price->GetValue(), 12.5);

    // The record gives back the id and the four fields a resend is started with, taken from the
    // row and not from the cell texts.
    const GiftPackageRow sent = record.ReconsignRow();
    EXPECT_EQ(sent.id, 42);
    EXPECT_EQ(sent.seller_nick, L"店铺");
    EXPECT_EQ(sent.tids, L"1001");
    EXPECT_EQ(sent.waybill_code, L"YT100");
    EXPECT_EQ(sent.cp_code, L"YTO");
}

// Pins the table entry by entry, since a moved or renumbered entry would put values under the
// wrong heading or no longer match the layout file.
TEST(GiftReportRecordTest, ColumnTable)
{
    // Fields in cell order; the kinds as the layout file knows them.
    const wchar_t* fields[kGiftReportColumnCount] = {L"cp_code",        L"waybill_code",
                                                     L"receiver_name",  L"receiver_mobile",
                                                     L"receiver_phone", L"receiver_provice",
                                                     L"receiver_city",  L"receiver_district",
                                                     L"receiver_town",  L"receiver_detail",
                                                     L"tids",           L"seller_nick",
                                                     L"buyer_nick",     L"express_code",
                                                     L"goods_code",     L"express_name",
                                                     L"goods_name",     L"price",
                                                     L"consign_status", L"consign_time",
                                                     L"memo",           L"created",
                                                     L"dbcreated"};
    // The kinds do not simply count up with the cells: express_name and goods_name have 916 and
    // 917, and the price after them has 915. A kind therefore cannot be worked out as 900 plus the
    // cell number.
    const int kinds[kGiftReportColumnCount] = {900, 901, 902, 903, 904, 905, 906, 907,
                                               908, 909, 910, 911, 912, 913, 914, 916,
                                               917, 915, 918, 919, 920, 921, 922};
    int shown = 0;
    for (int i = 0; i < kGiftReportColumnCount; ++i) {
        EXPECT_STREQ(kGiftReportColumns[i].field, fields[i]);
        EXPECT_EQ(kGiftReportColumns[i].kind, kinds[i]);
        // Each shown column adds one to the sum, so the total catches a column that was switched
        // on or off by mistake.
        shown += kGiftReportColumns[i].shown;
    }
    EXPECT_EQ(shown, 9)
        << "运单号 收件姓名 收件手机 收件省 收件市 物流 商品 单价 发货时间 and no more";
    // The sending time is among the shown columns while the state is hidden, so the row colour is
    // what tells the state at first sight.
    EXPECT_TRUE(kGiftReportColumns[GiftReportCell::ConsignTime].shown);
    EXPECT_FALSE(kGiftReportColumns[GiftReportCell::Status].shown);
}

// Walks the known states and some that must not be recognised. A state outside the known four, one
// in lower case, or an empty one gives no text, colour 0 and no button. That differs from NONE,
// which has a text and the report's default colour.
TEST(GiftReportRecordTest, StateTextColourAndButton)
{
    const struct {
        const wchar_t* status;
        const wchar_t* text;
        std::uint32_t color;
        bool button;
    } cases[] = {
        {L"SUCCESSED", L"成功", 0xFF0000, false},
        {L"FAILED", L"失败", 0x0000FF, true},
        {L"UNKNOWN", L"待核对", 0x0000FF, true}, // sent again to settle it
        {L"NONE", L"补单,无发货", kReportColorDefault, false},
        {L"WAIT_SELLER_SEND_GOODS", L"", 0, false},
        {L"successed", L"", 0, false}, // exact comparison
        {L"", L"", 0, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "status " << row.status);
        // Declared before the record because the factory below counts into it by reference.
        int factoryCalls = 0;
        // The record asks this factory for its button cell. The count shows that it is called once
        // for FAILED and UNKNOWN, and not at all for a state without a button.
        CGiftReportRecord record([&](CGiftReportRecord&) {
            ++factoryCalls;
            return std::make_unique<CXTPReportRecordItemText>();
        });
        GiftPackageRow data = SampleRow();
        data.consign_status = row.status;
        record.SetRow(data);
        EXPECT_EQ(record.CellText(GiftReportCell::Status), row.text);
        EXPECT_EQ(record.HasConsignButton(), row.button);
        EXPECT_EQ(factoryCalls, row.button ? 1 : 0) << "only failed parcels get the button cell";
        // Runs over all items and not just the cells, so the row number and the tick box must take
        // the colour too.
        for (int i = 0; i < record.GetItemCount(); ++i)
            EXPECT_EQ(record.GetItem(i)->GetTextColor(), row.color) << "item " << i;
    }
}

// The stored integer is divided by 100 and shown with two decimals, so 1 becomes ￥0.01. A negative
// price has its sign after the currency mark, and the largest 32-bit value comes out as
// 21474836.47 without overflowing.
TEST(GiftReportRecordTest, PricesInHundredths)
{
    const struct {
        int stored;
        double value;
        const wchar_t* shown;
    } cases[] = {{1250, 12.5, L"￥12.50"},
                 {0, 0, L"￥0.00"},
                 {1, 0.01, L"￥0.01"},
                 {-300, -3, L"￥-3.00"},
                 {2147483647, 21474836.47, L"￥21474836.47"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stored);
        GiftPackageRow data = SampleRow();
        data.price = row.stored;
        CGiftReportRecord record;
        record.SetRow(data);
        auto* price = dynamic_cast<CReportRecordItemPrice*>(record.GetCell(GiftReportCell::Price));
        ASSERT_NE(price, nullptr);
        EXPECT_DOUBLE_EQ(price->GetValue(), row.value);
        EXPECT_EQ(price->GetCaption(), row.shown);
    }
}

TEST(GiftReportRecordTest, ReconsignOutcomeInTheRow)
{
    GiftPackageRow data = SampleRow();
    // Starts from a failed parcel, so the button is there before the first outcome arrives.
    data.consign_status = L"FAILED";
    CGiftReportRecord record;
    record.SetRow(data);
    // The values are sent, stored, status text, sending time and memo, in that order. The status
    // cell takes the outcome's own wording, 发货失败, where SetRow would have shown 失败.
    record.ShowReconsignOutcome(
        {false, true, L"发货失败", L"2026-01-06 08:00:00", L"发货失败；原因"});
    EXPECT_TRUE(record.HasConsignButton()) << "a failure keeps the button";
    EXPECT_EQ(record.CellText(GiftReportCell::Status), L"发货失败");
    EXPECT_EQ(record.CellText(GiftReportCell::ConsignTime), L"2026-01-06 08:00:00");
    EXPECT_EQ(record.CellText(GiftReportCell::Memo), L"发货失败；原因");
    EXPECT_EQ(record.GetCell(0)->GetTextColor(), kGiftFailedColor) << "the colour stays";

    // A second outcome on the same record: success removes the button and recolours the whole
    // line, so the earlier failure leaves no trace in it.
    record.ShowReconsignOutcome({true, true, L"发货成功", L"2026-01-06 08:01:00", L"发货成功"});
    EXPECT_FALSE(record.HasConsignButton());
    EXPECT_EQ(record.CellText(GiftReportCell::Status), L"发货成功");
    for (int i = 0; i < record.GetItemCount(); ++i)
        EXPECT_EQ(record.GetItem(i)->GetTextColor(), kGiftSucceededColor) << "item " << i;
}

} // namespace
