/*
 * Builds signed requests for a gift site, sends them and reads the JSON replies. Two services are
 * involved: the main one returns the site's address for a code, and the gift service, which
 * VerifyBinding points at that address, answers the token test, express list and waybill requests.
 * A binding therefore comes before requests that should reach the bound site. BindAuthString runs
 * a binding under m_bindMutex and then publishes the key and secret, while m_mutex guards the
 * fields the getters copy. Failure texts from Send and the reply checks go to m_lastError and, if
 * given, to the caller's error string.
 */
#include "goods/GiftSiteClient.h"

#include "common/JsonReadHelpers.h"
#include "common/Log.h"
#include "common/StringParser.h"
#include "common/TextConversion.h"
#include "net/PlainHttpWarning.h"
#include "net/PlatformTime.h"
#include "net/RequestParamsEx.h"

#include <limits>

GiftAppText g_GiftAppKey{kGiftDefaultAppKey};
GiftAppText g_GiftAppSecret{kGiftDefaultAppSecret};

// Never destroyed: a gift job's worker may still finish a request while the
// exit handlers run.
GiftSiteClient& g_GiftSiteClient = *new GiftSiteClient();

namespace {

constexpr const wchar_t* kTokenTestMethod = L"gift.user.token.test";
constexpr const wchar_t* kExpressListMethod = L"gift.express.list.get";
constexpr const wchar_t* kWaybillMethod = L"gift.waybill.get";
constexpr const wchar_t* kServerUrlMethod = L"dax.gift.serverurl.get";
constexpr const wchar_t* kDefaultShopId = L"49914";

// Call this last: a parameter set after SignAndJoin would be missing from the joined text.
std::wstring SignedBody(GiftRequestParams& params)
{
    std::wstring text;
    params.SignAndJoin(text, params.appSecret);
    return text;
}

/// Decimal digits only, within 32 bits; anything else reads as 0.
uint32_t ReadPrice(const std::wstring& text)
{
    // Ten digits are enough for 4294967295, the largest 32-bit value, and cannot overflow the
    // 64-bit sum. "4294967296" passes this test and becomes 0 at the end; "12.50" becomes 0 at its
    // dot.
    if (text.empty() || text.size() > 10)
        return 0;
    uint64_t value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return 0;
        value = value * 10 + static_cast<uint64_t>(c - L'0');
    }
    return value > std::numeric_limits<uint32_t>::max() ? 0 : static_cast<uint32_t>(value);
}

std::wstring Member(cJSON* item, const char* key)
{
    return JsonGetStringEx(JsonItemRef(item, false), key, kJsonUnlimitedDepth);
}

// The comparison is case-sensitive, so an address with an upper-case scheme is refused.
bool IsWebAddress(const std::wstring& url)
{
    return url.starts_with(L"http://") || url.starts_with(L"https://");
}

} // namespace

void GiftAppText::Set(const std::wstring& value)
{
    std::lock_guard lock(m_mutex);
    m_value = value;
}

// Returns a copy made under the lock, so a Set on another thread cannot change the text while the
// caller uses it.
std::wstring GiftAppText::Get() const
{
    std::lock_guard lock(m_mutex);
    return m_value;
}

// The list owns its entries and each entry owns its goods, so the goods go first. Entries must not
// be null. Clearing the list makes a second call do nothing.
void FreeGiftExpressList(std::vector<GiftExpressPrice*>& list)
{
    for (GiftExpressPrice* entry : list) {
        for (GiftGoodsPrice* goods : entry->goods)
            delete goods;
        delete entry;
    }
    list.clear();
}

// Reads params.appKey at once, so a key other than the preset one must be assigned before this
// call. The timestamp is also taken here, which is why bodies are built right before they are
// sent.
void AddGiftSignedParams(GiftRequestParams& params, const std::wstring& method)
{
    params.SetParam(L"app_key", params.appKey);
    params.SetParam(L"format", L"json");
    params.SetParam(L"method", method);
    params.SetParam(L"sign_method", L"md5");
    params.SetParam(L"timestamp", PlatformTimeText());
    params.SetParam(L"v", L"2.0");
}

// Signs with the pair under test rather than the one in force, so a pair can be tried without
// publishing it.
std::wstring BuildTokenTestRequest(const std::wstring& appKey, const std::wstring& appSecret)
{
    GiftRequestParams params;
    params.appKey = appKey;
    params.appSecret = appSecret;
    AddGiftSignedParams(params, kTokenTestMethod);
    return SignedBody(params);
}

std::wstring BuildExpressListRequest()
{
    GiftRequestParams params;
    AddGiftSignedParams(params, kExpressListMethod);
    return SignedBody(params);
}

