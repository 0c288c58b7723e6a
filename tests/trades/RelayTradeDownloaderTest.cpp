// The download from the vendor's trade relay: the start time, the pages,
// the stored trades with their sub-orders, the stored relay time and the
// failures that must not move it past trades never written.

#include "trades/RelayTradeDownloader.h"

#include "tests/fakes/FakeVendorServer.h"
#include "tests/trades/TradeOperationFixture.h"

namespace daxtest {
namespace {

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;

const std::string kCount = "dax.jdptbtradescount.get";
const std::string kPage = "dax.jdptbtrades.get";

// One downloader serves a whole test, so a second run continues from the relay time that the first
// one left in m_db.
class RelayTradeDownloaderTest : public TradeOperationTest {
protected:
    void SetUp() override
    {
        TradeOperationTest::SetUp();
        m_run = std::make_unique<TradeOperationRun>(Run());
        // The clock reads m_now at each call, which keeps the start time and the limit for future
        // times predictable.
        m_relayDownloader =
            std::make_unique<CRelayTradeDownloader>(*m_run, [this] { return m_now; });
    }
    /// n trades modified a minute apart from 2024-03-01 10:00, each with two sub-orders.
    void PutTrades(int n, int firstTid = 1)
    {
        for (int i = 0; i < n; ++i) {
            char modified[32];
            // Minute i carries into the hour: i = 79 gives 11:19, the end of a first page of 80,
            // and i = 84 gives 11:24, the newest of 85 trades.
            std::snprintf(modified, sizeof modified, "2024-03-01 %02d:%02d:00", 10 + i / 60,
                          i % 60);
            // With the default firstTid the ids begin at 100001 and rise together with the times.
            daxfake::WorldTrade trade = Trade(std::to_string(100000 + firstTid + i), modified, 2);
            trade.status = "WAIT_BUYER_CONFIRM_GOODS";
            m_world->Put(trade);
        }
    }
    std::wstring StoredRelayTime() { return m_db.GetLastRdsDownloadTime(kShop); }
    // Folds start time, page, size and order of each request into one string, so a single
    // comparison covers the arguments and the sequence.
    std::vector<std::string> PagesAsked()
    {
        std::vector<std::string> pages;
        for (const auto& params : Sent(kPage))
            pages.push_back(params.at("start_modified") + " " + params.at("page_no") + "/" +
                            params.at("page_size") + " " + params.at("order_by"));
        return pages;
    }

