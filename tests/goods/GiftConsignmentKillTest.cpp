// A gift consignment killed outright (SIGKILL) after the gift site issued
// and charged the order's waybill: in the store of its parcel, or after the
// store but before the number stopped being kept. The next run never buys a
// second waybill, ships the order with the first when its parcel was not
// stored, and leaves no used number listed to cancel. The consignment runs
// in a child process (this test binary, started again for the one child
// test) against the parent's gift site and relay; the child's own database
// connection kills it from inside the statement, so the moment is exact.

#include "tests/goods/GiftConsignmentTestSupport.h"
#include "tests/net/KilledChildRun.h"

#include <csignal>
#include <cstdlib>
#include <sqlite3.h>
#include <sys/wait.h>

namespace daxtest {
namespace {

constexpr const char* kSiteVariable = "DAX_KILL_GIFT_SITE";
constexpr const char* kMomentVariable = "DAX_KILL_GIFT_AT";
constexpr const char* kInTheStore = "store";

/// Makes every `when` statement on the connection kill the process.
void KillOn(CSQLite3DBEx& db, const std::string& when)
{
    ASSERT_EQ(sqlite3_create_function(
                  db.handle(), "kill_now", 0, SQLITE_UTF8, nullptr,
                  [](sqlite3_context*, int, sqlite3_value**) { raise(SIGKILL); }, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_GE(
        db.ExecDML("create temp trigger kill_here " + when + " begin select kill_now(); end;"), 0);
}

TEST(GiftConsignmentKillChild, Run)
{
    KilledChildRun child;
    if (!child.Open())
        GTEST_SKIP() << "started by GiftConsignmentKill only";
    const char* site = std::getenv(kSiteVariable);
    const char* moment = std::getenv(kMomentVariable);
    ASSERT_TRUE(site != nullptr && moment != nullptr);
    CGiftDB gift;
    ASSERT_EQ(gift.Open(L"tbgift", 102), 1);
    if (std::string(moment) == kInTheStore)
        KillOn(gift, "before insert on package");
    else
        KillOn(child.db, "before delete on waybill_uncancelled");
    CDaxHttpClient http;
    http.SetKindUrl(kDaxKindGift, site);
    GiftSiteClient client{http, child.platform->list};
    CAppUserList users;
    users.AddAppUser(kShop, L"99", kAppTypeTradeShop, kAppUserActive, L"");
    GiftConsignmentParams params = SampleGiftConsignmentParams();
    params.tids = {L"1"};
    ConsignmentLogSink sink;
    CStopEvent stop;
    ManualResetEvent cancel;
    RunGiftConsignment(params, {client, users, child.context, [&gift] { return &gift; }},
                       {sink, stop, &cancel, nullptr});
    std::_Exit(0); // a child that was not killed reports it by its status
}

using GiftConsignmentKill = GiftConsignmentTest;

TEST_F(GiftConsignmentKill, TheNextRunBuysNoSecondWaybillAndKeepsNoUsedOne)
{
    const struct {
        const char* moment;
        int result;      ///< of the next run
        LoggedLine line; ///< the order's line in the next run
        std::string consigned;
        size_t sends;
    } cases[] = {
        {kInTheStore, 1, Info(L"发货成功，订单号：1 收件人：张三"), "SUCCESSED", 1},
        // The parcel is stored: the order is a repeat, sent from the history.
        {"keeping", 0, Error(L"重复申请面单，移步历史清单里查看。订单号：1 面单号：YTO:GW1"),
         "WAIT_SELLER_SEND_GOODS", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.moment);
        StartWithOrderOne();
        const size_t bought = WaybillCalls().size();
        const size_t sends = Sent(kOfflineSend).size();
        const pid_t child =
            StartKilledChild("GiftConsignmentKillChild.Run", m_root, m_relay.Url(""),
                             {std::string(kSiteVariable) + "=" + m_site.ApiUrl(),
                              std::string(kMomentVariable) + "=" + row.moment});
        ASSERT_GT(child, 0);
        int status = 0;
        // The wait ends with the child, or at once when it asks for a second
        // waybill (it is then killed and the test fails).
        if (WaitForCallsOrEnd(m_site.Relay(), daxfake::FakeGiftSite::kWaybill,
                              static_cast<int>(bought) + 2, child, status)) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the child asked for a second waybill";
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "killed in time";
        ASSERT_EQ(WaybillCalls().size(), bought + 1) << "the waybill was bought";

        m_sink.lines.clear();
        EXPECT_EQ(Run({L"1"}), row.result);
        EXPECT_EQ(WaybillCalls().size(), bought + 1) << "the next run buys no second waybill";
        ASSERT_EQ(m_sink.lines.size(), 3u) << ::testing::PrintToString(m_sink.lines);
        EXPECT_EQ(m_sink.lines[1], row.line);
        EXPECT_EQ(GiftRows("select tids,cp_code,waybill_code,consign_status from package"),
                  std::vector<std::string>{"1|YTO|GW1|" + row.consigned});
        EXPECT_EQ(Rows("select count(*) from waybill_uncancelled"), std::vector<std::string>{"0"})
            << "a stored parcel's waybill is not listed to cancel";
        EXPECT_EQ(Sent(kOfflineSend).size(), sends + row.sends);
    }
}

} // namespace
} // namespace daxtest
