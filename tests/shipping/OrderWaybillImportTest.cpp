/*
 * Checks how a file of order numbers and waybills is read and consigned: first the header titles
 * offered for the column choices, then the validation of those choices, then the row loop itself.
 * Run passes a written file through ConsignFileRows, and the tests compare the lines in m_sink,
 * the stored sub-orders and the calls counted by m_relay. Log lines and reader messages arrive
 * separately, the latter in m_messages. A run for a named shop also reports its pending API use,
 * which depends on how the loop ended.
 */
#include "shipping/OrderWaybillImport.h"

#include "common/ManualResetEvent.h"
#include "search/ImportTitleRow.h"
#include "tests/shipping/ConsignmentTestSupport.h"

using namespace daxtest;

namespace {

constexpr const char* kWaiting = "WAIT_SELLER_SEND_GOODS";

class OrderWaybillImportTest : public ConsignmentTest {
protected:
    OrderWaybillImportParams Params(const std::wstring& path, const std::wstring& shop)
    {
        // The 1 is the waybill column and the 0 the order column, so files for this helper put the
        // order number in the first cell and the waybill in the second.
        return {path, shop, 1, 0, L"YTO"};
    }
    void Run(const OrderWaybillImportParams& params, ConsignMode mode = ConsignMode::Send,
             ManualResetEvent* stop = nullptr)
    {
        ConsignFileRows(
            m_sink, mode, params, stop, [this](const std::wstring& m) { m_messages.push_back(m); },
            m_context);
    }
    // Sets the slot and the total to the same count, so a run starts with API use waiting to be
    // reported.
    void SetPending(int32_t count)
    {
        m_counters->pending[static_cast<int>(TopApiCounter::AddApi)] = count;
        m_counters->pendingTotal = count;
    }
    std::vector<std::wstring> m_messages;
};

} // namespace

// The consignment dialogs' header rules on the shared title reader: every
// cell counts for the position, titles match whole and exactly.
TEST_F(OrderWaybillImportTest, HeaderTitlesForTheColumnChoices)
{
    // Expected columns are cell positions in the file, not positions in the title list:
    // "订单号,,快递单号" gives {0, 2}, because the empty cell uses up position 1 without yielding a
    // title. An orderTitle of -1 means no match, as for the title with a leading blank.
    const struct {
        const char* note;
        std::string content;
        ImportTitleResult result;
        std::vector<int> columns;
        int orderTitle;
    } cases[] = {
        {"empty cell between", "订单号,,快递单号\r\n1,,2\r\n", ImportTitleResult::Ok, {0, 2}, 0},
        {"quoted titles, BOM",
         "\xEF\xBB\xBF\"订单号\",\"快,递\"\r\n",
         ImportTitleResult::Ok,
         {0, 1},
         0},
        {"blank before the title", " 订单号,订单编号\r\n", ImportTitleResult::Ok, {0, 1}, -1},
        {"empty file", "", ImportTitleResult::NoRows, {}, -1},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        std::vector<ImportColumnTitle> titles;
        EXPECT_EQ(ReadImportTitles(
                      WriteFile("h" + std::to_string(++file) + ".csv", c.content),
                      [](const std::wstring&) {}, titles),
                  c.result);
        std::vector<int> columns;
        for (const auto& title : titles)
            columns.push_back(title.column);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(FindImportTitle(titles, L"订单号"), c.orderTitle);
    }
}

