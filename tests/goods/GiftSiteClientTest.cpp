/*
 * Exercises GiftSiteClient against two fake servers: the vendor resolves an auth string's code to
 * a site address, and the gift site answers waybill, token-test and express-list calls. Tests
 * about plain calls skip binding and enter the site address with SetKindUrl, while binding tests
 * script the vendor through ServeSite and let the client find the site itself. A successful
 * binding overwrites the process-wide app key and secret, so the fixture resets both before and
 * after a test. The last test loads those same globals from a settings file without a client.
 */
#include "goods/GiftSiteClient.h"

#include "common/ManualResetEvent.h"
#include "common/TextConversion.h"
#include "goods/GiftAppSettings.h"
#include "tests/fakes/FakeGiftSite.h"
#include "tests/fakes/FakeVendorServer.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

using daxfake::FakeGiftSite;
using daxfake::FakePlatformRelay;
using daxfake::FakeVendorServer;
using daxfake::RelayCall;

namespace {

// Method name of the lookup. Answers scripted under it on the vendor's first server decide how far
// a binding gets.
constexpr const char* kServerUrl = "dax.gift.serverurl.get";
// The fake site checks signatures of app key 3 with this value, so it has to equal
// kGiftDefaultAppSecret. If the two drift apart, signatureValid turns false for calls made before
// a binding.
constexpr const char* kDefaultSecret = "9ACD67E6B994496EFDB634DFF2F46DF5";

class GiftSiteClientTest : public ::testing::Test {
protected:
    // Registers the same main pair with the vendor and in the client's credential list, because
    // the lookup is signed with it. The site in turn knows two pairs: the default one, used while
    // nothing is bound, and the account pair that the auth strings carry.
    GiftSiteClientTest()
    {
        g_GiftAppKey.Set(kGiftDefaultAppKey);
        g_GiftAppSecret.Set(kGiftDefaultAppSecret);
        m_vendor.AddApp("main-key", "main-secret");
        m_site.AddApp("3", kDefaultSecret);
        m_site.AddApp("acckey", "accsecret");
        m_list.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
        m_http.SetServerUrls(m_vendor.FirstUrl(), m_vendor.SecondUrl());
    }
    // A test that bound an account leaves its pair in the globals; without this reset, later tests
    // in the same process would start out with that pair.
    ~GiftSiteClientTest() override
    {
        g_GiftAppKey.Set(kGiftDefaultAppKey);
        g_GiftAppSecret.Set(kGiftDefaultAppSecret);
    }

    // Queues the vendor's answer to the lookup and touches neither the client nor the site, so a
    // test calls it before a Bind that is meant to get past the lookup.
    void ServeSite(const std::string& apiurl, const std::string& code = "S1")
    {
        m_vendor.First().Script(kServerUrl, {{FakeGiftSite::ServerUrlAnswer(apiurl, code)}});
    }
    // Results seen in these tests: 1 for bound, 0 when the site refuses the account's pair, -1
    // when the lookup fails, -2 for an auth string that cannot be read.
    int Bind(const std::wstring& text) { return m_client.BindAuthString(text); }
    std::vector<RelayCall> SiteCalls() { return m_site.Relay().Calls(); }

    FakeVendorServer m_vendor;
    FakeGiftSite m_site;
    CCredentialList m_list;
    CDaxHttpClient m_http;
    // Stands last because it is built from m_http and m_list, and members are constructed in
    // declaration order. The constructor body fills the list afterwards, and the client still
    // works with that later content.
    GiftSiteClient m_client{m_http, m_list};
};

/// The parameter names of a form body in the order they stand.
std::vector<std::string> NamesInBody(const std::string& body)
{
    std::vector<std::string> names;
    // A name starts at the beginning of the body or after an ampersand, so "a=1&b=2" yields a, b.
    // Values are skipped, since a literal ampersand or equals sign inside one is expected to be
    // escaped by then.
    std::regex pair("(?:^|&)([^=&]+)=");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), pair);
         it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

} // namespace

