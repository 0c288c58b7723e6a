// The download paths end to end against the relay's trade world: which list
// is read, the windows and pages asked for, and the download time stored
// after each way a run can end.

#include "tests/support/LogCapture.h"
#include "tests/trades/TradeDownloadFixture.h"

#include <atomic>
#include <thread>

namespace daxtest {
namespace {

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;

const std::string kSold = "taobao.trades.sold.get";
const std::string kIncrement = "taobao.trades.sold.increment.get";
const std::string kFullinfo = "taobao.trade.fullinfo.get";

RelayAnswer NotRetriedError()
{
    // Tests that count requests rely on this answer being asked for once:
    // RangeRunSkipsTheShopsAfterAFailure expects two list calls in all, the second of them
    // answered with this.
    return {FakePlatformRelay::ErrorAnswer(40, "Missing required arguments:tid")};
}

// The runs' clock stands at 2024-03-07 15:00:00. With no stored time the run goes back seven days,
// to 2024-02-29 15:00:00, and cuts at each midnight: nine hours of 29 February, six whole days and
// fifteen hours of 7 March make eight windows.
TEST_F(TradeDownloadTest, NoStoredTimeListsRecentPaidTradesByCreationInEightWindows)
{
    m_world->Put(Trade("1001", "2024-03-01 09:00:00", 3));
    m_world->Put(Trade("1002", "2024-03-07 14:00:00"));
    daxfake::WorldTrade old = Trade("1003", "2024-02-20 10:00:00");
    m_world->Put(old); // before the seven days

    EXPECT_EQ(m_downloader->DownloadShopTrades(kShop), 1);

    const auto counts = Sent(kSold);
    ASSERT_EQ(counts.size(), 8u + 2u); // eight counts, one page each for the two busy windows
    EXPECT_EQ(Sent(kIncrement).size(), 0u);
    const auto calls = ListCalls(kSold);
    // An entry reads start, end, page number, page size. A window is first asked for a single row
    // to learn its total, and for pages of 80 only if that total is not zero.
    EXPECT_EQ(calls.front(), "2024-02-29 15:00:00 2024-03-01 00:00:00 1 1");
    EXPECT_EQ(calls.back(), "2024-03-07 00:00:00 2024-03-07 15:00:00 1 80");
    for (const auto& params : counts) {
        EXPECT_EQ(params.at("status"), "WAIT_SELLER_SEND_GOODS");
        EXPECT_EQ(params.at("type"),
                  "guarantee_trade,auto_delivery,ec,cod,fixed,step,pre_auth_type");
    }
    EXPECT_EQ(StoredTids(), (std::vector<std::string>{"1001", "1002"}));
    EXPECT_EQ(OrderRows(), 4);
    // Two minutes before the end of the last window, so the next run overlaps this one by that
    // much.
    EXPECT_EQ(StoredDownloadTime(), L"2024-03-07 14:58:00");
    EXPECT_EQ(m_sink.Count(L"下载交易记录2024-02-29 15:00:00到2024-03-07 15:00:00时间段"), 1);
    EXPECT_EQ(m_sink.Count(L"[1/1]-[8/8]-- 1002 -- 2024-03-07 14:00:00 -- 新增"), 1);
    EXPECT_EQ(m_sink.Count(L"下载订单完成"), 1);
}

// A recent stored time switches the run to the increment list, and the first window starts exactly
// at it, not at midnight. Three of the four windows are empty and cost one count each; only 5
// March, with trade 2001, is asked for a page.
TEST_F(TradeDownloadTest, RecentStoredTimeListsChangesInWindowsFromIt)
{
    StoreDownloadTime(L"2024-03-04 10:00:00");
    m_world->Put(Trade("2001", "2024-03-05 08:00:00"));

    EXPECT_EQ(m_downloader->DownloadShopTrades(kShop), 1);

    EXPECT_EQ(Sent(kSold).size(), 0u);
    const auto calls = ListCalls(kIncrement);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "2024-03-04 10:00:00 2024-03-05 00:00:00 1 1",
                         "2024-03-05 00:00:00 2024-03-06 00:00:00 1 1",
                         "2024-03-05 00:00:00 2024-03-06 00:00:00 1 80",
                         "2024-03-06 00:00:00 2024-03-07 00:00:00 1 1",
                         "2024-03-07 00:00:00 2024-03-07 15:00:00 1 1",
                     }));
    // No status filter here: a trade that has moved on to another status must be listed too, or
    // its stored row would keep the old one.
    for (const auto& params : Sent(kIncrement))
        EXPECT_EQ(params.count("status"), 0u);
    EXPECT_EQ(m_sink.Count(L"[1/1]-[2/4]-- 2001 -- 2024-03-05 08:00:00 -- 新增"), 1);
    EXPECT_EQ(StoredDownloadTime(), L"2024-03-07 14:58:00");
}

