/*
 * Brings shop accounts into the signing entries and the account list, from stored rows at start-up
 * or from a new login. The restore first fills memory and returns a plan, then walks that plan to
 * make the service calls. Storing a login writes the database first and changes memory only once
 * that has succeeded.
 */
#include "db/ShopAccounts.h"

#include "common/Log.h"

namespace {

bool Stopped(const CStopEvent* stop)
{
    // A null stop means the run cannot be interrupted, which is how RestoreShopAccounts uses it.
    return stop != nullptr && stop->IsSet();
}

// The per-account refreshes that follow a login or a restore.
void RefreshSellerState(IShopAccountServices& services, const AppUserSession& login)
{
    services.SyncWaybillSubscriptions(login.nick);
    services.ReportLoginEvent(login.nick);
    services.RefreshSecToken(login.nick, login.userId);
}

} // namespace

std::optional<ShopAccountRestorePlan> BeginRestoreShopAccounts(const ShopAccountContext& context)
{
    const std::optional<ShopAppEntry> app = context.services.FindAppEntry();
    if (!app)
        return std::nullopt;
    ShopAccountRestorePlan plan;
    plan.accounts = LoadStoredAppUsers(context.db, kAppTypeTradeShop);
    for (const StoredAppUser& account : plan.accounts) {
        context.services.AddCredentialEntry(*app, account.session);
        context.users.AddAppUser(account.session.nick, account.session.userId, kAppTypeTradeShop,
                                 account.status, account.session.loginLastTime);
    }
    return plan;
}

void RunRestoreNetworkSteps(const ShopAccountContext& context, const ShopAccountRestorePlan& plan,
                            const CStopEvent* stop)
{
    IShopAccountServices& services = context.services;
    int32_t offset = 0;
    // The answer goes into a local first, so a failed query leaves the shared clock offset as it
    // was.
    if (services.TopTimeGet(offset) == 0)
        context.clockOffset = offset;
    if (Stopped(stop))
        return;
    services.SyncAreas();
    services.SyncCloudPrintStdTemplates(1);
    services.SyncLogisticsCompanies(1);
    if (Stopped(stop))
        return;

    if (services.BindAuditLog()) {
        services.ReportAuditAction("login");
    } else {
        services.ReportAuditAction("logout");
        services.ClearAuditLog();
    }
    services.KeepClientIdentity();

    for (const StoredAppUser& account : plan.accounts) {
        // Checked once per account: a stop set midway still lets the four calls of the current
        // account finish.
        if (Stopped(stop))
            return;
        services.QueryTopApiUse(account.session.nick, kAppTypeTradeShop);
        RefreshSellerState(services, account.session);
    }
}

void RestoreShopAccounts(const ShopAccountContext& context)
{
    if (std::optional<ShopAccountRestorePlan> plan = BeginRestoreShopAccounts(context))
        RunRestoreNetworkSteps(context, *plan, nullptr);
}

bool AddOrUpdateShopAccount(const ShopAccountContext& context, const AppUserSession& input)
{
    if (input.nick.empty()) {
        // Nothing could find, search or sign for an account without a name.
        LogError("a shop login without a nick is not stored");
        return false;
    }
    // Works on a copy so that the trade shop type is forced, whatever type the caller's login
    // carries.
    AppUserSession login = input;
    login.appType = kAppTypeTradeShop;
    IShopAccountServices& services = context.services;

    // The database first: a login it does not keep must not be signed for or
    // listed, or the shop would be gone at the next start without a word.
    if (AppUserInfoPtr known = context.users.FindAppUser(login.nick, kAppTypeTradeShop)) {
        // Refusal shows as a negative result here, but as 0 from SaveAppUser below.
        if (context.db.UpdateAppUser(login) < 0)
            return false;
        known->status = kAppUserActive;
        services.UpdateCredentialSession(login);
    } else {
        if (context.db.SaveAppUser(login) == 0)
            return false;
        // Without an application entry the row stays stored and the result is still true, but the
        // account joins the list only at a restore that finds an entry.
        if (const std::optional<ShopAppEntry> app = services.FindAppEntry()) {
            services.AddCredentialEntry(*app, login);
            context.users.AddAppUser(login.nick, login.userId, kAppTypeTradeShop, kAppUserActive,
                                     login.loginLastTime);
            // Called after the signing entry and the list record exist, so a slot that looks the
            // account up can find it.
            context.slots.CallAll(1);
            RefreshSellerState(services, login);
        }
    }
    services.QueryTopApiUse(login.nick, kAppTypeTradeShop);
    services.AddQimenTradeUser(login.nick);
    return true;
}
