/*
 * Checks what sending a gift parcel again reports to its caller and what it leaves in the gift and
 * trade databases. The fixture seeds one failed parcel and its trade. A test scripts the relay's
 * answers first, then runs ReconsignGiftParcel. After that it compares three things: the returned
 * outcome, the parcel's own row, and the trade rows or the calls the relay received. The outcome
 * keeps "sent" apart from "stored", because the platform may accept a parcel whose local write
 * then fails.
 */
#include "goods/GiftReportReconsign.h"

#include "db/GiftDB.h"
#include "tests/net/PlatformCallTestSupport.h"

#include <gtest/gtest.h>
#include <thread>

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxtest::kShop;

namespace {

constexpr const char* kOffline = "alibaba.ascp.logistics.offline.send";
// Handed in as the current time, so consign_time and dbmodified can be compared with an exact
// string.
const std::wstring kNow = L"2026-01-06 08:00:00";

RelayAnswer Confirmed()
{
    return {R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":"true"}}})"};
}

// A failed gift parcel of the shop's order 2002 (two sub-orders), with the
// trade waiting to be sent, and the relay that takes the sending.
class GiftReportReconsignTest : public daxtest::PlatformCallTest {
protected:
    // The base set-up runs first because the trade database it provides is filled here. Trade 3003
    // with sub-order 31 is a bystander: it waits in the same state as 2002 and shows whether an
    // update reaches beyond the parcel's own trade.
    void SetUp() override
    {
        PlatformCallTest::SetUp();
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
        ASSERT_GE(
            m_db.ExecDML("insert into trade(tid,status) values('2002','WAIT_SELLER_SEND_GOODS');"
                         "insert into tradeorder(tid,oid,status) values"
                         "('2002','21','WAIT_SELLER_SEND_GOODS'),"
                         "('2002','22','WAIT_SELLER_SEND_GOODS'),"
                         "('3003','31','WAIT_SELLER_SEND_GOODS');"),
            0);
        GiftPackageRow row;
        row.seller_nick = kShop;
        row.tids = L"2002";
        // The apostrophe is deliberate test data: the waybill goes into SQL and into the platform
        // call, and both must give it back unchanged.
        row.waybill_code = L"YT'9";
        row.cp_code = L"YTO";
        row.consign_status = GiftConsignStatus::kFailed;
        // An old failure memo, so a test can see that a new sending replaces the text and does not
        // append to it.
        row.memo = L"发货失败；旧";
        // The row id exists only after the insert. m_row then gets that id and the four fields
        // copied below, and the rest of it stays as constructed, so the resend has to work from
        // these five.
        m_row.id = m_gift.InsertGiftPackage(L"", row);
        ASSERT_GT(m_row.id, 0);
        m_row.seller_nick = row.seller_nick;
        m_row.tids = row.tids;
        m_row.waybill_code = row.waybill_code;
        m_row.cp_code = row.cp_code;
    }
    // Sends the parcel as the list does, with or without a trade database.
    GiftReconsignOutcome Reconsign(bool tradeDB = true)
    {
        // A copy, so that swapping the database getter for one call leaves the fixture's context
        // as it was.
        PlatformCallContext context = m_context;
        if (!tradeDB)
            context.tradeDB = [] { return static_cast<CUserDB*>(nullptr); };
        // The null argument is the cancel event, so a sending made through this helper cannot be
        // stopped; the test that needs stopping calls ReconsignGiftParcel itself.
        return ReconsignGiftParcel(m_row, kNow, nullptr, &m_gift, context);
    }
    // Reads the parcel back as one string with bars between the columns, in the order state, time,
    // memo, waybill, for example "SUCCESSED|2026-01-06 08:00:00|发货成功|YT'9".
    std::vector<std::string> GiftRow()
    {
        return daxtest::JoinedRows(m_gift, "select consign_status,consign_time,memo,waybill_code "
                                           "from package where id=" +
                                               std::to_string(m_row.id));
    }

