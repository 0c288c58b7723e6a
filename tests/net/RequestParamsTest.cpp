/*
 * Checks how request parameters are stored, ordered, signed and joined into a request body, and
 * how credentials and the platform time enter them. Values go in through the setters, which decide
 * whether an entry exists at all; signing then walks the entries in UTF-16 key order, and joining
 * writes the same entries with encoded values and the signature in its sorted place. The account
 * tests start from a credential list, whose entry supplies app key, secret and session before
 * method parameters are added. Signing has to come last, since a parameter set afterwards would
 * not be covered by the signature.
 */
#include "net/RequestParams.h"

#include "net/CredentialList.h"
#include "net/PlatformTime.h"
#include "net/RequestParamsEx.h"
#include "platform/SystemSettings.h"

#include <ctime>
#include <gtest/gtest.h>

// Expected digests below were computed outside the program, with md5sum over
// the exact concatenated text (upper-cased).

TEST(RequestParams, SignatureOfFixedSets)
{
    // The signed text is the secret, then each key directly followed by its value in key order,
    // then the secret again, with no separators. The rows list their parameters out of order where
    // order matters, so the digest also proves the sorting.
    const struct {
        const char* note;
        std::vector<std::pair<std::wstring, std::wstring>> params;
        std::wstring secret;
        std::string sign;
    } cases[] = {
        {"app_key, method, timestamp: secret app_key12345 ... secret",
         {{L"timestamp", L"2024-03-05 14:07:09"},
          {L"method", L"taobao.time.get"},
          {L"app_key", L"12345"}},
         L"s3cr3t",
         "17200EEECDC9F4DCF1BF6E7D7EB2F4E5"},
        {"upper case before underscore before lower case; Chinese value as UTF-8",
         {{L"nick", L"张三"}, {L"a", L"3"}, {L"_x", L"2"}, {L"Zeta", L"1"}},
         L"k",
         "8BA0F2E3F47A4A946AD91AF74C5F8B2A"},
        {"key above U+FFFF sorts before U+FF41 by UTF-16 code unit",
         {{L"\uFF41", L"1"}, {L"\U0001F600", L"2"}},
         L"k",
         "F951344E7A684C1ACC8EE0F7FB12233E"},
        {"one parameter", {{L"v", L"alue"}}, L"k", "2B41FE14FD2A2BEC763924EF7D41DBA3"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        CRequestParams params;
        for (const auto& [key, value] : row.params)
            params.SetParam(key, value);
        EXPECT_EQ(params.ComputeMd5Sign(row.secret), row.sign);
        // GetSign gives the same digest as wide text. The digest is plain ASCII, so widening it
        // character by character is exact.
        EXPECT_EQ(params.GetSign(row.secret), std::wstring(row.sign.begin(), row.sign.end()));
    }
}

TEST(RequestParams, KeysSortByUtf16CodeUnits)
{
    // Characters above U+FFFF compare by their surrogates. U+1F600 starts with D83D and so sorts
    // before FF41 and E000, although its code point is higher. Comparing code points would give
    // another order and so another signature.
    const Utf16Less less;
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        bool aFirst;
    } cases[] = {
        {L"Z", L"_", true},
        {L"_", L"a", true},
        {L"app_key", L"app", false},
        {L"\U0001F600", L"\uFF41", true},
        {L"\uE000", L"\U00010000", false},
        {L"\U00010000", L"\U00010001", true},
        {L"\U0010FFFF", L"\U00010000", false},
        {L"", L"a", true},
    };
    for (const auto& row : cases) {
        // The subtraction gives the row number only because row is a reference into the array;
        // with a copy it would be meaningless.
        SCOPED_TRACE(testing::Message() << "row " << (&row - cases));
        EXPECT_EQ(less(row.a, row.b), row.aFirst);
        // A sorted map needs a strict order: of two different texts exactly one is less, and equal
        // texts are not less either way.
        EXPECT_EQ(less(row.b, row.a), !row.aFirst && std::wstring(row.a) != row.b);
    }
}

