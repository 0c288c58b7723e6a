#pragma once

// What the trade workspace's list windows reach outside themselves: the
// trade database (opened on first use), the services of their detail views
// and the chooser of a context-menu command. The program's windows take the
// defaults; tests set their own before the windows are made. UI thread only.

#include "db/UserDB.h"
#include "net/PlatformCallContext.h"
#include "trades/ui/DetailViewServices.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <wx/gdicmn.h>
#include <wx/string.h>

class GiftSiteClient;
class wxMenu;
class wxWindow;

struct ListWindowServices {
    /// The open trade database, or null when it cannot be opened.
    std::function<CUserDB*()> tradeDB;
    /// The services of a new detail view.
    std::function<DetailViewServices()> detailServices;
    /// Shows the menu at a point of the window and returns the chosen item's
    /// id, wxID_NONE when dismissed. Empty: the window's own popup menu.
    std::function<int(wxWindow& window, wxMenu& menu, const wxPoint& point)> chooseCommand;
    /// Shows a message box owned by the window; returns wxOK, wxYES, ... as
    /// wxMessageBox does. Empty: wxMessageBox with the program's name.
    std::function<int(wxWindow& owner, const wxString& message, long style)> messageBox;
    /// Runs the order-line CSV export of the oids. Empty: the export dialog.
    std::function<void(std::vector<std::wstring> oids)> exportOrders;
    /// Opens a sales summary window. Empty: OpenSummaryReport.
    std::function<void(const std::wstring& detailSql, const std::wstring& totalsSql)> openSummary;
    /// What the lists' platform commands call through. Null: DefaultPlatformCallContext().
    const PlatformCallContext* platform = nullptr;
    /// The gift plug-in's file, asked when the trade list is made. Empty: no
    /// gift-shipping panel.
    std::function<std::filesystem::path()> giftPlugInFile;
    /// The open gift database, or null when it cannot be opened.
    std::function<CUserDB*()> giftDB;
    /// The gift panel's site client. Null: g_GiftSiteClient.
    GiftSiteClient* giftClient = nullptr;
};

/// The program's process-wide trade and gift databases, detail services and
/// the gift plug-in of the settings.
ListWindowServices DefaultListWindowServices();
/// Lists and detail views reading the given open database (a test's or a
/// benchmark's own), no menu chooser, no gift plug-in.
ListWindowServices ListWindowServicesOn(CUserDB& db);
const ListWindowServices& GetListWindowServices();
void SetListWindowServices(ListWindowServices services);
/// A list window's message box, through the services' messageBox when set.
int ShowListMessageBox(wxWindow& owner, const wxString& message, long style = wxOK);
