/*
 * Checks the route a request takes from builder to server and back: a builder signs a text with
 * credentials from the list, the client picks an address by kind, and the answer becomes a result
 * code, JSON and error text. The fixture gives the tests a pair of fake servers, a credential list
 * and a client pointed at both. The fakes record calls, so a test can also prove that a request
 * was not sent, or was not repeated.
 */
#include "net/DaxHttpClient.h"

#include "common/TextConversion.h"
#include "net/DaxRequests.h"
#include "tests/fakes/FakeVendorServer.h"
#include "tests/net/ApiTestSupport.h"

#include <gtest/gtest.h>
#include <map>

using daxfake::FakePlatformRelay;
using daxfake::FakeVendorServer;
using daxfake::RelayCall;
using daxtest::CallbackProbe;
using Params = std::map<std::string, std::string>;

namespace {

constexpr const char* kShop = "店铺";

class DaxHttpClientTest : public ::testing::Test {
protected:
    DaxHttpClientTest()
    {
        m_server.AddApp("main-key", "main-secret");
        m_server.AddApp("shop-key", "shop-secret");
        // The entry that is read matters: BuilderRequestForms expects main-key, the third one, for
        // the usage, address and decrypt requests, and order-key would fail there as a wrong
        // app_key.
        m_list.BuildAppCredentialList(
            {{L"order-key", L"order-secret", L""}, {}, {L"main-key", L"main-secret", L""}});
        // The shop entry has its own key and session, which the relayed trade builders find by the
        // nick. No other shop is added, and the tests for missing credentials depend on that.
        m_list.AddCredentialEntry(L"店铺", L"shop-key", L"shop-secret", L"", L"shop-session", L"99",
                                  L"shop-refresh", kCredentialTradeShop);
        m_client.SetServerUrls(m_server.FirstUrl(), m_server.SecondUrl());
    }
    // The one call the first server received, with its signature checked.
    RelayCall OnlyCallOfFirst()
    {
        const auto calls = m_server.First().Calls();
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_TRUE(m_server.Second().Calls().empty());
        if (calls.empty())
            return {};
        EXPECT_TRUE(calls[0].signatureValid);
        return calls[0];
    }

    FakeVendorServer m_server;
    CCredentialList m_list;
    // Declared before the client, which takes its address: members are built from top to bottom
    // and destroyed in reverse, so the scheduler outlives the client.
    daxtest::RecordingScheduler m_scheduler;
    CDaxHttpClient m_client{nullptr, &m_scheduler};
    CallbackProbe m_probe;
};

// The parameters a builder sets beyond the signed system parameters.
Params OwnParams(const Params& params)
{
    Params own = params;
    for (const char* key : {"app_key", "format", "method", "sign_method", "timestamp", "v", "sign"})
        own.erase(key);
    return own;
}

} // namespace

TEST_F(DaxHttpClientTest, KindToAddressMap)
{
    CDaxHttpClient client;
    client.SetServerUrls("http://first/dax/rest", "http://second/dax/rest");
    EXPECT_EQ(client.GetUrl(kDaxKindMain), "http://first/dax/rest");
    EXPECT_EQ(client.GetUrl(kDaxKindRelayedTrades), "http://second/dax/rest");
    EXPECT_EQ(client.GetUrl(kDaxKindGift), "http://first/dax/rest") << "until a gift site is bound";
    EXPECT_EQ(client.GetUrl(0), "http://first/dax/rest");

    SetDaxServiceUrl(kDaxKindGift, "https://gift/api", client);
    EXPECT_EQ(client.GetUrl(kDaxKindGift), "https://gift/api");
    SetDaxServiceUrl(kDaxKindGift, "https://gift2/api", client);
    EXPECT_EQ(client.GetUrl(kDaxKindGift), "https://gift2/api") << "replaced";
    SetDaxServiceUrl(kDaxKindRelayedTrades, "http://other/dax/rest", client);
    EXPECT_EQ(client.GetUrl(kDaxKindRelayedTrades), "http://other/dax/rest") << "the map wins";
    EXPECT_EQ(client.GetUrl(kDaxKindMain), "http://first/dax/rest");
}

TEST_F(DaxHttpClientTest, KindsReachTheirServers)
{
    CCallErrorText errorText;
    // The same address text goes out under each kind, so only the kind can decide the server. The
    // gift kind has no binding in this client and joins the main kind on the first server, which
    // makes two calls there and one on the second.
    for (int kind : {kDaxKindMain, kDaxKindRelayedTrades, kDaxKindGift}) {
        JsonItemRef json;
        EXPECT_EQ(ExecuteDaxRequest(errorText, kind, L"", BuildDaxAddressParseRequest(L"x", m_list),
                                    nullptr, json, m_client),
                  kApiOk);
    }
    EXPECT_EQ(m_server.First().Calls().size(), 2u) << "kinds 3 and 10";
    EXPECT_EQ(m_server.Second().Calls().size(), 1u) << "kind 11";
}