std::wstring BuildWaybillRequest(const GiftWaybillRequest& request)
{
    GiftRequestParams params;
    AddGiftSignedParams(params, kWaybillMethod);
    // The field table pairs each parameter name with a member of the request, so a new table entry
    // is sent without a change here. Names are widened character by character, which suits ASCII
    // only. An empty shop_id takes the default; other empty values are passed on as they are.
    for (const auto& [name, field] : kGiftWaybillRequestFields) {
        const std::wstring& value = request.*field;
        const std::string key = name;
        const bool shopId = key == "shop_id";
        params.SetParam(std::wstring(key.begin(), key.end()),
                        shopId && value.empty() ? std::wstring(kDefaultShopId) : value);
    }
    return SignedBody(params);
}

// Uses the credential list instead of the gift key and secret; the text is empty when InitByAppKey
// fails.
std::wstring BuildServerUrlRequest(const std::wstring& code, const CCredentialList& list)
{
    CDAXRequestParams params;
    if (!params.InitByAppKey(kServerUrlMethod, list))
        return {};
    params.SetParam(L"code", code);
    return params.SignedText();
}

GiftSiteClient::GiftSiteClient() : m_credentials(g_CredentialList) {}

// Keeps a pointer to http, so the caller must let it outlive this client.
GiftSiteClient::GiftSiteClient(CDaxHttpClient& http, const CCredentialList& credentials)
    : m_http(&http), m_credentials(credentials)
{
}

// Every request of this client passes through here. Success leaves m_lastError and the caller's
// error string untouched, so an old text may remain; judge by the result, not by the text.
ApiResult GiftSiteClient::Send(int kind, const std::wstring& body, ManualResetEvent* cancel,
                               JsonItemRef& json, std::wstring* error)
{
    CCallErrorText callError;
    const ApiResult result = ExecuteDaxRequest(callError, kind, L"", body, cancel, json, Http());
    if (result != kApiOk)
        Fail(callError.Get(), error);
    return result;
}

void GiftSiteClient::Fail(const std::wstring& text, std::wstring* error)
{
    m_lastError.Set(text);
    if (error != nullptr)
        *error = text;
}

ApiResult GiftSiteClient::GetServerUrl(const std::wstring& code, GiftServerInfo& info,
                                       std::wstring* error, ManualResetEvent* cancel)
{
    JsonItemRef json;
    const ApiResult result =
        Send(kDaxKindMain, BuildServerUrlRequest(code, m_credentials), cancel, json, error);
    if (result != kApiOk)
        return result;
    // Collected in a local first, so a refused address leaves the caller's info unchanged.
    GiftServerInfo found{JsonGetString(json, "apiurl"), JsonGetString(json, "weburl"),
                         JsonGetString(json, "name"), JsonGetString(json, "code")};
    // The address comes from a server: only a web address may become the
    // endpoint that the gift requests (and their signatures) go to.
    if (!IsWebAddress(found.apiurl)) {
        Fail(L"礼品站地址无效: " + found.apiurl, error);
        return kApiError;
    }
    info = std::move(found);
    return kApiOk;
}

// Returns -1 when no usable site address was obtained, 0 when the token test failed and 1 when the
// site is bound.
int GiftSiteClient::VerifyBinding(const std::wstring& code, const std::wstring& appKey,
                                  const std::wstring& appSecret, std::wstring* error,
                                  ManualResetEvent* cancel)
{
    GiftServerInfo info;
    if (GetServerUrl(code, info, error, cancel) != kApiOk)
        return -1;
    const std::string apiurl = WideToAnsi(info.apiurl);
    WarnPlainHttpOnce(apiurl, "gift-site requests");
    // The token test must go to the new site, so the gift service is redirected before the outcome
    // is known. On 0 it still points there, and the caller has to put the earlier address back.
    SetDaxServiceUrl(kDaxKindGift, apiurl, Http());
    JsonItemRef json;
    if (Send(kDaxKindGift, BuildTokenTestRequest(appKey, appSecret), cancel, json, error) != kApiOk)
        return 0;
    // Locked only after both network calls, so the getters never wait for a server. The fields
    // change together and only after a passed test.
    std::lock_guard lock(m_mutex);
    m_batchSupplement = ReadPrice(JsonGetString(json, "batchsupplement"));
    m_serverInfo = std::move(info);
    m_bound = 1;
    return 1;
}

