/*
 * Runs the shipment calls and the courier company sync against a fake relay and a test database. A
 * test scripts the relay's answers for a method, makes the call through m_context, and then checks
 * the result code, the requests the relay recorded, the use counters and the stored rows. Recorded
 * requests and counters add up within a test, so later checks work with the last request or with a
 * count taken beforehand. g_LogisticsErrorText is global and keeps its text between calls, so the
 * tables that compare it set it before each send.
 */
#include "net/LogisticsCalls.h"

#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/net/PlatformCallTestSupport.h"

#include <functional>
#include <map>
#include <set>

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxtest::kShop;

namespace {

constexpr const char* kOffline = "alibaba.ascp.logistics.offline.send";
constexpr const char* kDummy = "taobao.logistics.dummy.send";
constexpr const char* kSeller = "alibaba.ascp.logistics.seller.send";
constexpr const char* kResend = "alibaba.ascp.logistics.consign.resend";
constexpr const char* kCpGet = "alibaba.ascp.logistics.cp.get";
// Begins with a semicolon because it is appended to the identCode list, giving for example
// identCode=21:1|22:1;retailStoreId=1;retailStoreType=STORE.
constexpr const char* kFeatureTail = ";retailStoreId=1;retailStoreType=STORE";

// The answer depends on the method because the send kinds read different members: the dummy send
// looks for shipping.is_success, the others for success.
RelayAnswer Confirmed(const char* method)
{
    return {daxfake::SendConfirmedAnswer(method)};
}

// One answer is used up per attempt, not per send. As the client makes ten attempts at a refused
// call, 10 answers cover one send that gives up and 20 cover a send and its repeat.
std::vector<RelayAnswer> Refused(int times)
{
    return std::vector<RelayAnswer>(times,
                                    {FakePlatformRelay::ErrorAnswer(15, "发货失败", "CD01")});
}

// Reads the count not yet reported. It drops back to 0 once a report goes out, so it is no
// lifetime total.
int Written(const TopApiUseCounters& counters)
{
    return counters.pending[static_cast<int>(TopApiCounter::AddApi)];
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class LogisticsCallsTest : public daxtest::PlatformCallTest {};

} // namespace

// Pins the exact business parameters of each send kind. A null and an empty sub-order list both
// leave sub_tid out altogether, which the comparison of the complete map proves: an empty sub_tid
// entry would fail it.
TEST_F(LogisticsCallsTest, EachSenderRequestText)
{
    // The lone backslash of the waybill number is blanked.
    const std::string pkgs = "[{\"company_code\":\"YTO\",\"out_sid\":\"YT'1 \"}]\n";
    const struct {
        const char* note;
        const char* method;
        // Stored here and run in the loop, because the relay must be scripted for the row's method
        // before the call is made.
        std::function<ApiResult()> send;
        std::map<std::string, std::string> params; ///< business parameters expected
    } cases[] = {
        {"offline, whole trade",
         kOffline,
         [&] {
             return LogisticsOfflineSend(kShop, L"1001", nullptr, L"YT'1\\", L"YTO", nullptr,
                                         m_context);
         },
         {{"tid", "1001"}, {"consign_pkgs", pkgs}}},
        {"offline, empty sub-order list is the whole trade",
         kOffline,
         [&] {
             return LogisticsOfflineSend(kShop, L"1001", L"", L"YT'1\\", L"YTO", nullptr,
                                         m_context);
         },
         {{"tid", "1001"}, {"consign_pkgs", pkgs}}},
        {"offline, two sub-orders",
         kOffline,
         [&] {
             return LogisticsOfflineSend(kShop, L"1001", L"11,12", L"YT'1\\", L"YTO", nullptr,
                                         m_context);
         },
         {{"tid", "1001"}, {"sub_tid", "11,12"}, {"consign_pkgs", pkgs}}},
        {"dummy",
         "taobao.logistics.dummy.send",
         [&] { return LogisticsDummySend(kShop, L"1001", nullptr, m_context); },
         {{"tid", "1001"}}},
        {"seller's courier",
         "alibaba.ascp.logistics.seller.send",
         [&] {
             // \x1F600 is one character beyond the 16-bit range, so this literal needs a 32-bit
             // wchar_t. It must arrive as the four UTF-8 bytes F0 9F 98 80, and the apostrophe
             // must arrive unchanged.
             return LogisticsSellerSend(kShop, L"1001", L"139", L"张'三\x1F600", L"k=v", nullptr,
                                        m_context);
         },
         {{"tid", "1001"},
          {"delivery_mobile", "139"},
          {"delivery_name", "张'三\xF0\x9F\x98\x80"},
          {"feature", "k=v"}}},
        {"re-sending",
         "alibaba.ascp.logistics.consign.resend",
         [&] {
             return LogisticsConsignResend(kShop, L"1001", L"YT'1\\", L"YTO", nullptr, m_context);
         },
         {{"tid", "1001"}, {"consign_pkgs", pkgs}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script(row.method, {Confirmed(row.method)});
        EXPECT_EQ(row.send(), kLogisticsSent);
        // The three offline rows share one method and its record of requests, so the row's own
        // request is the last one.
        const auto sent = Sent(row.method);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(daxtest::BusinessParams(sent.back()), row.params);
        EXPECT_EQ(sent.back().at("session"), "sess-1");
    }
    // Six rows with one answered send each; the refused and unanswered cases are tested elsewhere.
    EXPECT_EQ(Written(*m_counters), 6);
}

// Shipped without its waybill number or company, the trade would show the
// buyer nothing to track: no such send reaches the platform.
TEST_F(LogisticsCallsTest, ASendWithoutWaybillOrCompanyIsNotMade)
{
    // Blanks count as missing: the number " \t" and the company " " are rejected like empty ones.
    // The number and the company have separate error texts, so each row also proves which of the
    // two was found missing.
    const struct {
        const char* note;
        const char* method;
        std::function<ApiResult()> send;
        const wchar_t* errorText;
    } cases[] = {
        {"offline, no number", kOffline,
         [&] {
             return LogisticsOfflineSend(kShop, L"1001", nullptr, L"", L"YTO", nullptr, m_context);
         },
         kEmptyWaybillText},
        {"offline, a blank number", kOffline,
         [&] {
             return LogisticsOfflineSend(kShop, L"1001", L"11", L" \t", L"YTO", nullptr, m_context);
         },
         kEmptyWaybillText},
        {"offline, no company", kOffline,
         [&] {
             return LogisticsOfflineSend(kShop, L"1001", nullptr, L"YT1", L"", nullptr, m_context);
         },
         kNoCompanyText},
        {"offline with identification codes, no number", kOffline,
         [&] {
             return LogisticsOfflineSendWithIdentCodes(kShop, L"1001", L"", L"YTO", nullptr,
                                                       m_context);
         },
         kEmptyWaybillText},
        {"re-sending, no company", kResend,
         [&] { return LogisticsConsignResend(kShop, L"1001", L"YT1", L" ", nullptr, m_context); },
         kNoCompanyText},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // A confirming answer stands ready so that a send that did slip through would succeed and
        // be noticed, rather than fail for some other reason and look like a rejection.
        m_relay.Script(row.method, {Confirmed(row.method)});
        // Cleared so that the text compared below must come from this row and not from the one
        // before.
        g_LogisticsErrorText.Set(L"");
        EXPECT_NE(row.send(), kLogisticsSent);
        EXPECT_EQ(g_LogisticsErrorText.Get(), row.errorText);
        EXPECT_EQ(m_relay.CallCount(row.method), 0);
    }
    // A send rejected before the relay is reached uses no platform call, so it must not count
    // towards the next report.
    EXPECT_EQ(Written(*m_counters), 0);
}

// The member success is accepted directly under the response or within result, as a boolean or as
// text, and blanks around the text are ignored. Letter case is not: "True" gives kApiCancelled, as
// do false and a missing member. Anything short of a clear confirmation must not be taken for a
// shipped trade.
TEST_F(LogisticsCallsTest, OnlyAnExactTrueConfirms)
{
    const struct {
        const char* note;
        std::string answer;
        ApiResult code;
    } cases[] = {
        {"nested in result",
         R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":"true"}}})",
         kLogisticsSent},
        {"boolean true", R"({"alibaba_ascp_logistics_offline_send_response":{"success":true}})",
         kLogisticsSent},
        {"padded", R"({"alibaba_ascp_logistics_offline_send_response":{"success":" true "}})",
         kLogisticsSent},
        {"false", R"({"alibaba_ascp_logistics_offline_send_response":{"success":"false"}})",
         kApiCancelled},
        {"other letter case",
         R"({"alibaba_ascp_logistics_offline_send_response":{"success":"True"}})", kApiCancelled},
        {"missing", R"({"alibaba_ascp_logistics_offline_send_response":{"result":{}}})",
         kApiCancelled},
    };
    // Runs alongside the fixture's counter, which is not reset between rows: it is 1 after the
    // first row and 6 after the last. Unconfirmed answers raise it too, since the platform did
    // answer.
    int counted = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Plants an old reason to tell two behaviours apart: a confirmed send leaves the text
        // alone, while an unconfirmed one must replace it with its own.
        g_LogisticsErrorText.Set(L"上一次调用的原因");
        m_relay.Script(kOffline, {{row.answer}});
        EXPECT_EQ(LogisticsOfflineSend(kShop, L"1", nullptr, L"Y1", L"YTO", nullptr, m_context),
                  row.code);
        EXPECT_EQ(Written(*m_counters), ++counted) << "answered calls are counted";
        // An unconfirmed answer never shows the reason an earlier call left.
        EXPECT_EQ(g_LogisticsErrorText.Get(),
                  row.code == kLogisticsSent ? L"上一次调用的原因" : L"平台未确认发货");
    }

    g_LogisticsErrorText.Set(L"");
    // Here the relay returns an error instead of an unconfirmed response. The sub-code
    // isv.trade-hold selects kApiTradeHold, and the counter stays at the 6 reached above.
    m_relay.Script(kOffline,
                   {{FakePlatformRelay::ErrorAnswer(15, "交易已锁定", "isv.trade-hold")}});
    EXPECT_EQ(LogisticsOfflineSend(kShop, L"1", nullptr, L"Y1", L"YTO", nullptr, m_context),
              kApiTradeHold);
    EXPECT_FALSE(g_LogisticsErrorText.Get().empty());
    EXPECT_EQ(Written(*m_counters), counted) << "a failed call is not counted";
    // A shop without login data gets its own result code, and the error text has to contain the
    // shop's name so that the user can tell which one is meant.
    EXPECT_EQ(LogisticsDummySend(L"unknown", L"1", nullptr, m_context), kApiNoLoginData);
    EXPECT_NE(g_LogisticsErrorText.Get().find(L"unknown"), std::wstring::npos);
}

// Guards against one shared check for all send kinds. The refused seller row carries success false
// beside is_success true and must still give kApiCancelled, so a reader that accepted either
// member would fail. A dummy answer lacking is_success counts as unconfirmed too.
TEST_F(LogisticsCallsTest, EachSendKindReadsItsOwnConfirmation)
{
    const std::function<ApiResult()> offline = [&] {
        return LogisticsOfflineSend(kShop, L"1", nullptr, L"Y1", L"YTO", nullptr, m_context);
    };
    const std::function<ApiResult()> withCodes = [&] {
        return LogisticsOfflineSendWithIdentCodes(kShop, L"1", L"Y1", L"YTO", nullptr, m_context);
    };
    const std::function<ApiResult()> dummy = [&] {
        return LogisticsDummySend(kShop, L"1", nullptr, m_context);
    };
    const std::function<ApiResult()> seller = [&] {
        return LogisticsSellerSend(kShop, L"1", L"139", L"张三", L"", nullptr, m_context);
    };
    const std::function<ApiResult()> resend = [&] {
        return LogisticsConsignResend(kShop, L"1", L"Y1", L"YTO", nullptr, m_context);
    };
    const struct {
        const char* note;
        const char* method;
        // A reference to one of the named functions above, which outlive the table; rows of the
        // same send kind share one.
        const std::function<ApiResult()>& send;
        std::string answer;
        ApiResult code;
    } cases[] = {
        {"offline send", kOffline, offline,
         R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":true,)"
         R"("error_code":"","error_message":""}}})",
         kLogisticsSent},
        {"offline send with identification codes", kOffline, withCodes,
         R"({"alibaba_ascp_logistics_offline_send_response":{"result":{"success":true}}})",
         kLogisticsSent},
        {"dummy send", kDummy, dummy,
         R"({"logistics_dummy_send_response":{"shipping":{"is_success":true}}})", kLogisticsSent},
        {"dummy send as text", kDummy, dummy,
         R"({"logistics_dummy_send_response":{"shipping":{"is_success":"true"}}})", kLogisticsSent},
        {"dummy send refused", kDummy, dummy,
         R"({"logistics_dummy_send_response":{"shipping":{"is_success":false}}})", kApiCancelled},
        {"dummy send without its member", kDummy, dummy,
         R"({"logistics_dummy_send_response":{"shipping":{}}})", kApiCancelled},
        {"seller's courier", kSeller, seller,
         R"({"alibaba_ascp_logistics_seller_send_response":{"result":{"success":true}}})",
         kLogisticsSent},
        {"seller's courier refused", kSeller, seller,
         R"({"alibaba_ascp_logistics_seller_send_response":{"result":{"success":false,)"
         R"("is_success":true}}})",
         kApiCancelled},
        {"re-sending", kResend, resend,
         R"({"alibaba_ascp_logistics_consign_resend_response":{"result":{"success":true}}})",
         kLogisticsSent},
        {"re-sending refused", kResend, resend,
         R"({"alibaba_ascp_logistics_consign_resend_response":{"result":{"success":false}}})",
         kApiCancelled},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script(row.method, {{row.answer}});
        EXPECT_EQ(row.send(), row.code);
    }
}

// A refused offline send is repeated with a feature parameter listing identification codes. The
// codes come from the stored sub-orders, so the database is filled first.
TEST_F(LogisticsCallsTest, RefusedConsignmentRepeatsWithIdentCodes)
{
    ASSERT_GE(m_db.ExecDML("insert into tradeorder(tid,oid) values('2002','21'),('2002','22'),"
                           "('3''0\\3','31'),('4004','41'),('4004','42')"),
              0);
    // The sub-order ids are listed when there are at least two, as in 21:1|22:1. With one stored
    // sub-order the tid is used and not its oid 31, and with none the tid is used as well.
    const struct {
        const char* note;
        std::wstring tid;
        std::string feature;
    } cases[] = {
        {"no stored sub-order", L"1001", "identCode=1001:1"},
        {"one sub-order: the tid", L"3'0\\3", "identCode=3'0\\3:1"},
        {"two sub-orders", L"2002", "identCode=21:1|22:1"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Earlier rows left their requests in the same record, so this row's requests start at
        // this index.
        const size_t before = Sent(kOffline).size();
        // The platform client repeats a refusal ten times before it gives up.
        auto answers = Refused(10);
        answers.push_back(Confirmed(kOffline));
        m_relay.Script(kOffline, answers);
        EXPECT_EQ(
            LogisticsOfflineSendWithIdentCodes(kShop, row.tid, L"Y1", L"YTO", nullptr, m_context),
            kLogisticsSent);
        const auto sent = Sent(kOffline);
        // Ten refused attempts of the plain send plus one confirmed repeat make 11. It is an
        // ASSERT because the lines below index into the list.
        ASSERT_EQ(sent.size(), before + 11);
        EXPECT_EQ(sent[before].count("feature"), 0u) << "the first send has none";
        EXPECT_EQ(sent.back().at("feature"), row.feature + kFeatureTail);
        EXPECT_EQ(sent.back().count("sub_tid"), 0u);
        EXPECT_EQ(sent.back().at("tid"), WideToUtf8A(row.tid));
    }

    // The plain send uses up the first ten refusals and the repeat the other ten. There is no
    // third round: the second refusal is final and reaches the caller as kApiConsignRefused.
    m_relay.Script(kOffline, Refused(20));
    EXPECT_EQ(LogisticsOfflineSendWithIdentCodes(kShop, L"4004", L"Y1", L"YTO", nullptr, m_context),
              kApiConsignRefused)
        << "a refusal of the repeat is the result";
    // The same trade again, now confirmed at once. One new request shows that the codes are a
    // fallback and not sent in advance for trades with several sub-orders.
    m_relay.Script(kOffline, {Confirmed(kOffline)});
    const size_t before = Sent(kOffline).size();
    EXPECT_EQ(LogisticsOfflineSendWithIdentCodes(kShop, L"4004", L"Y1", L"YTO", nullptr, m_context),
              kLogisticsSent);
    EXPECT_EQ(Sent(kOffline).size(), before + 1) << "no repeat without a refusal";
}

// The sync replaces the complete table, numbering the rows from 1 in the order of the answer. An
// answer without companies must leave the stored ones untouched.
TEST_F(LogisticsCallsTest, CompaniesReplacedInOneTransaction)
{
    std::string list;
    for (int i = 1; i <= 25; ++i)
        list += std::string(i > 1 ? "," : "") + "{\"resource_code\":\"C" + std::to_string(i) +
                "\",\"resource_name\":\"公司'" + std::to_string(i) +
                "\\\\\",\"reg_mail_no\":\"^\\\\d+$\"}";
    const std::string answer = "{\"alibaba_ascp_logistics_cp_get_response\":{\"result\":{"
                               "\"resource_list\":{\"logistics_resource_d_t_o\":[" +
                               list + "]}}}}";
    m_relay.Script(kCpGet, {{answer}});
    // Takes id 1, which the first new company needs, so the sync has to remove this row before it
    // inserts.
    ASSERT_GE(m_db.ExecDML("insert into logistics_companies values(1,'OLD','旧','')"), 0);
    // With false the platform is asked whatever is stored; with true, the start-up case, it is
    // asked if no EMS row exists.
    ASSERT_EQ(SyncLogisticsCompanies(false, m_context), kApiOk);
    const auto sent = Sent(kCpGet);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("app_key"), "mainkey");
    EXPECT_EQ(sent[0].at("logistics_resource_request"), "{\"order_mode\":\"offline\"}\n");
    auto rows = Rows("select id,code,name,reg_mail_no from logistics_companies order by id");
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], "1|C1|公司'1\\|^\\d+$");
    EXPECT_EQ(rows[24], "25|C25|公司'25\\|^\\d+$");

