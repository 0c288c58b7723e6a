/*
 * Checks what a run over packages sends to the platform, writes to the database and tells the
 * user. A test stores trades and packages, scripts relay answers where the default will not do,
 * calls Run, and then compares the sent calls, the lines in m_sink and the rows of tradeorder,
 * packageinfo, oper_log and package_send. The later tests turn on the package_send record: it
 * outlives a send whose answer was not learnt, and the next run settles it by asking the platform.
 * A result of 1 lets the window close, while 0 keeps it open and does not always mean an error.
 */
#include "shipping/PackageConsignmentJob.h"

#include "net/LogisticsCalls.h"
#include "shipping/PackageFilter.h"
#include "shipping/PackageSendRecords.h"
#include "tests/shipping/PackageJobFixture.h"
#include "tests/support/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace daxtest;

namespace {

class PackageConsignmentJobTest : public PackageJobTest {
protected:
    // Builds a new job for each call, so a second run knows about the first only through the
    // database, the relay and the events, as after a restart of the program.
    int Run(const std::wstring& filter = L"")
    {
        CPackageConsignmentJob job(m_sink, m_stop, &m_cancel, m_context);
        return job.RunJob(filter);
    }
    /// "status|waybill|cp|consign_time==dbmodified" of a sub-order.
    std::string OrderState(const std::string& oid)
    {
        // The last column is 1 when both times are equal and 19 characters long, the length of
        // "2026-01-01 00:00:00". With no consign_time the comparison is null rather than 0, which
        // is why kUnsent ends in <null>.
        const auto rows = Rows("select status,waybill_code,cp_code,consign_time=dbmodified and "
                               "length(consign_time)=19 from tradeorder where oid='" +
                               oid + "';");
        // An unknown sub-order gives an empty string, which matches neither constant below, so a
        // mistyped oid fails the check.
        return rows.empty() ? "" : rows.front();
    }

    // Handed to the job by pointer beside m_stop. Tests that stop a run set both events and have
    // to reset both before the next run.
    ManualResetEvent m_cancel;
};

constexpr const char* kUnsent = "WAIT_SELLER_SEND_GOODS|<null>|<null>|<null>";
// Holds waybill YT1 and therefore fits only sub-orders shipped with package 1; package 2 ships
// under YT2.
constexpr const char* kShipped = "WAIT_BUYER_CONFIRM_GOODS|YT1|YTO|1";

} // namespace

// Valid sub-orders against the package's: equal sends the whole trade, more
// splits it (only the package's, in tidex order), fewer warns and still sends
// the whole trade.
TEST_F(PackageConsignmentJobTest, ValidSubOrderCountChoosesWhatIsSent)
{
    // One trade for each outcome, as valid against packed: trade 100 has 2 and 2, trade 200 has 3
    // and 2, and trade 300 has 1 and 2, since c2 is under refund.
    AddTrade(L"100", {{L"a1"}, {L"a2"}});
    AddTrade(L"200", {{L"b1"}, {L"b2"}, {L"b3"}});
    AddTrade(L"300", {{L"c1"}, {L"c2", L"WAIT_SELLER_SEND_GOODS", L"WAIT_SELLER_AGREE"}});
    AddPackage({1,
                {{L"100", L"a1"},
                 {L"100", L"a2"},
                 {L"200", L"b3"},
                 {L"200", L"b1"},
                 {L"300", L"c1"},
                 {L"300", L"c2"}}});

    EXPECT_EQ(Run(), 0) << "the warning fails the run";
    // Each entry is the trade and its sub-order list, with "-" for a send without a list. The list
    // reads b3,b1 because that is the order in the package, not the order in which the sub-orders
    // were stored.
    EXPECT_EQ(SentTrades(), (std::vector<std::string>{"100|-", "200|b3,b1", "300|-"}));
    for (const auto& params : Sent(kOfflineSend)) {
        EXPECT_EQ(params.at("session"), "sess-1");
        EXPECT_EQ(params.at("consign_pkgs"), "[{\"company_code\":\"YTO\",\"out_sid\":\"YT1\"}]\n");
    }
    EXPECT_EQ(m_sink.ErrorLines(),
              (std::vector<std::wstring>{L"订单号:300 当前发货子订单数:2 有效订单数:1 "
                                         L"请核对当前交易，有退换货订单"}));
    EXPECT_TRUE(WaitForCalls(kQimenEvent, 3)) << "QIMEN_CP_OUT before each send";
    for (const auto& params : Sent(kQimenEvent))
        EXPECT_NE(params.at("status").find("QIMEN_CP_OUT"), std::string::npos);
    EXPECT_EQ(OrderState("c2"), kShipped) << "a warned trade is still sent and written";
    EXPECT_EQ(OrderState("b2"), kUnsent) << "a sub-order of another package stays";
    // The warning costs the run its result but not the package its mark: all three sends were
    // accepted.
    EXPECT_EQ(Scalar("select is_consign from packageinfo where id=1"), 1);
}