TEST(OrderWaybillParamsTest, ValidationOrder)
{
    const OrderWaybillImportParams good = {L"a.csv", L"店铺", 1, 0, L"YTO"};
    const struct {
        const char* note;
        std::function<void(OrderWaybillImportParams&)> change;
        std::wstring warning;
    } cases[] = {
        {"complete", [](auto&) {}, L""},
        {"no file",
         [](auto& p) {
             // Two faults at once: the expected text is the one about the file, which proves that
             // the path is checked before the columns.
             p.path.clear();
             p.orderColumn = -1;
         },
         L"请选择导入文件，并配置映射字段"},
        {"no order column", [](auto& p) { p.orderColumn = -1; }, L"请选择正确的订单号映射字段"},
        {"no waybill column", [](auto& p) { p.waybillColumn = -1; },
         L"请选择正确的快递单号映射字段"},
        {"one column twice", [](auto& p) { p.waybillColumn = 0; }, kSameColumnText},
        {"no shop", [](auto& p) { p.shopText.clear(); }, L"请选择发货订单的店铺"},
        {"no company", [](auto& p) { p.companyCode.clear(); }, L"请选择物流公司"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // Each case starts from a fresh copy, so one case's change cannot reach the next. An empty
        // warning means the choices are accepted.
        OrderWaybillImportParams params = good;
        c.change(params);
        EXPECT_EQ(ValidateOrderWaybillParams(params), c.warning);
    }
}

TEST_F(OrderWaybillImportTest, RowsOfAQuotedCsvAreConsignedOrSkipped)
{
    AddTrade("1001", "店铺", {{kWaiting, "NO_REFUND"}});
    AddTrade("1002", "店铺", {{kWaiting, "NO_REFUND"}});
    // Four rows follow the header: a quoted comma, an empty order number, a row that ends before
    // its waybill, and a quoted line break. The two incomplete ones cost one error line each and
    // do not end the loop, and the final line end adds no fifth row.
    const std::wstring path = WriteFile(
        "rows.csv", "订单号,快递单号\r\n1001,\"YT,1\"\r\n,YT2\r\n1003\r\n\"1002\",\"Y\r\nT\"\r\n");
    Run(Params(path, kAllShopsChoice));
    EXPECT_EQ(m_sink.lines, (std::vector<LoggedLine>{
                                Info(L"订单1001 面单号YT,1 发货成功\r\n"),
                                Error(kOrderRowEmptyText),
                                Error(kOrderRowEmptyText),
                                Info(L"订单1002 面单号Y\r\nT 发货成功\r\n"),
                            }));
    EXPECT_EQ(Rows("select tid,waybill_code from tradeorder order by tid"),
              (std::vector<std::string>{"1001|YT,1", "1002|Y\r\nT"}));
    // The all-shops choice names no account: nothing is reported.
    EXPECT_EQ(m_relay.CallCount(kApiUseAdd), 0);
}

TEST_F(OrderWaybillImportTest, NamedShopReportsItsApiUseAfterTheRun)
{
    SetPending(3);
    // With only a header there is nothing to log, yet the three pending calls are still reported.
    Run(Params(WriteFile("header.csv", "订单号,快递单号\r\n"), kShop));
    EXPECT_TRUE(m_sink.lines.empty());
    EXPECT_TRUE(WaitForCalls(kApiUseAdd, 1));
}

TEST_F(OrderWaybillImportTest, UnreadableFileEndsTheLoopWithoutReport)
{
    SetPending(3);
    // The file is never written, so reading fails. Despite a named shop and pending use the report
    // is left out, and the reason reaches the message callback.
    Run(Params(Utf8ToWide((m_dir / "gone.csv").string()), kShop));
    EXPECT_EQ(m_sink.lines, std::vector<LoggedLine>{Error(kFileRowsFailedText)});
    EXPECT_EQ(m_relay.CallCount(kApiUseAdd), 0);
    EXPECT_FALSE(m_messages.empty());
}

TEST_F(OrderWaybillImportTest, StopEndsTheRunBetweenRowsAndStillReports)
{
    SetPending(3);
    ManualResetEvent stop;
    // Setting the event from inside the first row's log line places the stop exactly between the
    // rows, without a second thread: row 1 has been sent, row 2 must not be.
    m_sink.onLine = [&](const LoggedLine&) { stop.Set(); };
    Run(Params(WriteFile("two.csv", "订单号,快递单号\r\n1,A\r\n2,B\r\n"), kShop),
        ConsignMode::Resend, &stop);
    EXPECT_EQ(m_sink.lines, (std::vector<LoggedLine>{Info(L"订单1 面单号A 发货成功\r\n"),
                                                     Error(kCancelledText)}));
    EXPECT_EQ(m_relay.CallCount(kResend), 1);
    EXPECT_TRUE(WaitForCalls(kApiUseAdd, 1));
}

TEST_F(OrderWaybillImportTest, EncodingsGiveTheSameRows)
{
    AddTrade("1001", "店铺", {{kWaiting, "NO_REFUND"}});
    // Two BOM bytes, then "1001,YT" as 7 characters of 2 bytes, hence 14. The lengths are explicit
    // because a zero byte would end a plain string, and the literal is split because "\0" followed
    // by a digit would be read as one octal escape.
    const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("1\0"
                                                                       "0\0"
                                                                       "0\0"
                                                                       "1\0"
                                                                       ",\0"
                                                                       "Y\0"
                                                                       "T\0",
                                                                       14);
    // The UTF-16 case inserts the 10 bytes of "h,w" and its line end between the BOM and the row.
    // Its last row has no line end and must still be read.
    const struct {
        const char* note;
        std::string content;
    } cases[] = {
        {"UTF-8 without BOM", "h,w\r\n1001,YT\r\n"},
        {"GBK", "\xB6\xA9\xB5\xA5,w\r\n1001,YT\r\n"},
        {"UTF-16", utf16.substr(0, 2) + std::string("h\0,\0w\0\r\0\n\0", 10) + utf16.substr(2)},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        m_sink.lines.clear();
        OrderWaybillImportParams params =
            Params(WriteFile("enc" + std::to_string(++file) + ".csv", c.content), kShop);
        params.orderColumn = 0;
        params.waybillColumn = 1;
        Run(params);
        EXPECT_EQ(m_sink.lines, std::vector<LoggedLine>{Info(L"订单1001 面单号YT 发货成功\r\n")});
    }
}
