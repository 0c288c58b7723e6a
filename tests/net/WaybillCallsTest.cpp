/*
 * Checks the waybill calls from request to stored result, with a scripted relay as the platform
 * and a test database behind m_db. The synchronising calls read an answer and replace rows, so
 * their tests compare whole tables before and after good and bad answers; the application and
 * reachability calls return their result through output arguments. Failures also leave a text in
 * the shared g_WaybillErrorText, and successful applications raise the usage counters. A new
 * script for a method has to be set before the call that should receive it.
 */
#include "net/WaybillCalls.h"

#include "net/CloudPrintApplyJson.h"
#include "net/ReachableJudge.h"
#include "net/WaybillRequests.h"
#include "net/WaybillSubscriptionParser.h"
#include "tests/net/PlatformCallTestSupport.h"

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxtest::kShop;

namespace {

constexpr const char* kSearch = "cainiao.waybill.ii.search";
constexpr const char* kTemplates = "cainiao.cloudprint.stdtemplates.get";
constexpr const char* kGet = "cainiao.waybill.ii.get";
constexpr const char* kJudge = "cainiao.reachable.batchjudge";

const std::string kTwoSubscriptions = R"({"cainiao_waybill_ii_search_response":{
    "waybill_apply_subscription_cols":{"waybill_apply_subscription_info":[
      {"cp_code":"Y'TO\\","cp_type":"2","branch_account_cols":{"waybill_branch_account":[
        {"branch_code":"B1","branch_name":""}]}},
      {"cp_code":"ZTO","cp_type":"abc"}]}}})";

// The template name carries a quote and a backslash for the same reason: the stored row must show
// both unchanged.
const std::string kTemplatesAnswer = R"({"cainiao_cloudprint_stdtemplates_get_response":{
    "result":{"datas":{"standard_template_result":[
      {"cp_code":"YTO","standard_templates":{"standard_template_do":[
        {"standard_template_id":"101","standard_template_name":"圆通'一联\\","standard_template_url":"http://a","standard_waybill_type":"1"}]}}]}}}})";

// Subscriptions and Templates read a table back as one string per row with the columns joined by
// "|". Ordering by id makes the comparisons cover the order of insertion as well.
class WaybillCallsTest : public daxtest::PlatformCallTest {
protected:
    std::vector<std::string> Subscriptions()
    {
        return Rows("select seller_nick,cp_code,cp_type from cainiao_waybill order by id");
    }
    std::vector<std::string> Templates()
    {
        return Rows("select type,seller_nick,cp_code,templateid,templatename,waybill_type from "
                    "cainiao_cloudprint_templates order by id");
    }
};

// Builds a request whose texts are awkward on purpose: a quote in the sender's name, a backslash
// in the recipient's street and a character beyond 16 bits in the recipient's name.
CloudPrintApplyRequest OnePackage()
{
    CloudPrintApplyRequest request;
    request.cp_code = L"YTO";
    request.sender = {L"杭州市", L"文一西路", L"余杭区", L"浙江省", L"", L"138", L"王'五"};
    CloudPrintTradeOrderInfo info;
    info.object_id = L"1";
    info.trade_order_list = {L"1001"};
    // The hex escape takes in every hex digit that follows and ends here because 李 is not one. Its
    // value does not fit a 16-bit wchar_t.
    info.recipient = {L"北京市", L"C:\\路", L"朝阳区", L"北京", L"", L"139", L"\x1F600李"};
    info.recipient.oaid = L"OA";
    request.trade_order_infos.push_back(info);
    return request;
}

} // namespace

