#pragma once

// Restoring the stored shop accounts at start-up and storing a new or renewed
// login. The steps that reach the platform, the vendor's server and the
// audit-log library go through IShopAccountServices (the network layer's
// binding in the program, a double in tests); the database and the account
// list are used directly.
//
// The restore is split so that nothing slow runs before the main window is
// shown: BeginRestoreShopAccounts registers the stored accounts in memory on
// the UI thread, and RunRestoreNetworkSteps, on a worker, makes the network
// calls in the order of the original single pass.

#include "common/AccountSlots.h"
#include "common/AppUserList.h"
#include "common/StopEvent.h"
#include "db/AppUserStore.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The program's own platform application entry that signs shop accounts.
struct ShopAppEntry {
    std::wstring appKey;
    std::wstring appSecret;
    std::wstring randomNumber;
};

class IShopAccountServices {
public:
    virtual ~IShopAccountServices() = default;

    /// The program's main application entry (kind 6); none when not configured.
    virtual std::optional<ShopAppEntry> FindAppEntry() = 0;
    /// Adds the account's signing entry (kind = the login's application type).
    virtual void AddCredentialEntry(const ShopAppEntry& app, const AppUserSession& login) = 0;
    /// Renews the session and refresh token of the account's signing entry.
    virtual void UpdateCredentialSession(const AppUserSession& login) = 0;

    /// Platform time minus local time in seconds; the platform result code
    /// (0 success; offset untouched otherwise).
    virtual uint32_t TopTimeGet(int32_t& offset) = 0;
    virtual void SyncAreas() = 0;
    virtual void SyncCloudPrintStdTemplates(int onlyWhenMissing) = 0;
    virtual void SyncLogisticsCompanies(int onlyWhenMissing) = 0;

    /// Loads the audit-log library and looks up its entries; false when it
    /// does not load.
    virtual bool BindAuditLog() = 0;
    /// Forgets the audit-log library's entries and session id.
    virtual void ClearAuditLog() = 0;
    /// Reports "login" or "logout" to the audit-log library.
    virtual void ReportAuditAction(const char* action) = 0;
    /// Keeps the audit-log session id (from the binding) with the public IP address.
    virtual void KeepClientIdentity() = 0;

    virtual void QueryTopApiUse(const std::wstring& nick, int appType) = 0;
    virtual void SyncWaybillSubscriptions(const std::wstring& nick) = 0;
    virtual void ReportLoginEvent(const std::wstring& nick) = 0;
    virtual void RefreshSecToken(const std::wstring& nick, const std::wstring& userId) = 0;
    /// Queues the seller's registration with the platform's QIMEN trade channel.
    virtual void AddQimenTradeUser(const std::wstring& nick) = 0;
};

/// What the account code works on; the program passes its process-wide objects.
struct ShopAccountContext {
    CSystemDB& db;
    CAppUserList& users;
    CAccountSlots& slots;
    IShopAccountServices& services;
    /// The settings record's platform clock offset.
    std::atomic<int32_t>& clockOffset;
};

/// The stored trade shops registered by the first half of the restore.
struct ShopAccountRestorePlan {
    std::vector<StoredAppUser> accounts;
};

/// Finds the application entry and registers every stored trade shop (signing
/// entry, list record with its stored status). None when there is no
/// application entry: nothing is restored. UI thread.
std::optional<ShopAccountRestorePlan> BeginRestoreShopAccounts(const ShopAccountContext& context);

/// Platform time (stored as the clock offset on success), areas, cloud-print
/// templates and logistics companies when missing, the audit-log binding
/// ("login" when it loads, else "logout" and cleared), the client identity,
/// then per account its API usage, waybill subscriptions, login event and
/// security token. Stops between steps once stop is set. Any thread.
void RunRestoreNetworkSteps(const ShopAccountContext& context, const ShopAccountRestorePlan& plan,
                            const CStopEvent* stop);

/// Both halves on the calling thread.
void RestoreShopAccounts(const ShopAccountContext& context);

/// Stores a login: a known trade shop is set active and its row and signing
/// entry renewed; a new one is stored and, when the application entry
/// exists, registered in memory, announced to the account slots (1) and its
/// subscriptions, login event and token refreshed. Then its API usage is
/// asked for and it is registered with the QIMEN channel. False when the
/// login is not stored: a login without a nick (logged) or one the database
/// refuses; nothing in memory changes and nothing is asked then, so the
/// program holds what the next start restores.
bool AddOrUpdateShopAccount(const ShopAccountContext& context, const AppUserSession& login);