TEST_F(PackageConsignmentJobTest, AcceptedTradesAreWrittenBackAndThePackageMarked)
{
    // The trailing 1 links the sub-orders to package 1; the count on package_id further down shows
    // that the write-back keeps this link.
    AddTrade(L"100", {{L"a1"}, {L"a2"}}, 1);
    AddTrade(L"200", {{L"b1"}}, 1);
    AddPackage({1, {{L"100", L"a1"}, {L"100", L"a2"}, {L"200", L"b1"}}});

    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(m_sink.lines,
              (std::vector<std::wstring>{
                  L"开始包裹发货",
                  L"序号：1\t包裹号:P1\t买家旺旺:买家1\t交易数:3 订单数:3\t开始执行发货",
                  L"订单号:100 发货",
                  L"订单号:200 发货",
                  L"序号：1\t包裹号:P1\t发货成功",
                  L"完成包裹发货",
              }));
    EXPECT_EQ(m_sink.status, L"完成包裹发货");
    for (const char* oid : {"a1", "a2", "b1"})
        EXPECT_EQ(OrderState(oid), kShipped) << oid;
    EXPECT_EQ(Rows("select status,dbmodified from trade order by tid"),
              (std::vector<std::string>{"WAIT_SELLER_SEND_GOODS|2026-01-01 00:00:00",
                                        "WAIT_SELLER_SEND_GOODS|2026-01-01 00:00:00"}))
        << "the trade rows are left alone";
    EXPECT_EQ(Scalar("select count(*) from tradeorder where package_id=1"), 3);
    // One log row per sub-order, with an empty packageid, followed by one for the package, with
    // empty tid and oid. Other tests count package marks by that packageid.
    EXPECT_EQ(Rows("select tid,oid,packageid,opertype,desc,length(created) from oper_log "
                   "order by id"),
              (std::vector<std::string>{"100|a1||7|P1|19", "100|a2||7|P1|19", "200|b1||7|P1|19",
                                        "||1|7|P1|19"}));
    // Compared with b1 because trade 200 is sent last; the time of trade 100 may differ.
    EXPECT_EQ(Scalar("select count(*) from packageinfo p, tradeorder o where p.id=1 and "
                     "p.is_consign=1 and o.oid='b1' and p.consign_time=o.consign_time"),
              1)
        << "the package carries the time of its last accepted send";
}

