/*
 * Sends ticked trades one after another, as dummy shipments or by the seller's own courier, and
 * checks the log lines, the relay calls and the local status together. The relay confirms both
 * methods by default, and a test scripts a different answer where a send should be slow or
 * refused. One trade's failure becomes a log line and the loop moves on, while a set stop event
 * ends it before the next trade. A send counts as done only when the platform accepted it and the
 * local write-back worked.
 */
#include "shipping/TickedTradeSend.h"

#include "common/ManualResetEvent.h"
#include "shipping/OrderConsignment.h"
#include "tests/shipping/ConsignmentTestSupport.h"

#include <thread>

using daxfake::FakePlatformRelay;
using namespace daxtest;

namespace {

constexpr const char* kDummySend = "taobao.logistics.dummy.send";
constexpr const char* kSellerSend = "alibaba.ascp.logistics.seller.send";
constexpr const char* kWaiting = "WAIT_SELLER_SEND_GOODS";

class TickedTradeSendTest : public ConsignmentTest {
protected:
    void SetUp() override
    {
        ConsignmentTest::SetUp();
        m_relay.Respond(kDummySend,
                        [](const daxfake::RelayCall&) { return Confirmed(kDummySend); });
        m_relay.Respond(kSellerSend,
                        [](const daxfake::RelayCall&) { return Confirmed(kSellerSend); });
        // Three trades, each with one sub-order waiting to be sent and no refund, so every one of
        // them is ready for sending until a test changes that.
        for (const char* tid : {"1", "2", "3"})
            AddTrade(tid, "店铺", {{kWaiting, "NO_REFUND"}});
    }
    // Keeps the order of the calls, so comparing the list also checks that trades go out in the
    // order they were ticked.
    std::vector<std::string> SentTids(const char* method) const
    {
        std::vector<std::string> tids;
        for (const FormParams& params : Sent(method))
            tids.push_back(params.at("tid"));
        return tids;
    }
    ManualResetEvent m_stop;
};

} // namespace

TEST_F(TickedTradeSendTest, DummySendOfTradesThatAllSucceedShipsThemLocally)
{
    // The empty id is passed over without a line or a call, and it doesn't spoil the overall
    // result of 1.
    EXPECT_EQ(SendDummyTrades(m_sink, {L"1", L"", L"2", L"3"}, m_stop, m_context), 1);
    EXPECT_EQ(m_sink.lines, (std::vector<LoggedLine>{Info(L"订单号：1虚拟发货成功"),
                                                     Info(L"订单号：2虚拟发货成功"),
                                                     Info(L"订单号：3虚拟发货成功")}));
    EXPECT_EQ(SentTids(kDummySend), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Rows("select status from trade order by tid"),
              std::vector<std::string>(3, "WAIT_BUYER_CONFIRM_GOODS"));
    // The new status has to reach the sub-order rows as well as the trade itself.
    EXPECT_EQ(Rows("select status from tradeorder where tid='2'"),
              std::vector<std::string>{"WAIT_BUYER_CONFIRM_GOODS"});
}

TEST_F(TickedTradeSendTest, DummySendFailuresAreRedLinesAndTheOthersStillGo)
{
    // One scripted answer covers only the first call, trade 1; trade 2 gets the default
    // confirmation again.
    m_relay.Script(kDummySend, {{FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.x",
                                                                "不能虚拟发货")}});
    EXPECT_EQ(SendDummyTrades(m_sink, {L"1", L"9", L"2"}, m_stop, m_context), 0);
    ASSERT_EQ(m_sink.lines.size(), 3u);
    EXPECT_EQ(m_sink.lines[0].severity, LogSeverity::Error);
    // A rfind from position 0 that returns 0 means the line starts with this text. The platform's
    // reason after it is searched for separately.
    EXPECT_EQ(m_sink.lines[0].text.rfind(L"订单号：1虚拟发货失败，错误原因：", 0), 0u);
    EXPECT_NE(m_sink.lines[0].text.find(L"不能虚拟发货"), std::wstring::npos);
    EXPECT_EQ(m_sink.lines[1], Error(L"订单号：9  本地数据不存在"));
    EXPECT_EQ(m_sink.lines[2], Info(L"订单号：2虚拟发货成功"));
    EXPECT_EQ(Rows("select tid from trade where status='WAIT_BUYER_CONFIRM_GOODS'"),
              std::vector<std::string>{"2"});
}