TEST_F(GiftSiteClientTest, WaybillRequestIsSignedSortedAndLeavesEmptyFieldsOut)
{
    // Entering the address directly bypasses lookup and token test, so the request goes out with
    // the default app key, as the check for key 3 below shows.
    m_http.SetKindUrl(kDaxKindGift, m_site.ApiUrl());
    GiftWaybillRequest request;
    request.type = L"TB";
    request.express_code = L"YTO";
    request.tids = L"1001";
    request.receiver_name = L"张三 (收)";
    // Sent raw, the ampersand and the equals sign would cut this value short and create a
    // parameter named 2. The later comparison with the decoded value proves that the escaping
    // survives the round trip.
    request.receiver_detail = L"文三路 1 号&2=3";
    // The first and fourth positions are filled beforehand to show that GetWaybill writes the
    // second (company) and third (number) and leaves the others alone.
    WaybillReplyRecord reply{L"first", L"", L"", L"fourth"};
    ASSERT_EQ(m_client.GetWaybill(request, nullptr, reply), kApiOk);
    // Without a script the fake site echoes the express code and builds the number as GW plus the
    // order number, so 1001 becomes GW1001.
    EXPECT_EQ(reply, (WaybillReplyRecord{L"first", L"YTO", L"GW1001", L"fourth"}));

    const RelayCall call = SiteCalls().at(0);
    EXPECT_TRUE(call.signatureValid);
    EXPECT_EQ(call.params.at("app_key"), "3");
    EXPECT_EQ(call.params.at("method"), "gift.waybill.get");
    EXPECT_EQ(call.params.at("shop_id"), "49914") << "an empty shop is never left out";
    EXPECT_EQ(call.params.at("receiver_detail"), "文三路 1 号&2=3");
    EXPECT_EQ(call.params.count("sender_name"), 0u) << "empty values are neither signed nor sent";
    EXPECT_EQ(call.params.count("session"), 0u);
    EXPECT_TRUE(std::regex_match(call.params.at("timestamp"),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    const auto names = NamesInBody(call.rawBody);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    const auto sign = std::find(names.begin(), names.end(), "sign");
    // Has to abort the test when sign is missing: the iterator would then be the end, and reading
    // the element after it is undefined.
    ASSERT_NE(sign, names.end());
    // Byte order puts "shop_id" before "sign" because h sorts before i, and "sign" before
    // "sign_method" because a prefix sorts first.
    EXPECT_EQ(*(sign - 1), "shop_id") << "sign takes its sorted place";
    EXPECT_EQ(*(sign + 1), "sign_method");
    // Compared on the raw body, since decoding would hide the form of the escapes. 张 is E5 BC A0
    // in UTF-8, and the space has to appear as %20, not as a plus sign.
    EXPECT_NE(call.rawBody.find("receiver_name=%E5%BC%A0%E4%B8%89%20(%E6%94%B6)"),
              std::string::npos)
        << "parentheses stay, every other byte is escaped";
}

TEST_F(GiftSiteClientTest, WaybillFailuresKeepTheirTextAndLeaveTheReply)
{
    m_http.SetKindUrl(kDaxKindGift, m_site.ApiUrl());
    // The two answers are used in call order: the first GetWaybill gets the platform refusal, the
    // second a body that is not JSON.
    m_site.Relay().Script(
        FakeGiftSite::kWaybill,
        {{FakePlatformRelay::ErrorAnswer(40, "missing", "isv.no-balance", "余额不足")},
         {"<html>busy</html>"}});
    WaybillReplyRecord reply{L"a", L"b", L"c", L"d"};
    std::wstring own;
    EXPECT_NE(m_client.GetWaybill({}, nullptr, reply, &own), kApiOk);
    // The text is put together as (code)message(sub code)sub message. Parts that are missing leave
    // empty places, as in "(50)down()" further below.
    EXPECT_EQ(own, L"(40)missing(isv.no-balance)余额不足");
    EXPECT_EQ(m_client.LastError(), own);
    // The same error string is passed again, which shows that a new failure replaces the earlier
    // text instead of adding to it.
    EXPECT_NE(m_client.GetWaybill({}, nullptr, reply, &own), kApiOk);
    EXPECT_EQ(own, L"解析json失败");
    EXPECT_EQ(reply, (WaybillReplyRecord{L"a", L"b", L"c", L"d"}));
}

// Whoever asks for a waybill ships or stores what it is given: a success
// without the number or the company is a failure, not an empty waybill.
TEST_F(GiftSiteClientTest, AnswerWithoutWaybillNumberOrCompanyFails)
{
    m_http.SetKindUrl(kDaxKindGift, m_site.ApiUrl());
    // The bodies cover both members missing, either one empty and either one missing; an empty
    // member counts the same as a missing one.
    for (const char* members :
         {"{}", R"({"cp_code":"YTO","waybill_code":""})", R"({"cp_code":"","waybill_code":"GW1"})",
          R"({"cp_code":"YTO"})", R"({"waybill_code":"GW1"})"}) {
        SCOPED_TRACE(members);
        m_site.Relay().Script(FakeGiftSite::kWaybill,
                              {{FakeGiftSite::Answer(FakeGiftSite::kWaybill, members)}});
        WaybillReplyRecord reply{L"a", L"b", L"c", L"d"};
        std::wstring own;
        EXPECT_EQ(m_client.GetWaybill({}, nullptr, reply, &own), kApiError);
        EXPECT_EQ(own, L"礼品站未返回面单号");
        EXPECT_EQ(m_client.LastError(), own);
        EXPECT_EQ(reply, (WaybillReplyRecord{L"a", L"b", L"c", L"d"}));
    }
}

TEST_F(GiftSiteClientTest, StopDuringAStalledWaybillDropsTheAnswer)
{
    m_http.SetKindUrl(kDaxKindGift, m_site.ApiUrl());
    // The answer is valid and carries a number, but it is held back long enough for the stop at
    // 100 ms to come first. The result must therefore be cancelled even though a usable waybill
    // was on its way.
    m_site.Relay().Script(
        FakeGiftSite::kWaybill,
        {{FakeGiftSite::Answer("gift.waybill.get", R"({"cp_code":"YTO","waybill_code":"late"})"),
          200, 600}});
    ManualResetEvent stop;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop.Set();
    });
    WaybillReplyRecord reply;
    EXPECT_EQ(m_client.GetWaybill({}, &stop, reply), kApiCancelled);
    // The thread holds a reference to stop, and destroying a joinable std::thread terminates the
    // process, so the join has to come before the end of the scope.
    stopper.join();
    EXPECT_TRUE(reply.position3.empty()) << "a stopped job records no waybill";
}

