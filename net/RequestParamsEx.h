#pragma once

// CRequestParamsEx: request parameters signed under one credential entry. Init
// copies the entry under the credential list's lock, so a later change of the
// entry does not reach a set being built, then adds the API family's system
// parameters.

#include "net/CredentialEntry.h"
#include "net/CredentialList.h"
#include "net/RequestParams.h"

#include <string>

class CRequestParamsEx : public CRequestParams {
public:
    virtual ~CRequestParamsEx() = default;

    /// 1 after copying the entry (name, kind) and adding the system parameters;
    /// 0, with nothing set, when the list has no such entry.
    int Init(int kind, const std::wstring& name, const std::wstring& method,
             const CCredentialList& list = g_CredentialList);
    /// Init under the program's main application entry.
    int InitByAppKey(const std::wstring& method, const CCredentialList& list = g_CredentialList);

    /// The copied entry; empty until Init succeeds.
    const CredentialEntry& Credential() const { return m_credential; }

    /// SignAndJoin under the copied entry's secret.
    std::wstring SignedText()
    {
        std::wstring text;
        SignAndJoin(text, m_credential.appSecret);
        return text;
    }

protected:
    /// Adds the family's system parameters; an empty value adds nothing.
    virtual void AddSystemParams(const std::wstring& appKey, const std::wstring& method,
                                 const std::wstring& session) = 0;
    /// The parameters every family shares: app_key, format, method, the
    /// session (under sessionKey), sign_method, timestamp and v.
    void AddCommonSystemParams(const std::wstring& appKey, const std::wstring& method,
                               const std::wstring& session, const wchar_t* version,
                               const wchar_t* sessionKey = L"session");

private:
    CredentialEntry m_credential;
};

/// The platform's API (through the vendor's relay).
class CTOPRequestParams : public CRequestParamsEx {
protected:
    void AddSystemParams(const std::wstring& appKey, const std::wstring& method,
                         const std::wstring& session) override;
};

/// The vendor's own REST API.
class CDAXRequestParams : public CRequestParamsEx {
protected:
    void AddSystemParams(const std::wstring& appKey, const std::wstring& method,
                         const std::wstring& session) override;
};
