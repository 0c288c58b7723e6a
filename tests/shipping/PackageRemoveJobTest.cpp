/*
 * Runs the package removal job against a scripted relay and checks its log lines, its result, the
 * cancel calls and the local rows. A failed waybill cancellation does not keep a package from
 * being removed, while a consigned package, a removed one or one with a trade sent under its
 * waybill is left as it was. The tests store trades and packages, script the cancellation, run the
 * job and then read the rows back. The job returns 1 when the whole run went through, and 0 after
 * a refusal, a failure or a stop.
 */
#include "shipping/PackageRemoveJob.h"

#include "shipping/PackageFilter.h"
#include "shipping/PackageSendRecords.h"
#include "tests/shipping/PackageJobFixture.h"

using namespace daxtest;

namespace {

class PackageRemoveJobTest : public PackageJobTest {
protected:
    // With the default empty filter the job takes up removed packages as well, and reports them.
    int Run(const std::wstring& filter = L"")
    {
        CPackageRemoveJob job(m_sink, m_stop, nullptr, m_context);
        return job.RunJob(filter);
    }
    /// "dbflag|waybill|sub-orders still in it|package_oid rows" of a package.
    std::string PackageState(int id)
    {
        // The counts come from the tables and not from the package's own counters. A package that
        // does not exist makes at(0) throw.
        const std::string key = std::to_string(id);
        return Rows("select dbflag||'|'||waybill_code||'|'||(select count(*) from tradeorder "
                    "where package_id=" +
                    key + ")||'|'||(select count(*) from package_oid where package_id=" + key +
                    ") from packageinfo where id=" + key)
            .at(0);
    }
    // The ItemImg slot is the one that grows with answered cancellations. It adds up over the
    // cases, so callers compare it with the value before the run.
    int Cancels() const
    {
        return m_counters->pending[static_cast<size_t>(TopApiCounter::ItemImg)].load();
    }
};

} // namespace

// The cancellation's outcome decides the log text, the counter and the result, but not the
// removal.
TEST_F(PackageRemoveJobTest, APackageIsRemovedWhateverItsCancellationGave)
{
    const struct {
        const char* note;
        std::vector<daxfake::RelayAnswer> answers; ///< none: no call expected
        std::wstring account;
        std::wstring outcome; ///< after "运单号：YT<id>"; "取消失败" alone: any reason
        int counted;
        int result; ///< 0 keeps the window open with the failed cancellation's line
    } cases[] = {
        {"cancelled", {CancelAnswer("true")}, kShop, L"取消成功", 1, 1},
        {"refused by the service",
         {CancelAnswer("false")},
         kShop,
         L"取消失败平台未确认取消运单",
         1,
         0},
        {"platform error",
         {{daxfake::FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.cancel-failed",
                                                   "运单已使用")}},
         kShop,
         L"取消失败",
         0,
         0},
        {"account without login data", {}, L"别的店", L"取消失败", 0, 0},
    };
    // Each case gets its own package and trade: the second uses package 2 and trade 200 with the
    // sub-orders 200a and 200b.
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        ++id;
        const std::wstring tid = std::to_wstring(id * 100);
        AddTrade(tid, {{tid + L"a"}, {tid + L"b"}}, id);
        PackageRow row{id, {{tid, tid + L"a"}, {tid, tid + L"b"}}};
        row.account = c.account;
        AddPackage(row);
        m_relay.Script(kWaybillCancel, c.answers);
        const int callsBefore = m_relay.CallCount(kWaybillCancel);
        const int countedBefore = Cancels();
        m_sink = {};

        // The filter keeps the packages of earlier cases out, whose lines would otherwise add to
        // the four expected below.
        EXPECT_EQ(Run(PackageIdsFilter(std::vector<int>{id})), c.result);
        const std::wstring key = std::to_wstring(id);
        ASSERT_EQ(m_sink.lines.size(), 4u);
        const std::wstring start = L"序号：1\t包裹号:P" + key + L"  运单号：YT" + key + c.outcome;
        // Only the start and the tail are compared, because the reason between them depends on how
        // the cancellation failed.
        EXPECT_EQ(m_sink.lines[1].substr(0, start.size()), start);
        const std::wstring tail = L"\t买家旺旺:买家" + key + L"\t交易数:2 订单数:2\t执行删除";
        EXPECT_EQ(m_sink.lines[1].substr(m_sink.lines[1].size() - tail.size()), tail);
        EXPECT_EQ(m_sink.lines[2], L"序号：1\t包裹号:P" + key + L"\t删除成功");
        EXPECT_TRUE(m_sink.ErrorLines().empty()) << "the removal's lines are ordinary";
        // The package's row stays with its waybill code, while both sub-orders are released and
        // both package_oid rows are gone.
        EXPECT_EQ(PackageState(id), "1|YT" + WideToUtf8A(key) + "|0|0");
        EXPECT_EQ(m_relay.CallCount(kWaybillCancel) - callsBefore, c.answers.empty() ? 0 : 1);
        // The platform error is a call that counts 0, while "false" is a proper answer and counts
        // 1 like "true".
        EXPECT_EQ(Cancels() - countedBefore, c.counted) << "an answered call counts";
    }
    for (const auto& call : Sent(kWaybillCancel)) {
        EXPECT_EQ(call.at("session"), "sess-1");
        EXPECT_NE(call.at("waybill_code").find("YT"), std::string::npos);
        EXPECT_EQ(call.at("cp_code"), "YTO");
    }
}