TEST_F(WaybillCallsTest, SubscriptionsReplacedOnlyByAnAnswerWithTheirList)
{
    // The row of "other" must survive each synchronisation, while OLD belongs to the seller being
    // synchronised and has to go.
    ASSERT_GE(m_db.ExecDML("insert into cainiao_waybill(seller_nick,cp_code,cp_type) "
                           "values('other','EMS',1),('店铺','OLD',9)"),
              0);
    m_relay.Script(kSearch, {{kTwoSubscriptions}});
    ASSERT_EQ(SyncWaybillSubscriptions(kShop, m_context), kApiOk);
    const auto sent = Sent(kSearch);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("session"), "sess-1");
    EXPECT_EQ(sent[0].count("cp_code"), 0u) << "every subscribed company";
    const std::vector<std::string> synced = {"other|EMS|1", "店铺|Y'TO\\|2", "店铺|ZTO|0"};
    EXPECT_EQ(Subscriptions(), synced);

    // A null errorText means that the wording is left open and only some text is required.
    const struct {
        const char* note;
        std::string answer;
        ApiResult code;
        const wchar_t* errorText;
    } bad[] = {
        {"answer without the list", R"({"cainiao_waybill_ii_search_response":{"total":2}})",
         kApiBadAnswer, kEmptyWaybillAnswerText},
        {"list that is no array",
         R"({"cainiao_waybill_ii_search_response":{"waybill_apply_subscription_info":{}}})",
         kApiBadAnswer, kEmptyWaybillAnswerText},
        {"platform error", FakePlatformRelay::ErrorAnswer(27, "Invalid session"),
         kApiSessionInvalid, nullptr},
        {"not JSON", "<html>", kApiNotJson, nullptr},
    };
    // The old rows may be removed only once the answer has proved to contain a list. Deleting
    // first would leave the seller without subscriptions after an expired session or a broken
    // answer.
    for (const auto& row : bad) {
        SCOPED_TRACE(row.note);
        m_relay.Script(kSearch, {{row.answer}});
        EXPECT_EQ(SyncWaybillSubscriptions(kShop, m_context), row.code);
        EXPECT_EQ(Subscriptions(), synced) << "rows unchanged";
        if (row.errorText != nullptr)
            EXPECT_EQ(g_WaybillErrorText.Get(), row.errorText);
        else
            EXPECT_FALSE(g_WaybillErrorText.Get().empty());
    }

    // An empty array is still a list, unlike the missing or mistyped ones above, so the call
    // succeeds and clears this seller's rows while those of "other" stay.
    m_relay.Script(kSearch, {{R"({"cainiao_waybill_ii_search_response":{
        "waybill_apply_subscription_cols":{"waybill_apply_subscription_info":[]}}})"}});
    EXPECT_EQ(SyncWaybillSubscriptions(kShop, m_context), kApiOk);
    EXPECT_EQ(Subscriptions(), (std::vector<std::string>{"other|EMS|1"}))
        << "an empty list: the seller subscribes nothing";

    // The count is taken beforehand because earlier steps already made calls; an unknown shop must
    // not add another.
    const int calls = m_relay.CallCount(kSearch);
    EXPECT_EQ(SyncWaybillSubscriptions(L"unknown", m_context), kApiNoLoginData);
    EXPECT_EQ(m_relay.CallCount(kSearch), calls);
}

TEST_F(WaybillCallsTest, StoredSubscriptionReadsBack)
{
    m_relay.Script(kSearch, {{kTwoSubscriptions}});
    ASSERT_EQ(SyncWaybillSubscriptions(kShop, m_context), kApiOk);
    // In the SQL literal the quote is doubled and the backslash stands for itself, so this matches
    // the code Y'TO\.
    const auto stored =
        Rows("select apply_subscription_info from cainiao_waybill where cp_code='Y''TO\\'");
    ASSERT_EQ(stored.size(), 1u);
    WaybillSubscription subscription;
    // The stored column must be readable by the parser that later turns it into a subscription,
    // not merely hold the same text.
    ASSERT_TRUE(ParseWaybillSubscriptions(Utf8ToWide(stored[0]), subscription));
    EXPECT_EQ(subscription.cp_code, L"Y'TO\\");
    ASSERT_EQ(subscription.branch_accounts.size(), 1u);
    EXPECT_EQ(subscription.branch_accounts[0].branch_name, kUnnamedBranchName);
}

// The flag is true for the start-up call, which is content with templates already stored, and
// false for the settings dialog, which asks the platform each time.
TEST_F(WaybillCallsTest, StandardTemplatesAtStartUpAndFromSettings)
{
    m_relay.Script(kTemplates, {{kTemplatesAnswer}});
    ASSERT_EQ(SyncCloudPrintStdTemplates(true, m_context), kApiOk);
    const auto sent = Sent(kTemplates);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("app_key"), "mainkey") << "the program's own credential";
    EXPECT_EQ(sent[0].count("session"), 0u);
    const std::vector<std::string> stored = {"1||YTO|101|圆通'一联\\|1"};
    EXPECT_EQ(Templates(), stored);

    EXPECT_EQ(SyncCloudPrintStdTemplates(true, m_context), kApiOk);
    EXPECT_EQ(m_relay.CallCount(kTemplates), 1) << "a stored template: start-up asks nothing";

    // One answer for each of the two calls below: first a result without a template list, then a
    // platform error.
    m_relay.Script(kTemplates,
                   {{R"({"cainiao_cloudprint_stdtemplates_get_response":{"result":{}}})"},
                    {FakePlatformRelay::ErrorAnswer(15, "x", "isv.invalid-parameter")}});
    EXPECT_EQ(SyncCloudPrintStdTemplates(false, m_context), kApiBadAnswer);
    EXPECT_NE(SyncCloudPrintStdTemplates(false, m_context), kApiOk);
    EXPECT_EQ(Templates(), stored) << "unchanged after the bad answers";

    // A row of type 2 stands for templates that are not the standard ones, which are stored with
    // type 1. Replacing must be limited to type 1.
    ASSERT_GE(m_db.ExecDML("insert into cainiao_cloudprint_templates(type,cp_code,templateid) "
                           "values(2,'ZTO','mine')"),
              0);
    // The list sits directly under the response here, without the result and datas levels of the
    // first answer, and is still found.
    m_relay.Script(kTemplates, {{R"({"x_response":{"standard_template_result":[{"cp_code":"ZTO",
        "standard_template_do":[{"standard_template_id":"201","standard_waybill_type":"6"}]}]}})"}});
    EXPECT_EQ(SyncCloudPrintStdTemplates(false, m_context), kApiOk);
    // The type 2 row comes first because it was inserted before the new standard row. The YTO
    // template from the first answer is gone.
    EXPECT_EQ(Templates(),
              (std::vector<std::string>{"2|<null>|ZTO|mine|<null>|<null>", "1||ZTO|201||6"}))
        << "the settings dialog always replaces the standard rows, never others";
}

