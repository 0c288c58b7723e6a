#pragma once

// What the gift list reaches outside itself: the gift and trade databases,
// the platform, the bound gift site, the browser, the export and the
// message boxes and file dialog. The program's windows take the defaults
// (the process-wide objects); tests set their own before the window is
// made. UI thread only.

#include "goods/GiftSiteClient.h"
#include "net/PlatformCallContext.h"

#include <functional>
#include <string>
#include <vector>
#include <wx/string.h>

class CUserDB;
class wxWindow;

struct GiftListServices {
    /// The open gift (resp. trade) database, or null when it cannot be opened.
    std::function<CUserDB*()> giftDB;
    std::function<CUserDB*()> tradeDB;
    /// What the platform calls go through.
    std::function<const PlatformCallContext&()> platform;
    /// The bound gift site's addresses.
    std::function<GiftServerInfo()> serverInfo;
    /// Opens an http(s) address in the browser; false when refused.
    std::function<bool(const std::string& address)> openUrl;
    /// Shows a message box owned by the window; returns as wxMessageBox does.
    std::function<int(wxWindow& owner, const wxString& message, long style)> messageBox;
    /// Asks for the CSV file to write; empty when cancelled.
    std::function<wxString(wxWindow& owner)> chooseExportPath;
    /// Exports the parcels with the keys (row ids) to the file, modally.
    /// Empty: the export is not available.
    std::function<void(wxWindow& owner, const wxString& path, std::vector<std::wstring> keys)>
        exportRows;
};

/// The program's process-wide databases, platform, gift site and settings.
GiftListServices DefaultGiftListServices();
const GiftListServices& GetGiftListServices();
void SetGiftListServices(GiftListServices services);
