/*
 * Tests receiver decryption through a fake kit library and its fallback to the platform's own
 * decryption on a fake relay. The kit path runs in a fixed order: a security token is fetched from
 * the kit and held per nick, a once token is fetched from the relay with it, and then the kit gets
 * both in a signed data request. Success fills five texts and may store a virtual number in the
 * database; failure leaves the caller's texts alone and sets g_EndpointDecryptError. Signatures
 * are recomputed independently from the values the kit received.
 */
#include "common/TextConversion.h"
#include "net/ReceiverDecrypt.h"
#include "net/TradeLevelCalls.h"
#include "tests/fakes/FakeDecryptionKit.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/net/TradeCallDBFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

using daxfake::FakePlatformRelay;
using daxtest::FakeKitLibrary;
using daxtest::kShopNick;
using Request = FakeKitLibrary::Request;

namespace {

// KitSignatureOf passes the length 9 of this text to HMAC as a literal, so a new secret needs a
// new length there.
constexpr const char* kSecret = "gw-secret";

// The security-event values of a test: a known user IP, no audit-log session.
class TestEventParams : public IKitEventParams {
public:
    // The nick is sent as userId. An ati that is still empty is set all the same, and the client
    // then leaves it out of the request.
    void AddBaseParams(const std::wstring& nick, CRequestParams& params) const override
    {
        params.SetParam(L"userId", nick);
        params.SetParam(L"userIp", L"10.0.0.8");
        params.SetParam(L"ati", m_ati);
        params.SetParam(L"time", L"2023-11-15 08:00:00");
        params.SetParam(L"appKey", L"gw-key");
        params.SetParam(L"topAppKey", L"top-key");
        params.SetParam(L"appName", L"店铺助手");
    }
    std::wstring Secret() const override { return Utf8ToWide(kSecret); }

    // Public so that a test can change it; it takes effect with the next request, so it has to be
    // set before HoldToken.
    std::wstring m_ati;
};

// The signature as the kit checks it, computed with OpenSSL directly over the
// members as the kit received them (ANSI bytes), in key order.
std::string KitSignatureOf(const FakeKitLibrary& kit, std::vector<const char*> keys)
{
    // Compares the names as strings, because comparing the pointers would order them by address.
    // The vector is a copy, so callers may pass keys in any order.
    std::sort(keys.begin(), keys.end(),
              [](const char* a, const char* b) { return std::string(a) < std::string(b); });
    // The message is the secret, then each name directly followed by its value, then the secret
    // again. With appKey and appName alone the middle part would read appKeygw-keyappName店铺助手.
    std::string message = kSecret;
    for (const char* key : keys) {
        // The signature is over UTF-8 while the kit holds ANSI bytes, so each value is converted
        // back first. For a Chinese nick the two byte forms differ and the signature would not
        // match.
        const std::string value = WideToUtf8A(AnsiToWide(kit.LastRequest(key)));
        // An empty value drops its name too, just as the client does not send it. This lets one
        // key list serve both with and without an ati.
        if (!value.empty())
            message += key + value;
    }
    message += kSecret;
    unsigned char digest[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), kSecret, 9, reinterpret_cast<const unsigned char*>(message.data()),
         message.size(), digest, &length);
    // A 32-byte digest encodes to 44 characters and a closing zero, which fits in 64.
    unsigned char base64[64] = {};
    EVP_EncodeBlock(base64, digest, static_cast<int>(length));
    return reinterpret_cast<char*>(base64);
}

// The members the token signature covers. The kit also receives extraEmpty, which is not listed
// here and so is outside the signature.
const std::vector<const char*> kTokenKeys = {"appKey",       "time",      "userId",
                                             "taobaoUserId", "topAppKey", "appName",
                                             "sessionId",    "userIp",    "ati"};

class EndpointDecryptClientTest : public daxtest::TradeCallDBFixture {
protected:
    // The base set-up runs first, and the fake library has to be in the kit folder before Start
    // looks for it. A failed Start is fatal here, so the test body does not run without a kit.
    // Appending an empty name leaves a closing separator on the folder paths.
    void SetUp() override
    {
        TradeCallDBFixture::SetUp();
        m_kitFolder = m_root / "kit" / "";
        std::filesystem::create_directories(m_kitFolder);
        m_settings.m_programFolder = m_root / "";
        m_kit.emplace(m_kitFolder / "AliSafeProxy.dll");
        ASSERT_TRUE(m_decrypt.Start(m_kitFolder.wstring()));
    }