TEST_F(DaxHttpClientTest, ErrorAnswersAreCancelledWithTheServersTextAndNotRepeated)
{
    // Expected texts follow the pattern (code)message(sub code)sub message, so 7, limit, s and m
    // give (7)limit(s)m, and absent sub fields leave the empty brackets of (27)session(). An
    // unknown first member clears the text, and a good answer leaves the earlier one in place.
    const struct {
        const char* note;
        std::string answer;
        ApiResult code;
        std::wstring text;
    } cases[] = {
        {"error envelope, call limit code", FakePlatformRelay::ErrorAnswer(7, "limit", "s", "m"),
         kApiCancelled, L"(7)limit(s)m"},
        {"error envelope, session code", FakePlatformRelay::ErrorAnswer(27, "session"),
         kApiCancelled, L"(27)session()"},
        {"unknown first member", R"({"result":{"ok":1}})", kApiBadAnswer, L""},
        {"not JSON", "<html>", kApiNotJson, L"解析json失败"},
        {"an answer", R"({"address_parse_response":{"content":{}}})", kApiOk, L"earlier"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        FakeVendorServer server;
        server.AddApp("main-key", "main-secret");
        server.First().Script("dax.address.parse", {{row.answer}});
        m_client.SetServerUrls(server.FirstUrl(), server.SecondUrl());
        CCallErrorText errorText;
        // Seeding a text makes three outcomes distinguishable: replaced, cleared to empty, or left
        // as earlier.
        errorText.Set(L"earlier");
        JsonItemRef json;
        EXPECT_EQ(ExecuteDaxRequest(errorText, kDaxKindMain, L"",
                                    BuildDaxAddressParseRequest(L"x", m_list), nullptr, json,
                                    m_client),
                  row.code);
        EXPECT_EQ(errorText.Get(), row.text);
        EXPECT_EQ(server.First().Calls().size(), 1u);
    }
}

TEST_F(DaxHttpClientTest, ExecuteRefusesAnEmptyText)
{
    CCallErrorText errorText;
    JsonItemRef json;
    // The shop has no entry in the list, so the builder returns an empty text and the call ends
    // before sending. The shop name passed separately is what lets the message name the account.
    EXPECT_EQ(ExecuteDaxRequest(
                  errorText, kDaxKindRelayedTrades, L"无凭据店",
                  BuildDaxJdpTbTradesGetRequest(L"无凭据店", L"2024-01-01 00:00:00", 1, m_list),
                  nullptr, json, m_client),
              kApiNoLoginData);
    EXPECT_EQ(errorText.Get(), L"读取无凭据店登录信息失败,请重新登录该账号");
    EXPECT_TRUE(m_server.Second().Calls().empty());
}

TEST_F(DaxHttpClientTest, QueuedRequestsCompleteOnceWithoutRetry)
{
    // The error is scripted first and a success second. A retry of the failed request would use up
    // the success and add a call, which the final count of two rules out.
    m_server.First().Script("dax.address.parse",
                            {{FakePlatformRelay::ErrorAnswer(7, "limit")},
                             {FakePlatformRelay::SuccessAnswer("dax.address.parse")}});
    int userData = 0;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ExecuteDaxRequestAsync(kDaxKindMain, BuildDaxAddressParseRequest(L"x", m_list),
                                         m_probe.Callback(), &userData, nullptr, m_client),
                  kApiOk);
    const auto first = m_probe.WaitFor(1);
    const auto second = m_probe.WaitFor(2);
    // Which request finishes first is not fixed, so the successful result is found by its code. If
    // first succeeded, second must be cancelled; otherwise first itself must be.
    EXPECT_EQ(first.code == kApiOk ? second.code : first.code, kApiCancelled);
    EXPECT_EQ(first.code == kApiOk ? first.userData : second.userData, &userData);
    EXPECT_TRUE(m_scheduler.RecordedWaits().empty());
    EXPECT_EQ(m_server.First().Calls().size(), 2u);
}