// The second trade of a package fails: the first stays written, the package
// is not marked, and a second run sends every trade again.
TEST_F(PackageConsignmentJobTest, AFailedTradeLeavesTheOthersWrittenAndThePackageUnmarked)
{
    const struct {
        const char* note;
        daxfake::RelayAnswer answer;
        const wchar_t* reason; ///< empty: any non-empty reason
    } cases[] = {
        {"not confirmed", SendNotConfirmed(), L"平台未确认发货"},
        {"platform error", SendRefused(), L""},
    };
    int package = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        ++package;
        // Package 1 holds trades 11 and 12, package 2 holds 21 and 22, so the two cases share no
        // rows.
        const std::wstring first = std::to_wstring(package * 10 + 1);
        const std::wstring second = std::to_wstring(package * 10 + 2);
        AddTrade(first, {{first + L"a"}});
        AddTrade(second, {{second + L"a"}});
        AddPackage({package, {{first, first + L"a"}, {second, second + L"a"}}});
        // Only the second trade gets the failing answer; the first falls back to the relay's
        // default, which confirms.
        ScriptSends({{WideToUtf8A(second), c.answer}});
        // A reason an earlier call left must not show.
        g_LogisticsErrorText.Set(L"旧的错误");
        m_sink = {};

        // Limited to one package: the one from the previous case is still unmarked and would
        // otherwise be taken up again.
        EXPECT_EQ(Run(SinglePackageFilter(package)), 0);
        const auto errors = m_sink.ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        const std::wstring head = L"订单号:" + second + L" 发货失败，错误信息:";
        EXPECT_EQ(errors[0].substr(0, head.size()), head);
        EXPECT_EQ(errors[0].find(L"旧的错误"), std::wstring::npos);
        if (*c.reason)
            EXPECT_EQ(errors[0], head + c.reason);
        else
            EXPECT_GT(errors[0].size(), head.size());
        // The last line closes the run, so the package's own result is the one before it.
        EXPECT_EQ(m_sink.lines[m_sink.lines.size() - 2],
                  L"序号：1\t包裹号:P" + std::to_wstring(package) + L"  发货失败");
        // The first 24 characters are just the status. The waybill is left out of the comparison
        // because it changes with the package.
        EXPECT_EQ(OrderState(WideToUtf8A(first) + "a").substr(0, 24), "WAIT_BUYER_CONFIRM_GOODS");
        EXPECT_EQ(OrderState(WideToUtf8A(second) + "a"), kUnsent);
        EXPECT_EQ(Scalar("select is_consign from packageinfo where id=" + std::to_string(package)),
                  0);
        // Covers both kinds of log row: none for the refused trade, and none with a packageid,
        // since no package has been marked so far.
        EXPECT_EQ(Scalar("select count(*) from oper_log where tid='" + WideToUtf8A(second) +
                         "' or packageid<>''"),
                  0);
    }
    // The relay keeps the calls of earlier runs, so the new ones are cut out by position. Clearing
    // the script lets trade 12 be confirmed this time.
    const size_t sentBefore = SentTrades().size();
    ScriptSends({});
    m_sink = {};
    // The first trade left under this waybill already: only the second is sent.
    EXPECT_EQ(Run(SinglePackageFilter(1)), 1);
    EXPECT_TRUE(m_sink.ErrorLines().empty());
    const auto sent = SentTrades();
    EXPECT_EQ(std::vector<std::string>(sent.begin() + sentBefore, sent.end()),
              std::vector<std::string>{"12|-"});
    EXPECT_EQ(m_sink.lines[2], L"订单号:11 已随本包裹发货");
    EXPECT_EQ(m_sink.lines[m_sink.lines.size() - 2], L"序号：1\t包裹号:P1\t发货成功");
    EXPECT_EQ(Scalar("select is_consign from packageinfo where id=1"), 1);
    EXPECT_EQ(Scalar("select count(*) from oper_log where packageid='1'"), 1);
}

// The first trade fails and the second ships: the re-run sends the first
// only and then marks the package, at the time of its last send.
TEST_F(PackageConsignmentJobTest, ARerunFinishesAPackageWhoseLastTradeShippedFirst)
{
    AddTrade(L"100", {{L"a1"}, {L"a2"}});
    AddTrade(L"200", {{L"b1"}});
    AddPackage({1, {{L"100", L"a1"}, {L"100", L"a2"}, {L"200", L"b1"}}});
    // Refuses trade 100 only. Trade 200 still goes out afterwards, so a failed trade does not hold
    // back the rest of its package.
    ScriptSends({{"100", SendRefused()}});
    ASSERT_EQ(Run(), 0);
    ASSERT_EQ(SentTrades(), (std::vector<std::string>{"100|-", "200|-"}));
    ScriptSends({});
    m_sink = {};

    // Round 0 sends trade 100 and marks the package; round 1 meets a marked package and must
    // change nothing, so the same expectations serve both. The result of Run is not compared,
    // because a skipped package affects it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Run();
        EXPECT_EQ(SentTrades(), (std::vector<std::string>{"100|-", "200|-", "100|-"}))
            << "nothing goes out twice";
        EXPECT_EQ(OrderState("a2"), kShipped);
        // Trade 200 stands last in the package but was sent in the earlier run, so the package
        // takes its time from a1.
        EXPECT_EQ(Scalar("select count(*) from packageinfo p, tradeorder o where p.id=1 and "
                         "p.is_consign=1 and o.oid='a1' and p.consign_time=o.consign_time"),
                  1);
        EXPECT_EQ(Scalar("select count(*) from oper_log where packageid='1'"), 1);
    }
}