    // A single marker text: a failed decryption must leave it as it is, while a successful one
    // replaces it with five texts.
    std::vector<std::wstring> Texts() const { return {L"untouched"}; }
    // The kit path alone, so that its own result and error text can be seen without the fallback
    // covering them.
    ApiResult DecryptThroughKit(std::vector<std::wstring>& texts)
    {
        return m_decrypt.DecryptReceiver(kShopNick, L"3021", L"OAID-1", nullptr, L"买家", nullptr,
                                         texts, Targets());
    }
    // The kit path first and the platform's decryption when that fails, with the same arguments as
    // above.
    ApiResult DecryptWithFallback(std::vector<std::wstring>& texts)
    {
        return DecryptReceiverInfo(kShopNick, L"3021", L"OAID-1", nullptr, L"买家", nullptr, texts,
                                   m_decrypt, Targets());
    }
    // Puts a token for the fixture's shop into m_tokens by way of a real refresh. Without this
    // step the kit path ends before any call.
    void HoldToken(const char* token = "sec-token-1")
    {
        m_kit->Script(Request::Token, {true, 0, "success", token});
        m_decrypt.RefreshSecToken(kShopNick, L"4242");
    }
    void AnswerOnceToken(const std::string& token = "once-1")
    {
        m_relay.Script("taobao.top.once.token.get",
                       {{daxfake::OnceTokenAnswer("200", "success", token)}});
    }
    // The kit's answer: JSON text in the ANSI code page.
    void KitAnswers(const std::wstring& json)
    {
        m_kit->Script(Request::Data, {true, 0, "success", WideToAnsi(json)});
    }
    int RelayCalls(const std::string& method) const { return m_relay.CallCount(method); }

    std::filesystem::path m_kitFolder;
    DecryptionKitSettings m_settings;
    CSecTokenList m_tokens;
    TestEventParams m_eventParams;
    // Optional because the library's path is known only once SetUp has made the folder.
    std::optional<FakeKitLibrary> m_kit;
    // Declared last because it is built from the settings, the token list and the event values
    // above, which must exist before it and outlive it.
    CEndpointDecrypt m_decrypt{m_settings, m_tokens, &m_eventParams};
};

} // namespace

TEST_F(EndpointDecryptClientTest, TokenRequestCarriesTheSignedEventValuesInTheAnsiCodePage)
{
    HoldToken("tok-A");
    EXPECT_EQ(m_kit->RequestCalls(Request::Token), 1);
    // The nick goes out under both names. The numeric id 4242 given to the refresh is not what
    // userId carries; it appears in the stored entry below.
    EXPECT_EQ(m_kit->LastRequest("userId"), WideToAnsi(kShopNick));
    EXPECT_EQ(m_kit->LastRequest("taobaoUserId"), WideToAnsi(kShopNick));
    EXPECT_EQ(m_kit->LastRequest("appName"), WideToAnsi(L"店铺助手"));
    EXPECT_EQ(m_kit->LastRequest("appKey"), "gw-key");
    EXPECT_EQ(m_kit->LastRequest("userIp"), "10.0.0.8");
    EXPECT_EQ(m_kit->LastRequest("ati"), "") << "an empty value is not sent";
    EXPECT_EQ(m_kit->LastRequest("reserved"), "");
    EXPECT_EQ(m_kit->LastRequest("extraEmpty"), "yes");
    // The client makes this value itself, so the test can ask no more than that it is filled. The
    // signature check still covers it, since it reads back what the kit received.
    EXPECT_FALSE(m_kit->LastRequest("sessionId").empty());
    EXPECT_EQ(m_kit->LastRequest("sign"), KitSignatureOf(*m_kit, kTokenKeys));

    const auto entry = m_tokens.Find(kShopNick);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->secToken, L"tok-A");
    EXPECT_EQ(entry->userId, L"4242");
}

TEST_F(EndpointDecryptClientTest, AnAuditSessionIdIsSentAndSigned)
{
    m_eventParams.m_ati = L"ati-99";
    HoldToken();
    EXPECT_EQ(m_kit->LastRequest("ati"), "ati-99");
    // The same key list as before, but ati now has a value and therefore enters the signed
    // message, between appName and sessionId.
    EXPECT_EQ(m_kit->LastRequest("sign"), KitSignatureOf(*m_kit, kTokenKeys));
}

