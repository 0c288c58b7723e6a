#pragma once

// The program's provider of protected-field secrets: the platform's secret
// call under the shop's credential. With it the process-wide secret cache
// that every trade parser shares.

#include "net/CredentialList.h"
#include "net/SecretCache.h"
#include "net/SecurityClient.h"

class CTaobaoClient;

class CTopSecurityClient : public CSecurityClient {
public:
    /// Null client: the program's platform client.
    explicit CTopSecurityClient(CTaobaoClient* client = nullptr,
                                const CCredentialList& list = g_CredentialList);
    /// GetTopSecret; its failure text stays in g_AccountErrorText.
    ApiResult GetSecret(const std::wstring& nick, int secretVersion, ManualResetEvent* cancel,
                        SecretRecord& record) override;

private:
    CTaobaoClient* m_client;
    const CCredentialList& m_list;
};

extern CTopSecurityClient g_TopSecurityClient;
extern SecretCache g_SecretCache;
