// Consignment killed outright (SIGKILL) at random moments, again and again,
// while it sends a few hundred packages: after the next run every trade the
// platform shipped is shipped locally under its package's waybill, every
// package is consigned, and no trade was sent twice. The consignment runs in
// a child process (this test binary, started again for the one child test)
// against the parent's relay, which keeps the platform's trades.

#include "shipping/PackageConsignmentJob.h"
#include "tests/fakes/FakeTradeWorld.h"
#include "tests/net/KilledChildRun.h"
#include "tests/shipping/PackageJobFixture.h"

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

namespace daxtest {
namespace {

constexpr int kPackages = 300;
constexpr int kKills = 24;
constexpr const char* kSend = "alibaba.ascp.logistics.offline.send";

std::string TidOf(int package)
{
    return std::to_string(700000 + package);
}

// The child: consigns every package of the database root it is given.
TEST(PackageConsignmentKillChild, Run)
{
    KilledChildRun child;
    if (!child.Open())
        GTEST_SKIP() << "started by PackageConsignmentKill only";
    RecordingSink sink;
    CStopEvent stop;
    CPackageConsignmentJob job(sink, stop, nullptr, child.context);
    job.RunJob(L"");
    std::_Exit(0);
}

class PackageConsignmentKill : public PackageJobTest {
protected:
    pid_t StartChild()
    {
        return StartKilledChild("PackageConsignmentKillChild.Run", m_root, m_relay.Url(""));
    }
    /// The relay's sends per trade id.
    std::map<std::string, int> SendsPerTrade() const
    {
        std::map<std::string, int> sends;
        for (const auto& params : Sent(kSend))
            ++sends[params.at("tid")];
        return sends;
    }
};

TEST_F(PackageConsignmentKill, EveryTradeThePlatformShippedEndsShippedLocallyAndOnce)
{
    daxfake::FakeTradeWorld world(m_relay, WideToUtf8A(kShop));
    Exec(L"begin;");
    for (int package = 1; package <= kPackages; ++package) {
        daxfake::WorldTrade trade;
        trade.tid = TidOf(package);
        trade.created = trade.modified = "2026-03-01 09:00:00";
        trade.orders = 2;
        world.Put(trade);
        const std::wstring tid = Utf8ToWide(trade.tid);
        const std::wstring first = Utf8ToWide(daxfake::FakeTradeWorld::OidOf(trade.tid, 0));
        const std::wstring second = Utf8ToWide(daxfake::FakeTradeWorld::OidOf(trade.tid, 1));
        AddTrade(tid, {{first}, {second}}, package);
        AddPackage({package, {{tid, first}, {tid, second}}});
    }
    Exec(L"commit;");
    m_db.close(); // the child has the file to itself while it runs

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // After one of the next few sends reached the platform: in its exchange,
    // the write-back of its answer, the record before the next send or the
    // next send itself.
    const int kills = KillAtRandomMoments([&] { return StartChild(); }, m_relay, kSend, kKills, 12,
                                          std::chrono::microseconds(3000), random);
    EXPECT_GE(kills, 20) << "killed during the consignment";

    const pid_t last = StartChild();
    ASSERT_GT(last, 0);
    int status = 0;
    ASSERT_EQ(waitpid(last, &status, 0), last);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the last run ends by itself";

    ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    EXPECT_EQ(Rows("pragma integrity_check;"), std::vector<std::string>{"ok"});
    const auto sends = SendsPerTrade();
    EXPECT_EQ(static_cast<int>(sends.size()), kPackages);
    for (const auto& [tid, count] : sends)
        EXPECT_EQ(count, 1) << "trade " << tid << " was sent again";
    for (int package = 1; package <= kPackages; ++package) {
        SCOPED_TRACE(package);
        const std::string tid = TidOf(package);
        ASSERT_EQ(world.Get(tid).status, "WAIT_BUYER_CONFIRM_GOODS");
        EXPECT_EQ(
            Rows("select status||'|'||waybill_code from tradeorder where tid='" + tid + "'"),
            (std::vector<std::string>(2, "WAIT_BUYER_CONFIRM_GOODS|YT" + std::to_string(package))));
    }
    EXPECT_EQ(Scalar("select count(*) from packageinfo where is_consign=1"), kPackages);
    EXPECT_EQ(Scalar("select count(*) from package_send"), 0);
    EXPECT_EQ(Scalar("select count(*) from oper_log where packageid<>''"), kPackages)
        << "each package logged once";
}

} // namespace
} // namespace daxtest