    CGiftDB m_gift;
    GiftPackageRow m_row;
};

TEST_F(GiftReportReconsignTest, RefusalCD01IsRepeatedWithIdentCodesThenStored)
{
    // The platform client repeats a refusal ten times before it gives up.
    std::vector<RelayAnswer> answers(10, {FakePlatformRelay::ErrorAnswer(15, "发货失败", "CD01")});
    // The eleventh answer is the first confirmation, so it can be reached only if a further call
    // follows the ten refused ones.
    answers.push_back(Confirmed());
    m_relay.Script(kOffline, answers);

    const GiftReconsignOutcome outcome = Reconsign();
    EXPECT_TRUE(outcome.sent);
    EXPECT_TRUE(outcome.stored);
    EXPECT_EQ(outcome.statusText, L"发货成功");
    EXPECT_EQ(outcome.memo, L"发货成功");
    EXPECT_EQ(outcome.consignTime, kNow);

    const auto sent = Sent(kOffline);
    // Ten refused calls plus the one repeat with codes make 11. The first call has no "feature" at
    // all; the last one lists each sub-order id with ":1", here 21 and 22.
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(sent.front().count("feature"), 0u);
    EXPECT_EQ(sent.back().at("feature"),
              "identCode=21:1|22:1;retailStoreId=1;retailStoreType=STORE");
    EXPECT_EQ(sent.back().at("tid"), "2002");
    EXPECT_NE(sent.back().at("consign_pkgs").find("YT'9"), std::string::npos);

    EXPECT_EQ(GiftRow(), (std::vector<std::string>{"SUCCESSED|2026-01-06 08:00:00|发货成功|YT'9"}));
    // Both sub-orders of 2002 take the waybill, the carrier and the time, while 31 keeps its nulls
    // and its old state.
    EXPECT_EQ(Rows("select oid,waybill_code,cp_code,consign_time,dbmodified,status from tradeorder "
                   "order by oid"),
              (std::vector<std::string>{
                  "21|YT'9|YTO|2026-01-06 08:00:00|2026-01-06 08:00:00|WAIT_BUYER_CONFIRM_GOODS",
                  "22|YT'9|YTO|2026-01-06 08:00:00|2026-01-06 08:00:00|WAIT_BUYER_CONFIRM_GOODS",
                  "31|<null>|<null>|<null>|<null>|WAIT_SELLER_SEND_GOODS"}))
        << "only the order's sub-orders";
    EXPECT_EQ(Rows("select status from trade where tid='2002'"),
              (std::vector<std::string>{"WAIT_BUYER_CONFIRM_GOODS"}));
}

TEST_F(GiftReportReconsignTest, RefusalIsReportedInTheRowAndStored)
{
    // Twenty refusals cover two full rounds of ten, so even a second round would meet a refusal
    // and not run out of answers.
    m_relay.Script(kOffline,
                   std::vector<RelayAnswer>(20, {FakePlatformRelay::ErrorAnswer(
                                                    15, "Remote service error",
                                                    "isv.logistics-error", "运单号不符合规则")}));
    const GiftReconsignOutcome outcome = Reconsign();
    EXPECT_FALSE(outcome.sent);
    // "Stored" is true although nothing was sent: it tells that the result, here a failure,
    // reached the local row.
    EXPECT_TRUE(outcome.stored);
    EXPECT_EQ(outcome.statusText, L"发货失败");
    // A result of 0 from rfind with start 0 means "begins with". The memo is the fixed failure
    // prefix followed by text that contains the platform's own reason.
    EXPECT_EQ(outcome.memo.rfind(L"发货失败；", 0), 0u) << WideToUtf8A(outcome.memo);
    EXPECT_NE(outcome.memo.find(L"运单号不符合规则"), std::wstring::npos);
    // The row holds the same memo the caller gets, and the time of the attempt is written for a
    // failure too.
    EXPECT_EQ(GiftRow(), (std::vector<std::string>{"FAILED|2026-01-06 08:00:00|" +
                                                   WideToUtf8A(outcome.memo) + "|YT'9"}));
    EXPECT_EQ(Rows("select count(*) from tradeorder where status='WAIT_BUYER_CONFIRM_GOODS'"),
              (std::vector<std::string>{"0"}))
        << "the trade is not touched";
}

// The cases share one fixture and the damage adds up: the trade table dropped in the second case
// is still gone in the third, so changing their order changes what they test.
TEST_F(GiftReportReconsignTest, LocalWriteFailingAfterThePlatformSentIsShown)
{
    const struct {
        const char* note;
        bool tradeDB;
        const char* breakIt; ///< run on the database named first
        bool giftRowStored;
    } cases[] = {
        // In this order: each case breaks a little more.
        {"no trade database", false, nullptr, true},
        {"trade write fails: nothing of it stays", true, "trade:drop table trade;", true},
        {"gift row deleted", true, "gift:delete from package;", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Puts the parcel back to failed, since the case before left it as sent. It must come
        // before the break, because the last case deletes the row and this update expects exactly
        // one.
        ASSERT_EQ(m_gift.ExecDML("update package set consign_status='FAILED',memo='';"), 1);
        if (row.breakIt) {
            // The text before the first colon picks the database and the rest is the statement:
            // "trade:drop table trade;" runs "drop table trade;" on the trade database.
            const std::string text = row.breakIt;
            CUserDB& db = text.rfind("gift:", 0) == 0 ? static_cast<CUserDB&>(m_gift) : m_db;
            ASSERT_GE(db.ExecDML(text.substr(text.find(':') + 1)), 0);
        }
        m_relay.Script(kOffline, {Confirmed()});
        const GiftReconsignOutcome outcome = Reconsign(row.tradeDB);
        EXPECT_TRUE(outcome.sent);
        // The platform's success stands whatever happens locally. The status text still says sent,
        // and only the memo tells that the local update failed.
        EXPECT_FALSE(outcome.stored);
        EXPECT_EQ(outcome.statusText, L"发货成功");
        EXPECT_EQ(outcome.memo, L"平台发货成功，本地更新失败");
        // The parcel's row is written even when the trade cannot be, so it is not offered as
        // failed after the platform took it.
        if (row.giftRowStored) {
            EXPECT_EQ(GiftRow(),
                      (std::vector<std::string>{"SUCCESSED|2026-01-06 08:00:00|发货成功|YT'9"}))
                << "the parcel was sent";
        }
        // Only the trade table is dropped, so tradeorder can still be read; a count of 0 shows
        // that no sub-order stayed marked without its trade.
        EXPECT_EQ(Rows("select count(*) from tradeorder where status='WAIT_BUYER_CONFIRM_GOODS'"),
                  (std::vector<std::string>{"0"}))
            << "a failed transaction leaves no half";
    }
}

} // namespace

// Stopped while its sending was out, the parcel is not called failed: the
// platform may have taken it. Sent again, the platform's refusal of a trade
// it shipped under the parcel's waybill settles it as sent.
TEST_F(GiftReportReconsignTest, AStoppedSendingIsLeftToBeCheckedAndASecondOneSettlesIt)
{
    m_relay.Script(kOffline, {{Confirmed().body, 200, 400}});
    ManualResetEvent cancel;
    // Waits until the relay has received the call before setting the event. Cancelling earlier
    // could stop the sending before it went out, which is a different case from an unknown result.
    std::thread stopper([&] {
        WaitForCalls(kOffline, 1);
        cancel.Set();
    });
    PlatformCallContext context = m_context;
    const GiftReconsignOutcome stopped =
        ReconsignGiftParcel(m_row, kNow, &cancel, &m_gift, context);
    // Joined before the event goes out of scope, because the thread uses it by reference.
    stopper.join();
    EXPECT_FALSE(stopped.sent);
    EXPECT_EQ(stopped.statusText, L"发货结果未知");
    EXPECT_EQ(GiftRow(), (std::vector<std::string>{"UNKNOWN|2026-01-06 08:00:00|" +
                                                   WideToUtf8A(kGiftSendUnknownMemo) + "|YT'9"}));

    // A handler answers each call here, so the test does not depend on how often the refusal is
    // retried.
    m_relay.Respond(kOffline, [](const daxfake::RelayCall&) {
        return RelayAnswer{FakePlatformRelay::ErrorAnswer(15, "Remote service error", "B04",
                                                          "当前交易状态不能发货")};
    });
    // Builds the trade as the platform would show it after shipping. The given waybill is put on
    // sub-order 21 alone and 22 has none, so a match on one sub-order has to be enough.
    const auto details = [](const char* invoice) {
        return RelayAnswer{
            std::string(R"({"trade_fullinfo_get_response":{"trade":{"tid":"2002",)"
                        R"("status":"WAIT_BUYER_CONFIRM_GOODS","modified":"2026-02-03 04:05:06",)"
                        R"("orders":{"order":[)"
                        R"({"oid":"21","status":"WAIT_BUYER_CONFIRM_GOODS",)"
                        R"("invoice_no":")") +
            invoice + R"("},{"oid":"22","status":"WAIT_BUYER_CONFIRM_GOODS"}]}}}})"};
    };
    m_relay.Script("taobao.trade.fullinfo.get", {details("SF1")});
    const GiftReconsignOutcome other = Reconsign();
    EXPECT_FALSE(other.sent) << "shipped under another waybill is not this parcel's";
    // Seven characters cover "FAILED" and the bar, so the state is compared whole while the memo
    // is left open. The row has moved from unknown to failed.
    EXPECT_EQ(GiftRow().at(0).substr(0, 7), "FAILED|");

    m_relay.Script("taobao.trade.fullinfo.get", {details("YT'9")});
    const GiftReconsignOutcome settled = Reconsign();
    EXPECT_TRUE(settled.sent);
    EXPECT_TRUE(settled.stored);
    EXPECT_EQ(settled.statusText, L"发货成功");
    // The time stored is the one passed in, not the "modified" time in the platform's answer.
    EXPECT_EQ(GiftRow(), (std::vector<std::string>{"SUCCESSED|2026-01-06 08:00:00|发货成功|YT'9"}));
    EXPECT_EQ(Rows("select status from trade where tid='2002'"),
              (std::vector<std::string>{"WAIT_BUYER_CONFIRM_GOODS"}));
}