TEST_F(EndpointDecryptClientTest, TokensAreReplacedPerNickAndKeptWhenARefreshFails)
{
    // The second token for the shop replaces the first in its place, so the shop stays entry 0 and
    // the other nick entry 1.
    HoldToken("tok-A");
    m_kit->Script(Request::Token, {true, 0, "success", "tok-B"});
    m_decrypt.RefreshSecToken(L"other", L"7");
    HoldToken("tok-C");

    daxtest::LogCapture log;
    m_kit->Script(Request::Token, {false, 1001, "device refused", "d", "sc", L"子错误"});
    // A refused refresh still returns kApiOk. The refusal shows in the error text and the log, and
    // the older tok-C stays usable.
    EXPECT_EQ(m_decrypt.RefreshSecToken(kShopNick, L"4242"), kApiOk);
    EXPECT_EQ(g_EndpointDecryptError.Get(), L"device refused");
    EXPECT_TRUE(log.Contains("getCSecToken code=1001 msg=device refused subCode:sc subMsg:" +
                             WideToAnsi(L"子错误") + " data:d"));

    const auto entries = m_tokens.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].nick, kShopNick);
    EXPECT_EQ(entries[0].secToken, L"tok-C");
    EXPECT_EQ(entries[1].nick, L"other");
    EXPECT_EQ(entries[1].secToken, L"tok-B");
}

TEST_F(EndpointDecryptClientTest, KitPathDecryptsWithAOnceTokenAndMarksANumberWithExtension)
{
    HoldToken("sec-1");
    AnswerOnceToken("once-1");
    // Blanks and a line break ahead of the JSON must not spoil the parse.
    KitAnswers(L"  \r\n{\"name\":\"王五\",\"mobile\":\"17100001111-1234\","
               L"\"address_detail\":\"文三路 9 号\",\"phone\":\"0571-88\"}");
    auto texts = Texts();
    ASSERT_EQ(DecryptWithFallback(texts), kApiOk);
    // The order of the five texts is buyer nick, name, address, mobile, phone. The digits after
    // the dash in 17100001111-1234 mark the mobile as a virtual number, so its text gets the
    // suffix; the phone has a dash as well and stays as it is.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"买家", L"王五", L"文三路 9 号",
                                                L"17100001111-1234[虚拟号]", L"0571-88"}));

    // The held security token buys the once token, and both then appear in the kit request checked
    // below. The platform's own decryption must not be called as well.
    const auto onceCall = m_relay.Calls().back();
    EXPECT_EQ(onceCall.params.at("method"), "taobao.top.once.token.get");
    EXPECT_EQ(onceCall.params.at("sec_token"), "sec-1");
    EXPECT_EQ(RelayCalls("taobao.top.oaid.decrypt"), 0);

    EXPECT_EQ(m_kit->LastRequest("secToken"), "sec-1");
    EXPECT_EQ(m_kit->LastRequest("topToken"), "once-1");
    EXPECT_EQ(m_kit->LastRequest("method"), "taobao.top.oaid.client.decrypt");
    // The order's OAID and trade id travel as JSON inside one query text, with the members in
    // alphabetical order and a line feed at the end.
    EXPECT_EQ(m_kit->LastRequest("query"),
              "query_list={\"oaid\":\"OAID-1\",\"scene\":\"1005\",\"secret_no_days\":\"30\","
              "\"tid\":\"3021\"}\n");
    // A data request signs the token request's members and these three more. The query is not
    // among them, and the order of appending is free because KitSignatureOf sorts.
    auto dataKeys = kTokenKeys;
    dataKeys.insert(dataKeys.end(), {"secToken", "topToken", "method"});
    EXPECT_EQ(m_kit->LastRequest("sign"), KitSignatureOf(*m_kit, dataKeys));

    // The number is stored with its extension but without the suffix that the displayed text
    // carries.
    const auto row = StoredNumber(L"3021", L"OAID-1");
    EXPECT_EQ(row.rows, 1);
    EXPECT_EQ(row.scene, L"1005");
    EXPECT_EQ(row.secretNo, L"17100001111-1234");
}

