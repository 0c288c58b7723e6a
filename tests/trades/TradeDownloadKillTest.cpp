// A download killed outright (SIGKILL) while it lists, fetches or commits
// leaves a sound database, and the next run stores what the killed one
// missed. The download runs in a child process (this test binary, started
// again for the one child test) against the parent's relay; the parent
// kills it at the scripted point, checks the file and runs again itself.

#include "tests/net/KilledChildRun.h"
#include "tests/trades/TradeDownloadFixture.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace daxtest {
namespace {

constexpr int kTradesPerWindow = 100;
constexpr int kOrdersPerTrade = 3;
constexpr const char* kStartText = "2024-03-05 10:00:00";

// The child: the download with the relay and database root it is given.
TEST(TradeDownloadKillChild, Run)
{
    KilledChildRun child;
    if (!child.Open())
        GTEST_SKIP() << "started by TradeDownloadKill only";
    CUserTradeDB& db = child.db;
    const PlatformCallContext& context = child.context;

    // Killed at the given row change, inside a page's transaction.
    static long killAtChange = 0;
    if (const char* at = std::getenv("DAX_KILL_AT_CHANGE"))
        killAtChange = std::atol(at);
    if (killAtChange > 0)
        sqlite3_update_hook(
            db.handle(),
            [](void*, int, const char*, const char*, sqlite3_int64) {
                if (--killAtChange == 0)
                    raise(SIGKILL);
            },
            nullptr);

    RecordingDownloadSink sink;
    ManualResetEvent stop;
    CTradeDownloader downloader(sink, sink, stop, context, [] { return DownloadNow(); });
    downloader.DownloadShopTrades(kShop);
    std::_Exit(0); // a child that was not killed reports it by its status
}

struct KillCase {
    const char* note;
    std::string method; ///< killed once the relay saw `calls` of it; empty: killed by the child
    int calls;
    long atChange;
};

class TradeDownloadKill : public TradeDownloadTest, public ::testing::WithParamInterface<KillCase> {
protected:
    pid_t StartChild(long atChange)
    {
        std::vector<std::string> extra;
        if (atChange > 0)
            extra.push_back("DAX_KILL_AT_CHANGE=" + std::to_string(atChange));
        return StartKilledChild("TradeDownloadKillChild.Run", m_root, m_relay.Url(""), extra);
    }
};

TEST_P(TradeDownloadKill, NextRunStoresWhatTheKilledOneMissed)
{
    const KillCase& point = GetParam();
    StoreDownloadTime(Utf8ToWide(kStartText));
    const char* days[] = {"2024-03-05 1", "2024-03-06 0", "2024-03-07 0"};
    for (int day = 0; day < 3; ++day)
        for (int i = 0; i < kTradesPerWindow; ++i) {
            char time[32];
            std::snprintf(time, sizeof time, "%s%d:%02d:%02d", days[day], 1 + i / 60 % 3, i % 60,
                          day);
            daxfake::WorldTrade trade =
                Trade(std::to_string(50000 + day * 1000 + i), time, kOrdersPerTrade);
            trade.detailDelayMs = 5;
            m_world->Put(trade);
        }
    m_world->SetListDelay(50);
    m_db.close(); // the child has the file to itself while it runs

    const pid_t child = StartChild(point.atChange);
    ASSERT_GT(child, 0);
    if (!point.method.empty()) {
        ASSERT_TRUE(WaitForCalls(point.method, point.calls));
        kill(child, SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ran to its end";
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    EXPECT_EQ(Rows("pragma integrity_check;"), std::vector<std::string>{"ok"});
    EXPECT_EQ(Rows("select count(*) from trade a where (select count(*) from tradeorder b "
                   "where b.tid=a.tid)<>" +
                   std::to_string(kOrdersPerTrade) + ";"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(StoredDownloadTime(), Utf8ToWide(kStartText));
    EXPECT_LT(TradeRows(), 3 * kTradesPerWindow);

    m_world->SetListDelay(0);
    EXPECT_EQ(m_downloader->DownloadShopTrades(kShop), 1);
    EXPECT_EQ(TradeRows(), 3 * kTradesPerWindow);
    EXPECT_EQ(OrderRows(), 3 * kTradesPerWindow * kOrdersPerTrade);
    EXPECT_EQ(Rows("select count(distinct tid) from tradeorder;"),
              std::vector<std::string>{std::to_string(3 * kTradesPerWindow)});
    EXPECT_EQ(StoredDownloadTime(), L"2024-03-07 14:58:00");
}

INSTANTIATE_TEST_SUITE_P(
    Points, TradeDownloadKill,
    ::testing::Values(KillCase{"listing", "taobao.trades.sold.increment.get", 4, 0},
                      KillCase{"fetching", "taobao.trade.fullinfo.get", 150, 0},
                      // A full page is 320 row changes: the 500th lies
                      // inside a page's transaction.
                      KillCase{"committing", "", 0, 500}),
    [](const auto& info) { return std::string(info.param.note); });

} // namespace
} // namespace daxtest