// Package 3 is both consigned and removed and gets the text for consigned ones, so that check has
// to come first.
TEST_F(PackageRemoveJobTest, ConsignedAndRemovedPackagesAreReportedAndKept)
{
    AddTrade(L"100", {{L"a1"}}, 1);
    AddPackage({1, {{L"100", L"a1"}}, 1, 0});
    AddPackage({2, {{L"200", L"b1"}}, 0, 1});
    AddPackage({3, {{L"300", L"c1"}}, 1, 1});

    EXPECT_EQ(Run(), 0) << "the refusals keep the window open";
    EXPECT_EQ(m_sink.lines,
              (std::vector<std::wstring>{
                  L"开始删除包裹",
                  L"序号：1\t包裹号:P1\t买家旺旺:买家1\t交易数:1 "
                  L"订单数:1\t该包裹已发货，不能执行删除操作",
                  L"序号：2\t包裹号:P2\t买家旺旺:买家2\t交易数:1 订单数:1  该包裹已被删除",
                  L"序号：3\t包裹号:P3\t买家旺旺:买家3\t交易数:1 "
                  L"订单数:1\t该包裹已发货，不能执行删除操作",
                  L"完成删除包裹",
              }));
    EXPECT_EQ(m_relay.CallCount(kWaybillCancel), 0);
    // Not removed, with its sub-order and its package_oid row still in place.
    EXPECT_EQ(PackageState(1), "0|YT1|1|1");
}

TEST_F(PackageRemoveJobTest, StopEndsTheRunBeforeTheNextPackage)
{
    for (int id = 1; id <= 3; ++id)
        AddPackage({id, {{std::to_wstring(id * 100), L"x" + std::to_wstring(id)}}});
    m_relay.Respond(kWaybillCancel, [](const daxfake::RelayCall&) { return CancelAnswer("true"); });
    // The stop is set from within the line that reports the first removal, so package 1 is
    // finished and package 2 has not begun.
    m_sink.onLine = [this](const std::wstring& line) {
        if (line.ends_with(L"\t删除成功"))
            m_stop.Set();
    };

    EXPECT_EQ(Run(), 0) << "a stopped run leaves the window open";
    EXPECT_EQ(m_sink.lines.back(), L"退出删除包裹");
    EXPECT_EQ(m_sink.status, L"退出删除包裹");
    // One call and one removed row together show that the other two packages were not touched on
    // either side.
    EXPECT_EQ(m_relay.CallCount(kWaybillCancel), 1);
    EXPECT_EQ(Scalar("select count(*) from packageinfo where dbflag=1"), 1);
}