TEST_F(EndpointDecryptClientTest, KitAnswersThatAreNotReceivers)
{
    HoldToken();
    const struct {
        const char* note;
        // In order: success, code, message, data, sub code and sub message; trailing ones may be
        // left out.
        FakeKitLibrary::Result answer;
        ApiResult result;
        std::wstring mobile;    // when decrypted
        std::wstring errorText; // when not
    } cases[] = {
        {"success with empty data: the message is the answer",
         {true, 0, "{\"mobile\":\"-13800001111\"}", ""},
         kApiOk,
         L"-13800001111",
         L""},
        {"success with empty data and a plain message",
         {true, 0, "success", ""},
         kApiCancelled,
         L"",
         kKitUnreadableAnswerText},
        {"success without any text",
         {true, 0, "", ""},
         kApiCancelled,
         L"",
         kKitUnreadableAnswerText},
        {"unparsable answer",
         {true, 0, "success", "<html>busy</html>"},
         kApiCancelled,
         L"",
         kKitUnreadableAnswerText},
        {"a receiver cut short",
         {true, 0, "success", "{\"name\":\"张三\",\"mobile\":\"13800009999\",\"address_detail\":"},
         kApiCancelled,
         L"",
         kKitUnreadableAnswerText},
        {"kit refuses",
         {false, 3005, "top token expired", "", "isv.expired", L"过期"},
         kApiCancelled,
         L"",
         L"top token expired subCode:isv.expired subMsg:过期 data:"},
    };
    daxtest::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // A once token is needed for each row, since the kit is asked only after the relay has
        // granted one.
        AnswerOnceToken();
        m_kit->Script(Request::Data, c.answer);
        // Cleared for each row, because several rows expect the same text and one left over from
        // the row before would pass unnoticed.
        g_EndpointDecryptError.Set(L"");
        auto texts = Texts();
        EXPECT_EQ(DecryptThroughKit(texts), c.result);
        if (c.result == kApiOk) {
            ASSERT_EQ(texts.size(), 5u);
            EXPECT_EQ(texts[3], c.mobile) << "a leading dash is no extension";
        } else {
            EXPECT_EQ(texts, Texts());
            EXPECT_EQ(g_EndpointDecryptError.Get(), c.errorText);
        }
    }
    // The number with a leading dash was decrypted but is not virtual, so it leaves no row either.
    EXPECT_EQ(VirtualRows(), 0);
    // The row that is cut short is the one holding this number and name. It cannot be parsed, yet
    // it contains personal data, so the log must not repeat the answer.
    EXPECT_FALSE(log.Contains("13800009999")) << "the receiver of an unreadable answer is logged";
    EXPECT_FALSE(log.Contains("张三"));
}

TEST_F(EndpointDecryptClientTest, AFailingKitPathFallsBackToThePlatformDecryption)
{
    HoldToken();
    AnswerOnceToken();
    // The kit is reached and refuses, so the once token has already been spent when the platform
    // is asked. Name and address below must come from the platform's answer.
    m_kit->Script(Request::Data, {false, 1, "kit down"});
    m_relay.Script("taobao.top.oaid.decrypt",
                   {{daxfake::OaidDecryptAnswer({{"赵六", "13900001111", "", "平台地址", ""}})}});
    auto texts = Texts();
    ASSERT_EQ(DecryptWithFallback(texts), kApiOk);
    EXPECT_EQ(texts[1], L"赵六");
    EXPECT_EQ(texts[2], L"平台地址");
    EXPECT_EQ(RelayCalls("taobao.top.oaid.decrypt"), 1);
}

