/*
 * Gives the account code one interface to the network layer, so it need not name the global
 * objects behind it. An object holds only a path; the credential list and audit binding are
 * process-wide, so two objects would share them.
 */
#pragma once

// The account code's services bound to the program's network layer: the
// credential list, the platform and vendor-server calls, the audit-log
// library.

#include "db/ShopAccounts.h"

#include <filesystem>

class CProgramShopAccountServices final : public IShopAccountServices {
public:
    // The path is taken by value and moved in, so the object keeps its own copy.
    explicit CProgramShopAccountServices(std::filesystem::path auditLibrary)
        : m_auditLibrary(std::move(auditLibrary))
    {
    }

    std::optional<ShopAppEntry> FindAppEntry() override;
    void AddCredentialEntry(const ShopAppEntry& app, const AppUserSession& login) override;
    void UpdateCredentialSession(const AppUserSession& login) override;
    uint32_t TopTimeGet(int32_t& offset) override;
    void SyncAreas() override;
    void SyncCloudPrintStdTemplates(int onlyWhenMissing) override;
    void SyncLogisticsCompanies(int onlyWhenMissing) override;
    bool BindAuditLog() override;
    void ClearAuditLog() override;
    void ReportAuditAction(const char* action) override;
    void KeepClientIdentity() override;
    void QueryTopApiUse(const std::wstring& nick, int appType) override;
    void SyncWaybillSubscriptions(const std::wstring& nick) override;
    void ReportLoginEvent(const std::wstring& nick) override;
    void RefreshSecToken(const std::wstring& nick, const std::wstring& userId) override;
    void AddQimenTradeUser(const std::wstring& nick) override;

private:
    // Fixed at construction and used by each BindAuditLog call; another library path needs a new
    // object.
    std::filesystem::path m_auditLibrary;
};
