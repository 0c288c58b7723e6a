/*
 * Keeps the account services and the context built on them in static storage, so the references
 * and pointers handed out stay usable until the next set is made.
 */
#include "app/core/ProgramShopAccounts.h"

#include "app/core/ProgramShopAccountServices.h"
#include "common/AccountSlots.h"
#include "common/AppUserList.h"
#include "db/DatabaseGlobals.h"
#include "net/HchSafe.h"
#include "platform/SystemSettings.h"

#include <memory>
#include <optional>

namespace {

std::unique_ptr<CProgramShopAccountServices> s_services;
std::optional<ShopAccountContext> s_accounts;

} // namespace

const ShopAccountContext& MakeProgramShopAccounts(const SystemSettings& settings)
{
    // The context refers to the services, so it goes before the assignment below destroys them.
    s_accounts.reset();
    s_services = std::make_unique<CProgramShopAccountServices>(
        HchSafeLibraryFile(settings.m_programFolder, settings.m_settingsFile));
    return s_accounts.emplace(ShopAccountContext{g_SystemDB, g_AppUserList, g_AccountSlots,
                                                 *s_services, g_Settings.m_platformClockOffset});
}

const ShopAccountContext* ProgramShopAccounts()
{
    return s_accounts ? &*s_accounts : nullptr;
}
