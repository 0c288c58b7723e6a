/*
 * Pins how a trade answer in JSON becomes a TradeRecord and a list of sub-orders, down to the odd
 * cases of flags, numbers, promotions and missing members. The fixture's helpers wrap or parse the
 * text, reset the results and call ParseFullTrade; the tests then compare fields. Parsing also
 * joins sub-order values into comma-separated trade columns and builds a receiver key that is
 * shared by the sub-orders. Several tests hold lookup rules that reach beyond the object at hand,
 * so changing the search order changes results.
 */
#include "net/FullTradeParser.h"

#include "common/TextConversion.h"
#include "tests/net/TradeTestSupport.h"
#include "tests/support/MangledInput.h"

#include <algorithm>
#include <gtest/gtest.h>

using daxfake::FixtureText;
using daxtest::ParsedAnswer;
using daxtest::TradeOf;

namespace {

constexpr const wchar_t* kShop = daxtest::kFixtureShop;

class FullTradeParserTest : public ::testing::Test {
protected:
    // Has to run before any parsing, because protected receiver values are decrypted while the
    // trade is read.
    void SetUp() override { daxtest::PrimeFixtureSecret(); }

    // Parses a trade object given as JSON text (wrapped in the answer envelope).
    void ParseTrade(const std::string& tradeJson, const std::wstring& tradeFields = L"",
                    const std::wstring& orderFields = L"")
    {
        // Nothing follows the trade inside this envelope. That matters for flags, which are also
        // sought in the objects behind the trade.
        ParseAnswer("{\"trade_fullinfo_get_response\":{\"trade\":" + tradeJson + "}}", tradeFields,
                    orderFields);
    }
    // Starts from an empty record and list each time, so a row in a table cannot pass on values
    // left by the row before. Empty field lists set no limit. The ASSERT leaves this helper but
    // not the calling test, whose own checks still run.
    void ParseAnswer(const std::string& answerText, const std::wstring& tradeFields = L"",
                     const std::wstring& orderFields = L"")
    {
        // Kept in a member so the parsed tree stays alive while the trade object taken from it is
        // in use.
        m_answer = ParsedAnswer(answerText);
        m_record = TradeRecord();
        m_orders.clear();
        ASSERT_EQ(
            ParseFullTrade(kShop, TradeOf(m_answer), tradeFields, orderFields, m_record, m_orders),
            1);
    }