TEST_F(DaxHttpClientTest, BuilderRequestForms)
{
    // The session and refresh token differ from those of the shop entry in the list, so the usage
    // query row proves that these values come from the login, while the signing key is still
    // main-key.
    AppUserSession login;
    login.appType = kCredentialTradeShop;
    login.nick = L"店铺";
    login.userId = L"99";
    login.session = L"login-session";
    login.refreshToken = L"login-refresh";
    login.loginLastTime = L"2024-05-01 08:00:00";
    const struct {
        const char* note;
        std::wstring text;
        const char* method;
        const char* appKey;
        // The full set left after OwnParams. Some values are not arguments of the builder, such as
        // page_size 80 and order_by asc. The counts 1, 2, 3, 4, 5, 0, 0 land in the order listed,
        // and a zero is sent as 0 instead of being dropped.
        Params own;
    } cases[] = {
        {"relayed trades page",
         BuildDaxJdpTbTradesGetRequest(L"店铺", L"2024-05-01 00:00:00", 3, m_list),
         "dax.jdptbtrades.get",
         "shop-key",
         {{"session", "shop-session"},
          {"seller_nick", kShop},
          {"start_modified", "2024-05-01 00:00:00"},
          {"page_no", "3"},
          {"page_size", "80"},
          {"order_by", "asc"}}},
        {"relayed trades count",
         BuildDaxJdpTbTradesCountGetRequest(L"店铺", L"2024-05-01 00:00:00", m_list),
         "dax.jdptbtradescount.get",
         "shop-key",
         {{"session", "shop-session"},
          {"seller_nick", kShop},
          {"start_modified", "2024-05-01 00:00:00"}}},
        {"usage query",
         BuildDaxTopApiUseGetRequest(login, L"FW_GOODS-1", m_list),
         "dax.topapiuse.get",
         "main-key",
         {{"username", kShop},
          {"userid", "99"},
          {"appenddate", "2024-05-01 08:00:00"},
          {"access_token", "login-session"},
          {"refresh_token", "login-refresh"},
          {"appid", "2"},
          {"appver", "FW_GOODS-1"}}},
        {"usage report",
         BuildDaxTopApiUseAddRequest(L"99", {1, 2, 3, 4, 5, 0, 0}, m_list),
         "dax.topapiuse.add",
         "main-key",
         {{"userid", "99"},
          {"appid", "2"},
          {"itemimgcount", "1"},
          {"propimgcount", "2"},
          {"picturecount", "3"},
          {"updateapicount", "4"},
          {"addapicount", "5"},
          {"getapicount", "0"},
          {"otherapicount", "0"}}},
        {"address parse",
         BuildDaxAddressParseRequest(L"张三 13800000000 浙江省杭州市", m_list),
         "dax.address.parse",
         "main-key",
         {{"context", "张三 13800000000 浙江省杭州市"}}},
        {"decrypt batch",
         BuildDaxDecryptBatchRequest(L"[{\"object_id\":\"0\"}]", m_list),
         "dax.open.decrypt.batch",
         "main-key",
         {{"data_list", "[{\"object_id\":\"0\"}]"}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        FakeVendorServer server;
        server.AddApp("main-key", "main-secret");
        server.AddApp("shop-key", "shop-secret");
        CDaxHttpClient client;
        client.SetServerUrls(server.FirstUrl(), server.SecondUrl());
        JsonItemRef json;
        std::wstring errorText;
        // Stops the test on failure, because reading call 0 below throws when nothing has arrived.
        // The relayed rows use the main kind too, so their calls are also found on the first
        // server.
        ASSERT_EQ(client.SendSync(kDaxKindMain, row.text, nullptr, json, errorText), kApiOk);
        const auto call = server.First().Calls().at(0);
        EXPECT_TRUE(call.signatureValid);
        EXPECT_EQ(call.path, "/dax/rest");
        EXPECT_EQ(call.params.at("method"), row.method);
        EXPECT_EQ(call.params.at("app_key"), row.appKey);
        EXPECT_EQ(call.params.at("v"), "1.0");
        // Comparing whole maps catches an extra parameter as well as a missing or changed one.
        EXPECT_EQ(OwnParams(call.params), row.own);
    }
}

TEST_F(DaxHttpClientTest, BuildersWithoutTheirCredentialGiveEmptyTexts)
{
    CCredentialList empty;
    AppUserSession login;
    login.nick = L"店铺";
    EXPECT_TRUE(BuildDaxJdpTbTradesGetRequest(L"别家", L"", 1, m_list).empty());
    EXPECT_TRUE(BuildDaxJdpTbTradesCountGetRequest(L"别家", L"", m_list).empty());
    // From here on the builders need the application key, which the fixture's list does hold, so
    // only an empty list leaves them without a credential. For the two above an unknown nick is
    // enough.
    EXPECT_TRUE(BuildDaxTopApiUseGetRequest(login, L"", empty).empty());
    EXPECT_TRUE(BuildDaxTopApiUseAddRequest(L"99", {}, empty).empty());
    EXPECT_TRUE(BuildDaxAddressParseRequest(L"x", empty).empty());
    EXPECT_TRUE(BuildDaxDecryptBatchRequest(L"[]", empty).empty());
}