TEST(RequestParams, SetParamRules)
{
    // A default stands in for a null value only. Its presence also makes an empty value storable,
    // which would otherwise be dropped.
    const struct {
        const char* note;
        const wchar_t* value;
        const wchar_t* defaultValue;
        bool stored;
        std::wstring text;
    } cases[] = {
        {"value", L"v", nullptr, true, L"v"},
        {"empty value, no default: left out", L"", nullptr, false, L""},
        {"null value, no default: left out", nullptr, nullptr, false, L""},
        {"null value takes the default", nullptr, L"d", true, L"d"},
        {"empty value with a default stays empty", L"", L"d", true, L""},
        {"value wins over the default", L"v", L"d", true, L"v"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        CRequestParams params;
        params.SetParam(L"k", row.value, row.defaultValue);
        // The count is asserted first, because at() throws when the key is absent.
        ASSERT_EQ(params.Params().count(L"k"), row.stored ? 1u : 0u);
        if (row.stored)
            EXPECT_EQ(params.Params().at(L"k"), row.text);
    }

    CRequestParams params;
    params.SetParam(L"k", L"old");
    // Setting an empty value is no way to remove a parameter: the call does nothing and the
    // earlier value stays.
    params.SetParam(L"k", L"");
    EXPECT_EQ(params.Params().at(L"k"), L"old") << "an empty value keeps the old one";
    params.SetParam(L"k", L"new");
    EXPECT_EQ(params.Params().at(L"k"), L"new");
    EXPECT_EQ(params.Params().size(), 1u);
}

TEST(RequestParams, BoolParams)
{
    // Only 0 and 1 are stored, as the words false and true. Other numbers such as 2 or -1 leave no
    // entry, so a caller can use them for "not given".
    CRequestParams params;
    params.SetBoolParam(L"f", 0);
    params.SetBoolParam(L"t", 1);
    params.SetBoolParam(L"other", 2);
    params.SetBoolParam(L"negative", -1);
    EXPECT_EQ(params.Params(), (CRequestParams::ParamMap{{L"f", L"false"}, {L"t", L"true"}}));
}

TEST(RequestParams, SignAndJoinEncodesValuesOnly)
{
    // The set of kept characters is particular: ' ( ) * - . _ stay, while ~ becomes %7E and !
    // becomes %21, and a blank is %20, not a plus sign. An encoder with another set would change
    // the body. Keys are written as they are.
    const struct {
        const char* note;
        std::wstring key;
        std::wstring value;
        std::wstring joined;
    } cases[] = {
        {"blank and ampersand", L"q", L"a b&c", L"q=a%20b%26c"},
        {"kept and encoded characters", L"q", L"a b&c+d=e/f~g!'()*-._",
         L"q=a%20b%26c%2Bd%3De%2Ff%7Eg%21'()*-._"},
        {"UTF-8, upper-case hex", L"nick", L"张三", L"nick=%E5%BC%A0%E4%B8%89"},
        {"key never encoded", L"a b", L"1", L"a b=1"},
        {"lone surrogate becomes U+FFFD", L"q", std::wstring(1, wchar_t(0xD800)), L"q=%EF%BF%BD"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        CRequestParams params;
        params.SetParam(row.key, row.value);
        std::wstring text;
        params.SignAndJoin(text, L"k");
        // The keys used here all sort before "sign", so the signature follows the one parameter.
        EXPECT_EQ(text, row.joined + L"&sign=" + params.SignText());
    }
}

TEST(RequestParams, SignGoesInKeyOrderAndIsRemembered)
{
    CRequestParams params;
    params.SetParam(L"timestamp", L"2024-03-05 14:07:09");
    params.SetParam(L"method", L"taobao.time.get");
    params.SetParam(L"app_key", L"12345");
    // Added to show that an empty value leaves no trace: the digest equals that of the first fixed
    // set, which lacks this key.
    params.SetParam(L"empty", L"");
    std::wstring text;
    params.SignAndJoin(text, L"s3cr3t");
    EXPECT_EQ(params.SignText(), L"17200EEECDC9F4DCF1BF6E7D7EB2F4E5")
        << "the empty parameter is in neither signature nor body";
    // The digest covers the raw timestamp with its blank and colons, while the body carries it
    // encoded. Encoding before signing would give a different digest.
    EXPECT_EQ(text, L"app_key=12345&method=taobao.time.get&sign=17200EEECDC9F4DCF1BF6E7D7EB2F4E5"
                    L"&timestamp=2024-03-05%2014%3A07%3A09");
}

namespace {

class SignedParamsTest : public ::testing::Test {
protected:
    // One shop account for lookups by kind and nick, and three application entries for
    // InitByAppKey.
    SignedParamsTest()
    {
        m_list.AddCredentialEntry(L"店铺", L"12345", L"secret", L"r", L"sess-1", L"99", L"rt",
                                  kCredentialTradeShop);
        m_list.BuildAppCredentialList({{L"ok", L"os", L""},
                                       {L"gk", L"gs", L""},
                                       {L"mainkey", L"mainsecret", L"0123456789abcdef"}});
    }

    CCredentialList m_list;
};

} // namespace

TEST_F(SignedParamsTest, PlatformCallBodyOrderAndSignature)
{
    CTOPRequestParams params;
    ASSERT_EQ(params.Init(kCredentialTradeShop, L"店铺", L"taobao.trade.get", m_list), 1);
    // Init has already put in a timestamp of its own; replacing it with a fixed one makes the
    // digest below predictable.
    params.SetParam(L"timestamp", L"2024-03-05 14:07:09");
    params.SetParam(L"tid", L"42");
    std::wstring text;
    // The secret comes from the credential that Init stored in the object. The body has sign
    // between session and sign_method, since a key sorts before a longer key that begins with it.
    params.SignAndJoin(text, params.Credential().appSecret);
    EXPECT_EQ(text, L"app_key=12345&format=json&method=taobao.trade.get&partner_id=topsdkcpp"
                    L"&session=sess-1&sign=189003219B1BCDFE31BB0F8038005400&sign_method=md5"
                    L"&tid=42&timestamp=2024-03-05%2014%3A07%3A09&v=2.0");
}

TEST_F(SignedParamsTest, MethodParametersTakeTheirSortedPlaces)
{
    CTOPRequestParams params;
    ASSERT_EQ(params.Init(kCredentialTradeShop, L"店铺", L"taobao.x", m_list), 1);
    // AAA sorts before the lower-case common keys, fields falls between app_key and format, and zz
    // comes last.
    params.SetParam(L"AAA", L"1");
    params.SetParam(L"fields", L"2");
    params.SetParam(L"zz", L"3");
    std::vector<std::wstring> keys;
    for (const auto& [key, value] : params.Params())
        keys.push_back(key);
    // Init supplied the eight keys other than AAA, fields and zz. There is no sign key, as nothing
    // has been signed yet.
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"AAA", L"app_key", L"fields", L"format", L"method",
                                               L"partner_id", L"session", L"sign_method",
                                               L"timestamp", L"v", L"zz"}));
}