// A sub-order under a refund stays behind: the gift parcel is sent with the
// others listed (their identification codes in the repeat), and only they
// are marked shipped.
TEST_F(GiftReportReconsignTest, ASubOrderUnderARefundIsNeitherSentNorMarked)
{
    // Sub-order 23 waits to be sent like 21 and 22; the refund state is the only thing that can
    // keep it out.
    ASSERT_GE(m_db.ExecDML("insert into tradeorder(tid,oid,status,refund_status) values"
                           "('2002','23','WAIT_SELLER_SEND_GOODS','WAIT_SELLER_AGREE');"),
              0);
    // Ten refusals and a confirmation again, so that both the plain call and the repeat with codes
    // can be checked for the missing sub-order.
    std::vector<RelayAnswer> answers(10, {FakePlatformRelay::ErrorAnswer(15, "发货失败", "CD01")});
    answers.push_back(Confirmed());
    m_relay.Script(kOffline, answers);

    EXPECT_TRUE(Reconsign().sent);
    const auto sent = Sent(kOffline);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().at("sub_tid"), "21,22");
    EXPECT_EQ(sent.back().at("sub_tid"), "21,22");
    // The 20 characters include the closing semicolon, which proves that no third code follows 22.
    EXPECT_EQ(sent.back().at("feature").substr(0, 20), "identCode=21:1|22:1;");
    // The coalesce turns a null waybill into empty text, so the row of 23 ends with a bare bar.
    EXPECT_EQ(Rows("select oid,status,coalesce(waybill_code,'') from tradeorder where tid='2002' "
                   "order by oid"),
              (std::vector<std::string>{"21|WAIT_BUYER_CONFIRM_GOODS|YT'9",
                                        "22|WAIT_BUYER_CONFIRM_GOODS|YT'9",
                                        "23|WAIT_SELLER_SEND_GOODS|"}));
}
