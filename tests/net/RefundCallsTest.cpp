/*
 * Runs the refund download and the refund agreement against a scripted relay, then checks both the
 * values returned and the parameters that were sent. Each answer is scripted before the call that
 * consumes it, and the relay's call record shows whether a request went out at all. The download
 * tests follow a page from JSON to appended records; the agreement tests follow a yuan text to the
 * fen amount in the request and then to the result code. Failure texts arrive in the global
 * g_RefundErrorText, which the tests read right after the failing call.
 */
#include "net/RefundCalls.h"

#include "common/JsonReadHelpers.h"
#include "common/TimeTexts.h"
#include "tests/fakes/AccountRelayAnswers.h"
#include "tests/net/PlatformCallFixture.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

using daxfake::FakePlatformRelay;
using daxtest::kShopNick;

namespace {

using daxtest::kFixedNow;

// The refund calls of the automatic refund task, on a fixed clock so that
// the agreement's time stamp is known.
class RefundCallsTest : public daxtest::PlatformCallFixture {
protected:
    // Holds the clock at kFixedNow for the whole test; without it the time part of refund_infos
    // could not be compared exactly.
    daxtest::FixedClockScope m_clock;

    // The third value, the seller nick, is empty on purpose: the page test checks that such a
    // value is not sent.
    static RefundQuery TaskQuery(int pageNo)
    {
        return {L"refund_id,tid,title,buyer_nick,seller_nick,total_fee,status,created,refund_fee",
                L"WAIT_SELLER_AGREE",
                L"",
                L"guarantee_trade,auto_delivery,ec,cod,fixed,step,pre_auth_type",
                80,
                pageNo};
    }

    // Fills only the two fields that the agreement tests vary; the others keep their defaults.
    static RefundApplicationRecord Refund(const std::wstring& id, const std::wstring& fee)
    {
        RefundApplicationRecord record;
        record.refund_id = id;
        record.refund_fee = fee;
        return record;
    }
};

} // namespace

TEST_F(RefundCallsTest, ApplicationsOfAPageBecomeRecords)
{
    // The two refunds differ in form: the first has a numeric refund_id and blanks around its
    // title, the second a text refund_id and no tid, title or open uid.
    m_relay.Script(
        "taobao.refunds.apply.get",
        {{daxfake::RefundsApplyGetAnswer(
            {R"({"refund_id":9001,"tid":"2024001","title":" 围巾 ","buyer_nick":"买家",)"
             R"("buyer_open_uid":"AAF-x","seller_nick":"小店","total_fee":"59.00",)"
             R"("status":"WAIT_SELLER_AGREE","created":"2024-03-01 10:00:00","refund_fee":"12.50"})",
             R"({"refund_id":"9002","buyer_nick":"b2","refund_fee":"1.05"})"},
            2)}});
    std::vector<std::unique_ptr<RefundApplicationRecord>> records;
    // A record already in the vector shows that the download appends and does not clear.
    records.push_back(std::make_unique<RefundApplicationRecord>()); // the caller's, kept
    EXPECT_EQ(
        DownloadRefundApplications(kShopNick, TaskQuery(2), nullptr, records, m_client, m_list),
        kApiOk);
    // One existing record plus two downloaded ones. This must be an ASSERT, because the lines
    // below index up to records[2].
    ASSERT_EQ(records.size(), 3u);
    // Index 0 is the caller's own record, so the first downloaded one is at 1. Its number 9001 has
    // become text, its title has lost the outer blanks, and its buyer is the nick followed by the
    // open uid in brackets.
    const RefundApplicationRecord& first = *records[1];
    EXPECT_EQ(first.refund_id, L"9001");
    EXPECT_EQ(first.tid, L"2024001");
    EXPECT_EQ(first.title, L"围巾");
    EXPECT_EQ(first.buyer, L"买家[AAF-x]");
    EXPECT_EQ(first.seller_nick, L"小店");
    EXPECT_EQ(first.total_fee, L"59.00");
    EXPECT_EQ(first.status, L"WAIT_SELLER_AGREE");
    EXPECT_EQ(first.created, L"2024-03-01 10:00:00");
    EXPECT_EQ(first.refund_fee, L"12.50");
    // No open uid: the nick with an empty pair of brackets.
    EXPECT_EQ(records[2]->buyer, L"b2[]");
    // A member absent from the answer leaves an empty text and does not reject the record.
    EXPECT_EQ(records[2]->tid, L"");

    // The request carries the shop's own app key and session, looked up by nick, and the paging
    // numbers as decimal text.
    const auto call = OnlyCall();
    EXPECT_EQ(call.params.at("method"), "taobao.refunds.apply.get");
    EXPECT_EQ(call.params.at("app_key"), "shop-key");
    EXPECT_EQ(call.params.at("session"), "shop-session");
    EXPECT_EQ(call.params.at("status"), "WAIT_SELLER_AGREE");
    EXPECT_EQ(call.params.at("type"),
              "guarantee_trade,auto_delivery,ec,cod,fixed,step,pre_auth_type");
    EXPECT_EQ(call.params.at("page_size"), "80");
    EXPECT_EQ(call.params.at("page_no"), "2");
    EXPECT_EQ(call.params.count("seller_nick"), 0u); // empty values are left out
}

