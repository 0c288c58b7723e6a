/*
 * Turns a seller's nick and an event parameter source into the kit's request records. One
 * parameter set gathers the values first, and both the record's members and the signature are
 * taken from that same set. A value that has to be signed must therefore be in the set before
 * FillTokenRequest runs.
 */
#include "net/KitRequests.h"

#include "common/Base64.h"
#include "common/Digest.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"

namespace {

constexpr size_t kSha256Size = 32;

// A key that is not in the set gives an empty text, so a parameter dropped for being empty shows
// up as an empty member rather than an error.
KitText KitValue(const CRequestParams& params, const wchar_t* key)
{
    const auto found = params.Params().find(key);
    if (found == params.Params().end())
        return {};
    const std::string ansi = WideToAnsi(found->second);
    return KitText(ansi.begin(), ansi.end());
}

CRequestParams BaseKitParams(const std::wstring& nick, const IKitEventParams& source)
{
    CRequestParams params;
    source.AddBaseParams(nick, params);
    // Set after the source's parameters, so the kit's own values are added to a set that is
    // already filled.
    params.SetParam(L"taobaoUserId", nick);
    params.SetParam(L"sessionId", std::to_wstring(CurrentTime()));
    return params;
}

void FillTokenRequest(KitTokenRequest& request, const CRequestParams& params,
                      const std::wstring& secret)
{
    request.appKey = KitValue(params, L"appKey");
    request.time = KitValue(params, L"time");
    request.userId = KitValue(params, L"userId");
    request.taobaoUserId = KitValue(params, L"taobaoUserId");
    request.topAppKey = KitValue(params, L"topAppKey");
    request.appName = KitValue(params, L"appName");
    request.sessionId = KitValue(params, L"sessionId");
    request.userIp = KitValue(params, L"userIp");
    request.ati = KitValue(params, L"ati");
    // The signature goes into the record alone and never into the set, so it does not become part
    // of its own input.
    const std::string sign = WideToAnsi(ComputeKitSign(params, secret));
    request.sign = KitText(sign.begin(), sign.end());
}

} // namespace

std::wstring ComputeKitSign(const CRequestParams& params, const std::wstring& secret)
{
    std::wstring message = secret;
    // Keys and values are joined without separators: with secret "s" and the parameters a=1 and
    // b=2 the message is "sa1b2s".
    for (const auto& [key, value] : params.Params())
        message += key + value;
    message += secret;
    const std::string key = WideToUtf8A(secret);
    const std::string bytes = WideToUtf8A(message);
    unsigned char digest[kSha256Size];
    HmacSha256(digest, bytes.data(), static_cast<long long>(bytes.size()), key.data(),
               static_cast<long long>(key.size()));
    // The raw 32 bytes are encoded, not their hex text, which gives 44 characters including one
    // "=" of padding.
    return Base64EncodeToString(digest, kSha256Size);
}

KitTokenRequest BuildKitTokenRequest(const std::wstring& nick, const IKitEventParams& source)
{
    KitTokenRequest request;
    FillTokenRequest(request, BaseKitParams(nick, source), source.Secret());
    return request;
}

KitDataRequest BuildKitDataRequest(const std::wstring& nick, const std::wstring& topToken,
                                   const std::wstring& secToken, const std::string& query,
                                   const IKitEventParams& source)
{
    CRequestParams params = BaseKitParams(nick, source);
    params.SetParam(L"secToken", secToken);
    params.SetParam(L"topToken", topToken);
    params.SetParam(L"method", kKitDecryptMethod);
    KitDataRequest request;
    // Has to follow the three SetParam calls above, since it signs whatever the set holds at this
    // moment.
    FillTokenRequest(request, params, source.Secret());
    request.secToken = KitValue(params, L"secToken");
    request.topToken = KitValue(params, L"topToken");
    request.method = KitValue(params, L"method");
    request.query = KitText(query.begin(), query.end());
    return request;
}