TEST_F(SignedParamsTest, VendorParamsAndApplicationEntry)
{
    CDAXRequestParams params;
    // Of the three application entries this picks the one with mainkey, and its third value
    // arrives as randomNumber.
    ASSERT_EQ(params.InitByAppKey(L"dax.usage.get", m_list), 1);
    EXPECT_EQ(params.Credential().appSecret, L"mainsecret");
    EXPECT_EQ(params.Credential().randomNumber, L"0123456789abcdef");
    const auto& map = params.Params();
    EXPECT_EQ(map.at(L"app_key"), L"mainkey");
    // This class sends version 1.0 and no partner_id, where CTOPRequestParams sends 2.0 with one.
    EXPECT_EQ(map.at(L"v"), L"1.0");
    EXPECT_EQ(map.count(L"partner_id"), 0u);
    EXPECT_EQ(map.count(L"session"), 0u) << "an application entry has no session";
}

TEST_F(SignedParamsTest, UnknownAccountSetsNothing)
{
    // Kind and nick must both match exactly; one trailing blank is enough to miss the entry.
    const struct {
        const char* note;
        int kind;
        std::wstring name;
    } cases[] = {
        {"unknown nick", kCredentialTradeShop, L"其他"},
        {"known nick, other kind", kCredentialGoodsAccount, L"店铺"},
        {"nick that differs in case", kCredentialTradeShop, L"店铺 "},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        CTOPRequestParams params;
        // A failed Init returns 0 and leaves parameters and credential empty, so no half-filled
        // request remains.
        EXPECT_EQ(params.Init(row.kind, row.name, L"taobao.x", m_list), 0);
        EXPECT_TRUE(params.Params().empty());
        EXPECT_TRUE(params.Credential().appKey.empty());
    }
    // Without BuildAppCredentialList there is no application entry to find.
    CCredentialList unconfigured;
    CTOPRequestParams params;
    EXPECT_EQ(params.InitByAppKey(L"taobao.x", unconfigured), 0);
}