// Sent whole, the platform marks every sub-order of the trade shipped: the
// package's sub-orders are listed whenever the trade has any other one.
TEST_F(PackageConsignmentJobTest, ATradeWithSubOrdersOutsideThePackageIsSentWithItsList)
{
    // Counting valid sub-orders alone would not do here. In the second case r1 and r2 are valid
    // and both are packed, 2 against 2, yet r3 and r4 also belong to the trade, so the list must
    // be sent. With nothing stored locally, the count is 0 against 1: that warns, and the list is
    // sent because no local row shows the trade to be complete.
    const struct {
        const char* note;
        std::vector<OrderRow> stored; ///< of trade 900
        std::vector<std::wstring> packed;
        const char* sent;
        bool warned = false; ///< a packed sub-order is not known to wait
    } cases[] = {
        {"a refunding sub-order left out",
         {{L"r1"}, {L"r2", L"WAIT_SELLER_SEND_GOODS", L"WAIT_SELLER_AGREE"}},
         {L"r1"},
         "900|r1"},
        {"a refund in progress and one finished",
         {{L"r1"},
          {L"r2"},
          {L"r3", L"WAIT_SELLER_SEND_GOODS", L"WAIT_SELLER_AGREE"},
          {L"r4", L"TRADE_CLOSED", L"SUCCESS"}},
         {L"r2", L"r1"},
         "900|r2,r1"},
        {"one shipped under another waybill",
         {{L"r1"}, {L"r2", L"WAIT_BUYER_CONFIRM_GOODS"}},
         {L"r1"},
         "900|r1"},
        {"every sub-order packed", {{L"r1"}, {L"r2"}}, {L"r1", L"r2"}, "900|-"},
        {"not stored locally", {}, {L"r1"}, "900|r1", true},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        ++id;
        // The cases reuse trade 900, so the rows of the previous one have to go first.
        ClearTrades();
        if (!c.stored.empty())
            AddTrade(L"900", c.stored, id);
        PackageRow row{id};
        for (const auto& oid : c.packed)
            row.tidOids.push_back({L"900", oid});
        AddPackage(row);
        const size_t before = SentTrades().size();
        m_sink = {};

        EXPECT_EQ(Run(SinglePackageFilter(id)), c.warned ? 0 : 1);
        // Asserted rather than expected, because the next check reads the last entry. Exactly one
        // new send also rules out a split into several calls.
        ASSERT_EQ(SentTrades().size(), before + 1);
        EXPECT_EQ(SentTrades().back(), c.sent);
        EXPECT_EQ(m_sink.ErrorLines().size(), c.warned ? 1u : 0u);
        // Packed sub-orders must have moved to shipped, while those outside the package keep the
        // status they were stored with, whatever it was.
        for (const auto& order : c.stored) {
            const bool packed =
                std::find(c.packed.begin(), c.packed.end(), order.oid) != c.packed.end();
            EXPECT_EQ(
                Rows("select status from tradeorder where oid='" + WideToUtf8A(order.oid) + "'")
                    .at(0),
                packed ? "WAIT_BUYER_CONFIRM_GOODS" : WideToUtf8A(order.status))
                << WideToUtf8A(order.oid);
        }
    }
}

TEST_F(PackageConsignmentJobTest, ConsignedAndRemovedPackagesAreNotSentAgain)
{
    AddTrade(L"100", {{L"a1"}});
    AddTrade(L"200", {{L"b1"}});
    AddTrade(L"300", {{L"c1"}});
    // After the trades come the consigned flag and then the removed flag: package 1 is already
    // consigned, package 2 is removed, and package 3 is the only one left to send.
    AddPackage({1, {{L"100", L"a1"}}, 1});
    AddPackage({2, {{L"200", L"b1"}}, 0, 1});
    AddPackage({3, {{L"300", L"c1"}}});

    EXPECT_EQ(Run(), 0) << "the skipped package's line keeps the window open";
    EXPECT_EQ(m_sink.lines[1], L"序号：1\t包裹号:P1\t买家旺旺:买家1\t交易数:1 订单数:1"
                               L"\t该包裹已发货，不执行重复发货");
    EXPECT_EQ(m_sink.lines[2],
              L"序号：2\t包裹号:P3\t买家旺旺:买家3\t交易数:1 订单数:1\t开始执行发货")
        << "the row number counts the skipped package; the removed one is not selected";
    EXPECT_EQ(SentTrades(), (std::vector<std::string>{"300|-"}));

    m_sink = {};
    // No match is not a failure: the run writes just its opening and closing lines and returns 1.
    EXPECT_EQ(Run(PackageIdsFilter(std::vector<int>{99})), 1) << "a filter matching nothing";
    EXPECT_EQ(m_sink.lines, (std::vector<std::wstring>{L"开始包裹发货", L"完成包裹发货"}));
}

