// The download of given trades against the relay's trade world: what is
// asked for, the lines, the result and the stored trades with their
// sub-orders, for typed ids of one shop and for ids from a trade list.

#include "trades/GivenTradeDownloadJob.h"

#include "search/SellerMemoJobs.h"
#include "tests/trades/TradeDownloadFixture.h"

namespace daxtest {
namespace {

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;

const std::string kFullinfo = "taobao.trade.fullinfo.get";
const std::string kQimen = "taobao.qimen.event.produce";

// Adds to the download fixture a way to run the job and readers for the ids asked for and the
// lines written.
class GivenTradeDownloadTest : public TradeDownloadTest {
protected:
    // An empty shop stands for ids from a trade list, whose shop comes from the stored trade. The
    // result is 1 for a run without failures and 0 after a failed or refused id or a stop.
    int Run(const std::wstring& shop, std::vector<std::wstring> tids)
    {
        return RunGivenTradeDownloadJob({shop, std::move(tids)},
                                        {m_sink, m_sink, m_windowStop, &m_stop, m_context});
    }
    // Covers the whole test, so a second run's ids follow those of the first. A call without a tid
    // makes at() throw instead of passing as an empty id.
    std::vector<std::string> AskedTids()
    {
        std::vector<std::string> tids;
        for (const auto& params : Sent(kFullinfo))
            tids.push_back(params.at("tid"));
        return tids;
    }
    std::vector<std::wstring> Texts()
    {
        std::vector<std::wstring> texts;
        for (const auto& line : m_sink.Lines())
            texts.push_back(line.text);
        return texts;
    }
    CStopEvent m_windowStop;
};

TEST_F(GivenTradeDownloadTest, TypedIdsWithMixedSeparatorsAreInsertedWithSubOrders)
{
    for (const char* tid : {"1001", "1002", "1003", "1004", "1005"})
        m_world->Put(Trade(tid, "2024-03-01 09:00:00", 2));
    // The full-width comma, the tab, the line break and the double comma are all separators, so
    // five ids come with two empty pieces.
    const auto tids = SplitTypedOrderNumbers(L"1001，1002\t1003\r\n1004,,1005");
    ASSERT_EQ(tids.size(), 7u); // "\r\n" and ",," each leave an empty piece

    EXPECT_EQ(Run(kShop, tids), 1);

    EXPECT_EQ(AskedTids(), (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005"}));
    EXPECT_EQ(StoredTids(), (std::vector<std::string>{"1001", "1002", "1003", "1004", "1005"}));
    EXPECT_EQ(OrderRows(), 10);
    // Empty pieces count towards the range and the steps, though they lead to no call.
    EXPECT_EQ(m_sink.Ranges(), std::vector<int>{7});
    EXPECT_EQ(m_sink.Steps(), 7);
    const auto texts = Texts();
    // One opening line, five trades and one closing line: the empty pieces write nothing.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts.front(), L"开始执行下载订单");
    EXPECT_EQ(texts[1], L"1001 ------ 买家 ----- 2024-03-01 09:00:00-----新增\r\n");
    EXPECT_EQ(texts.back(), L"完成指定订单信息下载");
    EXPECT_EQ(m_sink.Status(), std::vector<std::wstring>{L"完成指定订单信息下载"});
    // Each new trade waiting to be sent is announced twice, after its write.
    ASSERT_TRUE(WaitForCalls(kQimen, 10));
    // The wait shows that ten calls arrived; the exact count shows that no further one has come by
    // now.
    EXPECT_EQ(Sent(kQimen).size(), 10u);
}

TEST_F(GivenTradeDownloadTest, ATypedPieceThatIsNoOrderNumberIsARedLineAndNeverSent)
{
    m_world->Put(Trade("6001", "2024-03-01 09:00:00"));
    // These are too many digits, a letter, an inner blank, a leading zero and a quoted condition.
    // Unlike an empty piece, each must be named in an error line.
    const std::vector<std::wstring> refused = {L"60016001600160016001600160016001", L"60a1",
                                               L"6001 6002", L"0600", L"6001' or '1'='1"};
    std::vector<std::wstring> tids = refused;
    // The good id comes last to show that the refusals before it do not end the run.
    tids.push_back(L"6001");

    EXPECT_EQ(Run(kShop, tids), 0) << "a refused piece fails the run";

    EXPECT_EQ(AskedTids(), std::vector<std::string>{"6001"});
    EXPECT_EQ(StoredTids(), std::vector<std::string>{"6001"});
    for (const auto& piece : refused) {
        SCOPED_TRACE(WideToUtf8A(piece));
        EXPECT_TRUE(m_sink.HasErrorWith(L"【" + piece + L"】不是订单号"));
    }
}

TEST_F(GivenTradeDownloadTest, AStoredTradeIsUpdatedNeverInsertedTwice)
{
    daxfake::WorldTrade trade = Trade("2001", "2024-03-01 09:00:00", 3);
    // With this status the first run announces nothing, so the zero announcements at the end hold
    // for both runs.
    trade.status = "WAIT_BUYER_CONFIRM_GOODS";
    m_world->Put(trade);
    ASSERT_EQ(Run(kShop, {L"2001"}), 1);
    m_world->Change("2001", "TRADE_FINISHED", "2024-03-02 10:00:00");

    EXPECT_EQ(Run(kShop, {L"2001"}), 1);

    EXPECT_EQ(StoredTids(), std::vector<std::string>{"2001"});
    // Still three and not six: the second run must not add the sub-orders again.
    EXPECT_EQ(OrderRows(), 3);
    EXPECT_EQ(Rows("select status,modified from trade;"),
              std::vector<std::string>{"TRADE_FINISHED|2024-03-02 10:00:00"});
    EXPECT_EQ(m_sink.Count(L"2001 ------ 买家 ----- 2024-03-02 10:00:00-----更新\r\n"), 1);
    EXPECT_EQ(Sent(kQimen).size(), 0u);
}

TEST_F(GivenTradeDownloadTest, ListIdsUpdateUnderTheStoredShopAndSkipUnknownIdsSilently)
{
    m_world->Put(Trade("3001", "2024-03-01 09:00:00"));
    m_world->Put(Trade("3002", "2024-03-01 09:00:00"));
    ASSERT_EQ(Run(kShop, {L"3001", L"3002"}), 1);
    m_world->Change("3002", "WAIT_BUYER_CONFIRM_GOODS", "2024-03-03 08:00:00");
    // Calls of the preparing run are counted here so that they can be cut off below.
    const size_t before = Sent(kFullinfo).size();

    // With no shop given, an id must be found among the stored trades. 3002 is; 9999, the empty
    // piece and the quoted condition are passed over, and none of them is a failure, so the result
    // stays 1. Trade 3001 is not asked for, as it appears only inside the quoted condition.
    EXPECT_EQ(Run(L"", {L"3002", L"9999", L"", L"3001' or '1'='1"}), 1);

    const auto asked = AskedTids();
    EXPECT_EQ(std::vector<std::string>(asked.begin() + before, asked.end()),
              std::vector<std::string>{"3002"});
    EXPECT_EQ(Rows("select status from trade where tid='3002';"),
              std::vector<std::string>{"WAIT_BUYER_CONFIRM_GOODS"});
    EXPECT_EQ(m_sink.Count(L"9999"), 0);
    EXPECT_EQ(m_sink.Count(L"-----更新"), 1);
}

TEST_F(GivenTradeDownloadTest, AFailedDetailCallIsARedLineAndTheOthersAreStillTried)
{
    daxfake::WorldTrade bad = Trade("4001", "2024-03-01 09:00:00");
    // The error belongs to this trade's detail call alone, and the trade comes first, so 4002
    // shows that the run goes on.
    bad.detail = RelayAnswer{FakePlatformRelay::ErrorAnswer(40, "Missing required arguments:tid")};
    m_world->Put(bad);
    m_world->Put(Trade("4002", "2024-03-01 09:00:00"));

    EXPECT_EQ(Run(kShop, {L"4001", L"4002"}), 0);

    EXPECT_TRUE(m_sink.HasErrorWith(L"4001 --------taobao_trade_fullinfo_get下载失败【"));
    EXPECT_EQ(StoredTids(), std::vector<std::string>{"4002"});
    // A failed trade makes the result 0 but does not turn the closing line into the one of a
    // cancelled run.
    EXPECT_EQ(m_sink.Count(L"完成指定订单信息下载"), 1);
}

TEST_F(GivenTradeDownloadTest, ARefusedSubOrderLeavesNoTradeWithoutItAndFailsTheRun)
{
    m_world->Put(Trade("5001", "2024-03-01 09:00:00", 2));
    m_world->Put(Trade("5002", "2024-03-01 09:00:00", 2));
    // The trigger makes the database refuse one of the two sub-orders of 5001. Neither the trade
    // row nor its other sub-order may then remain.
    m_db.execDML(("create trigger refuse_order before insert on tradeorder when new.oid='" +
                  daxfake::FakeTradeWorld::OidOf("5001", 1) +
                  "' begin select raise(abort,'refused'); end;")
                     .c_str());

    EXPECT_EQ(Run(kShop, {L"5001", L"5002"}), 0);

    EXPECT_TRUE(m_sink.HasErrorWith(L"5001 保存订单到数据库失败"));
    EXPECT_EQ(StoredTids(), std::vector<std::string>{"5002"});
    // Both rows belong to 5002; a leftover of 5001 would make it three.
    EXPECT_EQ(OrderRows(), 2);
    // Only the stored trade is announced.
    ASSERT_TRUE(WaitForCalls(kQimen, 2));
    // This loop would also pass on an empty list, which the wait before it rules out.
    for (const auto& params : Sent(kQimen))
        EXPECT_EQ(params.at("tid"), "5002");
}

TEST_F(GivenTradeDownloadTest, StopBeforeTheNextIdEndsTheRunWithItsLines)
{
    m_world->Put(Trade("6001", "2024-03-01 09:00:00"));
    // Set before the run, so the outcome does not hang on timing.
    m_windowStop.Set();

    EXPECT_EQ(Run(kShop, {L"6001"}), 0);

    EXPECT_EQ(Sent(kFullinfo).size(), 0u);
    // The opening line still appears because the stop is noticed only afterwards, before the first
    // id is asked for. The closing line has its own wording for a cancelled run, and the status
    // repeats it.
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"开始执行下载订单", L"取消下载任务",
                                                  L"退出指定订单信息下载"}));
    EXPECT_EQ(m_sink.Status(), std::vector<std::wstring>{L"退出指定订单信息下载"});
}

} // namespace
} // namespace daxtest
