/*
 * Checks the import that consigns trades by receiver data: a file row gives a waybill and receiver
 * fields, the fields select waiting trades, and the trades found are sent under that waybill. The
 * tests climb from the column mapping and its validation, through MatchReceiver for one row, to
 * ConsignReceiverFileRows for a whole file. Results are read from the sink's lines, the relay's
 * sends and the stored sub-orders. Stop events are set from the sink's line callback, which makes
 * the moment of the stop exact.
 */
#include "shipping/ReceiverInfoImport.h"

#include "common/ManualResetEvent.h"
#include "shipping/OrderWaybillImport.h"
#include "tests/shipping/ConsignmentTestSupport.h"

using namespace daxtest;

namespace {

constexpr const char* kWaiting = "WAIT_SELLER_SEND_GOODS";

class ReceiverInfoImportTest : public ConsignmentTest {
protected:
    // One entry per send, so a trade sent twice would show up twice.
    std::vector<std::string> SentTids()
    {
        std::vector<std::string> tids;
        for (const auto& params : Sent(kOfflineSend))
            tids.push_back(params.at("tid"));
        return tids;
    }
};

// Empty fields keep their labels, so the expected text has the same shape whatever the row holds.
std::wstring Announce(const ReceiverRow& row)
{
    return L"面单号:" + row.waybillCode + L" 收货姓名：" + row.name + L" 电话：" + row.mobile +
           L" 买家：" + row.buyerNick + L" 地址：" + row.address + L"执行发货\r\n";
}

} // namespace

TEST(ReceiverInfoParamsTest, TakeAndValidate)
{
    // After the path and the company come the columns of waybill, name, mobile, address and buyer
    // nick, counted from 0, with -1 for none. Here the name shares column 0, and the nick points
    // to column 2 of a row with two cells.
    ReceiverInfoImportParams params{L"a.csv", L"YTO", 0, 0, 1, -1, 2};
    // The name shares the waybill's cell and reads empty.
    const ReceiverRow row = TakeReceiverRow({L"W1", L"138"}, params);
    EXPECT_EQ(row.waybillCode, L"W1");
    EXPECT_EQ(row.name, L"");
    EXPECT_EQ(row.mobile, L"138");
    EXPECT_EQ(row.buyerNick, L""); // past the row's end
    // Taking a row copes with the shared column; it is the validation that turns such a mapping
    // down.
    EXPECT_EQ(ValidateReceiverInfoParams(params), kDuplicateColumnText);

    // The last case maps the buyer nick alone, which is enough as receiver data, so the missing
    // company is what it reports.
    const struct {
        const char* note;
        ReceiverInfoImportParams params;
        std::wstring warning;
    } cases[] = {
        {"complete", {L"a.csv", L"YTO", 0, 1, -1, -1, -1}, L""},
        {"no file", {L"", L"YTO", 0, 1, -1, -1, -1}, L"请选择导入文件，并配置映射字段"},
        {"no waybill", {L"a.csv", L"YTO", -1, 1, -1, -1, -1}, L"请选择正确的快递单号映射字段"},
        {"no receiver column", {L"a.csv", L"YTO", 0, -1, -1, -1, -1}, L"收件人信息至少选一项"},
        {"two receiver columns on one", {L"a.csv", L"YTO", 0, 1, 1, -1, -1}, kDuplicateColumnText},
        {"no company", {L"a.csv", L"", 0, -1, -1, -1, 3}, L"请选择物流公司"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ValidateReceiverInfoParams(c.params), c.warning);
    }
}

TEST_F(ReceiverInfoImportTest, BuyerNickMatchesEachWaitingTradeOnce)
{
    // Two sub-orders of trade 1 match, yet it must be sent once. The apostrophe in the nick would
    // break the SQL condition if it were not quoted.
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}, {kWaiting, "NO_REFUND"}, {kWaiting, "CLOSED"}},
             "张三", "阿'明");
    AddTrade("2", "店铺", {{kWaiting, "NO_REFUND"}}, "李四", "阿'明");
    // Trade 3 has a refund under way and trade 4 another buyer, so neither may be sent.
    AddTrade("3", "店铺", {{kWaiting, "WAIT_SELLER_AGREE"}}, "张三", "阿'明");
    AddTrade("4", "店铺", {{kWaiting, "NO_REFUND"}}, "张三", "别人");
    const ReceiverRow row{L"W1", L"", L"", L"", L"阿'明"};
    MatchReceiver(m_sink, row, L"YTO", nullptr, m_context);
    EXPECT_EQ(m_sink.lines, (std::vector<LoggedLine>{
                                Info(Announce(row)),
                                Info(L"店铺：店铺 订单:1 面单号:W1 发货成功\r\n"),
                                Info(L"店铺：店铺 订单:2 面单号:W1 发货成功\r\n"),
                            }));
    EXPECT_EQ(SentTids(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(Rows("select distinct tid from tradeorder where waybill_code='W1' order by tid"),
              (std::vector<std::string>{"1", "2"}));
}

TEST_F(ReceiverInfoImportTest, EmptyValuesAddNoConditionAndRefundsAreNotFound)
{
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}}, "张三");
    AddTrade("2", "店铺", {{kWaiting, "WAIT_SELLER_AGREE"}}, "王五");
    MatchReceiver(m_sink, {L"W1", L"张三", L"", L"", L""}, L"YTO", nullptr, m_context);
    // The receiver exists, but the trade's one sub-order is in a refund, so the row ends as not
    // found.
    MatchReceiver(m_sink, {L"W2", L"王五", L"", L"", L""}, L"YTO", nullptr, m_context);
    ASSERT_EQ(m_sink.lines.size(), 4u);
    EXPECT_EQ(m_sink.lines[1], Info(L"店铺：店铺 订单:1 面单号:W1 发货成功\r\n"));
    EXPECT_EQ(m_sink.lines[3], Info(kReceiverNotFoundText));
    EXPECT_EQ(SentTids(), std::vector<std::string>{"1"});
}