// Follows a binding through its two requests: the vendor lookup by code, then the token test on
// the site that was found. Once both succeed, the account's pair replaces the default in the
// globals, and the express list call proves that later requests are signed with it.
TEST_F(GiftSiteClientTest, BindingStoresTheAccountAndSignsLaterCallsWithIt)
{
    ServeSite(m_site.ApiUrl());
    // The supplement count arrives as the text "25" in the token test's answer and is read as the
    // number 25.
    m_site.Relay().Script(
        FakeGiftSite::kTokenTest,
        {{FakeGiftSite::Answer("gift.user.token.test", R"({"batchsupplement":"25"})")}});
    ASSERT_EQ(Bind(L"shop-a:acckey:accsecret:S1:extra"), 1) << "further fields are ignored";
    EXPECT_TRUE(m_client.IsBound());
    EXPECT_EQ(m_client.BoundAccount(), L"shop-a");
    EXPECT_EQ(m_client.BoundAppKey(), L"acckey");
    EXPECT_EQ(m_client.BatchSupplement(), 25u);
    EXPECT_EQ(m_client.ServerInfo(),
              (GiftServerInfo{Utf8ToWide(m_site.ApiUrl()), L"https://gift.example/web", L"礼品站",
                              L"S1"}));
    EXPECT_EQ(g_GiftAppKey.Get(), L"acckey");
    EXPECT_EQ(g_GiftAppSecret.Get(), L"accsecret");

    const RelayCall lookup = m_vendor.First().Calls().at(0);
    EXPECT_TRUE(lookup.signatureValid);
    EXPECT_EQ(lookup.params.at("code"), "S1");
    const RelayCall token = SiteCalls().at(0);
    EXPECT_TRUE(token.signatureValid) << "the token test is signed with the account's pair";
    EXPECT_EQ(token.params.at("app_key"), "acckey");

    std::vector<GiftExpressPrice*> list;
    EXPECT_EQ(m_client.GetExpressList(list), 0);
    EXPECT_TRUE(SiteCalls().at(1).signatureValid);
    EXPECT_EQ(SiteCalls().at(1).params.at("app_key"), "acckey");
    // The list holds raw pointers that the caller has to release, here and in the other tests that
    // fill one.
    FreeGiftExpressList(list);
}