TEST_F(SignedParamsTest, CopiedEntryIsNotChangedByLaterUpdates)
{
    CTOPRequestParams before;
    ASSERT_EQ(before.Init(kCredentialTradeShop, L"店铺", L"taobao.x", m_list), 1);
    // The update arrives between the two Init calls. The first object keeps sess-1 in both its
    // parameters and its credential, so a request under way is not mixed from two sessions.
    m_list.UpdateCredentialSession(L"店铺", L"sess-2", L"rt2", kCredentialTradeShop);
    CTOPRequestParams after;
    ASSERT_EQ(after.Init(kCredentialTradeShop, L"店铺", L"taobao.x", m_list), 1);
    EXPECT_EQ(before.Params().at(L"session"), L"sess-1");
    EXPECT_EQ(before.Credential().session, L"sess-1");
    EXPECT_EQ(after.Params().at(L"session"), L"sess-2");
}

TEST(PlatformTime, LocalClockPlusTheOffset)
{
    // The offset is a global setting in seconds. It is put back before the first ASSERT, since a
    // failed ASSERT leaves the function and would leave later tests with a clock three days ahead.
    const int saved = g_Settings.m_platformClockOffset;
    g_Settings.m_platformClockOffset = 3 * 86400;
    const std::time_t expected = std::time(nullptr) + 3 * 86400;
    const std::wstring text = PlatformTimeText();
    g_Settings.m_platformClockOffset = saved;

    std::tm parsed{};
    ASSERT_EQ(std::swscanf(text.c_str(), L"%4d-%2d-%2d %2d:%2d:%2d", &parsed.tm_year,
                           &parsed.tm_mon, &parsed.tm_mday, &parsed.tm_hour, &parsed.tm_min,
                           &parsed.tm_sec),
              6);
    // The fixed width of the form 2024-03-05 14:07:09, zero padding included, which swscanf alone
    // would not enforce.
    EXPECT_EQ(text.size(), 19u);
    // std::tm counts years from 1900 and months from 0, so 2024 becomes 124 and March becomes 2. A
    // tm_isdst of -1 lets mktime work out daylight saving time itself.
    parsed.tm_year -= 1900;
    parsed.tm_mon -= 1;
    parsed.tm_isdst = -1;
    // The expected time was taken just before the text was made, so the clock may have passed a
    // second boundary in between.
    EXPECT_NEAR(static_cast<double>(std::mktime(&parsed)), static_cast<double>(expected), 2.0);
}
