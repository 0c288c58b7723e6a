/*
 * Carries the account code's requests over to the process-wide credential list, audit-log binding,
 * client identity and the network layer's free functions. Most methods only adapt argument types
 * and forward. BindAuditLog, ClearAuditLog and KeepClientIdentity share one global binding, so the
 * session id that KeepClientIdentity stores depends on which of the others ran before it.
 */
#include "app/core/ProgramShopAccountServices.h"

#include "common/Log.h"
#include "net/AccountPlatformCalls.h"
#include "net/ClientIdentity.h"
#include "net/CredentialList.h"
#include "net/EndpointDecrypt.h"
#include "net/HchSafe.h"

std::optional<ShopAppEntry> CProgramShopAccountServices::FindAppEntry()
{
    // The result is empty when no main application key is set or the list has no application entry
    // under it. The values are copied out, so the caller holds nothing that points into the list.
    CredentialEntry entry;
    const std::wstring mainKey = g_CredentialList.MainAppKey();
    if (mainKey.empty() ||
        !g_CredentialList.CopyCredentialEntry(mainKey, kCredentialApplication, entry))
        return std::nullopt;
    return ShopAppEntry{entry.appKey, entry.appSecret, entry.randomNumber};
}

void CProgramShopAccountServices::AddCredentialEntry(const ShopAppEntry& app,
                                                     const AppUserSession& login)
{
    // The pointers are borrowed from app and login and are valid only while those strings live
    // unchanged.
    g_CredentialList.AddCredentialEntry(
        login.nick.c_str(), app.appKey.c_str(), app.appSecret.c_str(), app.randomNumber.c_str(),
        login.session.c_str(), login.userId.c_str(), login.refreshToken.c_str(), login.appType);
}

void CProgramShopAccountServices::UpdateCredentialSession(const AppUserSession& login)
{
    // The nick selects the entry; only the session, refresh token and application type are passed
    // on.
    g_CredentialList.UpdateCredentialSession(login.nick, login.session.c_str(),
                                             login.refreshToken.c_str(), login.appType);
}

uint32_t CProgramShopAccountServices::TopTimeGet(int32_t& offset)
{
    // The caller's variable goes on as a pointer, so an offset written by the call reaches the
    // caller.
    return ::TopTimeGet(&offset);
}

// The leading :: matters in these forwards: without it, lookup finds the member of the same name,
// which would call itself without end.
void CProgramShopAccountServices::SyncAreas()
{
    ::SyncAreas();
}

void CProgramShopAccountServices::SyncCloudPrintStdTemplates(int onlyWhenMissing)
{
    ::SyncCloudPrintStdTemplates(onlyWhenMissing != 0);
}

void CProgramShopAccountServices::SyncLogisticsCompanies(int onlyWhenMissing)
{
    ::SyncLogisticsCompanies(onlyWhenMissing != 0);
}

bool CProgramShopAccountServices::BindAuditLog()
{
    // Set again before each binding, so the binding carries the main application key of this
    // moment.
    g_HchSafeBinding.appKey = g_CredentialList.MainAppKey();
    return BindHchSafe(g_HchSafeBinding, m_auditLibrary);
}

void CProgramShopAccountServices::ClearAuditLog()
{
    ClearHchSafe(g_HchSafeBinding);
}

void CProgramShopAccountServices::ReportAuditAction(const char* action)
{
    HchSafeReporter::ReportAction(action);
}

void CProgramShopAccountServices::KeepClientIdentity()
{
    g_ClientIdentity.Set(g_HchSafeBinding.SessionIdText(), ::GetPublicIp());
}

void CProgramShopAccountServices::QueryTopApiUse(const std::wstring& nick, int appType)
{
    ::QueryTopApiUse(nick, appType);
}

void CProgramShopAccountServices::SyncWaybillSubscriptions(const std::wstring& nick)
{
    ::SyncWaybillSubscriptions(nick);
}

void CProgramShopAccountServices::ReportLoginEvent(const std::wstring& nick)
{
    ::ReportLoginEvent(nick);
}

void CProgramShopAccountServices::RefreshSecToken(const std::wstring& nick,
                                                  const std::wstring& userId)
{
    g_EndpointDecrypt.RefreshSecToken(nick, userId);
}

void CProgramShopAccountServices::AddQimenTradeUser(const std::wstring& nick)
{
    ::AddQimenTradeUser(nick);
}