TEST_F(GiftSiteClientTest, MalformedAuthStringsMakeNoRequest)
{
    // Too few fields, or an empty fourth one, make the string unreadable. In the last text the
    // quotes protect the first colon, so it holds three fields, a:b, c and d, instead of four.
    for (const wchar_t* text : {L"", L"a:b:c", L"a:b:c:", L"\"a:b\":c:d"}) {
        EXPECT_EQ(Bind(text), -2) << WideToUtf8A(text);
    }
    EXPECT_TRUE(m_vendor.First().Calls().empty());
    EXPECT_TRUE(SiteCalls().empty());
}

TEST_F(GiftSiteClientTest, QuotedAndBlankFieldsAreRead)
{
    ServeSite(m_site.ApiUrl(), "S:1");
    // Quotes let a field contain the separator: the account becomes shop:a and the code S:1, both
    // without their quotes, and the vendor receives the code in that form.
    ASSERT_EQ(Bind(L"\"shop:a\":acckey:accsecret:\"S:1\""), 1);
    EXPECT_EQ(m_client.BoundAccount(), L"shop:a");
    EXPECT_EQ(m_vendor.First().Calls().at(0).params.at("code"), "S:1");

    ServeSite(m_site.ApiUrl());
    // An empty first field is accepted, in contrast to the empty code at the end of "a:b:c:",
    // which is refused.
    EXPECT_EQ(Bind(L":acckey:accsecret:S1"), 1) << "an empty account is a field";
    EXPECT_EQ(m_client.BoundAccount(), L"");
}

TEST_F(GiftSiteClientTest, LookupFailuresReturnMinusOne)
{
    struct Case {
        const char* name;
        std::string answer;
    } cases[] = {
        {"error reply", FakePlatformRelay::ErrorAnswer(7, "unknown code")},
        {"empty apiurl", FakeGiftSite::ServerUrlAnswer("")},
        {"ftp apiurl", FakeGiftSite::ServerUrlAnswer("ftp://127.0.0.1/gift")},
        {"no apiurl", R"({"gift_serverurl_get_response":{"name":"x"}})"},
    };
    for (const Case& c : cases) {
        m_vendor.First().Script(kServerUrl, {{c.answer}});
        std::wstring own;
        EXPECT_EQ(m_client.BindAuthString(L"a:acckey:accsecret:S1", &own), -1) << c.name;
        EXPECT_FALSE(own.empty()) << c.name;
        // While no site is entered, the gift kind resolves to the vendor's first server. Seeing
        // that address here proves that a failed lookup installed nothing, not even the ftp
        // address it was given.
        EXPECT_EQ(m_http.GetUrl(kDaxKindGift), m_vendor.FirstUrl()) << c.name;
    }
    EXPECT_TRUE(SiteCalls().empty());
    EXPECT_FALSE(m_client.IsBound());

    // With an empty credential list there is no main app to sign the lookup with, so the binding
    // fails with a request to log in again.
    CCredentialList noApp;
    GiftSiteClient client(m_http, noApp);
    std::wstring own;
    EXPECT_EQ(client.BindAuthString(L"a:acckey:accsecret:S1", &own), -1);
    EXPECT_EQ(own, L"读取登录信息失败,请重新登录该账号");
}

