#include "app/core/ProgramShopAccounts.h"
#include "app/core/ShopAccountRestoreThread.h"
#include "app/core/StartUp.h"
#include "app/core/VelmoraSettings.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/DatabaseGlobals.h"
#include "db/DatabaseKey.h"
#include "db/SearchShortcutRows.h"
#include "db/StockDBList.h"
#include "db/SystemDB.h"
#include "net/ApiClientSettings.h"
#include "net/CredentialList.h"
#include "net/DecryptionKitStart.h"
#include "net/HchSafeReport.h"
#include "net/HttpClient.h"
#include "net/HttpTransportSettings.h"
#include "net/ProtectedFieldSettings.h"
#include "net/SecurityEventSettings.h"
#include "net/ShopApiUse.h"
#include "printing/PrintComponentSettings.h"

namespace {

// The process-wide objects that static initialisation builds before the
// application object runs (the HTTP client starts its thread pool there).
// Naming them here links their units into the program.
[[gnu::used]] const void* const s_processObjects[] = {&g_Settings, &g_Logger, &g_VelmoraSettings,
                                                      &g_HttpThreadPool};

std::unique_ptr<CShopAccountRestoreThread> s_accountRestore;

void StartShopAccountRestore(const SystemSettings& settings)
{
    // Stopped first: an earlier start's worker would still use the accounts replaced here.
    s_accountRestore.reset();
    s_accountRestore =
        std::make_unique<CShopAccountRestoreThread>(MakeProgramShopAccounts(settings));
    s_accountRestore->Restore();
}

} // namespace

// Each subsystem sets its hook here as its library joins the program.
StartUpHooks ProgramStartUpHooks()
{
    StartUpHooks hooks;
    std::vector<ShortcutLinkRow> (*tradeLinks)(int) = &LoadShortcutLinkRows;
    SetShortcutLinkSource(tradeLinks);
    hooks.openSystemDatabase = [](const SystemSettings& settings,
                                  const std::filesystem::path& file) {
        LoadDatabaseKeySetting(settings.m_settingsFile);
        OpenSystemDatabase(Utf8ToWide(file.string()));
    };
    hooks.restoreShopAccounts = &StartShopAccountRestore;
    hooks.stopShopAccountRestore = [] {
        s_accountRestore.reset();
        // The restore bound the audit-log library; it hears "logout" before the log closes.
        ReleaseHchSafe();
    };
    hooks.releaseGoodsDatabases = [] { ReleaseUserStockDBs(); };
    hooks.configureApiClients = [](const SystemSettings& settings) {
        ApiClientSettings endpoints;
        LoadApiClientSettings(endpoints, settings.m_settingsFile);
        ApplyApiClientSettings(endpoints);
        HttpTransportSettings transport;
        LoadHttpTransportSettings(transport, settings.m_settingsFile);
        ApplyHttpTransportSettings(transport, *g_HttpThreadPool);
        // The platform calls count their use in the logged-in shops' records.
        DefaultPlatformCallContext().findShop = [](const std::wstring& nick) {
            return FindShopApiUse(nick);
        };
        // Before the accounts are restored: their entries copy the main application's.
        AppCredentialSettings applications;
        if (LoadAppCredentialSettings(settings.m_settingsFile, applications))
            g_CredentialList.BuildAppCredentialList(applications);
        // Before any trade is parsed: the chain value of the protected fields.
        LoadProtectedFieldSettings(g_ProtectedFieldSettings, settings.m_settingsFile);
        // Before the audit-log binding and the first security event.
        LoadSecurityEventSettings(g_SecurityEventSettings, settings.m_programFolder,
                                  settings.m_settingsFile);
        PrintComponentSettings printComponent;
        LoadPrintComponentSettings(printComponent, settings.m_settingsFile);
        SetPrintComponentSettings(printComponent);
    };
    hooks.startDecryptionKit = [](const SystemSettings& settings) {
        LoadDecryptionKitSettings(g_DecryptionKitSettings, settings.m_programFolder,
                                  settings.m_settingsFile);
        StartDecryptionKit(CAlibabaProtect(g_DecryptionKitSettings), g_EndpointDecrypt);
    };
    return hooks;
}