    // Declared before the downloader built from it, so it is destroyed after it.
    std::unique_ptr<TradeOperationRun> m_run;
    std::unique_ptr<CRelayTradeDownloader> m_relayDownloader;
};

// Without a stored time the start lies 90 x 86400 = 7776000 seconds before the clock. The 85
// trades need two pages, 80 and 5, and two sub-orders each make 170 rows.
TEST_F(RelayTradeDownloaderTest, AFirstRunTakesNinetyDaysInPagesOfEightyAndStoresTheNewestTime)
{
    PutTrades(85);

    EXPECT_EQ(m_relayDownloader->RunShops({kShop}), 0);

    const auto counts = Sent(kCount);
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[0].at("start_modified"), "2023-12-08 15:00:00"); // now - 7776000 s
    EXPECT_EQ(counts[0].at("seller_nick"), "店铺");
    EXPECT_EQ(PagesAsked(), (std::vector<std::string>{"2023-12-08 15:00:00 1/80 asc",
                                                      "2023-12-08 15:00:00 2/80 asc"}));
    EXPECT_EQ(TradeRows(), 85);
    EXPECT_EQ(OrderRows(), 170);
    EXPECT_EQ(StoredRelayTime(), L"2024-03-01 11:24:00");
    EXPECT_EQ(m_sink.Ranges(), std::vector<int>{85});
    EXPECT_EQ(m_sink.Count(L"-----新增\r\n"), 85);
    EXPECT_EQ(m_sink.Count(L"100001 ------ 买家 ----- 2024-03-01 10:00:00-----新增\r\n"), 1);
    const auto texts = Texts();
    EXPECT_EQ(texts[0], L"开始执行下载订单，店铺个数：1");
    // The shop's name is itself 店铺, so the word appears twice: once as label, once as name.
    EXPECT_EQ(texts[1], L"开始执行下载店铺店铺的订单");
    EXPECT_EQ(texts[2], L"下载增量交易记录 2023-12-08 15:00:00至当前时间段 共85个订单");
    EXPECT_EQ(texts[texts.size() - 3], L"下载订单完成");
    EXPECT_EQ(texts[texts.size() - 2], L"店铺店铺的订单下载完成");
    EXPECT_EQ(texts.back(), L"完成下载店铺订单");
    EXPECT_EQ(m_sink.Status().back(), L"完成下载店铺订单");
}

// The start time is inclusive: 100003 lies exactly on the stored 10:02 and comes again, but is
// skipped as unchanged. 100002 moved to the next day, so it is updated and supplies the new stored
// time. Rows stay at 3 and 6, without duplicates.
TEST_F(RelayTradeDownloaderTest, ANextRunStartsAtTheStoredTimeUpdatesChangesAndSkipsTheRest)
{
    PutTrades(3);
    m_relayDownloader->RunShops({kShop});
    m_world->Change("100002", "TRADE_FINISHED", "2024-03-02 08:00:00");

    m_relayDownloader->RunShops({kShop});

    EXPECT_EQ(Sent(kCount).back().at("start_modified"), "2024-03-01 10:02:00");
    EXPECT_EQ(
        m_sink.Count(L"100003 ------ 买家 ----- 2024-03-01 10:02:00-----订单没变化，跳过\r\n"), 1);
    EXPECT_EQ(m_sink.Count(L"100002 ------ 买家 ----- 2024-03-02 08:00:00-----更新\r\n"), 1);
    EXPECT_EQ(Rows("select status from trade where tid='100002';"),
              std::vector<std::string>{"TRADE_FINISHED"});
    EXPECT_EQ(TradeRows(), 3);
    EXPECT_EQ(OrderRows(), 6);
    EXPECT_EQ(StoredRelayTime(), L"2024-03-02 08:00:00");
}

TEST_F(RelayTradeDownloaderTest,
       UnreadableElementsAreSkippedAndAnEmptyPageKeepsTheTimeOfThoseBefore)
{
    // Eighty trades fill exactly one page. 100002 gets a body that is no JSON and 100080 valid
    // JSON without a trade; both are skipped, leaving 78 rows.
    PutTrades(80);
    for (const char* tid : {"100002", "100080"}) {
        daxfake::WorldTrade bad = m_world->Get(tid);
        bad.relayResponse =
            tid == std::string("100002") ? "{not json" : R"({"trade_fullinfo_get_response":{}})";
        m_world->Put(bad);
    }
    // The relay counts more than it lists: page 2 comes back empty.
    m_relay.Script(kCount, {{R"({"jdptbtradescount_get_response":{"total_results":100}})"}});

    // The scripted count of 100 calls for a second page of up to 80. That page is empty and gives
    // an error line, yet the shop's result is still 1.
    EXPECT_EQ(m_relayDownloader->DownloadShop(kShop, L"2024-01-01 00:00:00"), 1);

    EXPECT_EQ(PagesAsked().size(), 2u);
    EXPECT_EQ(TradeRows(), 78);
    EXPECT_EQ(Rows("select count(*) from trade where tid in ('100002','100080');"),
              std::vector<std::string>{"0"});
    // The unreadable last element still counts as taken: it never becomes readable.
    EXPECT_EQ(StoredRelayTime(), L"2024-03-01 11:19:00");
    EXPECT_EQ(ErrorTexts(), std::vector<std::wstring>{
                                L"店铺：店铺 dax_trades_get下载订单返回错误：没有返回订单\r\n"});
    EXPECT_EQ(Texts().back(), L"下载订单完成");
}

// The pages hold 80 and 5 trades, and 100083 sits in the second. 100081 and 100082 before it are
// not kept either, so a page is stored as a unit. The time stays at 11:19, the last of page one,
// and a next run asks for the lost trades again.
TEST_F(RelayTradeDownloaderTest, ARefusedPageStoresNoneOfItsTradesAndTheTimeStaysBeforeIt)
{
    PutTrades(85);
    RefuseInsertOf("100083");

    EXPECT_EQ(m_relayDownloader->DownloadShop(kShop, L"2024-01-01 00:00:00"), 0);

    EXPECT_EQ(TradeRows(), 80);
    EXPECT_EQ(OrderRows(), 160);
    EXPECT_EQ(StoredRelayTime(), L"2024-03-01 11:19:00");
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::wstring>{L"店铺：店铺 保存订单到数据库失败，本页订单未保存\r\n"});
    EXPECT_EQ(Texts().back(), L"下载订单完成");
}