TEST_F(EndpointDecryptClientTest, ASellerWithoutTokenFailsBeforeAnyCallAndThePlatformTextWins)
{
    auto texts = Texts();
    // No HoldToken here: the missing token is noticed first, so neither the relay nor the kit is
    // asked.
    EXPECT_EQ(DecryptThroughKit(texts), kApiCancelled);
    EXPECT_EQ(g_EndpointDecryptError.Get(), kKitNoTokenText);
    EXPECT_TRUE(m_relay.Calls().empty());
    EXPECT_EQ(m_kit->RequestCalls(Request::Data), 0);

    m_relay.Script(
        "taobao.top.oaid.decrypt",
        {{FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.x", "无权解密")}});
    // Both paths fail now. The caller must see the platform's reason and not the missing token,
    // and its texts must still be the marker.
    EXPECT_NE(DecryptWithFallback(texts), kApiOk);
    EXPECT_EQ(g_EndpointDecryptError.Get(), g_TradeErrorText.Get());
    EXPECT_NE(g_EndpointDecryptError.Get().find(L"无权解密"), std::wstring::npos);
    EXPECT_EQ(texts, Texts());
}

TEST_F(EndpointDecryptClientTest, ARefusedOnceTokenNamesItsReason)
{
    HoldToken();
    m_relay.Script("taobao.top.once.token.get", {{daxfake::OnceTokenAnswer("500", "busy", "")}});
    auto texts = Texts();
    EXPECT_EQ(DecryptThroughKit(texts), kApiCancelled);
    // The relay's code and message are joined with a colon. Without a once token the kit must not
    // get a data request.
    EXPECT_EQ(g_EndpointDecryptError.Get(), L"500:busy");
    EXPECT_EQ(m_kit->RequestCalls(Request::Data), 0);
}

TEST(EndpointDecryptWithoutKitTest, RequestsFailInsideTheClientAndDecryptionUsesThePlatform)
{
    DecryptionKitSettings settings;
    CSecTokenList tokens;
    TestEventParams params;
    // Start is never called on this object, so each request fails inside the client: an empty
    // result and an error text, with no library loaded.
    CEndpointDecrypt decrypt(settings, tokens, &params);
    EXPECT_EQ(decrypt.GetCSecToken(kShopNick), L"");
    EXPECT_EQ(g_EndpointDecryptError.Get(), L"umid token created fail!");
    EXPECT_EQ(decrypt.GetCTopData(kShopNick, L"t", L"s", "q"), "");
    EXPECT_EQ(g_EndpointDecryptError.Get(), L"umid token create fail! subCode: subMsg: data:");
    decrypt.RefreshSecToken(kShopNick, L"1");
    // A refresh that yields an empty token must not create an entry, or the nick would later look
    // as if it had one.
    EXPECT_TRUE(tokens.Entries().empty());
}

class EndpointDecryptFallbackTest : public daxtest::TradeCallDBFixture {};

TEST_F(EndpointDecryptFallbackTest, WithoutTheKitEveryOrderGoesToThePlatform)
{
    DecryptionKitSettings settings;
    settings.m_programFolder = m_root / "";
    CSecTokenList tokens;
    TestEventParams params;
    CEndpointDecrypt decrypt(settings, tokens, &params);
    // Holds back whatever the failing Start prints, so that it does not end up in the test output;
    // the captured text is dropped.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(decrypt.Start((m_root / "nokit" / "").wstring()));
    testing::internal::GetCapturedStdout();
    decrypt.RefreshSecToken(kShopNick, L"4242");

    m_relay.Script("taobao.top.oaid.decrypt",
                   {{daxfake::OaidDecryptAnswer({{"孙七", "17100002222", "", "地址", "true"}})}});
    std::vector<std::wstring> texts;
    ASSERT_EQ(DecryptReceiverInfo(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, nullptr, texts,
                                  decrypt, Targets()),
              kApiOk);
    // This number has no extension. The "true" in the platform's answer is what marks it as
    // virtual here, and it is stored under the same scene as a number from the kit.
    EXPECT_EQ(texts[3], L"17100002222[虚拟号]");
    EXPECT_EQ(m_relay.CallCount("taobao.top.once.token.get"), 0);
    EXPECT_EQ(StoredNumber(L"3021", L"OAID-1").scene, L"1005");
}

TEST_F(EndpointDecryptClientTest, MangledKitAnswersNeverCrashAndAlwaysFillFiveTextsOrNone)
{
    HoldToken();
    // Unlike the flat answers above, this one nests the address one level down and has a list
    // where the phone text belongs, so the damaged copies also cover values of the wrong type.
    const std::string sample = WideToAnsi(L"{\"name\":\"王五\",\"mobile\":\"171-1\",\"detail\":"
                                          L"{\"address_detail\":\"文三路\",\"phone\":[1,2]}}");
    std::vector<std::string> answers;
    daxtest::ForEachMangledCopy(sample, "{}[]\":,-\\\x01 ", 120, 20231115u,
                                [&](const std::string& text) { answers.push_back(text); });
    // One once-token answer per copy, scripted up front, so that each decryption gets past the
    // relay and reaches the damaged kit answer.
    std::vector<daxfake::RelayAnswer> tokens(answers.size(),
                                             {daxfake::OnceTokenAnswer("200", "ok", "once")});
    m_relay.Script("taobao.top.once.token.get", tokens);
    for (const std::string& answer : answers) {
        m_kit->Script(Request::Data, {true, 0, "success", answer});
        auto texts = Texts();
        const ApiResult result = DecryptThroughKit(texts);
        // All or nothing: a damaged answer may still decrypt, but then there are five texts, and
        // otherwise the marker is untouched. The answer is printed on failure so the case can be
        // repeated.
        EXPECT_TRUE(result == kApiOk ? texts.size() == 5 : texts == Texts()) << answer;
    }
}