TEST_F(WaybillCallsTest, ApplicationSendsTheRequestAndReadsTheWaybills)
{
    // The blanks around print_data are there to be trimmed; the item must come back as {"data":1}.
    m_relay.Script(kGet, {{R"({"cainiao_waybill_ii_get_response":{"modules":{
        "waybill_cloud_print_response":[{"object_id":"1","waybill_code":"YT1",
        "print_data":" {\"data\":1} ","parent_waybill_code":"P1"}]}}})"}});
    const CloudPrintApplyRequest request = OnePackage();
    CloudPrintApplyResponse response;
    ASSERT_EQ(ApplyCloudPrintWaybills(kShop, request, response, m_context), kApiOk);
    const auto sent = Sent(kGet);
    ASSERT_EQ(sent.size(), 1u);
    const std::string json = sent[0].at("param_waybill_cloud_print_apply_new_request");
    EXPECT_EQ(json, WideToUtf8A(BuildCloudPrintApplyJson(request, L"99")));
    EXPECT_NE(json.find("\"user_id\":\"99\""), std::string::npos) << "the account's user id";
    // The backslash of the recipient's street is sent as a space: C:\路 becomes C: 路.
    EXPECT_NE(json.find("\"detail\":\"C: 路\""), std::string::npos);
    // These four bytes are the UTF-8 form of U+1F600. The character has no place in code page 936,
    // so a detour through it would lose it.
    EXPECT_NE(json.find("\xF0\x9F\x98\x80李"), std::string::npos) << "not through code page 936";
    EXPECT_EQ(sent[0].count("tb_eagleeyex_t"), 0u);
    ASSERT_EQ(response.items.size(), 1u);
    EXPECT_EQ(response.items[0].waybill_code, L"YT1");
    EXPECT_EQ(response.items[0].print_data, L"{\"data\":1}");
    EXPECT_EQ(response.items[0].parent_waybill_code, L"P1");
    EXPECT_EQ(m_counters->pending[static_cast<int>(TopApiCounter::ItemImg)], 1);
    EXPECT_EQ(m_counters->pendingTotal, 1);

    // First a valid answer without any waybill, then a platform error. The former is reported as
    // cancelled with a fixed text, since an application that yields no waybill is no success.
    m_relay.Script(kGet,
                   {{R"({"cainiao_waybill_ii_get_response":{"modules":{
                               "waybill_cloud_print_response":[]}}})"},
                    {FakePlatformRelay::ErrorAnswer(15, "余额不足", "isv.balance-not-enough")}});
    CloudPrintApplyResponse empty;
    EXPECT_EQ(ApplyCloudPrintWaybills(kShop, request, empty, m_context), kApiCancelled);
    EXPECT_EQ(empty.message, kEmptyWaybillAnswerText);
    EXPECT_EQ(g_WaybillErrorText.Get(), kEmptyWaybillAnswerText);
    CloudPrintApplyResponse failed;
    EXPECT_NE(ApplyCloudPrintWaybills(kShop, request, failed, m_context), kApiOk);
    EXPECT_FALSE(failed.message.empty());
    // The caller's response and the shared error text must tell the same story.
    EXPECT_EQ(failed.message, g_WaybillErrorText.Get());
    EXPECT_EQ(m_counters->pendingTotal, 1) << "failures are not counted";
}