// Here only the trade with the unreadable time is left out and its page is kept. The stored time
// stops at 10:01, that of 100002, although later trades were stored; otherwise the next run would
// start past 100003.
TEST_F(RelayTradeDownloaderTest, ARefusedTradeIsNotStoredAndTheTimeStaysBeforeIt)
{
    PutTrades(5);
    daxfake::WorldTrade bad = m_world->Get("100003");
    bad.relayResponse =
        R"({"trade_fullinfo_get_response":{"trade":{"tid":"100003","status":"TRADE_CLOSED",)"
        R"("modified":"昨天"}}})";
    m_world->Put(bad);

    EXPECT_EQ(m_relayDownloader->DownloadShop(kShop, L"2024-01-01 00:00:00"), 0);

    EXPECT_EQ(StoredTids(), (std::vector<std::string>{"100001", "100002", "100004", "100005"}));
    EXPECT_EQ(StoredRelayTime(), L"2024-03-01 10:01:00");
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::wstring>{L"100003 订单未保存：返回的订单修改时间不可读\r\n"});
}

// Only the last element's change time varies. The three trades are stored in each case, and an
// unusable or earlier last time leaves 10:01, that of the element before it.
TEST_F(RelayTradeDownloaderTest, OnlyTheLatestUsableChangeTimeBecomesTheStoredTime)
{
    // The allowance is inclusive: exactly this many seconds ahead of the clock is accepted, one
    // second more is refused.
    const std::string limit = WideToUtf8A(FormatTime(m_now + kRelayClockAllowanceSeconds));
    const std::string pastLimit = WideToUtf8A(FormatTime(m_now + kRelayClockAllowanceSeconds + 1));
    const std::wstring unreadable = L"返回的订单变更时间不可读：";
    const std::wstring ahead = L"返回的订单变更时间晚于本机时间：";
    const struct {
        const char* note;
        std::string last; ///< the last element's jdp_modified
        std::wstring stored;
        std::wstring error; ///< the line's start; empty for none
    } cases[] = {
        {"not a time", "abc", L"2024-03-01 10:01:00", unreadable},
        {"empty", "", L"2024-03-01 10:01:00", unreadable},
        {"a day the calendar lacks", "2024-02-30 10:00:00", L"2024-03-01 10:01:00", unreadable},
        {"fields not padded", "2024-3-1 10:02:00", L"2024-03-01 10:01:00", unreadable},
        {"far in the future", "2099-01-01 00:00:00", L"2024-03-01 10:01:00", ahead},
        {"a second past the allowance", pastLimit, L"2024-03-01 10:01:00", ahead},
        {"earlier than the one before", "2024-03-01 09:00:00", L"2024-03-01 10:01:00", L""},
        {"at the allowance", limit, Utf8ToWide(limit), L""},
    };
    PutTrades(3);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        daxfake::WorldTrade last = m_world->Get("100003");
        last.relayModified = row.last;
        m_world->Put(last);
        // Puts the stored time back, so that a value found below was written in this pass.
        m_db.SetUserConfig(kShop, kRelayDownloadTimeKey, L"2024-01-01 00:00:00", 2);
        // The sink keeps the lines of earlier passes; this offset separates the new ones.
        const size_t earlierErrors = ErrorTexts().size();

        // An unusable change time is reported but does not fail the shop.
        EXPECT_EQ(m_relayDownloader->DownloadShop(kShop, L"2024-01-01 00:00:00"), 1);

        EXPECT_EQ(StoredRelayTime(), row.stored);
        EXPECT_EQ(StoredTids(), (std::vector<std::string>{"100001", "100002", "100003"}));
        const auto all = ErrorTexts();
        const std::vector<std::wstring> errors(all.begin() + earlierErrors, all.end());
        if (row.error.empty()) {
            EXPECT_TRUE(errors.empty());
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].rfind(row.error + Utf8ToWide(row.last), 0), 0u) << errors[0];
        }
    }
}

