/*
 * Holds the one set of services that the gift list uses to reach databases, platform, browser and
 * dialogs. The set is built from the process-wide objects on first use, and replacing it changes
 * what later calls see.
 */
#include "goods/ui/GiftReportServices.h"

#include "db/DatabaseGlobals.h"
#include "platform/SystemSettings.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace {

GiftListServices& Services()
{
    static GiftListServices services = DefaultGiftListServices();
    return services;
}

} // namespace

GiftListServices DefaultGiftListServices()
{
    GiftListServices services;
    // Tries to open the database on every call, so a failed opening is not remembered here and a
    // later call can still succeed.
    services.giftDB = []() -> CUserDB* { return EnsureGiftDBOpen() ? &g_GiftDB : nullptr; };
    services.tradeDB = []() -> CUserDB* { return EnsureTradeDBOpen() ? &g_TradeDB : nullptr; };
    services.platform = []() -> const PlatformCallContext& { return DefaultPlatformCallContext(); };
    services.serverInfo = [] { return g_GiftSiteClient.ServerInfo(); };
    services.openUrl = [](const std::string& address) { return g_Settings.OpenUrl(address); };
    services.messageBox = [](wxWindow& owner, const wxString& message, long style) {
        return wxMessageBox(message, wxString(L"提示"), style, &owner);
    };
    services.chooseExportPath = [](wxWindow& owner) {
        wxFileDialog dialog(&owner, wxString(L"导出CSV"), wxEmptyString, wxString("*.csv"),
                            wxString("CSV files (*.csv)|*.csv|All Files (*.*)|*.*"),
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() != wxID_OK)
            return wxString();
        // The default extension, as a typed name without one gets it.
        wxFileName file(dialog.GetPath());
        // A typed "parcels" becomes "parcels.csv", while "parcels.txt" keeps its own extension.
        if (!file.HasExt())
            file.SetExt("csv");
        return file.GetFullPath();
    };
    return services;
}

const GiftListServices& GetGiftListServices()
{
    return Services();
}

void SetGiftListServices(GiftListServices services)
{
    // Assigns into the existing object, so references obtained earlier from GetGiftListServices
    // stay valid and see the new functions.
    Services() = std::move(services);
}