// Stop while a send is in flight: that send reports the cancellation and no
// further trade goes out; every package is still reported.
TEST_F(PackageConsignmentJobTest, StopDuringASlowSendSendsNothingMore)
{
    AddTrade(L"100", {{L"a1"}});
    AddTrade(L"200", {{L"b1"}});
    AddTrade(L"300", {{L"c1"}});
    AddPackage({1, {{L"100", L"a1"}}});
    AddPackage({2, {{L"200", L"b1"}, {L"300", L"c1"}}});
    // The answer for trade 100 is held back so that the stop arrives while that send is still
    // waiting.
    ScriptSends({{"100", SendConfirmed(400)}});

    // Waits until the relay has seen the first send before setting the events. Set any earlier,
    // they could stop the run before anything went out, and the result would be "not sent" instead
    // of "unknown".
    std::thread stopper([&] {
        WaitForCalls(kOfflineSend, 1);
        m_stop.Set();
        m_cancel.Set();
    });
    const int result = Run();
    stopper.join();

    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_relay.CallCount(kOfflineSend), 1);
    EXPECT_EQ(m_sink.lines.back(), L"退出包裹发货");
    EXPECT_EQ(m_sink.status, L"退出包裹发货");
    const auto errors = m_sink.ErrorLines();
    // Three errors for two packages: trade 100 has an unknown result, while 200 and 300 were never
    // sent. The two texts must stay distinct, because only the first asks the user to check on the
    // platform.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], L"订单号:100 发货失败，错误信息:已停止，发货结果未知，请到平台核对")
        << "the answer of the send in flight is not known";
    EXPECT_EQ(errors[1], L"订单号:200 发货失败，错误信息:已停止，未发货");
    EXPECT_EQ(m_sink.lines[m_sink.lines.size() - 2], L"序号：2\t包裹号:P2  发货失败");
    EXPECT_EQ(Scalar("select count(*) from packageinfo where is_consign=1"), 0);
}

// A local write that fails after the platform took the trade: red line and
// program log naming trade and waybill, nothing of that trade written, no
// mark; the trades before it stay written.
TEST_F(PackageConsignmentJobTest, AFailedWriteBackIsReportedAndLeavesNothingHalfWritten)
{
    AddTrade(L"100", {{L"a1"}});
    AddTrade(L"200", {{L"b1"}, {L"b2"}});
    AddPackage({1, {{L"100", L"a1"}, {L"200", L"b1"}, {L"200", L"b2"}}});
    AddTrade(L"300", {{L"c1"}});
    AddPackage({2, {{L"300", L"c1"}}});
    // Refuses b2 alone, so b1 can show whether the trade is written as a unit: if b1 were kept,
    // the trade would be half shipped locally.
    Exec(L"create trigger refuse_b2 before update on tradeorder when new.oid='b2' "
         L"begin select raise(abort,'refused'); end;");
    // Reacts only to the mark of package 2. The update of c1 succeeds by itself and must be undone
    // together with the mark.
    Exec(L"create trigger refuse_mark before update of is_consign on packageinfo when new.id=2 "
         L"begin select raise(abort,'refused'); end;");
    // Has to exist before the run, so that it catches the lines the run logs.
    LogCapture log;

    EXPECT_EQ(Run(), 0);
    // The failure in package 1 does not end the run: package 2 is still sent and reports its own
    // failure, under waybill YT2.
    EXPECT_EQ(m_sink.ErrorLines(),
              (std::vector<std::wstring>{L"平台发货成功，本地更新失败 订单号:200 运单号:YT1",
                                         L"平台发货成功，本地更新失败 订单号:300 运单号:YT2"}));
    EXPECT_NE(log.Lines().size(), 0u);
    bool logged = false;
    for (const auto& line : log.Lines())
        logged = logged || line.find("订单号:200 运单号:YT1") != std::string::npos;
    EXPECT_TRUE(logged) << "the failure is in the program log too";
    EXPECT_EQ(OrderState("a1"), kShipped);
    EXPECT_EQ(OrderState("b1"), kUnsent) << "the trade's write-back is one transaction";
    EXPECT_EQ(OrderState("c1"), "WAIT_SELLER_SEND_GOODS|<null>|<null>|<null>")
        << "the mark shares the last trade's transaction";
    // The log rows share the fate of the trade's transaction, so only a1, whose trade was written
    // completely, has one.
    EXPECT_EQ(Rows("select tid,oid from oper_log order by id"),
              (std::vector<std::string>{"100|a1"}));
    EXPECT_EQ(Scalar("select count(*) from packageinfo where is_consign=1"), 0);
}