    JsonItemRef m_answer;
    TradeRecord m_record;
    OrderItemList m_orders;
};

TEST_F(FullTradeParserTest, FixtureTradeFieldForField)
{
    ParseAnswer(FixtureText("trade_fullinfo_get.json"));
    const TradeRecord& t = m_record;
    EXPECT_EQ(t.seller_nick, L"丹青旗舰店");
    EXPECT_EQ(t.payment, L"343.00");
    EXPECT_EQ(t.post_fee, L"8.00");
    EXPECT_EQ(t.receiver_name, L"李明");
    EXPECT_EQ(t.receiver_state, L"浙江省");
    // The column keeps the commas of the address; they are dropped only in the receiver key, which
    // uses commas as separators.
    EXPECT_EQ(t.receiver_address, L"文三路 478号,华星时代广场,A座1203室");
    EXPECT_EQ(t.receiver_zip, L"12.35") << "the commission replaces the post code";
    EXPECT_EQ(t.receiver_mobile, L"13812345678") << "doubled end: the plain part is dropped";
    EXPECT_EQ(t.receiver_phone, L"0571-88776655");
    EXPECT_EQ(t.receiver_country, L"");
    EXPECT_EQ(t.receiver_town, L"文新街道");
    EXPECT_EQ(t.receiver_city, L"杭州市");
    EXPECT_EQ(t.receiver_district, L"西湖区");
    EXPECT_EQ(t.consign_time, L"");
    EXPECT_EQ(t.received_payment, L"0.00");
    EXPECT_EQ(t.tid, L"4012233445566771234");
    EXPECT_EQ(t.status, L"WAIT_SELLER_SEND_GOODS");
    EXPECT_EQ(t.type, L"fixed");
    // Three promotions in a row: a name with its amount in brackets, a gift with its quantity in
    // parentheses, and a name without an amount. A named promotion ends in a semicolon and a gift
    // in a comma.
    EXPECT_EQ(t.discount_fee, L"满300减20[20.00];{满送}丹青定制帆布袋(1),会员专享[];");
    EXPECT_EQ(t.has_post_fee, 1) << "\"True\" read ignoring case";
    EXPECT_EQ(t.total_fee, L"360.00");
    EXPECT_EQ(t.created, L"2026-12-20 10:15:38");
    EXPECT_EQ(t.pay_time, L"2026-12-20 10:15:42");
    EXPECT_EQ(t.modified, L"2026-12-20 10:16:02");
    EXPECT_EQ(t.end_time, L"");
    EXPECT_EQ(t.has_buyer_message, 1);
    EXPECT_EQ(t.buyer_message, L"请用顺丰发货，谢谢！\"急\"");
    EXPECT_EQ(t.seller_memo, L"送小样,周五前发");
    EXPECT_EQ(t.seller_flag, 4);
    EXPECT_EQ(t.buyer_nick, L"tb_李明2019");
    EXPECT_EQ(t.encrypt_buyer_nick, L"AAGx7aBqAAbxT1Mz3pDZJw9E");
    EXPECT_EQ(t.step_trade_status, L"");
    EXPECT_EQ(t.step_paid_fee, L"");
    // The seller's own text comes first and the receipt note is joined to it without a separator:
    // the related order ids, then the reason.
    EXPECT_EQ(t.mark_desc,
              L"已与买家确认尺码小额收款 相关联订单号：4012233445566778899 收款原因：补邮费");
    EXPECT_EQ(t.trade_from, L"WAP,WAP");
    EXPECT_EQ(t.seller_rate, 0);
    EXPECT_EQ(t.buyer_rate, 0);
    EXPECT_EQ(t.trade_ex, L"");
    EXPECT_EQ(t.commission_fee, L"12.35");
    EXPECT_EQ(t.alipay_no, L"2026122022001156781423657790");
    // Without an OAID the encrypt_ columns copy the decrypted receiver.
    EXPECT_EQ(t.encrypt_receiver_name, L"李明");
    EXPECT_EQ(t.encrypt_receiver_address, L"文三路 478号,华星时代广场,A座1203室");
    EXPECT_EQ(t.encrypt_receiver_mobile, L"13812345678");
    EXPECT_EQ(t.encrypt_receiver_phone, L"0571-88776655");
    // The sub-order aggregates, in sub-order order.
    EXPECT_EQ(t.pic_paths, L"https://img.alicdn.com/bao/uploaded/i1/2206/O1CN01wy01.jpg,"
                           L"https://img.alicdn.com/bao/uploaded/i2/2206/O1CN01xk07.jpg,"
                           L"https://img.alicdn.com/bao/uploaded/i3/2206/O1CN01wj03.jpg");
    EXPECT_EQ(t.nums, L"1,2,3");
    // The sum of the quantities 1, 2 and 3, whereas ordernum counts the sub-orders.
    EXPECT_EQ(t.num_count, 6);
    EXPECT_EQ(t.ordernum, 3);
    EXPECT_EQ(t.refund_num, 1) << "NO_REFUND and CLOSED are not active";
    EXPECT_EQ(t.num_iids, L"652967712341,652967712342,652967712343");
    EXPECT_EQ(t.titles,
              L"丹青 纯棉加厚卫衣 男女同款 秋冬新款,丹青 加绒直筒休闲裤,丹青 羊毛混纺围巾");
    EXPECT_EQ(t.prices, L"129.00,79.00,24.00");
    // Sub-orders without a meal still take their place, so the second entry belongs to the second
    // sub-order as in the other joined columns.
    EXPECT_EQ(t.item_meal_names, L",两件套餐,");
    EXPECT_EQ(t.outer_iids, L"DQ-WY-01,DQ-XK-07,DQ-WJ-3");
    EXPECT_EQ(t.outer_sku_ids, L"DQ-WY-01-BL-XL,DQ-XK-07-BK-32,DQ-WJ-3-OM");
    EXPECT_EQ(t.sku_properties_names,
              L"颜色分类:雾霾蓝;尺码:XL,颜色分类:黑色;尺码:32,颜色分类:燕麦色");
    // Nothing the download does not set.
    EXPECT_EQ(t.id, 0);
    EXPECT_EQ(t.dbstate, 0);
    EXPECT_EQ(t.custom1, L"");
}

TEST_F(FullTradeParserTest, FixtureSubOrdersFieldForField)
{
    ParseAnswer(FixtureText("trade_fullinfo_get.json"));
    ASSERT_EQ(m_orders.size(), 3u);
    // Buyer nick, mobile, name and the full address from province to street. The commas inside 文三路
    // 478号,华星时代广场,A座1203室 are removed, which leaves exactly the three separators counted below.
    const std::wstring key = L"tb_李明2019,13812345678,李明,"
                             L"浙江省杭州市西湖区文新街道文三路 478号华星时代广场A座1203室";
    for (const auto& order : m_orders) {
        SCOPED_TRACE(WideToUtf8A(order->oid));
        EXPECT_EQ(order->tid, L"4012233445566771234");
        EXPECT_EQ(order->tradeinfo, key);
        EXPECT_EQ(std::count(key.begin(), key.end(), L','), 3);
        EXPECT_EQ(order->seller_nick, L"丹青旗舰店");
        EXPECT_EQ(order->buyer_nick, L"tb_李明2019") << "the order's own buyer_nick never wins";
    }

    // Compared as a whole with the middle sub-order, the one with a meal and an open refund. A
    // member not set here must therefore still have its default after parsing.
    CTBOrderItem expected;
    expected.tid = L"4012233445566771234";
    expected.item_meal_name = L"两件套餐";
    expected.pic_path = L"https://img.alicdn.com/bao/uploaded/i2/2206/O1CN01xk07.jpg";
    expected.seller_nick = L"丹青旗舰店";
    expected.buyer_nick = L"tb_李明2019";
    expected.refund_status = L"WAIT_SELLER_AGREE";
    expected.outer_iid = L"DQ-XK-07";
    expected.snapshot_url = L"p:40122334455667712342_1";
    expected.timeout_action_time = L"2026-12-23 10:15:42";
    expected.seller_type = L"B";
    expected.cid = L"50012027";
    expected.estimate_con_time = L"付款后3天内";
    expected.oid = L"40122334455667712342";
    expected.status = L"WAIT_SELLER_SEND_GOODS";
    expected.title = L"丹青 加绒直筒休闲裤";
    expected.type = L"fixed";
    expected.price = L"79.00";
    expected.num_iid = L"652967712342";
    expected.item_meal_id = L"8812";
    expected.sku_id = L"555667712342";
    expected.num = 2;
    expected.outer_sku_id = L"DQ-XK-07-BK-32";
    expected.order_from = L"WAP,WAP";
    expected.total_fee = L"158.00";
    expected.payment = L"153.00";
    expected.discount_fee = L"5.00";
    expected.adjust_fee = L"0.00";
    expected.modified = L"2026-12-20 10:15:42";
    expected.sku_properties_name = L"颜色分类:黑色;尺码:32";
    expected.order_attr = L"{\"ttid\":\"212200@taobao_iphone_10.9.0\"}";
    expected.shipping_type = L"express";
    expected.zhengji_status = L"0";
    expected.tradeinfo = key;
    EXPECT_EQ(*m_orders[1], expected);
}

TEST_F(FullTradeParserTest, OaidKeepsMaskedReceiverAndStoresOaid)
{
    ParseAnswer(FixtureText("trade_fullinfo_get_oaid.json"));
    EXPECT_EQ(m_record.receiver_name, L"李**");
    EXPECT_EQ(m_record.receiver_address, L"长**道***号");
    EXPECT_EQ(m_record.receiver_mobile, L"*******5678");
    EXPECT_EQ(m_record.receiver_phone, L"");
    EXPECT_EQ(m_record.buyer_nick, L"t**");
    // With an OAID this column holds the OAID itself, not an address, and the other encrypt_
    // columns stay empty.
    EXPECT_EQ(m_record.encrypt_receiver_address,
              L"1Aho2TXXxSZLCNN4q9D4ThSBiaP9ibZvNJvb9Y7cHZ1U6ibb");
    EXPECT_EQ(m_record.encrypt_receiver_name, L"");
    EXPECT_EQ(m_record.encrypt_receiver_mobile, L"");
    EXPECT_EQ(m_record.encrypt_receiver_phone, L"");
    EXPECT_EQ(m_record.receiver_zip, L"12.35") << "the commission, not the post code 000000";
    EXPECT_EQ(m_record.mark_desc, L"已与买家确认尺码") << "no receipt, no note";
    ASSERT_EQ(m_orders.size(), 3u);
    // The key is built from the masked values as they stand.
    EXPECT_EQ(m_orders[0]->tradeinfo,
              L"t**,*******5678,李**,浙江省杭州市西湖区文新街道长**道***号");
}

TEST_F(FullTradeParserTest, ProtectedValueWithoutOaidEitherDecryptsOrStaysAsGiven)
{
    // The mobile has the tilde form of a protected value but cannot be decrypted, so it must come
    // through unchanged instead of being emptied. Both columns get the same text, as for the plain
    // name.
    ParseTrade(R"({"tid":"1","receiver_name":"王五","receiver_mobile":"~notbase64~3~",
                   "buyer_nick":"~)" +
               WideToUtf8A(L"x") + R"(~99~"})");
    EXPECT_EQ(m_record.receiver_name, L"王五") << "plain text passes";
    EXPECT_EQ(m_record.encrypt_receiver_name, L"王五");
    EXPECT_EQ(m_record.receiver_mobile, L"~notbase64~3~") << "undecryptable: kept whole";
    EXPECT_EQ(m_record.encrypt_receiver_mobile, L"~notbase64~3~");
}

