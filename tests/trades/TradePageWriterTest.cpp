// One listed page at a time: what is asked for, what is written, and what a
// stop, a refusal or a broken lookup leave behind.

#include "tests/trades/TradeDownloadFixture.h"

#include <chrono>
#include <future>
#include <set>
#include <sqlite3.h>
#include <thread>

namespace daxtest {
namespace {

const std::string kFullinfo = "taobao.trade.fullinfo.get";

TradeListRows ListedRows(const std::vector<std::pair<std::wstring, std::wstring>>& rows)
{
    TradeListRows listed;
    for (const auto& [tid, time] : rows) {
        auto row = std::make_unique<TradeListRow>();
        row->tid = tid;
        row->status = L"WAIT_SELLER_SEND_GOODS";
        row->created = row->modified = time;
        listed.push_back(std::move(row));
    }
    return listed;
}

TEST_F(TradeDownloadTest, TidListedTwiceInAPageIsAskedForAndStoredOnce)
{
    m_world->Put(Trade("1101", "2024-03-07 09:00:00", 2));
    m_world->Put(Trade("1102", "2024-03-07 09:30:00"));
    m_world->SetRepeatFirstRow(2);

    EXPECT_EQ(m_downloader->DownloadSoldTrades(kShop, L"2024-03-07 08:00:00"), 1);

    EXPECT_EQ(m_relay.CallCount(kFullinfo), 2);
    EXPECT_EQ(StoredTids(), (std::vector<std::string>{"1101", "1102"}));
    EXPECT_EQ(OrderRows(), 3);
    EXPECT_EQ(m_sink.Steps(), 4); // every listed row counts
}

TEST_F(TradeDownloadTest, TidOnTwoPagesIsStoredOnce)
{
    m_world->Put(Trade("1201", "2024-03-07 09:00:00"));
    const auto first = ListedRows({{L"1201", L"2024-03-07 09:00:00"}});
    EXPECT_EQ(m_downloader->PageWriter().SaveTradePage(kShop, first, true), kApiOk);
    EXPECT_EQ(m_downloader->PageWriter().SaveTradePage(kShop, first, true), kApiOk);
    EXPECT_EQ(m_relay.CallCount(kFullinfo), 1);
    EXPECT_EQ(TradeRows(), 1);
}

TEST_F(TradeDownloadTest, PagesOfMoreThanEightyRowsAreStoredWhole)
{
    for (int i = 0; i < 130; ++i)
        m_world->Put(Trade(std::to_string(12000 + i), "2024-03-07 09:00:00"));
    m_world->SetServedPageSize(130);

    EXPECT_EQ(m_downloader->DownloadSoldTrades(kShop, L"2024-03-07 08:00:00"), 1);

    EXPECT_EQ(m_relay.CallCount(kFullinfo), 130);
    EXPECT_EQ(TradeRows(), 130);
    EXPECT_EQ(OrderRows(), 130);
}

TEST_F(TradeDownloadTest, StopWithRequestsInFlightWritesWhatAnswered)
{
    for (int i = 0; i < 100; ++i) {
        daxfake::WorldTrade trade = Trade(std::to_string(13000 + i), "2024-03-07 09:00:00");
        // No answer comes back before the stop: a slot freed earlier would
        // rightly start the next request, however late a busy machine stops.
        trade.detailHold = [this] { m_stop.Wait(std::chrono::seconds(30)); };
        trade.detailDelayMs = 100;
        m_world->Put(trade);
    }
    m_world->SetServedPageSize(100);
    std::thread stopper([this] {
        WaitForCalls(kFullinfo, 1);
        // Late enough that the writer already waits for a free slot; the
        // checks below hold for a stop at any moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        m_stop.Set();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(m_downloader->DownloadSoldTrades(kShop, L"2024-03-07 08:00:00"), 0);
    const auto took = std::chrono::steady_clock::now() - started;
    stopper.join();

    // The requests already made answered and went into the page; the rest
    // of the page was not asked for. A slow machine may repeat a timed-out
    // request: count the trades asked for, not the calls.
    std::set<std::string> tids;
    for (const daxfake::RelayCall& call : m_relay.Calls()) {
        const auto method = call.params.find("method");
        if (method != call.params.end() && method->second == kFullinfo)
            tids.insert(call.params.count("tid") ? call.params.at("tid") : std::string());
    }
    // On a busy machine a request may also run out of time: each asked-for
    // trade is then either written or has its error line.
    const int asked = static_cast<int>(tids.size());
    EXPECT_LE(asked, CTradePageWriter::kMaxRequestsInFlight);
    EXPECT_EQ(TradeRows(), m_sink.Count(L" -- 新增"));
    EXPECT_EQ(TradeRows() + m_sink.Count(L"taobao_trade_fullinfo_get下载失败"), asked);
    EXPECT_GT(TradeRows(), 0);
    EXPECT_EQ(m_sink.Count(L"取消下载任务"), 1);
    EXPECT_EQ(StoredDownloadTime(), L"2024-03-07 08:00:00");
    EXPECT_LT(took, std::chrono::seconds(60));
}

TEST_F(TradeDownloadTest, QuotesBackslashesAndAstralTextAreStoredExactly)
{
    daxfake::WorldTrade trade = Trade("1401", "2024-03-07 09:00:00");
    trade.buyerNick = "O'Neil \\ \"小\" 😀";
    trade.title = "it's a \\\"quote\\\" 𠀀 商品";
    m_world->Put(trade);

    EXPECT_EQ(m_downloader->DownloadSoldTrades(kShop, L"2024-03-07 08:00:00"), 1);

    EXPECT_EQ(Rows("select buyer_nick from trade where tid='1401';"),
              std::vector<std::string>{"O'Neil \\ \"小\" 😀"});
    EXPECT_EQ(Rows("select title from tradeorder where tid='1401';"),
              std::vector<std::string>{"it's a \\\"quote\\\" 𠀀 商品"});
}

TEST_F(TradeDownloadTest, FailedLookupOfTheStoredTradeWritesNothing)
{
    m_world->Put(Trade("1501", "2024-03-07 09:00:00"));
    m_db.execDML("alter table trade rename column modified to modified_old;");
    const auto rows = ListedRows({{L"1501", L"2024-03-07 09:00:00"}});

    EXPECT_EQ(m_downloader->PageWriter().SaveTradePage(kShop, rows, true), kTradePageNotStored);
    EXPECT_EQ(m_relay.CallCount(kFullinfo), 0);
    EXPECT_TRUE(m_sink.HasErrorWith(L"读取本地订单1501失败"));
}

TEST_F(TradeDownloadTest, RefusedRequestEndsThePageAfterWritingTheOthers)
{
    m_world->Put(Trade("1601", "2024-03-07 09:00:00"));
    const auto rows = ListedRows({{L"1601", L"2024-03-07 09:00:00"}});
    EXPECT_EQ(m_downloader->PageWriter().SaveTradePage(L"无授权店", rows, true), kApiNoLoginData);
    EXPECT_TRUE(m_downloader->PageWriter().TakeLostTrades());
    EXPECT_TRUE(m_sink.HasErrorWith(L"taobao_trade_fullinfo_get下载订单返回错误："));
    EXPECT_EQ(TradeRows(), 0);
}

// The fetched trades of several pages share one commit, each commit waiting
// for the disk: 500 trades in pages of 80 take two transactions, not seven.
TEST_F(TradeDownloadTest, PagesShareATransactionUpToFourHundredTrades)
{
    for (int i = 0; i < 500; ++i)
        m_world->Put(Trade(std::to_string(13000 + i), "2024-03-07 09:00:00"));
    struct Commits {
        bool tradeWritten = false;
        int withTrades = 0;
    } commits;
    sqlite3_update_hook(
        m_db.handle(),
        [](void* data, int, const char*, const char* table, sqlite3_int64) {
            if (std::string(table) == "trade")
                static_cast<Commits*>(data)->tradeWritten = true;
        },
        &commits);
    sqlite3_commit_hook(
        m_db.handle(),
        [](void* data) {
            auto& seen = *static_cast<Commits*>(data);
            seen.withTrades += seen.tradeWritten;
            seen.tradeWritten = false;
            return 0;
        },
        &commits);

    EXPECT_EQ(m_downloader->DownloadSoldTrades(kShop, L"2024-03-07 08:00:00"), 1);

    sqlite3_update_hook(m_db.handle(), nullptr, nullptr);
    sqlite3_commit_hook(m_db.handle(), nullptr, nullptr);
    EXPECT_EQ(TradeRows(), 500);
    EXPECT_EQ(OrderRows(), 500);
    EXPECT_EQ(commits.withTrades, 2);
}

// A trade listed again while its first copy waits to be written is compared
// with that copy: written first, it is updated by the second, not inserted
// twice (which would refuse the whole transaction).
TEST_F(TradeDownloadTest, TradeListedAgainWhileItWaitsIsUpdatedOnce)
{
    m_world->Put(Trade("1701", "2024-03-07 09:00:00"));
    CTradePageWriter& writer = m_downloader->PageWriter();
    EXPECT_EQ(writer.SaveTradePage(kShop, ListedRows({{L"1701", L"2024-03-07 09:00:00"}}), true),
              kApiOk);
    m_world->Change("1701", "WAIT_BUYER_CONFIRM_GOODS", "2024-03-07 10:00:00");
    auto second = ListedRows({{L"1701", L"2024-03-07 10:00:00"}});
    EXPECT_EQ(writer.SaveTradePage(kShop, second, false), kApiOk);
    EXPECT_EQ(writer.FlushWrites(), kApiOk);

    EXPECT_EQ(m_relay.CallCount(kFullinfo), 2);
    EXPECT_EQ(TradeRows(), 1);
    EXPECT_EQ(OrderRows(), 1);
    EXPECT_EQ(Rows("select modified||' '||status from trade;"),
              std::vector<std::string>{"2024-03-07 10:00:00 WAIT_BUYER_CONFIRM_GOODS"});
}

std::vector<std::pair<std::wstring, std::wstring>> NumberedRows(int first, int count)
{
    std::vector<std::pair<std::wstring, std::wstring>> rows;
    for (int i = first; i < first + count; ++i)
        rows.emplace_back(std::to_wstring(i), L"2024-03-07 09:00:00");
    return rows;
}

// While the write of 400 trades waits for the file (another program holds
// its write lock), the next page is compared with what is stored and asked
// for: it does not wait for the write's connection. A trade of that write
// listed again waits for it and is then updated, not inserted twice.
TEST_F(TradeDownloadTest, PagesGoOnWhileTheWriteBeforeThemWaitsForTheFile)
{
    for (int i = 0; i < 560; ++i)
        m_world->Put(Trade(std::to_string(15000 + i), "2024-03-07 09:00:00"));
    CTradePageWriter& writer = m_downloader->PageWriter();
    for (int page = 0; page < 4; ++page)
        ASSERT_EQ(
            writer.SaveTradePage(kShop, ListedRows(NumberedRows(15000 + 80 * page, 80)), true),
            kApiOk);
    std::unique_ptr<CSQLite3DBEx> other = m_db.OpenReadConnection();
    ASSERT_TRUE(other);
    ASSERT_GE(other->ExecDML("begin immediate;"), 0);
    ASSERT_EQ(writer.SaveTradePage(kShop, ListedRows(NumberedRows(15320, 80)), true), kApiOk);

    auto sixth = std::async(std::launch::async, [&] {
        return writer.SaveTradePage(kShop, ListedRows(NumberedRows(15400, 80)), true);
    });
    const bool answered = sixth.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    other->ExecDML("rollback;");
    EXPECT_TRUE(answered) << "the page waited for the write";
    EXPECT_EQ(sixth.get(), kApiOk);
    EXPECT_EQ(m_relay.CallCount(kFullinfo), 480);

    m_world->Change("15000", "WAIT_BUYER_CONFIRM_GOODS", "2024-03-07 10:00:00");
    auto again = NumberedRows(15480, 79);
    again.emplace_back(L"15000", L"2024-03-07 10:00:00");
    EXPECT_EQ(writer.SaveTradePage(kShop, ListedRows(again), false), kApiOk);
    EXPECT_EQ(writer.FlushWrites(), kApiOk);
    EXPECT_EQ(TradeRows(), 559);
    EXPECT_EQ(Rows("select status from trade where tid='15000';"),
              std::vector<std::string>{"WAIT_BUYER_CONFIRM_GOODS"});
}

// The write of the first 400 trades runs beside the pages after the fifth;
// refused, the window ends unstored as a refused page ends it, and no page
// is asked for once the refusal is seen.
TEST_F(TradeDownloadTest, AWriteRefusedDuringTheNextPageEndsTheWindowUnstored)
{
    StoreDownloadTime(L"2024-03-07 08:00:00");
    for (int i = 0; i < 1400; ++i)
        m_world->Put(Trade(std::to_string(14000 + i), "2024-03-07 09:00:00"));
    RefuseInsertOf("14010");

    EXPECT_EQ(m_downloader->DownloadSoldTrades(kShop, L"2024-03-07 08:00:00"), 0);

    EXPECT_EQ(Rows("select tid from trade where tid<'14400';"), std::vector<std::string>{});
    EXPECT_TRUE(m_sink.HasErrorWith(L"保存订单到数据库失败，本页订单未保存"));
    EXPECT_EQ(StoredDownloadTime(), L"2024-03-07 08:00:00");
    // The refusal is seen by the first page that starts after it, at the
    // latest when the pages wait for the write: the 400 refused, 800 waiting
    // and the page that made them 800.
    EXPECT_GE(m_relay.CallCount(kFullinfo), 400);
    EXPECT_LE(m_relay.CallCount(kFullinfo), 400 + 800 + 80);
}

// While a write waits for the file, the pages go on until 800 trades wait
// for it, and then wait too: a disk that is slower than the platform does
// not hold the download up page by page, nor fill the memory. Once the file
// is free, the 800 go in one transaction.
TEST_F(TradeDownloadTest, PagesGoOnBesideAWaitingWriteUntilEightHundredTradesWait)
{
    // Trades of a seller's usual size: three sub-orders with a full title.
    for (int i = 0; i < 1200; ++i) {
        daxfake::WorldTrade trade = Trade(std::to_string(20000 + i), "2024-03-07 09:00:00", 3);
        trade.title = "夏季新款纯棉短袖T恤男士宽松百搭潮流圆领半袖打底衫上衣服 白色 XL";
        trade.sellerMemo = "顺丰发货，送小礼品";
        m_world->Put(trade);
    }
    CTradePageWriter& writer = m_downloader->PageWriter();
    auto page = [&](int index) {
        return writer.SaveTradePage(kShop, ListedRows(NumberedRows(20000 + 80 * index, 80)), true);
    };
    // Set before any write: the hooks take the connection, which a waiting
    // write holds.
    struct Commits {
        int trades = 0;
        std::vector<int> sizes;
    } commits;
    sqlite3_update_hook(
        m_db.handle(),
        [](void* data, int, const char*, const char* table, sqlite3_int64) {
            if (std::string(table) == "trade")
                ++static_cast<Commits*>(data)->trades;
        },
        &commits);
    sqlite3_commit_hook(
        m_db.handle(),
        [](void* data) {
            auto& seen = *static_cast<Commits*>(data);
            if (seen.trades > 0)
                seen.sizes.push_back(std::exchange(seen.trades, 0));
            return 0;
        },
        &commits);
    std::unique_ptr<CSQLite3DBEx> other = m_db.OpenReadConnection();
    ASSERT_TRUE(other);
    ASSERT_GE(other->ExecDML("begin immediate;"), 0);
    auto beside = std::async(std::launch::async, [&] {
        for (int index = 0; index < 14; ++index)
            if (const ApiResult result = page(index); result != kApiOk)
                return result;
        return kApiOk;
    });
    const bool answered = beside.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    if (!answered)
        other->ExecDML("rollback;");
    ASSERT_TRUE(answered) << "the pages waited for the write";
    ASSERT_EQ(beside.get(), kApiOk);
    EXPECT_EQ(m_relay.CallCount(kFullinfo), 1120);

    auto fifteenth = std::async(std::launch::async, [&] { return page(14); });
    WaitForCalls(kFullinfo, 1200);
    // Its trades all answered: it can only come back now if it did not wait.
    EXPECT_EQ(fifteenth.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    // Read on the lock's own connection: the writer's connection waits.
    EXPECT_EQ(other->execScalar("select count(*) from trade;"), 0);

    other->ExecDML("rollback;");
    EXPECT_EQ(fifteenth.get(), kApiOk);
    EXPECT_EQ(writer.FlushWrites(), kApiOk);
    sqlite3_update_hook(m_db.handle(), nullptr, nullptr);
    sqlite3_commit_hook(m_db.handle(), nullptr, nullptr);
    EXPECT_EQ(TradeRows(), 1200);
    EXPECT_EQ(commits.sizes, (std::vector<int>{400, 800}));
    // Even the larger write kept its pages in the cache until its commit:
    // each spill to the file would have synced the journal once more.
    int spills = 0, highest = 0;
    sqlite3_db_status(m_db.handle(), SQLITE_DBSTATUS_CACHE_SPILL, &spills, &highest, 0);
    EXPECT_EQ(spills, 0);
}

} // namespace
} // namespace daxtest