TEST_F(WaybillCallsTest, TheTwoHundredthApplicationReportsTheUsage)
{
    // Both values are set so that the total matches its only used slot. One more successful
    // application brings them to 200, which sends the report.
    m_counters->pendingTotal = 199;
    m_counters->pending[static_cast<int>(TopApiCounter::ItemImg)] = 199;
    m_relay.Script(
        kGet,
        {{R"({"x_response":{"waybill_cloud_print_response":[{"object_id":"1","waybill_code":"YT1"}]}})"}});
    CloudPrintApplyResponse response;
    ASSERT_EQ(ApplyCloudPrintWaybills(kShop, OnePackage(), response, m_context), kApiOk);
    // The report has to be waited for; once it has been sent, the slot starts again from 0.
    ASSERT_TRUE(WaitForCalls("dax.topapiuse.add", 1));
    EXPECT_EQ(m_counters->pending[static_cast<int>(TopApiCounter::ItemImg)], 0);
}

TEST_F(WaybillCallsTest, ReachabilityRequestAndAnswers)
{
    ReachableJudgeQuery query;
    query.cp_code = L"ZTO";
    query.receiver_city = L"北京市";
    query.receiver_oaid = L"OA";
    query.order_id = L"1001";
    // Only an answer that speaks against delivery gives kApiCancelled. If the check itself fails,
    // as with the invalid session, the result is kReachable with no reason, so a platform error
    // does not hold up the order.
    const struct {
        const char* note;
        RelayAnswer answer;
        ApiResult code;
        const wchar_t* reason;
    } cases[] = {
        {"served",
         {R"({"x_response":{"reachable_service_waybill_response_dto":[{"success":"true"}]}})"},
         kReachable,
         L""},
        {"not served",
         {R"({"x_response":{"reachable_service_waybill_response_dto":[{"success":"false","error_message":"不可达"}]}})"},
         kApiCancelled,
         L"不可达"},
        {"the check itself failed",
         {FakePlatformRelay::ErrorAnswer(27, "Invalid session")},
         kReachable,
         L""},
        {"error info",
         {R"({"x_response":{"one_error_info":{"error_message":"地址错","error_code":"E1"}}})"},
         kApiCancelled,
         L"地址错E1"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_relay.Script(kJudge, {row.answer});
        std::wstring reason;
        EXPECT_EQ(JudgeReachableBatch(kShop, query, reason, m_context), row.code);
        // For error info the reason is message and code joined without a separator: 地址错 and E1
        // give 地址错E1.
        EXPECT_EQ(reason, row.reason);
    }
    const auto sent = Sent(kJudge);
    // One request per case, so the failed check was not repeated.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].at("address_type"), "1");
    // The line break at the end belongs to the value and is compared with it.
    EXPECT_EQ(sent[0].at("client_info"), "{\"description\":\"测试客户端\"}\n");
    EXPECT_EQ(sent[0].at("data"), WideToUtf8A(BuildReachableJudgeDataJson(query)));
}

TEST_F(WaybillCallsTest, CancelRequest)
{
    JsonItemRef json;
    // Cancelling is tested by passing the built request to ExecuteTopRequest directly. The waybill
    // code goes out as it is, quote and backslash included, unlike the street in the application,
    // whose backslash is replaced.
    ASSERT_EQ(ExecuteTopRequest(g_WaybillErrorText, kShop,
                                BuildWaybillIiCancelRequest(kShop, L"YTO", L"YT'1\\", m_list),
                                nullptr, json, m_client),
              kApiOk);
    const auto sent = Sent("cainiao.waybill.ii.cancel");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].at("cp_code"), "YTO");
    EXPECT_EQ(sent[0].at("waybill_code"), "YT'1\\");
    EXPECT_EQ(sent[0].at("session"), "sess-1");
    // Without login data the builder gives an empty request, just like the trade list builders.
    EXPECT_TRUE(BuildWaybillIiCancelRequest(L"unknown", L"YTO", L"1", m_list).empty());
}

TEST_F(WaybillCallsTest, InsertFailingMidwayLeavesTheSubscriptionsAsTheyWere)
{
    // The trigger lets the first subscription in and refuses ZTO, so the failure comes after the
    // old row was to be replaced and one new row was to be added.
    ASSERT_GE(m_db.ExecDML("insert into cainiao_waybill(seller_nick,cp_code,cp_type) "
                           "values('店铺','OLD',9);"
                           "create trigger refuse_zto before insert on cainiao_waybill "
                           "when new.cp_code='ZTO' begin select raise(abort,'refused'); end;"),
              0);
    m_relay.Script(kSearch, {{kTwoSubscriptions}});
    EXPECT_EQ(SyncWaybillSubscriptions(kShop, m_context), kApiError);
    EXPECT_EQ(g_WaybillErrorText.Get(), kWaybillRowsNotStoredText);
    EXPECT_EQ(Subscriptions(), (std::vector<std::string>{"店铺|OLD|9"}));
}