    // One answer has no list and the other an empty one. Both are errors and not an order to empty
    // the table, so the 25 rows must survive.
    for (const char* bad :
         {R"({"alibaba_ascp_logistics_cp_get_response":{"result":{}}})",
          R"({"alibaba_ascp_logistics_cp_get_response":{"logistics_resource_d_t_o":[]}})"}) {
        SCOPED_TRACE(bad);
        m_relay.Script(kCpGet, {{bad}});
        EXPECT_EQ(SyncLogisticsCompanies(false, m_context), kApiBadAnswer);
        EXPECT_EQ(Rows("select count(*) from logistics_companies"),
                  (std::vector<std::string>{"25"}));
    }

    m_relay.Script(kCpGet, {{answer}});
    EXPECT_EQ(SyncLogisticsCompanies(true, m_context), kApiOk);
    // One call for the first sync, two for the bad answers and one for this start-up sync make 4.
    EXPECT_EQ(m_relay.CallCount(kCpGet), 4) << "companies without EMS: start-up asks";
    // Id 26 follows the 25 synced rows. With EMS present, the start-up sync below returns kApiOk
    // without a request, so the count stays at 4.
    ASSERT_GE(m_db.ExecDML("insert into logistics_companies values(26,'EMS','EMS','')"), 0);
    EXPECT_EQ(SyncLogisticsCompanies(true, m_context), kApiOk);
    EXPECT_EQ(m_relay.CallCount(kCpGet), 4) << "EMS stored: nothing asked";
}

