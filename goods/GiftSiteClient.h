#pragma once

// GiftSiteClient: the process-wide client of the gift site, whose signed form
// API sends gift parcels (token test, express price list, one waybill per
// parcel). The site's address is not known in advance: the user's
// authorisation string ends with a site code, for which the vendor's server
// names the site's API and web addresses. Requests go through the vendor
// server client: kind 10 for the gift site, kind 3 for the vendor server.
//
// Binding may run on a worker (the gift panel's silent re-binding) while the
// UI thread reads the client, so its state sits behind one lock; every call
// also hands back its own error text, untouched by other threads' calls.

#include "goods/GiftWaybillRequest.h"
#include "goods/WaybillReplyRecord.h"
#include "net/CallErrorText.h"
#include "net/CredentialList.h"
#include "net/DaxHttpClient.h"
#include "net/RequestParams.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

/// The bound site's addresses, as the vendor server names them.
struct GiftServerInfo {
    std::wstring apiurl;
    std::wstring weburl;
    std::wstring name;
    std::wstring code;

    bool operator==(const GiftServerInfo&) const = default;
};

/// One gift goods of an express entry; prices in hundredths of a yuan.
struct GiftGoodsPrice {
    std::wstring goods_code;
    std::wstring goods_name;
    uint32_t goods_price = 0;
};

/// One express entry of the site's price list, with its goods in reply order.
struct GiftExpressPrice {
    std::wstring type;
    std::wstring express_code;
    std::wstring express_name;
    uint32_t express_price = 0;
    std::wstring desc;
    std::vector<GiftGoodsPrice*> goods;
};

/// Deletes every entry with its goods and empties the list.
void FreeGiftExpressList(std::vector<GiftExpressPrice*>& list);

/// The app key and secret every gift request but the token test is signed
/// with: the settings' defaults until a binding replaces them.
class GiftAppText {
public:
    explicit GiftAppText(std::wstring value) : m_value(std::move(value)) {}
    void Set(const std::wstring& value);
    std::wstring Get() const;

private:
    mutable std::mutex m_mutex;
    std::wstring m_value;
};

inline constexpr const wchar_t* kGiftDefaultAppKey = L"3";
inline constexpr const wchar_t* kGiftDefaultAppSecret = L"9A4C2B7D0E3F9A4C2B7D0E3F1A5B6C8D";
extern GiftAppText g_GiftAppKey;
extern GiftAppText g_GiftAppSecret;

/// The parameters of one gift request; key and secret copied from the
/// process-wide texts when the set is made.
class GiftRequestParams : public CRequestParams {
public:
    GiftRequestParams() : appKey(g_GiftAppKey.Get()), appSecret(g_GiftAppSecret.Get()) {}

    std::wstring appKey;
    std::wstring appSecret;
};

/// app_key, format, method, sign_method, timestamp (platform time) and v.
void AddGiftSignedParams(GiftRequestParams& params, const std::wstring& method);

/// The finished bodies of the gift methods, signed with the set's secret.
std::wstring BuildTokenTestRequest(const std::wstring& appKey, const std::wstring& appSecret);
std::wstring BuildExpressListRequest();
/// An empty shop_id goes out as "49914"; other empty fields are left out.
std::wstring BuildWaybillRequest(const GiftWaybillRequest& request);
/// "dax.gift.serverurl.get" under the program's main application entry;
/// empty when that entry is missing.
std::wstring BuildServerUrlRequest(const std::wstring& code,
                                   const CCredentialList& list = g_CredentialList);

class GiftSiteClient {
public:
    /// The process-wide client's peers, g_DaxRestClient and g_CredentialList,
    /// looked up at each call: g_GiftSiteClient is made during static
    /// initialisation, possibly before g_DaxRestClient is.
    GiftSiteClient();
    explicit GiftSiteClient(CDaxHttpClient& http,
                            const CCredentialList& credentials = g_CredentialList);

    // A set cancel event (may be null) ends the binding's requests at once,
    // as failures: a worker that binds can be stopped and joined promptly.

    /// 0 on success, else the transport's failure code. An apiurl other than
    /// http(s) fails the lookup (kApiError).
    ApiResult GetServerUrl(const std::wstring& code, GiftServerInfo& info,
                           std::wstring* error = nullptr, ManualResetEvent* cancel = nullptr);
    /// 1 accepted, 0 rejected by the site, -1 server lookup failed.
    int VerifyBinding(const std::wstring& code, const std::wstring& appKey,
                      const std::wstring& appSecret, std::wstring* error = nullptr,
                      ManualResetEvent* cancel = nullptr);
    /// "account:appkey:appsecret:code" ('"' quotes): 1 bound, 0 rejected,
    /// -1 server lookup failed, -2 malformed (no request made).
    int BindAuthString(const std::wstring& text, std::wstring* error = nullptr,
                       ManualResetEvent* cancel = nullptr);
    /// Always 0; a failure leaves the list as it was and sets the error text.
    int GetExpressList(std::vector<GiftExpressPrice*>& list, std::wstring* error = nullptr);
    /// Fills the reply's second (cp_code) and third (waybill_code) fields. An
    /// answer without either fails (kApiError) and leaves the reply.
    ApiResult GetWaybill(const GiftWaybillRequest& request, ManualResetEvent* cancel,
                         WaybillReplyRecord& reply, std::wstring* error = nullptr);

    std::wstring LastError() const { return m_lastError.Get(); }
    GiftServerInfo ServerInfo() const;
    std::wstring BoundAccount() const;
    std::wstring BoundAppKey() const;
    uint32_t BatchSupplement() const;
    bool IsBound() const;

private:
    ApiResult Send(int kind, const std::wstring& body, ManualResetEvent* cancel, JsonItemRef& json,
                   std::wstring* error);
    void Fail(const std::wstring& text, std::wstring* error);
    CDaxHttpClient& Http() const { return m_http ? *m_http : g_DaxRestClient; }

    CDaxHttpClient* m_http = nullptr; ///< null: g_DaxRestClient
    const CCredentialList& m_credentials;
    CCallErrorText m_lastError;
    std::mutex m_bindMutex;     ///< one binding at a time (it moves the kind-10 URL)
    mutable std::mutex m_mutex; ///< guards the fields below
    GiftServerInfo m_serverInfo;
    std::wstring m_appKey;
    std::wstring m_appSecret;
    std::wstring m_account;
    uint32_t m_batchSupplement = 0;
    int m_bound = 0;
};

/// The process-wide client.
extern GiftSiteClient& g_GiftSiteClient;