// Expects "account:key:secret:code". Fewer than four parts return -2 before anything is sent,
// parts after the fourth are ignored, and the other results are those of VerifyBinding.
int GiftSiteClient::BindAuthString(const std::wstring& text, std::wstring* error,
                                   ManualResetEvent* cancel)
{
    CStringParser parser;
    if (parser.Parse(text, DefaultParserOptions(L':')) < 4)
        return -2;
    const std::wstring account = parser.Token(0);
    const std::wstring appKey = parser.Token(1);
    const std::wstring appSecret = parser.Token(2);
    const std::wstring code = parser.Token(3);

    // Held for the whole binding, network calls included, so that two bindings cannot mix their
    // redirecting, restoring and storing. m_mutex must not be held here, because ServerInfo and
    // VerifyBinding lock it themselves.
    std::lock_guard bindLock(m_bindMutex);
    const std::wstring previousApiurl = ServerInfo().apiurl;
    const int verified = VerifyBinding(code, appKey, appSecret, error, cancel);
    // No address to restore: this result comes back before the gift service is redirected.
    if (verified < 0)
        return -1;
    if (verified == 0) {
        // Sends later gift requests to the site bound before, whose key and secret are still in
        // force.
        if (!previousApiurl.empty())
            SetDaxServiceUrl(kDaxKindGift, WideToAnsi(previousApiurl), Http());
        return 0;
    }
    // Published only after the test passed, so a rejected text leaves the working pair in place.
    g_GiftAppKey.Set(appKey);
    g_GiftAppSecret.Set(appSecret);
    std::lock_guard lock(m_mutex);
    m_appKey = appKey;
    m_appSecret = appSecret;
    m_account = account;
    return 1;
}

// Appends to the list without clearing it. The entries are allocated here and belong to the
// caller, who releases them with FreeGiftExpressList. A failed request or a reply without the
// price list adds nothing.
int GiftSiteClient::GetExpressList(std::vector<GiftExpressPrice*>& list, std::wstring* error)
{
    JsonItemRef json;
    // The null cancel event means the caller has no way to stop this request.
    if (Send(kDaxKindGift, BuildExpressListRequest(), nullptr, json, error) != kApiOk)
        return 0;
    cJSON* entries = JsonFindItem(json, "express_grade_price_info_list", true, kJsonUnlimitedDepth);
    if (entries == nullptr)
        return 0;
    cJSON* element = nullptr;
    cJSON_ArrayForEach(element, entries)
    {
        auto* entry = new GiftExpressPrice{
            Member(element, "type"),         Member(element, "express_code"),
            Member(element, "express_name"), ReadPrice(Member(element, "express_price")),
            Member(element, "desc"),         {}};
        const JsonItemRef holder(element, false);
        cJSON* goodsList =
            JsonFindItem(holder, "goods_grade_price_info_list", false, kJsonUnlimitedDepth);
        cJSON* goods = nullptr;
        // An express without a goods list is still added, with empty goods.
        if (goodsList != nullptr) {
            cJSON_ArrayForEach(goods, goodsList)
            {
                entry->goods.push_back(new GiftGoodsPrice{Member(goods, "goods_code"),
                                                          Member(goods, "goods_name"),
                                                          ReadPrice(Member(goods, "goods_price"))});
            }
        }
        list.push_back(entry);
    }
    return 0;
}

// Can return kApiError although the request itself succeeded, when the reply lacks the company or
// the number.
ApiResult GiftSiteClient::GetWaybill(const GiftWaybillRequest& request, ManualResetEvent* cancel,
                                     WaybillReplyRecord& reply, std::wstring* error)
{
    JsonItemRef json;
    const ApiResult result = Send(kDaxKindGift, BuildWaybillRequest(request), cancel, json, error);
    if (result != kApiOk)
        return result;
    const std::wstring cpCode = JsonGetString(json, "cp_code");
    const std::wstring waybillCode = JsonGetString(json, "waybill_code");
    // Callers store and ship what they are given: a parcel without its number
    // or company would be sent with an empty tracking number.
    if (cpCode.empty() || waybillCode.empty()) {
        LogError("gift waybill refused: number '%s', company '%s'",
                 WideToUtf8A(waybillCode).c_str(), WideToUtf8A(cpCode).c_str());
        Fail(L"礼品站未返回面单号", error);
        return kApiError;
    }
    // The company code goes to position2 and the number to position3. Both are written only here,
    // so a failure leaves reply as it was.
    reply.position2 = cpCode;
    reply.position3 = waybillCode;
    return kApiOk;
}

// A copy made under the lock; a later binding does not alter it.
GiftServerInfo GiftSiteClient::ServerInfo() const
{
    std::lock_guard lock(m_mutex);
    return m_serverInfo;
}

std::wstring GiftSiteClient::BoundAccount() const
{
    std::lock_guard lock(m_mutex);
    return m_account;
}

std::wstring GiftSiteClient::BoundAppKey() const
{
    std::lock_guard lock(m_mutex);
    return m_appKey;
}

// Taken from the token test's reply; a missing or non-numeric value reads as 0.
uint32_t GiftSiteClient::BatchSupplement() const
{
    std::lock_guard lock(m_mutex);
    return m_batchSupplement;
}

// Set by a passed token test. A later binding attempt that fails does not clear it, since the
// earlier binding stays in use.
bool GiftSiteClient::IsBound() const
{
    std::lock_guard lock(m_mutex);
    return m_bound != 0;
}