TEST_F(LogisticsCallsTest, TheTwoHundredthSendReportsOnceAndTheCountersRestart)
{
    // The total and the AddApi count are set together, so the counters agree as if 198 sends had
    // been made. The first send below brings them to 199 and the second to 200, which triggers the
    // report.
    m_counters->pendingTotal = 198;
    m_counters->pending[static_cast<int>(TopApiCounter::AddApi)] = 198;
    m_relay.Script("taobao.logistics.dummy.send", {Confirmed("taobao.logistics.dummy.send"),
                                                   Confirmed("taobao.logistics.dummy.send")});
    EXPECT_EQ(LogisticsDummySend(kShop, L"1", nullptr, m_context), kLogisticsSent);
    EXPECT_EQ(m_counters->pendingTotal, 199) << "the 199th stays pending";
    EXPECT_EQ(LogisticsDummySend(kShop, L"2", nullptr, m_context), kLogisticsSent);
    // Waits for the report to reach the relay before the counters are read, so the checks do not
    // depend on it having arrived by the time the send returned.
    ASSERT_TRUE(WaitForCalls("dax.topapiuse.add", 1));
    EXPECT_EQ(Written(*m_counters), 0);
    EXPECT_EQ(m_counters->pendingTotal, 0);
    const auto reports = Sent("dax.topapiuse.add");
    // Exactly one report for two sends: the 199th must not have sent one, nor the 200th a second.
    ASSERT_EQ(reports.size(), 1u);
}

