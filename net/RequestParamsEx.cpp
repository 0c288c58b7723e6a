/*
 * Builds signed parameter sets for two API families from one credential entry. Init takes the
 * entry and calls the virtual AddSystemParams, where each family picks its version text and leaves
 * the rest to AddCommonSystemParams. Init has to succeed before SignedText, which signs under the
 * copied entry's secret.
 */
#include "net/RequestParamsEx.h"

#include "net/PlatformTime.h"

int CRequestParamsEx::Init(int kind, const std::wstring& name, const std::wstring& method,
                           const CCredentialList& list)
{
    // Filled as a local first, so a failed lookup leaves the entry of an earlier Init in place.
    CredentialEntry copy;
    if (!list.CopyCredentialEntry(name, kind, copy))
        return 0;
    m_credential = std::move(copy);
    // Reads m_credential, since copy has been moved from.
    AddSystemParams(m_credential.appKey, method, m_credential.session);
    return 1;
}

int CRequestParamsEx::InitByAppKey(const std::wstring& method, const CCredentialList& list)
{
    const std::wstring mainKey = list.MainAppKey();
    if (mainKey.empty())
        return 0;
    return Init(kCredentialApplication, mainKey, method, list);
}

void CRequestParamsEx::AddCommonSystemParams(const std::wstring& appKey, const std::wstring& method,
                                             const std::wstring& session, const wchar_t* version,
                                             const wchar_t* sessionKey)
{
    SetParam(L"app_key", appKey);
    SetParam(L"format", L"json");
    SetParam(L"method", method);
    SetParam(sessionKey, session);
    SetParam(L"sign_method", L"md5");
    // The time is taken here, during Init, not when the text is signed.
    SetParam(L"timestamp", PlatformTimeText());
    SetParam(L"v", version);
}

void CTOPRequestParams::AddSystemParams(const std::wstring& appKey, const std::wstring& method,
                                        const std::wstring& session)
{
    AddCommonSystemParams(appKey, method, session, L"2.0");
    SetParam(L"partner_id", L"topsdkcpp");
}

void CDAXRequestParams::AddSystemParams(const std::wstring& appKey, const std::wstring& method,
                                        const std::wstring& session)
{
    AddCommonSystemParams(appKey, method, session, L"1.0");
}