TEST_F(PackageConsignmentJobTest, PackagesWithoutUsableTradesAreNeitherSentNorMarked)
{
    // The first four texts yield no list of trades at all and share one message. The last is a
    // proper array whose first element lacks a tid, and that gets a message of its own.
    const struct {
        const char* note;
        std::wstring tidex;
        std::vector<std::wstring> errors;
    } cases[] = {
        {"empty", L"", {L"包裹没有订单信息"}},
        {"not JSON", L"tid=100", {L"包裹没有订单信息"}},
        {"an object", L"{\"tid\":\"100\",\"oids\":[{\"oid\":\"a1\"}]}", {L"包裹没有订单信息"}},
        {"empty array", L"[]", {L"包裹没有订单信息"}},
        {"element without tid",
         L"[{\"oids\":[{\"oid\":\"a1\"}]},{\"tid\":\"100\",\"oids\":[{\"oid\":\"a1\"}]}]",
         {L"包裹中有订单没有订单号，不执行发货"}},
    };
    AddTrade(L"100", {{L"a1"}});
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        PackageRow row{++id};
        // Stored as raw text instead of through tidOids, which the other tests use for well-formed
        // lists.
        row.tidex = c.tidex;
        AddPackage(row);
        m_sink = {};
        EXPECT_EQ(Run(SinglePackageFilter(id)), 0);
        EXPECT_EQ(m_sink.ErrorLines(), c.errors);
        EXPECT_EQ(m_sink.lines[m_sink.lines.size() - 2],
                  L"序号：1\t包裹号:P" + std::to_wstring(id) + L"  发货失败");
        EXPECT_EQ(Scalar("select is_consign from packageinfo where id=" + std::to_string(id)), 0);
        // Sends of trade 100 pass here; an entry with an empty trade id would begin with "|" and
        // fail.
        for (const auto& trade : SentTrades())
            EXPECT_EQ(trade.substr(0, 4), "100|") << "no send with an empty trade id";
    }
}

TEST_F(PackageConsignmentJobTest, CountValidOrdersCountsWaitingUnrefundedSubOrders)
{
    // Two of the five count: a1, and a2 whose refund was closed without success. a3 was refunded,
    // a4 has already shipped and a5 is closed. The quote in the trade id checks that the query
    // escapes it.
    AddTrade(L"1'00", {{L"a1"},
                       {L"a2", L"WAIT_SELLER_SEND_GOODS", L"CLOSED"},
                       {L"a3", L"WAIT_SELLER_SEND_GOODS", L"SUCCESS"},
                       {L"a4", L"WAIT_BUYER_CONFIRM_GOODS"},
                       {L"a5", L"TRADE_CLOSED"}});
    // Counting is called directly, without RunJob, and the job accepts a null cancel event for it.
    CPackageConsignmentJob job(m_sink, m_stop, nullptr, m_context);
    EXPECT_EQ(job.CountValidOrders(L"1'00"), 2);
    EXPECT_EQ(job.CountValidOrders(L"999"), 0);
}