TEST_F(ReceiverInfoImportTest, FailedTradeDoesNotStopTheOthersButStopDoes)
{
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}}, "张三");
    AddTrade("2", "店铺", {{kWaiting, "NO_REFUND"}}, "张三");
    AddTrade("3", "店铺", {{kWaiting, "NO_REFUND"}}, "张三");
    // One scripted error meets the first send, trade 1; trade 2 is then confirmed.
    m_relay.Script(kOfflineSend, {{daxfake::FakePlatformRelay::ErrorAnswer(
                                     15, "Remote service error", "isv.x", "单号重复")}});
    ManualResetEvent stop;
    // Set while trade 2's result is logged, so trade 3 matches as well but is not sent.
    m_sink.onLine = [&](const LoggedLine& line) {
        if (line.text.find(L"订单:2") != std::wstring::npos)
            stop.Set();
    };
    MatchReceiver(m_sink, {L"W1", L"张三", L"", L"", L""}, L"YTO", &stop, m_context);
    ASSERT_EQ(m_sink.lines.size(), 3u);
    EXPECT_EQ(m_sink.lines[1].severity, LogSeverity::Error);
    EXPECT_EQ(m_sink.lines[1].text.rfind(L"店铺：店铺 订单：1 面单号：W1 发货返回错误：", 0), 0u);
    EXPECT_NE(m_sink.lines[1].text.find(L"单号重复"), std::wstring::npos);
    EXPECT_EQ(m_sink.lines[2], Info(L"店铺：店铺 订单:2 面单号:W1 发货成功\r\n"));
    EXPECT_EQ(SentTids(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(ReceiverInfoImportTest, FileRowsSkipEmptyReceiversAndStopBetweenRows)
{
    AddTrade("1", "店铺", {{kWaiting, "NO_REFUND"}}, "张三");
    // Below the heading, the first row has no receiver and the second no waybill; both give the
    // same error. W2 consigns the trade, and W3 is there for the stop to cut off.
    const std::wstring path =
        WriteFile("r.csv", "快递单号,收货姓名,手机\r\nW1,,\r\n,张三,\r\nW2,张三,\r\nW3,张三,\r\n");
    ReceiverInfoImportParams params{path, L"YTO", 0, 1, 2, -1, -1};
    ManualResetEvent stop;
    m_sink.onLine = [&](const LoggedLine& line) {
        if (line.text.find(L"发货成功") != std::wstring::npos)
            stop.Set();
    };
    ConsignReceiverFileRows(
        m_sink, params, &stop, [](const std::wstring&) {}, m_context);
    // Two errors, then W2's announcement and its result, then the cancel text in place of W3.
    ASSERT_EQ(m_sink.lines.size(), 5u);
    EXPECT_EQ(m_sink.lines[0], Error(kReceiverRowEmptyText));
    EXPECT_EQ(m_sink.lines[1], Error(kReceiverRowEmptyText));
    EXPECT_EQ(m_sink.lines[3], Info(L"店铺：店铺 订单:1 面单号:W2 发货成功\r\n"));
    EXPECT_EQ(m_sink.lines[4], Error(kCancelledText));

    m_sink.lines.clear();
    // A missing file gives a single error line, and the run takes a null stop event.
    params.path = Utf8ToWide((m_dir / "gone.csv").string());
    ConsignReceiverFileRows(
        m_sink, params, nullptr, [](const std::wstring&) {}, m_context);
    EXPECT_EQ(m_sink.lines, std::vector<LoggedLine>{Error(kFileRowsFailedText)});
}