TEST_F(FullTradeParserTest, FlagsAndNumbers)
{
    // Two different readers side by side. A flag accepts JSON true or the text true; a number is
    // read from the leading digits after blanks, so "12abc" gives 12, "abc" gives 0, and "-3"
    // gives 0 because negatives are not kept.
    const struct {
        const char* note;
        const char* members;
        int hasPostFee;
        int sellerFlag;
    } cases[] = {
        {"JSON true and a digit", R"("has_post_fee":true,"seller_flag":5)", 1, 5},
        {"text True, capital T", R"("has_post_fee":"True","seller_flag":"5")", 1, 5},
        {"text TRUE with blanks", R"("has_post_fee":" TRUE ","seller_flag":" 7")", 1, 7},
        {"the digit 1 is no flag", R"("has_post_fee":1,"seller_flag":"12abc")", 0, 12},
        {"false and letters", R"("has_post_fee":false,"seller_flag":"abc")", 0, 0},
        {"a negative number counts 0", R"("has_post_fee":"yes","seller_flag":"-3")", 0, 0},
        {"missing members", R"("tid":"9")", 0, 0},
        {"null members", R"("has_post_fee":null,"seller_flag":null)", 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        ParseTrade(std::string("{") + row.members + "}");
        EXPECT_EQ(m_record.has_post_fee, row.hasPostFee);
        EXPECT_EQ(m_record.seller_flag, row.sellerFlag);
    }
}

TEST_F(FullTradeParserTest, TradeAndSubOrderFlagsAgree)
{
    // The same value goes into a trade flag and a sub-order flag, so the two readers cannot drift
    // apart. ASCII blanks, tabs and line breaks around the word are ignored; full-width letters, a
    // full-width blank, an accent or an escaped zero character inside the word make it 0.
    const struct {
        const char* value;
        int flag;
    } cases[] = {
        {"true", 1},       {"false", 0},         {R"("tRuE")", 1},   {R"("\t\ntrue\r ")", 1},
        {R"("true!")", 0}, {R"("ｔｒｕｅ")", 0}, {R"("　true")", 0}, {R"("trué")", 0},
        {R"("")", 0},      {"null", 0},          {"1", 0},           {R"("t\u0000rue")", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value);
        ParseTrade(std::string(R"({"has_post_fee":)") + row.value +
                   R"(,"orders":{"order":[{"is_oversold":)" + row.value + "}]}}");
        EXPECT_EQ(m_record.has_post_fee, row.flag);
        ASSERT_EQ(m_orders.size(), 1u);
        EXPECT_EQ(m_orders[0]->is_oversold, row.flag);
    }
}

TEST_F(FullTradeParserTest, FlagMissingInTradeIsSoughtInFollowingObjects)
{
    // The trade has neither member, and the object beside it has both. A trade that lacks a flag
    // can thus take one from a neighbour, while a number falls back to 0.
    ParseAnswer(R"({"r":{"trade":{"tid":"5"},"extra":{"buyer_rate":true,"seller_flag":3}}})");
    EXPECT_EQ(m_record.buyer_rate, 1) << "flags follow the trade object's siblings";
    EXPECT_EQ(m_record.seller_flag, 0) << "plain numbers do not";
}

TEST_F(FullTradeParserTest, PromotionTexts)
{
    // Each detail adds its name part first and its gift part second, so one with both gives
    // C[3];{满送}D(1), in a single entry. A detail with neither adds nothing, even when it has an
    // amount.
    const struct {
        const char* note;
        const char* details;
        const wchar_t* text;
    } cases[] = {
        {"name with discount",
         R"({"promotion_detail":[{"promotion_name":"A","discount_fee":"1.50"}]})", L"A[1.50];"},
        {"name without discount", R"({"promotion_detail":[{"promotion_name":"B"}]})", L"B[];"},
        {"gift only", R"({"promotion_detail":[{"gift_item_name":"杯子","gift_item_num":"2"}]})",
         L"{满送}杯子(2),"},
        {"name and gift in one detail",
         R"({"promotion_detail":[{"promotion_name":"C","discount_fee":"3","gift_item_name":"D","gift_item_num":1}]})",
         L"C[3];{满送}D(1),"},
        {"neither", R"({"promotion_detail":[{"discount_fee":"9"}]})", L""},
        {"empty list", R"({"promotion_detail":[]})", L""},
        {"list one level deeper", R"({"wrap":{"promotion_detail":[{"promotion_name":"E"}]}})",
         L"E[];"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The details are put in as given, so a row can also wrap the list in another object; it
        // has to be found there too.
        ParseTrade(std::string(R"({"tid":"1","promotion_details":)") + row.details + "}");
        EXPECT_EQ(m_record.discount_fee, row.text);
    }
    // The trade's own discount_fee is not what fills this column.
    ParseTrade(R"({"tid":"1","discount_fee":"5.00"})");
    EXPECT_EQ(m_record.discount_fee, L"") << "without promotions the column stays empty";
}

TEST_F(FullTradeParserTest, ReceiptNote)
{
    ParseTrade(R"({"mark_desc":"M","receipt":{"receipt_rel_ids":"","receipt_type":"补差价"}})");
    EXPECT_EQ(m_record.mark_desc, L"M") << "empty related ids add nothing";
    // The ids sit one level below the receipt and are still found. The field list asks for tid
    // alone, so the seller's text is not wanted, yet the note is written.
    ParseTrade(R"({"receipt":{"inner":{"receipt_rel_ids":"11,12"},"receipt_type":"补差价"}})",
               L"tid");
    EXPECT_EQ(m_record.mark_desc, L"小额收款 相关联订单号：11,12 收款原因：补差价")
        << "the note is added whatever the list says";
}

TEST_F(FullTradeParserTest, FieldListsLimitWhatIsFilled)
{
    // Holds more than the lists below ask for, so that each value left out of the record shows a
    // limit at work.
    const std::string trade = R"({"tid":"7","buyer_nick":"bob","buyer_open_uid":"AAX",
        "receiver_zip":"100000","commission_fee":"1.00","payment":"9.00","received_payment":"2.00",
        "orders":{"order":[{"oid":"71","price":"3.00","payment":"8.00","total_fee":"8.00",
        "num":2,"buyer_rate":true}]}})";
    // The first list limits the trade and the second the sub-orders. They are matched differently:
    // a trade name has to stand whole between commas, while a sub-order name also counts as part
    // of a longer one.
    ParseTrade(trade, L"tid,buyer_open_uid,receiver_zip", L"oid,received_payment,num");
    EXPECT_EQ(m_record.tid, L"7");
    EXPECT_EQ(m_record.buyer_nick, L"") << "buyer_open_uid goes with buyer_nick only";
    EXPECT_EQ(m_record.encrypt_buyer_nick, L"");
    // The commission takes the place of the post code only when commission_fee is asked for, so
    // the real code stays here.
    EXPECT_EQ(m_record.receiver_zip, L"100000") << "no commission asked for";
    EXPECT_EQ(m_record.payment, L"");
    ASSERT_EQ(m_orders.size(), 1u);
    EXPECT_EQ(m_orders[0]->oid, L"71");
    EXPECT_EQ(m_orders[0]->payment, L"8.00") << "payment is found inside received_payment";
    EXPECT_EQ(m_orders[0]->total_fee, L"");
    EXPECT_EQ(m_orders[0]->price, L"");
    EXPECT_EQ(m_orders[0]->buyer_rate, 0);
    EXPECT_EQ(m_orders[0]->num, 2);
    // The joined quantities are filled although the trade list names neither them nor the orders.
    EXPECT_EQ(m_record.nums, L"2");

    // buyer_open_uid is not in this list and is filled all the same, because buyer_nick brings it
    // along. In the first call it was listed alone and stayed empty.
    ParseTrade(trade, L"tidx,buyer_nick");
    EXPECT_EQ(m_record.tid, L"") << "names are framed by commas";
    EXPECT_EQ(m_record.buyer_nick, L"bob");
    EXPECT_EQ(m_record.encrypt_buyer_nick, L"AAX");
}

