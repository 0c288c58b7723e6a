/*
 * Checks the Doudian client against a fake relay: how a reply becomes an ApiResult and an error
 * text, which results are repeated and after what waits, and what the express request carries. The
 * fixture registers one app at the relay and a credential entry with the same key and secret, so
 * the relay can verify the signature. A typical test scripts answers, calls
 * LogisticsGetRecommendedExpress and then reads the calls the relay recorded. Waits go to a
 * RecordingWaiter, and the text of the last failure is read from the global g_DoudianCallError.
 */
#include "net/DoudianClient.h"

#include "net/DoudianExpress.h"
#include "tests/fakes/FakePlatformRelay.h"
#include "tests/net/AnswerCases.h"
#include "tests/net/ApiTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxtest::RecordingWaiter;
using daxtest::Waits;

namespace {

// The relay scripts its answers and counts its calls under this name, and it is also the value
// expected in the form's method field.
constexpr const char* kExpress = "logistics.getRecommendedAndDeliveryExpressByOrder";

// The two ids become two elements of order_info_list. The last address field is empty, and
// ExpressRequestForm expects no member for it in sender_address; cpCode does not appear in the
// expected form either.
DoudianExpressQuery Query()
{
    DoudianExpressQuery query;
    query.senderAddress = {L"杭州市", L"文三路 1 号", L"西湖区", L"浙江省", L""};
    query.cpCode = L"YTO";
    query.orderIds = {L"6920000000001", L"6920000000002"};
    return query;
}

class DoudianClientTest : public ::testing::Test {
protected:
    DoudianClientTest()
    {
        m_relay.AddApp("dd-key", "dd-secret");
        // Key and secret must equal those given to AddApp above, or signatureValid could not hold
        // in ExpressRequestForm.
        m_list.AddCredentialEntry(L"抖店", L"dd-key", L"dd-secret", L"", L"dd-token", L"7", L"",
                                  kCredentialDoudian);
        m_client.SetUrl(m_relay.Url("/doudian/router"));
    }

    FakePlatformRelay m_relay;
    CCredentialList m_list;
    RecordingWaiter m_waiter;
    // Declared after m_waiter because it keeps the waiter's address: members are built in this
    // order and destroyed in reverse.
    CDoudianClient m_client{nullptr, nullptr, &m_waiter};
};

} // namespace

TEST(DoudianClientAnswers, ReplyCheck)
{
    CDoudianClient client;
    // The error text is (code)msg(sub_code)sub_msg with absent members left blank, so a bare code
    // 70036 gives (70036)() and a reply without a code gives ()?(). The code may be a number or a
    // text, and the one inside data does not count: the second row has data.code 1 and still
    // succeeds.
    daxtest::ExpectAnswers(
        [&client](const std::string& reply, JsonItemRef& json, std::wstring& errorText) {
            return client.ParseResult(reply, json, errorText);
        },
        {
            {"success as a number", R"({"code":10000,"msg":"success","data":{}})", kApiOk, L""},
            {"success as a text", R"({"code":"10000","data":{"code":1}})", kApiOk, L""},
            {"session", R"({"code":10019,"msg":"token","sub_code":"isv.token","sub_msg":"过期"})",
             kApiSessionInvalid, L"(10019)token(isv.token)过期"},
            {"call limit", R"({"code":"52102","msg":"limit"})", kApiCallLimit, L"(52102)limit()"},
            {"call limit 70036", R"({"code":70036})", kApiCallLimit, L"(70036)()"},
            {"other error", R"({"code":40004,"msg":"bad","sub_code":"s","sub_msg":"m"})",
             kApiCancelled, L"(40004)bad(s)m"},
            {"no code", R"({"msg":"?"})", kApiCancelled, L"()?()"},
            {"not JSON", "<html>", kApiNotJson, L"解析json失败"},
        });
}

TEST_F(DoudianClientTest, UrlForEveryKind)
{
    // One SetUrl call in the fixture serves both kinds, so the kind does not select the address
    // here.
    EXPECT_EQ(m_client.GetUrl(kDoudianKind), m_relay.Url("/doudian/router"));
    EXPECT_EQ(m_client.GetUrl(2), m_relay.Url("/doudian/router"));
}

