// The receive-time delay of ticked trades: the calls, the lines and the
// result; nothing is written locally.

#include "trades/ReceiveTimeDelayJob.h"

#include "tests/trades/TradeOperationFixture.h"

namespace daxtest {
namespace {

using daxfake::FakePlatformRelay;

const std::string kDelay = "taobao.trade.receivetime.delay";

// Runs the job on the shared fixture. Results are read from the calls the relay recorded, the
// trades in m_world and the lines in the sink.
class ReceiveTimeDelayJobTest : public TradeOperationTest {
protected:
    int RunJob(int days, std::vector<std::wstring> tids)
    {
        return RunReceiveTimeDelayJob({days, std::move(tids)}, Run());
    }
};

TEST_F(ReceiveTimeDelayJobTest, EveryTradeIsDelayedOnceWithOneSuccessLine)
{
    Store("8001");
    Store("8002");
    // Ordering by tid makes the first row 8001 both times, so the two texts can be compared.
    const std::string before = Rows("select * from trade order by tid;").front();

    // The empty id is passed over without a line or a failure, so the result is still 1.
    EXPECT_EQ(RunJob(5, {L"8001", L"", L"8002"}), 1);

    EXPECT_EQ(m_world->Get("8001").delayedDays, 5);
    EXPECT_EQ(m_world->Get("8002").delayedDays, 5);
    // The tid comes from the call itself, so this pins the days and the set of parameters: these
    // two and no others.
    for (const auto& params : Sent(kDelay))
        EXPECT_EQ(BusinessParams(params), (FormParams{{"days", "5"}, {"tid", params.at("tid")}}));
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{
                           L"开始延长交易收货", L"订单号：8001延长交易收货时间成功",
                           L"订单号：8002延长交易收货时间成功", L"完成延长交易收货"}));
    EXPECT_EQ(m_sink.Status(), std::vector<std::wstring>{L"完成延长交易收货"});
    EXPECT_EQ(m_counters->pending[3].load(), 2);
    EXPECT_EQ(Rows("select * from trade order by tid;").front(), before);
}

TEST_F(ReceiveTimeDelayJobTest, AMissingRowIsNotSentAndAFailedCallStillTriesTheRest)
{
    Store("8101");
    Store("8102");
    // The scripted error answers the first call only; 8102 then gets the normal answer.
    m_relay.Script(
        kDelay, {{FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                                 "isv.trade-status-error", "交易状态不允许延长")}});

    EXPECT_EQ(RunJob(3, {L"8101", L"8199", L"8102"}), 0);

    // Three ids make two calls: 8199 has no local row and is reported without asking the platform.
    EXPECT_EQ(Sent(kDelay).size(), 2u);
    EXPECT_EQ(m_world->Get("8102").delayedDays, 3);
    const auto errors = ErrorTexts();
    ASSERT_EQ(errors.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(errors[0].rfind(L"订单号：8101延长交易收货时间失败，错误原因：", 0), 0u);
    EXPECT_NE(errors[0].find(L"交易状态不允许延长"), std::wstring::npos);
    EXPECT_EQ(errors[1], L"订单号：8199  本地数据不存在");
    EXPECT_EQ(m_sink.Count(L"订单号：8102延长交易收货时间成功"), 1);
}

TEST_F(ReceiveTimeDelayJobTest, StopEndsTheRunBeforeTheNextTrade)
{
    Store("8201");
    // Set before the run, so the stop is met at the first trade. The start line is still written,
    // and the cancel line counts as an error.
    m_windowStop.Set();

    EXPECT_EQ(RunJob(3, {L"8201"}), 0);

    EXPECT_EQ(Sent(kDelay).size(), 0u);
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"开始延长交易收货", L"取消延长交易收货任务",
                                                  L"退出延长交易收货"}));
    EXPECT_EQ(ErrorTexts(), std::vector<std::wstring>{L"取消延长交易收货任务"});
}

} // namespace
} // namespace daxtest