TEST_F(RefundCallsTest, FirstPageGivesTheTotalToTheCaller)
{
    m_relay.Script("taobao.refunds.apply.get", {{daxfake::RefundsApplyGetAnswer({}, 161)}});
    RefundQuery query = TaskQuery(0);
    // Page number and page size are both 0 here, and a zero is left out of the request instead of
    // being sent as "0".
    query.page_size = 0;
    JsonItemRef answer;
    ASSERT_EQ(RefundsApplyGetPage(kShopNick, query, nullptr, answer, m_client, m_list), kApiOk);
    // The total is read from the answer handed back through the reference, so a caller can work
    // out the number of pages from it.
    EXPECT_EQ(JsonGetStringA(answer, "total_results"), "161");
    const auto call = OnlyCall();
    EXPECT_EQ(call.params.count("page_size"), 0u);
    EXPECT_EQ(call.params.count("page_no"), 0u);
}

TEST_F(RefundCallsTest, PagesWithoutRefundsAndFailures)
{
    std::vector<std::unique_ptr<RefundApplicationRecord>> records;
    // An answer with a total but no refund list counts as success with nothing to add.
    m_relay.Script("taobao.refunds.apply.get",
                   {{R"({"refunds_apply_get_response":{"total_results":0}})"}});
    EXPECT_EQ(
        DownloadRefundApplications(kShopNick, TaskQuery(1), nullptr, records, m_client, m_list),
        kApiOk);
    EXPECT_TRUE(records.empty());

    // Error code 27 must come back as an invalid session, not as a general failure, and its sub
    // message must reach the error text.
    m_relay.Script(
        "taobao.refunds.apply.get",
        {{FakePlatformRelay::ErrorAnswer(27, "Invalid session", "", "session expired")}});
    EXPECT_EQ(
        DownloadRefundApplications(kShopNick, TaskQuery(1), nullptr, records, m_client, m_list),
        kApiSessionInvalid);
    EXPECT_TRUE(records.empty());
    EXPECT_NE(g_RefundErrorText.Get().find(L"session expired"), std::wstring::npos);

    // An unknown shop fails at the credential lookup, before anything is sent.
    EXPECT_EQ(DownloadRefundApplications(L"no such shop", TaskQuery(1), nullptr, records, m_client,
                                         m_list),
              kApiNoLoginData);
    // Two calls: the empty page and the session error. The unknown shop added none.
    EXPECT_EQ(m_relay.CallCount("taobao.refunds.apply.get"), 2);
}

