#pragma once

// What the trade and sub-order detail views reach outside themselves: the
// trade database, the page settings, the platform calls of their commands,
// the clock, the chat opener, the system browser and the message box. The
// program's views take the defaults; tests give their own.

#include "db/UserDB.h"
#include "net/ui/DialogMessage.h"
#include "trades/DetailPageSettings.h"
#include "trades/TradeDetailCalls.h"

#include <functional>
#include <string>

struct DetailViewServices {
    /// The open trade database, or null when it cannot be opened.
    std::function<CUserDB*()> tradeDB;
    DetailPageSettings settings;
    TradeDetailCalls calls;
    /// The current local time as a date-time text.
    std::function<std::wstring()> now;
    /// Opens a chat of the seller with the buyer's open id.
    std::function<void(const std::wstring& seller, const std::wstring& buyer)> openChat;
    /// Opens an address in the configured browser; true when started.
    std::function<bool(const std::string& utf8Address)> openUrl;
    /// Empty: wxMessageBox.
    DialogMessageFunction message;
};

/// The program's process-wide database, settings file, clients and browser.
DetailViewServices DefaultDetailViewServices();