// The old row is removed and new ones are inserted before the failure, so all of it has to be
// undone together. Otherwise a failed sync would leave the shop with part of a company list.
TEST_F(LogisticsCallsTest, InsertFailingMidwayLeavesTheCompaniesAsTheyWere)
{
    // The trigger lets YTO and ZTO through and refuses the third company. In SQLite raise(abort)
    // undoes just the failing statement and leaves the transaction open, so the earlier changes
    // come back only if the sync itself rolls back.
    ASSERT_GE(m_db.ExecDML("insert into logistics_companies values(1,'EMS','EMS','');"
                           "create trigger refuse_bad before insert on logistics_companies "
                           "when new.code='BAD' begin select raise(abort,'refused'); end;"),
              0);
    // The list stands directly under the response here, not within result and resource_list as in
    // the larger sync above; both places are read.
    m_relay.Script(kCpGet,
                   {{R"({"alibaba_ascp_logistics_cp_get_response":{"logistics_resource_d_t_o":[
        {"resource_code":"YTO"},{"resource_code":"ZTO"},{"resource_code":"BAD"},{"resource_code":"STO"}]}})"}});
    EXPECT_EQ(SyncLogisticsCompanies(false, m_context), kApiError);
    EXPECT_FALSE(g_LogisticsErrorText.Get().empty());
    // Comparing the id with the code shows that the original row is back, and that neither YTO,
    // which would have taken id 1, nor ZTO remains.
    EXPECT_EQ(Rows("select id,code from logistics_companies"), (std::vector<std::string>{"1|EMS"}));
}