TEST_F(PackageRemoveJobTest, AFailedLocalRemovalChangesNothingAndFailsTheRun)
{
    AddTrade(L"100", {{L"a1"}}, 1);
    AddPackage({1, {{L"100", L"a1"}}});
    AddTrade(L"200", {{L"b1"}}, 2);
    AddPackage({2, {{L"200", L"b1"}}});
    m_relay.Respond(kWaybillCancel, [](const daxfake::RelayCall&) { return CancelAnswer("true"); });
    // Aborts one step of package 1's removal, the delete from package_oid, so the steps around it
    // have to be undone too. Package 2 is not affected.
    Exec(L"create trigger refuse before delete on package_oid when old.package_id=1 "
         L"begin select raise(abort,'refused'); end;");

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(m_sink.ErrorLines(), (std::vector<std::wstring>{L"序号：1\t包裹号:P1\t删除失败"}));
    EXPECT_EQ(PackageState(1), "0|YT1|1|1") << "all three changes or none";
    EXPECT_EQ(PackageState(2), "1|YT2|0|0") << "the run goes on";
}

// Trades already on their way under the package's number (or perhaps: a send
// recorded without its answer) would travel with a cancelled waybill.
TEST_F(PackageRemoveJobTest, APackageWithATradeShippedUnderItIsNeitherCancelledNorRemoved)
{
    const struct {
        const char* note;
        std::vector<OrderRow> first; ///< trade 100's sub-orders: a1 packed
        bool recorded;               ///< a send of trade 200 recorded
        // Also picks the waybill written to a1: the package's own number, or YT999.
        bool refused;
    } cases[] = {
        {"one trade shipped", {{L"a1", L"WAIT_BUYER_CONFIRM_GOODS"}}, false, true},
        {"a send without its answer", {{L"a1"}}, true, true},
        {"shipped under another number", {{L"a1", L"WAIT_BUYER_CONFIRM_GOODS"}}, false, false},
    };
    m_relay.Respond(kWaybillCancel, [](const daxfake::RelayCall&) { return CancelAnswer("true"); });
    // The test writes a send record itself, so the table must exist before the job runs.
    ASSERT_TRUE(EnsurePackageSendTable(m_db));
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        ++id;
        // Trades 100 and 200 are stored anew in each case, under the next package id.
        ClearTrades();
        AddTrade(L"100", c.first, id);
        AddTrade(L"200", {{L"b1"}}, id);
        // In the last case a1 went out under YT999 while the package carries YT3, so cancelling
        // YT3 affects no trade on its way.
        const std::wstring waybill = c.refused ? L"YT" + std::to_wstring(id) : L"YT999";
        Exec(L"update tradeorder set waybill_code=" + SqlQuote(waybill) + L" where oid='a1';");
        AddPackage({id, {{L"100", L"a1"}, {L"200", L"b1"}}});
        if (c.recorded) {
            CPackageInfo package;
            package.id = id;
            Exec(L"begin;" + BuildPackageSendRecordSql(package, L"200", {L"b1"}, L"") + L"commit;");
        }
        const int cancelsBefore = m_relay.CallCount(kWaybillCancel);
        m_sink = {};

        // Earlier packages are still in packageinfo, so the run is limited to this case's package.
        EXPECT_EQ(Run(SinglePackageFilter(id)), c.refused ? 0 : 1);
        const std::string key = std::to_string(id);
        if (c.refused) {
            EXPECT_EQ(m_sink.ErrorLines(),
                      (std::vector<std::wstring>{L"序号：1\t包裹号:P" + Utf8ToWide(key) +
                                                 L"\t买家旺旺:买家" + Utf8ToWide(key) +
                                                 L"\t交易数:2 订单数:2\t该包裹已有订单发货，"
                                                 L"不能执行删除操作"}));
            // The refusal must come before the cancel call, since a cancelled waybill could not be
            // restored by keeping the package.
            EXPECT_EQ(m_relay.CallCount(kWaybillCancel), cancelsBefore);
            EXPECT_EQ(PackageState(id), "0|YT" + key + "|2|2");
        } else {
            EXPECT_EQ(m_relay.CallCount(kWaybillCancel), cancelsBefore + 1);
            EXPECT_EQ(PackageState(id), "1|YT" + key + "|0|0");
        }
    }
}
