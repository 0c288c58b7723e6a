/*
 * Holds the process's event credential behind a mutex and builds a report's parameters from a copy
 * of it. AddEventParam and AddBaseEventParams fill the set in, and SignAndJoinEventParams comes
 * last, since the sign covers the parameters present at that moment.
 */
#include "net/SecurityEventParams.h"

#include "common/TimeTexts.h"
#include "net/SecurityEventSettings.h"

#include <mutex>

namespace {

std::mutex s_credentialMutex;
SecurityEventCredential s_credential;

} // namespace

void SetSecurityEventCredential(SecurityEventCredential credential)
{
    std::lock_guard lock(s_credentialMutex);
    s_credential = std::move(credential);
}

SecurityEventCredential CurrentSecurityEventCredential()
{
    std::lock_guard lock(s_credentialMutex);
    return s_credential;
}

void AddEventParam(SecurityEventParams& params, const std::wstring& key, const std::wstring& value)
{
    // An empty value does not take the key, so a later non-empty one can still set it.
    if (value.empty() || params.params.Params().contains(key))
        return;
    params.params.SetParam(key, value);
}

std::wstring EventTimeText(const SecurityEventCredential& credential)
{
    return FormatNowPlusSeconds(credential.timeOffset);
}

// Keys the caller added earlier keep their values, because each line goes through AddEventParam.
// While the public address is unknown, userIp is simply left out.
void AddBaseEventParams(const std::wstring& userId, SecurityEventParams& params,
                        const SecurityEventCredential& credential)
{
    AddEventParam(params, L"userId", userId);
    AddEventParam(params, L"userIp", credential.userIp);
    AddEventParam(params, L"ati", credential.ati);
    AddEventParam(params, L"time", EventTimeText(credential));
    AddEventParam(params, L"appKey", credential.appKey);
    AddEventParam(params, L"topAppKey", g_SecurityEventSettings.m_topAppKey);
    AddEventParam(params, L"appName", g_SecurityEventSettings.m_appName);
}

std::wstring ComputeEventSign(const SecurityEventParams& params, const std::wstring& secret)
{
    return params.params.GetSign(secret);
}

std::wstring SignAndJoinEventParams(SecurityEventParams& params, const std::wstring& secret)
{
    std::wstring body;
    params.params.SignAndJoin(body, secret);
    return body;
}