// A list call is a round trip the details need not wait for: the page after
// is listed while this page's details are still answered, and no page past
// the last is asked for.
TEST_F(TradeDownloadTest, TheNextPageIsListedWhileThisOnesDetailsAreAnswered)
{
    std::atomic<bool> answeredBeforeTheNextPage{false};
    // At 80 a page, 170 trades fill two pages and leave ten for a third.
    for (int i = 0; i < 170; ++i) {
        daxfake::WorldTrade trade = Trade(std::to_string(3000 + i), "2024-03-07 09:00:00");
        // The first trade of the first page is answered once the second page
        // is listed (the count, the first page and the second): one held
        // answer leaves the relay free for the list call.
        if (i == 0)
            trade.detailHold = [this, &answeredBeforeTheNextPage] {
                // A downloader that finished this page's details before listing on would never
                // make the third call while this answer is held: the wait would run out after ten
                // seconds and the flag turn true.
                answeredBeforeTheNextPage = !WaitForCalls(kSold, 3, std::chrono::seconds(10));
            };
        m_world->Put(trade);
    }

    EXPECT_EQ(m_downloader->DownloadSoldTrades(kShop, L"2024-03-07 08:00:00"), 1);

    EXPECT_FALSE(answeredBeforeTheNextPage);
    const std::string window = "2024-03-07 08:00:00 2024-03-07 15:00:00 ";
    EXPECT_EQ(ListCalls(kSold), (std::vector<std::string>{window + "1 1", window + "1 80",
                                                          window + "2 80", window + "3 80"}));
    EXPECT_EQ(TradeRows(), 170);
}