// A send recorded by a run that never learnt its answer (killed, stopped):
// the platform is asked first and decides; nothing goes out twice.
TEST_F(PackageConsignmentJobTest, ARecordedSendIsAskedAboutBeforeAnythingIsSent)
{
    // Builds a platform answer that shows the trade as shipped. An empty tid or oid is a
    // placeholder, filled in by the loop below once the ids of the case are known.
    const auto details = [](const char* tid, const char* order) {
        return daxfake::RelayAnswer{std::string("{\"trade_fullinfo_get_response\":{\"trade\":{"
                                                "\"tid\":\"") +
                                    tid +
                                    "\",\"status\":\"WAIT_BUYER_CONFIRM_GOODS\","
                                    "\"modified\":\"2026-02-03 04:05:06\","
                                    "\"orders\":{\"order\":[" +
                                    order + "]}}}}"};
    };
    // The records column decides the rest: 0 means the outcome became known, so the run returns 1
    // and the package is marked; 1 means it stayed open, so nothing is sent, the run returns 0 and
    // the package stays unmarked.
    const struct {
        const char* note;
        bool platformShipped;                      ///< by the fixture's platform
        std::vector<daxfake::RelayAnswer> answers; ///< the details instead
        int sends;
        const char* state; ///< of the sub-order afterwards
        std::wstring line; ///< the trade's line (a prefix for errors)
        int records;       ///< left afterwards
    } cases[] = {
        {"the platform took it",
         true,
         {},
         0,
         "WAIT_BUYER_CONFIRM_GOODS|2026-02-03 04:05:06",
         L"平台已发货，本地已更新",
         0},
        {"it still waits", false, {}, 1, "WAIT_BUYER_CONFIRM_GOODS|", L"发货", 0},
        {"the platform cannot be asked",
         false,
         {{daxfake::FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                                   "isv.invalid-parameter", "参数错误")}},
         0,
         "WAIT_SELLER_SEND_GOODS|<null>",
         L"上次发货结果未知，不执行发货，错误信息:查询平台订单失败",
         1},
        {"shipped under another number",
         false,
         {details("", R"({"oid":"","status":"WAIT_BUYER_CONFIRM_GOODS","invoice_no":"SF9"})")},
         0,
         "WAIT_SELLER_SEND_GOODS|<null>",
         L"上次发货结果未知，不执行发货，错误信息:平台已用运单号SF9发货",
         1},
        {"the answer of another trade",
         false,
         {details("1", R"({"oid":"","status":"WAIT_BUYER_CONFIRM_GOODS"})")},
         0,
         "WAIT_SELLER_SEND_GOODS|<null>",
         L"上次发货结果未知，不执行发货，错误信息:查询平台订单失败:返回的订单号1不是所请求的订单",
         1},
    };
    // The record is inserted before any job has run, so the table must be created here first.
    ASSERT_TRUE(EnsurePackageSendTable(m_db));
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        ++id;
        const std::wstring tid = std::to_wstring(id * 100);
        const std::wstring oid = tid + L"a";
        AddTrade(tid, {{oid}});
        AddPackage({id, {{tid, oid}}});
        CPackageInfo package;
        package.id = id;
        package.waybill_code = L"YT" + std::to_wstring(id);
        // Plants what an interrupted run leaves behind: a record for this trade and sub-order
        // under the package's waybill, while the sub-order itself still waits locally.
        Exec(L"begin;" + BuildPackageSendRecordSql(package, tid, {oid}, L"2026-02-03 04:05:00") +
             L"commit;");
        if (c.platformShipped)
            m_platformShipped.insert(WideToUtf8A(oid));
        std::vector<daxfake::RelayAnswer> answers;
        for (auto answer : c.answers) {
            // The canned answers name this case's trade and sub-order.
            const auto put = [&](const std::string& key, const std::string& value) {
                // Replaces only an empty value. The case that answers with tid "1" has no empty
                // tid, so its foreign number stays and the mismatch is what the job sees.
                const std::string empty = "\"" + key + "\":\"\"";
                const size_t at = answer.body.find(empty);
                if (at != std::string::npos)
                    answer.body.replace(at, empty.size(), "\"" + key + "\":\"" + value + "\"");
            };
            put("tid", WideToUtf8A(tid));
            put("oid", WideToUtf8A(oid));
            answers.push_back(answer);
        }
        // With an empty list the fixture's own platform answers, from m_platformShipped: shipped
        // in the first case, still waiting in the second.
        m_relay.Script(kFullinfo, answers);
        const int sendsBefore = m_relay.CallCount(kOfflineSend);
        m_sink = {};

        EXPECT_EQ(Run(SinglePackageFilter(id)), c.records == 0 ? 1 : 0);
        EXPECT_EQ(m_relay.CallCount(kOfflineSend) - sendsBefore, c.sends);
        // The relay counts over all cases, so one query per case makes the total equal to id: 3
        // after the third. The second case is asked once too, although it goes on to send.
        EXPECT_EQ(m_relay.CallCount(kFullinfo), id) << "asked once";
        const std::wstring line = L"订单号:" + tid + L" " + c.line;
        ASSERT_GE(m_sink.lines.size(), 4u);
        EXPECT_EQ(m_sink.lines[2].substr(0, line.size()), line);
        const std::string state =
            Rows("select status||'|'||coalesce(consign_time,'<null>') from tradeorder where oid='" +
                 WideToUtf8A(oid) + "'")
                .at(0);
        // Compared as a prefix. A trade found shipped takes the platform's modified time, which is
        // fixed here, while a trade sent now gets a time that the table cannot know and leaves
        // open.
        EXPECT_EQ(state.substr(0, std::string(c.state).size()), c.state);
        EXPECT_EQ(Scalar("select is_consign from packageinfo where id=" + std::to_string(id)),
                  c.records == 0 ? 1 : 0);
        // An unsettled record has to stay, or the next run would send the trade without asking.
        EXPECT_EQ(
            Scalar("select count(*) from package_send where package_id=" + std::to_string(id)),
            c.records);
    }
}