TEST_F(FullTradeParserTest, SubOrderQuantities)
{
    // The search for num runs on into the sub-orders that follow. For a first one without it and a
    // second with 2, both get 2 and the sum is 4; the last one has nothing behind it and gets 0.
    // Text is read up to the first non-digit, so "4" and "5x" add up to 9.
    const struct {
        const char* note;
        const char* orders;
        const wchar_t* nums;
        int count;
        int ordernum;
    } cases[] = {
        {"one, two, three", R"([{"num":1},{"num":2},{"num":3}])", L"1,2,3", 6, 3},
        {"text quantities", R"([{"num":"4"},{"num":"5x"}])", L"4,5", 9, 2},
        {"a sub-order without num takes the next one's", R"([{"oid":"a"},{"num":2}])", L"2,2", 4,
         2},
        {"the last without num has 0", R"([{"num":2},{"oid":"b"}])", L"2,0", 2, 2},
        {"no sub-orders", R"([])", L"", 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The orders are the last member, so no later num in the answer can be picked up by the
        // final sub-order.
        ParseTrade(std::string(R"({"tid":"1","orders":{"order":)") + row.orders + "}}");
        EXPECT_EQ(m_record.nums, row.nums);
        EXPECT_EQ(m_record.num_count, row.count);
        EXPECT_EQ(m_record.ordernum, row.ordernum);
        EXPECT_EQ(m_orders.size(), static_cast<size_t>(row.ordernum));
    }
    // Here the orders member is missing altogether, unlike the empty list in the table; both must
    // give empty columns and a count of 0.
    ParseTrade(R"({"tid":"1"})");
    EXPECT_EQ(m_record.titles, L"");
    EXPECT_EQ(m_record.ordernum, 0);
}

TEST_F(FullTradeParserTest, AnswerNestedDeeperAndInAnotherOrder)
{
    // Members shuffled, the orders ahead of the trade's texts and one level deeper.
    ParseAnswer(R"({"trade_fullinfo_get_response":{"request_id":"x","trade":{
        "orders":{"list":{"order":[{"title":"T1","num":1,"refund_status":"SUCCESS"},
                                   {"num":"2","title":"T2","refund_status":"NO_REFUND"}]}},
        "promotion_details":{"promotion_detail":[{"promotion_name":"P"}]},
        "receiver_address":"a,b,,c","receiver_state":"s,t","receiver_name":"N",
        "tid":"88","buyer_nick":"B","receiver_mobile":"M"}}})");
    EXPECT_EQ(m_record.tid, L"88");
    EXPECT_EQ(m_record.titles, L"T1,T2");
    // SUCCESS counts as an active refund and NO_REFUND does not.
    EXPECT_EQ(m_record.refund_num, 1);
    EXPECT_EQ(m_record.discount_fee, L"P[];");
    ASSERT_EQ(m_orders.size(), 2u);
    // The province "s,t" becomes st and the address "a,b,,c" becomes abc, joined without a
    // separator; city, district and town are absent and add nothing.
    EXPECT_EQ(m_orders[0]->tradeinfo, L"B,M,N,stabc") << "address commas dropped";
}

