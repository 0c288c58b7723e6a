#pragma once

// Building the decryption kit's two requests: the security-event parameters
// of the seller (the same toolkit the security events use), the kit's own
// members, and the signature: Base64 of HMAC-SHA256 under the event signing
// secret over secret + every key and value in key order + secret. Empty
// values are neither sent nor signed. Any thread; nothing is kept.

#include "net/KitRecords.h"
#include "net/RequestParams.h"

#include <string>

/// Where the kit's requests get the seller's base event parameters (userId,
/// userIp, ati, time, appKey, topAppKey, appName) and the signing secret.
class IKitEventParams {
public:
    virtual ~IKitEventParams() = default;
    virtual void AddBaseParams(const std::wstring& nick, CRequestParams& params) const = 0;
    virtual std::wstring Secret() const = 0;
};

/// The security-event toolkit's values, as the program uses them.
const IKitEventParams& ProgramKitEventParams();

/// The method of the kit's data request.
inline constexpr const wchar_t* kKitDecryptMethod = L"taobao.top.oaid.client.decrypt";

/// The signature of the parameters (a "sign" among them is not expected).
std::wstring ComputeKitSign(const CRequestParams& params, const std::wstring& secret);

/// The token request of the seller; sessionId is the Unix time now.
KitTokenRequest BuildKitTokenRequest(const std::wstring& nick, const IKitEventParams& source);
/// The data request: the token request's members plus secToken, topToken and
/// the method, all signed; the query is sent as it is and not signed.
KitDataRequest BuildKitDataRequest(const std::wstring& nick, const std::wstring& topToken,
                                   const std::wstring& secToken, const std::string& query,
                                   const IKitEventParams& source);