TEST_F(GiftSiteClientTest, RefusedBindingKeepsOrRestoresTheSite)
{
    ServeSite(m_site.ApiUrl());
    // The key is known to the site but the secret is wrong, so the lookup succeeds and the token
    // test is what fails; that gives 0 instead of -1.
    EXPECT_EQ(Bind(L"a:acckey:wrong:S1"), 0);
    EXPECT_FALSE(m_client.IsBound());
    EXPECT_EQ(m_http.GetUrl(kDaxKindGift), m_site.ApiUrl())
        << "a refused first binding leaves the candidate site";
    EXPECT_EQ(g_GiftAppKey.Get(), L"3");

    ServeSite(m_site.ApiUrl());
    ASSERT_EQ(Bind(L"a:acckey:accsecret:S1"), 1);
    // No app is registered on this second site, so whatever pair the client presents there is
    // refused.
    FakeGiftSite other;
    ServeSite(other.ApiUrl(), "S2");
    EXPECT_EQ(Bind(L"b:otherkey:othersecret:S2"), 0) << "the other site knows no such key";
    // One recorded call shows that the token test did reach the second site, so the address
    // checked next was put back and had not simply stayed in place.
    EXPECT_EQ(other.Relay().Calls().size(), 1u);
    EXPECT_EQ(m_http.GetUrl(kDaxKindGift), m_site.ApiUrl());
    EXPECT_TRUE(m_client.IsBound());
    EXPECT_EQ(m_client.BoundAccount(), L"a");
    EXPECT_EQ(m_client.ServerInfo().code, L"S1");
    EXPECT_EQ(g_GiftAppKey.Get(), L"acckey");
}

TEST_F(GiftSiteClientTest, ExpressListReadsEntriesGoodsAndPrices)
{
    m_http.SetKindUrl(kDaxKindGift, m_site.ApiUrl());
    // Three answers for three calls in turn: a full list, a success without the list member, and a
    // platform error.
    m_site.Relay().Script(
        FakeGiftSite::kExpressList,
        {{FakeGiftSite::Answer("gift.express.list.get", R"({"express_grade_price_info_list":[
            {"type":"TB","express_code":"YTO","express_name":"圆通","express_price":"350",
             "desc":"d1","goods_grade_price_info_list":[
               {"goods_code":"G1","goods_name":"纸巾","goods_price":"120"},
               {"goods_code":"G2","goods_name":"bad","goods_price":"12x"}]},
            {"type":"PDD","express_code":"ZTO","express_price":"-5"},
            {"type":"tb","express_code":"STO","express_price":"4294967296",
             "goods_grade_price_info_list":[{"goods_code":"G3","goods_price":""}]}]})")},
         {FakeGiftSite::Answer("gift.express.list.get", R"({"other":[]})")},
         {FakePlatformRelay::ErrorAnswer(50, "down")}});

    std::vector<GiftExpressPrice*> list;
    ASSERT_EQ(m_client.GetExpressList(list), 0);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->type, L"TB");
    EXPECT_EQ(list[0]->express_name, L"圆通");
    EXPECT_EQ(list[0]->express_price, 350u);
    EXPECT_EQ(list[0]->desc, L"d1");
    ASSERT_EQ(list[0]->goods.size(), 2u);
    EXPECT_EQ(list[0]->goods[0]->goods_name, L"纸巾");
    // Prices are whole decimal texts that fit 32 bits, and everything else reads as 0: "12x",
    // "-5", the empty text, and 4294967296, which is one more than the largest value.
    EXPECT_EQ(list[0]->goods[0]->goods_price, 120u);
    EXPECT_EQ(list[0]->goods[1]->goods_price, 0u);
    EXPECT_EQ(list[1]->type, L"PDD");
    EXPECT_EQ(list[1]->express_name, L"");
    EXPECT_EQ(list[1]->express_price, 0u);
    EXPECT_TRUE(list[1]->goods.empty()) << "goods of one entry never come from the next";
    EXPECT_EQ(list[2]->express_price, 0u) << "above 32 bits";
    ASSERT_EQ(list[2]->goods.size(), 1u);
    EXPECT_EQ(list[2]->goods[0]->goods_price, 0u);
    FreeGiftExpressList(list);
    EXPECT_TRUE(list.empty());

    EXPECT_EQ(m_client.GetExpressList(list), 0);
    EXPECT_TRUE(list.empty());
    std::wstring own;
    // The return value is 0 even for a refused call, so the error text is what tells a failure
    // apart from a site with an empty list.
    EXPECT_EQ(m_client.GetExpressList(list, &own), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(own, L"(50)down()");
}

