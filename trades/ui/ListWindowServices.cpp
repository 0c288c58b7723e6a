/*
 * Keeps one process-wide set of callbacks through which list windows reach databases, detail views
 * and message boxes. The set starts as the program's defaults on first access, and setting another
 * replaces it whole. Callers ask for it at the moment of use.
 */
#include "trades/ui/ListWindowServices.h"

#include "db/DatabaseGlobals.h"
#include "platform/SystemSettings.h"
#include "trades/GiftPlugIn.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

namespace {

ListWindowServices& Current()
{
    static ListWindowServices services = DefaultListWindowServices();
    return services;
}

} // namespace

ListWindowServices DefaultListWindowServices()
{
    ListWindowServices services;
    // The open check runs on each call of the callback, so building the defaults opens no
    // database.
    services.tradeDB = []() -> CUserDB* { return EnsureTradeDBOpen() ? &g_TradeDB : nullptr; };
    services.detailServices = [] { return DefaultDetailViewServices(); };
    services.giftPlugInFile = [] {
        return GiftPlugInFile(g_Settings.m_programFolder, g_Settings.m_settingsFile);
    };
    services.giftDB = []() -> CUserDB* { return EnsureGiftDBOpen() ? &g_GiftDB : nullptr; };
    return services;
}

ListWindowServices ListWindowServicesOn(CUserDB& db)
{
    ListWindowServices services;
    // The callbacks hold a reference, so db must outlive these services and the detail services
    // made from them.
    services.tradeDB = [&db] { return &db; };
    services.detailServices = [&db] {
        DetailViewServices detail;
        detail.tradeDB = [&db] { return &db; };
        return detail;
    };
    return services;
}

const ListWindowServices& GetListWindowServices()
{
    return Current();
}

void SetListWindowServices(ListWindowServices services)
{
    Current() = std::move(services);
}

int ShowListMessageBox(wxWindow& owner, const wxString& message, long style)
{
    // An empty std::function tests false, which leads to the wxMessageBox below.
    if (const auto& box = GetListWindowServices().messageBox)
        return box(owner, message, style);
    return wxMessageBox(message, wxTheApp->GetAppDisplayName(), style, &owner);
}
