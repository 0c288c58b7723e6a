/*
 * Connects protected-field decryption to the platform's secret call. A lookup goes to the shared
 * cache, which is handed the client here as its source of secrets.
 */
#include "net/TopSecurityClient.h"

#include "net/AccountCalls.h"
#include "net/ProtectedFieldSettings.h"
#include "net/ProtectedValue.h"

CTopSecurityClient g_TopSecurityClient;
SecretCache g_SecretCache;

// Keeps the list by reference, so it must outlive this object.
CTopSecurityClient::CTopSecurityClient(CTaobaoClient* client, const CCredentialList& list)
    : m_client(client), m_list(list)
{
}

ApiResult CTopSecurityClient::GetSecret(const std::wstring& nick, int secretVersion,
                                        ManualResetEvent* cancel, SecretRecord& record)
{
    // The null client is resolved at call time, so constructing the global object does not depend
    // on g_TaobaoClient being initialised already.
    return GetTopSecret(nick, secretVersion, cancel, record,
                        m_client != nullptr ? *m_client : g_TaobaoClient, m_list);
}

std::optional<SecretRecord> FindOrFetchSecret(const std::wstring& nick, int secretVersion)
{
    return g_SecretCache.FindOrFetch(nick, secretVersion, g_TopSecurityClient);
}

std::wstring DecryptProtectedValue(const std::wstring& value, int /*fieldKind*/,
                                   const std::wstring& nick)
{
    // Picks the overload that takes cache and client, so this is no recursion; the field kind
    // plays no part.
    return DecryptProtectedValue(value, nick, g_SecretCache, g_TopSecurityClient,
                                 g_ProtectedFieldSettings.m_chainValue);
}