// The platform has accepted the send but the local update is refused. The user must see that the
// two now differ, so the line is an error and the result 0.
TEST_F(TickedTradeSendTest, AFailedWriteBackAfterAnAcceptedSendIsTold)
{
    ASSERT_GE(m_db.ExecDML("create trigger no_update before update on trade begin "
                           "select raise(abort,'locked'); end;"),
              0);
    EXPECT_EQ(SendDummyTrades(m_sink, {L"1"}, m_stop, m_context), 0);
    EXPECT_EQ(m_sink.lines,
              std::vector<LoggedLine>{Error(std::wstring(L"订单号：1 ") + kLocalUpdateFailedText)});
}

TEST_F(TickedTradeSendTest, StopEndsBothLoopsBeforeTheNextTrade)
{
    // The first send is slow; Stop comes while it is on its way.
    for (const char* method : {kDummySend, kSellerSend})
        m_relay.Script(method, {{Confirmed(method).body, 200, 300}});
    const SellerDeliveryParams courier{L"王五", L"13900000000", L""};
    for (bool dummy : {true, false}) {
        SCOPED_TRACE(dummy ? "dummy send" : "seller delivery");
        // A manual-reset event stays set once set, so without this the second pass would stop
        // before its first send.
        m_stop.Reset();
        m_sink.lines.clear();
        // Waits until the relay has seen the first call, so the stop always falls after that send
        // has begun and never before the loop starts.
        std::thread stopper([&] {
            WaitForCalls(dummy ? kDummySend : kSellerSend, 1);
            m_stop.Set();
        });
        if (dummy)
            EXPECT_EQ(SendDummyTrades(m_sink, {L"1", L"2", L"3"}, m_stop, m_context), 0);
        else
            EXPECT_FALSE(
                SendSellerDeliveries(m_sink, {L"1", L"2", L"3"}, courier, m_stop, m_context));
        // Joined before the fatal check below: leaving the function with a joinable thread would
        // end the whole process.
        stopper.join();
        EXPECT_EQ(m_relay.CallCount(dummy ? kDummySend : kSellerSend), 1);
        ASSERT_FALSE(m_sink.lines.empty());
        EXPECT_EQ(m_sink.lines.back(), Error(dummy ? L"取消虚拟发货任务" : L"取消配送发货任务"));
    }
}

TEST_F(TickedTradeSendTest, SellerDeliverySendsTheCourierAndSkipsMissingTradesSilently)
{
    SendSellerDeliveries(m_sink, {L"1", L"8"}, {L"王五", L"13900000000", L""}, m_stop, m_context);
    SendSellerDeliveries(m_sink, {L"2"}, {L"王五", L"13900000000", L"k=v"}, m_stop, m_context);
    EXPECT_EQ(m_sink.lines, (std::vector<LoggedLine>{Info(L"店铺：店铺 订单号：1 配送发货成功"),
                                                     Info(L"店铺：店铺 订单号：2 配送发货成功")}));
    const auto sent = Sent(kSellerSend);
    ASSERT_EQ(sent.size(), 2u);
    // With an empty third courier field the request has no "feature" parameter at all; the second
    // call, given k=v, does send it.
    EXPECT_EQ(
        BusinessParams(sent[0]),
        (FormParams{{"delivery_mobile", "13900000000"}, {"delivery_name", "王五"}, {"tid", "1"}}));
    EXPECT_EQ(sent[1].at("feature"), "k=v");
    EXPECT_EQ(Rows("select tid from trade where status='WAIT_BUYER_CONFIRM_GOODS' order by tid"),
              (std::vector<std::string>{"1", "2"}));

    m_sink.lines.clear();
    m_relay.Script(kSellerSend, {{FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                                                 "isv.x", "派送员无效")}});
    SendSellerDeliveries(m_sink, {L"3"}, {L"王五", L"1", L""}, m_stop, m_context);
    ASSERT_EQ(m_sink.lines.size(), 1u);
    EXPECT_EQ(m_sink.lines[0].text.rfind(L"店铺：店铺 订单号：3 配送发货失败错误：", 0), 0u);
    EXPECT_NE(m_sink.lines[0].text.find(L"派送员无效"), std::wstring::npos);
}