// Stopped while its send is out: the record stays, and the next run learns
// from the platform that the trade left and writes it without a second send.
TEST_F(PackageConsignmentJobTest, AStoppedSendIsFinishedFromThePlatformsState)
{
    AddTrade(L"100", {{L"a1"}});
    AddPackage({1, {{L"100", L"a1"}}});
    ScriptSends({{"100", SendConfirmed(400)}});
    std::thread stopper([&] {
        WaitForCalls(kOfflineSend, 1);
        m_stop.Set();
        m_cancel.Set();
    });
    EXPECT_EQ(Run(), 0);
    stopper.join();
    // The record carries the sub-orders and the waybill along with the trade, which the next run
    // needs to write the trade back without sending it.
    EXPECT_EQ(Rows("select package_id,tid,oids,waybill_code,cp_code from package_send"),
              (std::vector<std::string>{"1|100|a1|YT1|YTO"}));
    EXPECT_EQ(OrderState("a1"), kUnsent);

    // The events stay set until they are reset, and a second run would otherwise stop at once.
    m_stop.Reset();
    m_cancel.Reset();
    m_sink = {};
    EXPECT_EQ(Run(), 1);
    // Still the single call of the stopped run: the second run finished the trade from the
    // platform's answer.
    EXPECT_EQ(m_relay.CallCount(kOfflineSend), 1);
    EXPECT_EQ(OrderState("a1"), kShipped);
    EXPECT_EQ(Scalar("select count(*) from package_send"), 0);
    EXPECT_EQ(Scalar("select is_consign from packageinfo where id=1"), 1);
}

// Refused because the trade no longer waits (shipped by a run that kept no
// record): the platform's state is written back; the window stays open.
TEST_F(PackageConsignmentJobTest, ARefusalOfAShippedTradeWritesThePlatformsState)
{
    AddTrade(L"100", {{L"a1"}, {L"a2"}});
    AddPackage({1, {{L"100", L"a1"}, {L"100", L"a2"}}});
    // The platform already has both sub-orders as shipped, while the local rows still wait and no
    // record exists, so the job first learns of it through the refusal.
    m_platformShipped = {"a1", "a2"};
    ScriptSends({{"100",
                  {daxfake::FakePlatformRelay::ErrorAnswer(15, "Remote service error", "B04",
                                                           "当前交易状态不能发货")}}});

    // Returns 0 although there is no error line and the package ends up marked, which sets this
    // outcome apart from a normal send.
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(m_sink.ErrorLines().empty());
    EXPECT_EQ(m_sink.lines[2], L"订单号:100 平台已发货，本地已更新");
    // The consign time is the platform's own, 04:05:06, and not the time of this run.
    EXPECT_EQ(Rows("select status,consign_time,waybill_code from tradeorder order by oid"),
              (std::vector<std::string>{"WAIT_BUYER_CONFIRM_GOODS|2026-02-03 04:05:06|YT1",
                                        "WAIT_BUYER_CONFIRM_GOODS|2026-02-03 04:05:06|YT1"}));
    EXPECT_EQ(Scalar("select is_consign from packageinfo where id=1"), 1);
    EXPECT_EQ(Scalar("select count(*) from package_send"), 0);

    // The counterpart: with nothing shipped on the platform, the same kind of refusal must remain
    // an error and must not be turned into a write-back.
    m_platformShipped.clear();
    AddTrade(L"200", {{L"b1"}});
    AddPackage({2, {{L"200", L"b1"}}});
    ScriptSends({{"200", SendRefused()}});
    m_sink = {};
    EXPECT_EQ(Run(SinglePackageFilter(2)), 0);
    EXPECT_EQ(m_sink.ErrorLines().size(), 1u) << "a refused trade that waits is reported once";
    EXPECT_EQ(Scalar("select count(*) from package_send"), 0) << "nothing is outstanding";
}
