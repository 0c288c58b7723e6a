// A package build killed outright (SIGKILL) at random moments loses no
// waybill number: every number the service issued ends stored in exactly one
// package or cancelled at the service. The build runs in a child process
// (this test binary, started again for the one child test) on the waiting
// sub-orders, against the parent's relay, whose waybill service is
// idempotent on the package code as the real one is; the parent kills it
// again and again, then lets a last run finish and reads both ledgers.

#include "packages/PackageBatchBuild.h"
#include "tests/fakes/FakeWaybillService.h"
#include "tests/net/KilledChildRun.h"
#include "tests/packages/PackageBuildFixture.h"
#include "tests/packages/RecordingBuildSink.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace daxtest {
namespace {

constexpr int kTrades = 400;
constexpr int kKills = 24;

// The child: one build of every waiting sub-order's trade, with the relay
// and database root it is given.
TEST(PackageBuildKillChild, Run)
{
    KilledChildRun child;
    if (!child.Open())
        GTEST_SKIP() << "started by PackageBuildKill only";
    CUserTradeDB& db = child.db;

    CPackageInfoList packages;
    CppSQLite3Table waiting =
        db.GetTable("select tid from tradeorder where package_id is null order by tid;");
    for (int row = 0; row < waiting.numRows(); ++row) {
        waiting.setRow(row);
        packages.AddTail(
            std::make_unique<CPackageInfo>(MakePackage({Utf8ToWide(waiting.getStringField(0))})));
    }
    CPackageBatchBuild run(packages, db, child.context);
    run.SetTemplate(kTemplateId, L"t");
    ASSERT_TRUE(run.Open());
    RecordingBuildSink sink;
    CStopEvent stop;
    run.LoadRows(sink, stop);
    run.BuildBatch(sink, stop, L"b");
    std::_Exit(0); // a child that was not killed reports it by its status
}

class PackageBuildKill : public PackageBuildTest {
protected:
    pid_t StartChild()
    {
        return StartKilledChild("PackageBuildKillChild.Run", m_root, m_relay.Url(""));
    }
};

TEST_F(PackageBuildKill, EveryIssuedNumberEndsStoredInOnePackageOrCancelled)
{
    daxfake::FakeWaybillService service;
    service.Serve(m_relay);
    std::wstring orders = L"insert into tradeorder(tid,oid) values";
    for (int i = 0; i < kTrades; ++i) {
        const std::wstring tid = L"T" + std::to_wstring(100000 + i);
        orders += (i ? L",('" : L"('") + tid + L"','" + tid + L"-1')";
    }
    ASSERT_EQ(m_db.ExecDMLWide(orders + L';'), kTrades);
    m_db.close(); // the children have the file to themselves

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Somewhere among the next few applications, at a random point of the
    // exchange or the store that follows it.
    const int kills = KillAtRandomMoments([&] { return StartChild(); }, m_relay, kWaybillGet,
                                          kKills, 10, std::chrono::microseconds(4000), random);
    EXPECT_GE(kills, 20) << "killed during the build";

    const pid_t last = StartChild();
    int status = 0;
    ASSERT_EQ(waitpid(last, &status, 0), last);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the last run ends";

    ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    EXPECT_EQ(Rows("pragma integrity_check;"), std::vector<std::string>{"ok"});
    EXPECT_EQ(Count("packageinfo"), std::to_string(kTrades));
    EXPECT_EQ(Rows("select count(*) from tradeorder where package_id is null"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(Rows("select count(*) from waybill_application where apply_json<>''"),
              std::vector<std::string>{"0"});
    EXPECT_EQ(Count("waybill_uncancelled"), "0");

    std::map<std::string, int> stored;
    for (const std::string& number : Rows("select waybill_code from packageinfo"))
        ++stored[number];
    const auto issued = service.Issued();
    const auto cancelled = service.Cancelled();
    int lost = 0;
    for (const auto& [number, code] : issued) {
        SCOPED_TRACE(number + " for " + code);
        const int packages = stored.count(number) ? stored[number] : 0;
        EXPECT_LE(packages, 1) << "one package per number";
        EXPECT_FALSE(packages > 0 && cancelled.count(number)) << "a stored number was cancelled";
        if (packages == 0 && cancelled.count(number) == 0)
            ++lost;
    }
    EXPECT_EQ(lost, 0) << "issued " << issued.size() << ", stored " << stored.size()
                       << ", cancelled " << cancelled.size();
    for (const auto& [number, count] : stored)
        EXPECT_EQ(issued.count(number), 1u) << number << " was never issued";
}

} // namespace
} // namespace daxtest