// A call limit is the one result in this table that is sent again. The waits double from 3 s and
// the sixth is held at 60 s where doubling would give 96 s.
TEST_F(DoudianClientTest, SyncRetrySchedule)
{
    const RelayAnswer limit{FakePlatformRelay::DoudianErrorAnswer(52102, "限流")};
    const struct {
        const char* note;
        std::vector<RelayAnswer> answers;
        // Number of the wait at which the waiter reports a stop; the rows that run without one
        // pass 0. The interrupted wait is still recorded, so a stop at 2 leaves two sends and two
        // waits.
        int cancelAt;
        ApiResult code;
        int sends;
        Waits waits;
    } cases[] = {
        {"always limited: six attempts, the last wait after the sixth",
         std::vector<RelayAnswer>(8, limit),
         0,
         kApiCallLimit,
         6,
         {3000ms, 6000ms, 12000ms, 24000ms, 48000ms, 60000ms}},
        {"stop during the second wait",
         std::vector<RelayAnswer>(8, limit),
         2,
         kApiCallLimit,
         2,
         {3000ms, 6000ms}},
        {"limited once, then an answer",
         {limit, {FakePlatformRelay::DoudianSuccessAnswer()}},
         0,
         kApiOk,
         2,
         {3000ms}},
        {"not JSON is not repeated", {{"oops"}}, 0, kApiNotJson, 1, {}},
        {"session invalid is not repeated",
         {{FakePlatformRelay::DoudianErrorAnswer(10019, "token")}},
         0,
         kApiSessionInvalid,
         1,
         {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Relay, waiter and client are new for each row, so sends and waits count from zero; the
        // credential list is the fixture's.
        FakePlatformRelay relay;
        relay.AddApp("dd-key", "dd-secret");
        relay.Script(kExpress, row.answers);
        RecordingWaiter waiter(row.cancelAt);
        CDoudianClient client(nullptr, nullptr, &waiter);
        client.SetUrl(relay.Url("/doudian/router"));
        // Never set in this test: the stop comes from the waiter's return, not from this event.
        ManualResetEvent cancel;
        JsonItemRef json;
        EXPECT_EQ(LogisticsGetRecommendedExpress(L"抖店", Query(), &cancel, json, client, m_list),
                  row.code);
        EXPECT_EQ(relay.CallCount(kExpress), row.sends);
        EXPECT_EQ(waiter.RecordedWaits(), row.waits);
        EXPECT_EQ(json.Get() != nullptr, row.code == kApiOk);
        // The refusal's text must survive the retries and the stop, so the caller can still show
        // why the call failed.
        if (row.code == kApiCallLimit)
            EXPECT_EQ(g_DoudianCallError.Get(), L"(52102)限流()");
    }
}

TEST_F(DoudianClientTest, ShopWithoutCredentialFailsBeforeAnyTraffic)
{
    JsonItemRef json;
    // The credential lookup by shop name comes before the request is built, so the failure names
    // the shop and the relay sees no call.
    EXPECT_EQ(LogisticsGetRecommendedExpress(L"别家店", Query(), nullptr, json, m_client, m_list),
              kApiNoLoginData);
    EXPECT_EQ(g_DoudianCallError.Get(), L"读取别家店登录信息失败,请重新登录该账号");
    EXPECT_TRUE(m_relay.Calls().empty());
}

TEST_F(DoudianClientTest, ExpressRequestForm)
{
    m_relay.Script(kExpress, {{FakePlatformRelay::DoudianSuccessAnswer(
                                 R"({"recommended":[{"company_code":"yuantong"}]})")}});
    JsonItemRef json;
    ASSERT_EQ(LogisticsGetRecommendedExpress(L"抖店", Query(), nullptr, json, m_client, m_list),
              kApiOk);
    ASSERT_NE(json.Get(), nullptr);
    const auto call = m_relay.Calls().at(0);
    EXPECT_TRUE(call.signatureValid);
    EXPECT_EQ(call.path, "/doudian/router");
    std::map<std::string, std::string> params = call.params;
    // 19 characters is the length of a time such as 2023-11-15 08:00:00. The value changes with
    // the clock and the sign depends on it, so both are removed before the comparison;
    // signatureValid has already covered the sign.
    EXPECT_EQ(params["timestamp"].size(), 19u);
    params.erase("timestamp");
    params.erase("sign");
    // Comparing the whole map makes an additional parameter fail as well as a missing one. The two
    // JSON values have their members in alphabetical order and end in a line feed, which is part
    // of the text sent.
    EXPECT_EQ(
        params,
        (std::map<std::string, std::string>{
            {"app_key", "dd-key"},
            {"format", "json"},
            {"method", kExpress},
            {"access_token", "dd-token"},
            {"sign_method", "md5"},
            {"v", "2"},
            {"partner_id", "topsdkcpp"},
            {"sender_address",
             R"({"city_name":"杭州市","country_code":"CHN","detail_address":"文三路 1 号",)"
             R"("district_name":"西湖区","province_name":"浙江省"})"
             "\n"},
            {"order_info_list", R"([{"order_id":"6920000000001"},{"order_id":"6920000000002"}])"
                                "\n"},
        }));
}

TEST_F(DoudianClientTest, EntryWithoutTokenSendsNoAccessToken)
{
    CCredentialList list;
    list.AddCredentialEntry(L"抖店", L"dd-key", L"dd-secret", L"", L"", L"7", L"",
                            kCredentialDoudian);
    JsonItemRef json;
    EXPECT_EQ(LogisticsGetRecommendedExpress(L"抖店", Query(), nullptr, json, m_client, list),
              kApiOk);
    // An empty token must leave the parameter out altogether, not send it with an empty value.
    EXPECT_EQ(m_relay.Calls().at(0).params.count("access_token"), 0u);
}