// With no usable time at all there is nothing to move to: the trades are saved, the old value
// stays, and each bad time gives one error line.
TEST_F(RelayTradeDownloaderTest, WithoutAUsableChangeTimeTheStoredTimeStays)
{
    PutTrades(2);
    for (const char* tid : {"100001", "100002"}) {
        daxfake::WorldTrade trade = m_world->Get(tid);
        trade.relayModified = tid == std::string("100001") ? "abc" : "2099-01-01 00:00:00";
        m_world->Put(trade);
    }
    m_db.SetUserConfig(kShop, kRelayDownloadTimeKey, L"2024-02-01 00:00:00", 2);

    m_relayDownloader->RunShops({kShop});

    EXPECT_EQ(Sent(kCount).back().at("start_modified"), "2024-02-01 00:00:00");
    EXPECT_EQ(TradeRows(), 2);
    EXPECT_EQ(StoredRelayTime(), L"2024-02-01 00:00:00");
    EXPECT_EQ(ErrorTexts().size(), 2u);
}

// A failed count ends the shop before any page is asked for. The second download then finds the
// same trade waiting to be sent, stores it and announces it.
TEST_F(RelayTradeDownloaderTest, AFailedCountStoresNothingAndNewTradesWaitingToBeSentAreAnnounced)
{
    PutTrades(1);
    // Only the next count call gets this error; the later download is answered normally.
    m_relay.Script(kCount, {{FakePlatformRelay::ErrorAnswer(50, "服务器忙")}});

    EXPECT_EQ(m_relayDownloader->DownloadShop(kShop, L"2024-01-01 00:00:00"), 0);
    EXPECT_EQ(Sent(kPage).size(), 0u);
    EXPECT_EQ(TradeRows(), 0);
    EXPECT_TRUE(StoredRelayTime().empty());
    ASSERT_EQ(ErrorTexts().size(), 1u);
    EXPECT_EQ(ErrorTexts()[0].rfind(L"店铺：店铺 dax_trades_count_get下载订单返回错误：", 0), 0u);

    m_world->Change("100001", "WAIT_SELLER_SEND_GOODS", "2024-03-01 10:00:00");
    EXPECT_EQ(m_relayDownloader->DownloadShop(kShop, L"2024-01-01 00:00:00"), 1);
    // The announcing calls need not be finished when DownloadShop returns, so the test waits for
    // them.
    ASSERT_TRUE(WaitForCalls("taobao.qimen.event.produce", 2));
    EXPECT_EQ(TradeRows(), 1);
}

// The trade exists only behind the second server, so storing it proves which address was used. The
// first server must see no call at all.
TEST_F(RelayTradeDownloaderTest, TheRelayIsTheVendorsSecondServer)
{
    daxfake::FakeVendorServer vendor;
    vendor.AddApp("12345", "relay-secret");
    daxfake::FakeTradeWorld world(vendor.Second(), "店铺");
    world.Put(Trade("5001", "2024-03-01 09:00:00", 2));
    // Turns the client from the fixture's relay to this server pair and must come before the
    // download.
    m_dax.SetServerUrls(vendor.FirstUrl(), vendor.SecondUrl());

    EXPECT_EQ(m_relayDownloader->DownloadShop(kShop, L"2024-01-01 00:00:00"), 1);

    EXPECT_TRUE(vendor.First().Calls().empty());
    EXPECT_EQ(vendor.Second().CallCount(kCount), 1);
    EXPECT_EQ(vendor.Second().CallCount(kPage), 1);
    for (const auto& call : vendor.Second().Calls())
        EXPECT_TRUE(call.signatureValid);
    EXPECT_EQ(OrderRows(), 2);
}

// The shop is given twice to show that the loop goes on to the next one. RunShops returns 0 here
// as it does after a complete download, so the calls, rows and last line carry the check.
TEST_F(RelayTradeDownloaderTest, StopBeforeThePagesStoresNothingForAnyShop)
{
    PutTrades(2);
    m_windowStop.Set();

    EXPECT_EQ(m_relayDownloader->RunShops({kShop, kShop}), 0);

    EXPECT_EQ(Sent(kCount).size(), 2u); // each shop still counts, then stops at its first page
    EXPECT_EQ(Sent(kPage).size(), 0u);
    EXPECT_EQ(TradeRows(), 0);
    EXPECT_TRUE(StoredRelayTime().empty());
    EXPECT_EQ(Texts().back(), L"退出下载店铺订单");
}

} // namespace
} // namespace daxtest
