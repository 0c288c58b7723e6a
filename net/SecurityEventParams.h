#pragma once

// The parameters of one security-event report: kept in the platform's key
// order (UTF-16 code units), signed and joined the way platform requests are
// (MD5 over secret + key value pairs + secret, upper-case hex; values
// percent-encoded in the body). Unlike a request, a key keeps the first value
// it was given. The decryption kit's client builds its own requests with the
// same toolkit. Lives on the stack of one report; not shared between threads.

#include "net/RequestParams.h"

#include <cstdint>
#include <string>

struct SecurityEventCredential {
    std::wstring appKey;    ///< the gateway application key
    std::wstring secret;    ///< the gateway signing secret
    std::wstring userIp;    ///< the public IPv4 address; empty until known
    std::wstring ati;       ///< the audit-log session id; empty without the library
    int64_t timeOffset = 0; ///< seconds added to the local clock for "time"
};

/// The process's credential. The account restore sets it on its worker once
/// the audit-log library is bound; every event takes a copy (under a lock, so
/// a download already running meanwhile reads a whole one).
void SetSecurityEventCredential(SecurityEventCredential credential);
SecurityEventCredential CurrentSecurityEventCredential();

struct SecurityEventParams {
    CRequestParams params;
};

/// Adds key = value when the value is not empty and the key is not there yet.
void AddEventParam(SecurityEventParams& params, const std::wstring& key, const std::wstring& value);

/// userId, userIp, ati, time, appKey, topAppKey and appName of the credential
/// and the settings, for the seller nick userId.
void AddBaseEventParams(
    const std::wstring& userId, SecurityEventParams& params,
    const SecurityEventCredential& credential = CurrentSecurityEventCredential());

/// The local time now plus the credential's offset, as a date-time text.
std::wstring EventTimeText(const SecurityEventCredential& credential);

/// The sign of the parameters (before "sign" is added).
std::wstring ComputeEventSign(const SecurityEventParams& params, const std::wstring& secret);

/// Adds "sign" and returns the form body.
std::wstring SignAndJoinEventParams(SecurityEventParams& params, const std::wstring& secret);