TEST_F(FullTradeParserTest, ReceiverKeyHoldsThreeCommas)
{
    // Calls the key builder directly, with commas at the end, at the start and doubled in the
    // address parts. An empty town leaves no gap.
    TradeRecord record;
    record.buyer_nick = L"nick";
    record.receiver_mobile = L"138";
    record.receiver_name = L"名";
    record.receiver_state = L"省,";
    record.receiver_city = L",市";
    record.receiver_district = L"区";
    record.receiver_town = L"";
    record.receiver_address = L"路,1号,,";
    const std::wstring key = BuildReceiverKey(record);
    EXPECT_EQ(key, L"nick,138,名,省市区路1号");
    EXPECT_EQ(std::count(key.begin(), key.end(), L','), 3);
}

TEST_F(FullTradeParserTest, MangledAnswersDoNotCrash)
{
    const std::string sample = FixtureText("trade_fullinfo_get.json");
    int parsed = 0;
    daxtest::ForEachMangledCopy(
        sample, "{}[]\",:~$0a\\", 300, 20261220u, [&](const std::string& text) {
            cJSON* root = cJSON_Parse(text.c_str());
            // Many damaged copies are no longer JSON, and there is nothing to hand to the parser
            // then.
            if (root == nullptr)
                return;
            ++parsed;
            const JsonItemRef holder(root, true);
            TradeRecord record;
            OrderItemList orders;
            // The return value is not looked at: a damaged trade may be refused or half filled,
            // and the test asks only that the parser survives it.
            ParseFullTrade(kShop, TradeOf(holder), L"", L"", record, orders);
        });
    // Without this check the test would also pass if no copy had got as far as the parser.
    EXPECT_GT(parsed, 0);
}

} // namespace