// A trade that changes during the run leaves its window, and the rows behind it move up one place.
// Read downward, such a row slides into a page still to come and is at worst seen twice; read
// upward, it could slip into a page already done and be missed.
TEST_F(TradeDownloadTest, IncrementPagesAreReadFromTheLastDown)
{
    StoreDownloadTime(L"2024-03-07 08:00:00");
    for (int i = 0; i < 161; ++i) {
        char time[32];
        std::snprintf(time, sizeof time, "2024-03-07 09:%02d:%02d", i / 60, i % 60);
        m_world->Put(Trade(std::to_string(30000 + i), time));
    }

    EXPECT_EQ(m_downloader->DownloadShopTrades(kShop), 1);

    std::vector<std::string> pages;
    // The count also asks for page 1, so the page size is what tells it from the real pages.
    for (const auto& params : Sent(kIncrement))
        if (params.at("page_size") == "80")
            pages.push_back(params.at("page_no"));
    EXPECT_EQ(pages, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(TradeRows(), 161);
    // One step for each trade, and a single range set to the total, as 08:00 to 15:00 is one
    // window.
    EXPECT_EQ(m_sink.Steps(), 161);
    EXPECT_EQ(m_sink.Ranges(), std::vector<int>{161});
}

TEST_F(TradeDownloadTest, UnchangedTradesAreSkippedAndChangedOnesUpdated)
{
    StoreDownloadTime(L"2024-03-07 08:00:00");
    m_world->Put(Trade("4001", "2024-03-07 09:00:00", 2));
    m_world->Put(Trade("4002", "2024-03-07 09:10:00"));
    ASSERT_EQ(m_downloader->DownloadShopTrades(kShop), 1);
    ASSERT_EQ(m_relay.CallCount(kFullinfo), 2);

    // A second run over the same trades asks for nothing and writes nothing.
    // The first run's events go out on the pool after its commits: count
    // them once they have all arrived.
    int qimenBefore = -1;
    // Two equal counts above zero, 50 ms apart, are taken to mean that all have arrived. The
    // starting -1 keeps the first look from matching, and 100 rounds limit the wait to about five
    // seconds.
    for (int i = 0; i < 100; ++i) {
        const int now = m_relay.CallCount("taobao.qimen.event.produce");
        if (now > 0 && now == qimenBefore)
            break;
        qimenBefore = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The first run moved the stored time to 14:58:00, past both trades. Without setting it back
    // the second run would not list them, and the unchanged number of details would prove nothing.
    StoreDownloadTime(L"2024-03-07 08:00:00");
    ASSERT_EQ(m_downloader->DownloadShopTrades(kShop), 1);
    EXPECT_EQ(m_relay.CallCount(kFullinfo), 2);
    EXPECT_EQ(m_sink.Count(L"-- 4001 -- 2024-03-07 09:00:00 -- 无变化，跳过"), 1);

    // A changed status is fetched again and updated in place, with no events.
    m_world->Change("4001", "WAIT_BUYER_CONFIRM_GOODS", "2024-03-07 10:00:00");
    StoreDownloadTime(L"2024-03-07 08:00:00");
    ASSERT_EQ(m_downloader->DownloadShopTrades(kShop), 1);
    // One more than before: 4001 alone is fetched, while 4002 is listed again and skipped.
    EXPECT_EQ(m_relay.CallCount(kFullinfo), 3);
    EXPECT_EQ(m_sink.Count(L"-- 4001 -- 2024-03-07 10:00:00 -- 更新"), 1);
    EXPECT_EQ(Rows("select status,dbstate from trade where tid='4001';"),
              std::vector<std::string>{"WAIT_BUYER_CONFIRM_GOODS|2"});
    EXPECT_EQ(Rows("select count(*) from tradeorder where tid='4001' and "
                   "status='WAIT_BUYER_CONFIRM_GOODS';"),
              std::vector<std::string>{"2"});
    EXPECT_EQ(m_relay.CallCount("taobao.qimen.event.produce"), qimenBefore);
}

// Every reply and statement is logged at the debug level; the buyer's data
// in them is not.
TEST_F(TradeDownloadTest, DebugLogHoldsNoBuyerData)
{
    LogCapture capture(700);
    daxfake::WorldTrade trade = Trade("4501", "2024-03-07 09:00:00");
    trade.buyerNick = "买家小王";
    m_world->Put(trade);
    ASSERT_EQ(m_downloader->DownloadSoldTrades(kShop, L"2024-03-07 08:00:00"), 1);
    // Shows that the receiver's name did come through and was stored, so its absence from the log
    // is not for want of data.
    ASSERT_EQ(Rows("select receiver_name from trade;"), std::vector<std::string>{"收件人"});

    // An empty capture would let the checks below pass for nothing.
    ASSERT_TRUE(capture.Contains("4501")) << "the replies were logged";
    for (const char* datum : {"收件人", "13800000000", "文三路1号", "买家小王"})
        EXPECT_FALSE(capture.Contains(datum)) << datum;
}

TEST_F(TradeDownloadTest, NewPaidTradesAreAnnouncedTransferFirst)
{
    m_world->Put(Trade("5001", "2024-03-07 09:00:00"));
    daxfake::WorldTrade closed = Trade("5002", "2024-03-07 09:30:00");
    m_world->Put(closed);
    ASSERT_EQ(m_downloader->DownloadShopTrades(kShop), 1);
    ASSERT_TRUE(WaitForCalls("taobao.qimen.event.produce", 4));

    std::vector<std::string> events;
    for (const auto& params : Sent("taobao.qimen.event.produce"))
        events.push_back(params.at("tid") + " " + params.at("status"));
    // The two trades' events may arrive interleaved, so they are sorted first; the comparison is
    // of which trade got which events.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events,
              (std::vector<std::string>{"5001 QIMEN_ERP_CHECK", "5001 QIMEN_ERP_TRANSFER",
                                        "5002 QIMEN_ERP_CHECK", "5002 QIMEN_ERP_TRANSFER"}));
}

/// The trade whose detail request gets `answer` instead of the trade.
daxfake::WorldTrade LostTrade(const char* tid, const char* time, daxfake::RelayAnswer answer)
{
    daxfake::WorldTrade trade;
    trade.tid = tid;
    // Both times are set, so the trade falls into its window whether the list goes by creation or
    // by change.
    trade.created = trade.modified = time;
    trade.detail = std::move(answer);
    return trade;
}

// How each way of ending moves the stored download time. Runs start from
// 2024-03-05 10:00:00 (three windows) unless the row changes that.
struct EndingCase {
    const char* note;
    // Runs once the start time and the three trades are in place, before the download. It gets the
    // test as well, to refuse an insert or set the stop event.
    std::function<void(TradeDownloadTest&, daxfake::FakeTradeWorld&, daxfake::FakePlatformRelay&)>
        arrange;
    std::wstring stored;
    int result;
};

class DownloadEndingTest : public TradeDownloadTest,
                           public ::testing::WithParamInterface<EndingCase> {};

// Each of the three windows holds one trade. The stored time may advance only to the start of the
// first window that was not fully committed, because the next run begins there and does not ask
// for anything earlier. A failure of 6002 therefore leaves 2024-03-06 00:00:00, whatever became of
// 6003.
TEST_P(DownloadEndingTest, StoredTimeFollowsWhatWasCommitted)
{
    StoreDownloadTime(L"2024-03-05 10:00:00");
    m_world->Put(Trade("6001", "2024-03-05 11:00:00"));
    m_world->Put(Trade("6002", "2024-03-06 11:00:00"));
    m_world->Put(Trade("6003", "2024-03-07 11:00:00"));
    GetParam().arrange(*this, *m_world, m_relay);

    EXPECT_EQ(m_downloader->DownloadShopTrades(kShop), GetParam().result);
    EXPECT_EQ(StoredDownloadTime(), GetParam().stored);
    EXPECT_EQ(Rows("pragma integrity_check;"), std::vector<std::string>{"ok"});
}

// The cases are named by index because gtest takes only letters, digits and underscores in a test
// name, and the notes hold spaces and commas.
INSTANTIATE_TEST_SUITE_P(
    Endings, DownloadEndingTest,
    ::testing::Values(
        EndingCase{"complete run", [](auto&, auto&, auto&) {}, L"2024-03-07 14:58:00", 1},
        EndingCase{"count of the second window fails",
                   [](auto&, auto&, auto& relay) {
                       // Used in order: the first window's count, its one page, which is empty,
                       // and the second window's count, which fails. The first window is done by
                       // then, so the time moves to its end.
                       relay.Script("taobao.trades.sold.increment.get",
                                    {{daxfake::TradeListAnswer(kIncrement, {}, "1", "false")},
                                     {daxfake::TradeListAnswer(kIncrement, {}, "1", "false")},
                                     NotRetriedError()});
                   },
                   L"2024-03-06 00:00:00", 0},
        EndingCase{"a detail of the middle window fails, the run goes on",
                   [](auto&, auto& world, auto&) {
                       // A later window that succeeds does not carry the time past this one. The
                       // next run lists 6003 again and skips it if it is unchanged.
                       world.Put(LostTrade("6002", "2024-03-06 11:00:00", NotRetriedError()));
                   },
                   L"2024-03-06 00:00:00", 0},
        EndingCase{"a detail without a trade on the last window",
                   [](auto&, auto& world, auto&) {
                       // A well-formed reply with no trade in it is treated as a loss, not as an
                       // empty success.
                       world.Put(LostTrade(
                           "6003", "2024-03-07 11:00:00",
                           daxfake::RelayAnswer{
                               "{\"trade_fullinfo_get_response\":{\"request_id\":\"x\"}}"}));
                   },
                   L"2024-03-07 00:00:00", 0},
        EndingCase{"a detail answer that is not JSON",
                   [](auto&, auto& world, auto&) {
                       world.Put(LostTrade("6001", "2024-03-05 11:00:00",
                                           daxfake::RelayAnswer{"<html>502</html>"}));
                   },
                   L"2024-03-05 10:00:00", 0},
        EndingCase{"the page write is refused by the database",
                   [](auto& test, auto&, auto&) { test.RefuseInsertOf("6002"); },
                   L"2024-03-06 00:00:00", 0},
        EndingCase{"stopped before the run", [](auto& test, auto&, auto&) { test.m_stop.Set(); },
                   L"2024-03-05 10:00:00", 0}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A failed detail lets the run go on to later windows; a refused write ends it for the shop. Both
// trades of 6 March share a page, and with it a transaction.
TEST_F(TradeDownloadTest, RefusedPageEndsTheShopAndSendsNoEvents)
{
    StoreDownloadTime(L"2024-03-05 10:00:00");
    m_world->Put(Trade("6101", "2024-03-06 11:00:00"));
    m_world->Put(Trade("6102", "2024-03-06 11:30:00"));
    m_world->Put(Trade("6103", "2024-03-07 11:00:00"));
    RefuseInsertOf("6102");

    EXPECT_EQ(m_downloader->DownloadShopTrades(kShop), 0);

    EXPECT_EQ(TradeRows(), 0); // 6101 went back with its page
    EXPECT_EQ(OrderRows(), 0);
    // The count of 5 March, which is empty, then the count and the page of 6 March.
    EXPECT_EQ(ListCalls(kIncrement).size(), 3u); // no count of the last window
    EXPECT_TRUE(m_sink.HasErrorWith(L"保存订单到数据库失败"));
    // Events are sent in the background after a commit, so a stray one is given time to arrive
    // before the count is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(m_relay.CallCount("taobao.qimen.event.produce"), 0);
    // Nothing is left open: the next statement of the database works.
    m_db.SetUserConfig(L"other", 1, L"v", 1);
    EXPECT_EQ(m_db.GetLastTopDownloadTime(L"other"), L"v");
}

TEST_F(TradeDownloadTest, ShopWithoutCredentialsFailsAtTheFirstCount)
{
    EXPECT_EQ(m_downloader->DownloadSoldTrades(L"无授权店", L"2024-03-07 08:00:00"), 0);
    EXPECT_TRUE(m_sink.HasErrorWith(
        L"店铺：无授权店 "
        L"taobao_trades_sold_get_total_results下载订单返回错误：读取无授权店登录信息失败"));
    // The start passed in is kept as the shop's download time although nothing was fetched, so a
    // later run can pick up from there.
    EXPECT_EQ(m_db.GetLastTopDownloadTime(L"无授权店"), L"2024-03-07 08:00:00");
}

TEST_F(TradeDownloadTest, TotalsThatDisagreeWithTheRowsLoseNothing)
{
    // A total of 500 announces seven pages of 80 where only the first has rows; a total of 1 is
    // less than the five rows that page brings. Neither may fail the run or drop a row.
    for (const char* total : {"500", "1"}) {
        SCOPED_TRACE(total);
        // Rows left from the round before would make the count of five true without a download.
        m_db.execDML("delete from trade; delete from tradeorder;");
        for (int i = 0; i < 5; ++i)
            m_world->Put(
                Trade(std::to_string(7000 + i), "2024-03-07 09:0" + std::to_string(i) + ":00"));
        m_world->SetTotalResults(total);
        StoreDownloadTime(L"2024-03-07 08:00:00");
        EXPECT_EQ(m_downloader->DownloadShopTrades(kShop), 1);
        EXPECT_EQ(TradeRows(), 5);
        // The same trades come again through the creation list: five must stay five, with none
        // stored twice.
        EXPECT_EQ(m_downloader->DownloadSoldTrades(kShop, L"2024-03-07 08:00:00"), 1);
        EXPECT_EQ(TradeRows(), 5);
    }
}

TEST_F(TradeDownloadTest, RangeSendsTheChosenStatusAndStoresNoTime)
{
    m_world->Put(Trade("8001", "2024-03-07 09:00:00"));
    TradeListQuery query;
    query.start = L"2024-03-06 12:00:00";
    query.end = L"2024-03-07 15:00:00";
    // Empty means any status: the parameter is left out of the request, not sent empty.
    query.status = L"";

    EXPECT_EQ(m_downloader->DownloadShopRange(kShop, query), 1);
    for (const auto& params : Sent(kSold))
        EXPECT_EQ(params.count("status"), 0u);
    query.status = L"TRADE_FINISHED";
    EXPECT_EQ(m_downloader->DownloadShopRange(kShop, query), 1);
    EXPECT_EQ(Sent(kSold).back().at("status"), "TRADE_FINISHED");

    EXPECT_EQ(TradeRows(), 1);
    // A range run leaves the download time alone; storing its end could make the next ordinary run
    // pass over trades it never asked for.
    EXPECT_EQ(StoredDownloadTime(), L"");
    // Two runs cover the same two windows. The first window is empty both times; the second shows
    // its trade only to the run without a status, as TRADE_FINISHED filters it out.
    EXPECT_EQ(
        m_sink.Count(L"下载订单记录 2024-03-06 12:00:00至2024-03-07 00:00:00时间段  共0个记录"), 2);
    EXPECT_EQ(
        m_sink.Count(L"下载订单记录 2024-03-07 00:00:00至2024-03-07 15:00:00时间段  共1个记录"), 1);
}

// Ends in the wrong order are neither swapped nor refused: they go out as given, without a cut at
// midnight, and the zero total leaves no page to ask for.
TEST_F(TradeDownloadTest, RangeEndingBeforeItsStartIsOneWindow)
{
    TradeListQuery query;
    query.start = L"2024-03-07 12:00:00";
    query.end = L"2024-03-05 12:00:00";
    EXPECT_EQ(m_downloader->DownloadShopRange(kShop, query), 1);
    EXPECT_EQ(ListCalls(kSold),
              std::vector<std::string>{"2024-03-07 12:00:00 2024-03-05 12:00:00 1 1"});
}

TEST_F(TradeDownloadTest, RangeRunSkipsTheShopsAfterAFailure)
{
    m_list.AddCredentialEntry(L"二店", L"12345", L"relay-secret", L"r", L"sess-2", L"98", L"rt",
                              kCredentialTradeShop);
    m_list.AddCredentialEntry(L"三店", L"12345", L"relay-secret", L"r", L"sess-3", L"97", L"rt",
                              kCredentialTradeShop);
    // The range lies within one day, so each shop needs one count: the empty answer goes to the
    // first shop and the error to the second. A third call would mean that the last shop was asked
    // after all.
    m_relay.Script(kSold, {{daxfake::TradeListAnswer(kSold, {}, "0", "false")}, NotRetriedError()});
    TradeListQuery query;
    query.start = L"2024-03-07 08:00:00";
    query.end = L"2024-03-07 15:00:00";

    EXPECT_EQ(m_downloader->RunRange({kShop, L"二店", L"三店"}, query), 1);
    EXPECT_EQ(Sent(kSold).size(), 2u);
    EXPECT_TRUE(m_sink.HasErrorWith(L"店铺：二店 下载订单返回错误："));
}

TEST_F(TradeDownloadTest, ShopsRunReportsUsageAndItsLines)
{
    m_world->Put(Trade("9001", "2024-03-07 09:00:00"));
    EXPECT_EQ(m_downloader->RunShops({kShop}), 0);
    const auto lines = m_sink.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().text, L"开始执行下载订单，店铺个数：1");
    EXPECT_EQ(lines.back().text, L"完成下载店铺订单");
    EXPECT_EQ(m_sink.Status().back(), L"完成下载店铺订单");
    EXPECT_EQ(m_sink.Count(L"开始执行下载店铺店铺的订单"), 1);
    EXPECT_TRUE(WaitForCalls("dax.topapiuse.add", 1));
    EXPECT_EQ(m_counters->pending[static_cast<size_t>(TopApiCounter::PropImg)].load(), 0);
}

TEST_F(TradeDownloadTest, StoppedShopsRunSaysSo)
{
    // Set before the run, the event ends it ahead of the first count: neither shop is listed, and
    // the closing line differs from that of a completed run.
    m_stop.Set();
    m_downloader->RunShops({kShop, L"二店"});
    EXPECT_EQ(m_sink.Lines().back().text, L"退出下载店铺订单");
    EXPECT_EQ(Sent(kIncrement).size() + Sent(kSold).size(), 0u);
}

} // namespace
} // namespace daxtest