TEST_F(RefundCallsTest, AgreementSendsTheExactAmountAndReadsItsConfirmation)
{
    // A succ of true in one element is enough, even when an earlier element has none. The value
    // may be a boolean or text with outer blanks, but "True" does not match. An empty or absent
    // result list gives 0, which is neither agreement nor refusal.
    const struct {
        const char* note;
        std::wstring fee;
        std::string mapping; // the answer's refund_mapping_result, none when empty
        ApiResult result;
        std::string fen;
    } cases[] = {
        {"confirmed", L"12.50", R"([{"refund_id":9001,"succ":true,"message":"ok"}])", kRefundAgreed,
         "1250"},
        {"confirmation as text, blanks around it", L"0.53", R"([{"succ":" true "}])", kRefundAgreed,
         "53"},
        {"refused", L"1.05", R"([{"succ":false,"message":"not allowed"}])", kApiCancelled, "105"},
        {"letter case counts", L"2.10", R"([{"succ":"True"}])", kApiCancelled, "210"},
        {"succ in a later result", L"100000.00", R"([{"refund_id":1},{"succ":true}])",
         kRefundAgreed, "10000000"},
        {"empty result list", L"7", "[]", 0, "700"},
        {"no result at all", L"7.5", "", 0, "750"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script("taobao.rp.refunds.agree", {{daxfake::RefundsAgreeAnswer(row.mapping)}});
        EXPECT_EQ(RefundsAgree(kShopNick, Refund(L"9001", row.fee), nullptr, m_client, m_list),
                  row.result);
        // Calls pile up over the rows, so the latest one belongs to this row.
        const auto call = m_relay.Calls().back();
        EXPECT_TRUE(call.signatureValid);
        EXPECT_EQ(call.params.at("method"), "taobao.rp.refunds.agree");
        EXPECT_EQ(call.params.at("app_key"), "shop-key");
        // The parts are refund id, fen, time and a fixed word, split by bars. For the first row
        // 12.50 yuan becomes 9001|1250|, then the time, then |onsale.
        EXPECT_EQ(call.params.at("refund_infos"),
                  "9001|" + row.fen + "|" + std::to_string(kFixedNow) + "|onsale");
    }
}

TEST_F(RefundCallsTest, AgreementFailures)
{
    // An amount that is no yuan text moves no money.
    EXPECT_EQ(RefundsAgree(kShopNick, Refund(L"9001", L"abc"), nullptr, m_client, m_list),
              kApiCancelled);
    // The amount is converted before the request is made, so a bad one leaves the relay untouched.
    EXPECT_EQ(m_relay.CallCount("taobao.rp.refunds.agree"), 0);
    // The error text quotes the rejected amount.
    EXPECT_NE(g_RefundErrorText.Get().find(L"abc"), std::wstring::npos);

    // Error 15 with a sub code starting with isv. maps to kApiErrorHigh, unlike the session error
    // of the download test.
    m_relay.Script("taobao.rp.refunds.agree",
                   {{FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.refund-closed",
                                                    "refund closed")}});
    EXPECT_EQ(RefundsAgree(kShopNick, Refund(L"9001", L"1.00"), nullptr, m_client, m_list),
              kApiErrorHigh);
    EXPECT_NE(g_RefundErrorText.Get().find(L"refund closed"), std::wstring::npos);

    // Without a refund id the text starts with the separator.
    m_relay.Script("taobao.rp.refunds.agree", {{daxfake::RefundsAgreeAnswer("")}});
    EXPECT_EQ(RefundsAgree(kShopNick, Refund(L"", L"1.00"), nullptr, m_client, m_list), 0);
    EXPECT_EQ(m_relay.Calls().back().params.at("refund_infos"),
              "|100|" + std::to_string(kFixedNow) + "|onsale");

    EXPECT_EQ(RefundsAgree(L"no such shop", Refund(L"1", L"1.00"), nullptr, m_client, m_list),
              kApiNoLoginData);
    // Two calls: the closed refund and the one with an empty refund id. Neither the bad amount nor
    // the unknown shop reached the relay.
    EXPECT_EQ(m_relay.CallCount("taobao.rp.refunds.agree"), 2);
}