TEST_F(GiftSiteClientTest, ConcurrentBindingsEachKeepTheirOwnError)
{
    // Answers by code instead of by a script, because the two threads may reach the vendor in
    // either order and a queued answer could go to the wrong one.
    m_vendor.First().Respond(kServerUrl, [this](const RelayCall& call) {
        return call.params.at("code") == "S1"
                   ? daxfake::RelayAnswer{FakeGiftSite::ServerUrlAnswer(m_site.ApiUrl())}
                   : daxfake::RelayAnswer{FakePlatformRelay::ErrorAnswer(9, "no site")};
    });
    // The preset text shows that a successful binding does not write to the caller's error string,
    // even while another binding on the same client fails.
    std::wstring goodError = L"untouched";
    std::wstring badError;
    int good = 0;
    int bad = 0;
    std::thread worker(
        [&] { good = m_client.BindAuthString(L"a:acckey:accsecret:S1", &goodError); });
    bad = m_client.BindAuthString(L"b:k:s:S9", &badError);
    // Both results of the worker are plain variables written on its thread, so they may be read
    // only after the join.
    worker.join();
    EXPECT_EQ(good, 1);
    EXPECT_EQ(goodError, L"untouched");
    EXPECT_EQ(bad, -1);
    EXPECT_EQ(badError, L"(9)no site()");
    // Holds whichever thread finishes last: the failed binding of b must not undo the binding of
    // a.
    EXPECT_TRUE(m_client.IsBound());
}

TEST(GiftAppSettingsTest, DefaultsComeFromTheSettingsFile)
{
    const auto file = std::filesystem::temp_directory_path() / "gift-settings-test.ini";
    // The temporary stream is destroyed at the end of this statement, which closes and flushes the
    // file before it is loaded. It names a key but no secret.
    std::ofstream(file) << "[gift]\nappkey=77\n";
    LoadGiftAppSettings(file);
    EXPECT_EQ(g_GiftAppKey.Get(), L"77");
    EXPECT_EQ(g_GiftAppSecret.Get(), kGiftDefaultAppSecret) << "a missing key keeps the default";
    std::filesystem::remove(file);
    // Loading a file that does not exist puts the default key back over 77, which also leaves the
    // globals at their defaults for the tests that follow.
    LoadGiftAppSettings(file);
    EXPECT_EQ(g_GiftAppKey.Get(), kGiftDefaultAppKey);
}
