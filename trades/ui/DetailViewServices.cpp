/*
 * Wires the detail views to the process-wide objects. The settings are read once, here, while the
 * database, clock, chat and browser are reached at each call; message stays empty.
 */
#include "trades/ui/DetailViewServices.h"

#include "common/TimeTexts.h"
#include "db/DatabaseGlobals.h"
#include "net/BuyerChat.h"
#include "platform/SystemSettings.h"

DetailViewServices DefaultDetailViewServices()
{
    DetailViewServices services;
    // The open is tried at each call, so a null now does not rule out a database later.
    services.tradeDB = []() -> CUserDB* { return EnsureTradeDBOpen() ? &g_TradeDB : nullptr; };
    services.settings = LoadDetailPageSettings(g_Settings.m_settingsFile);
    services.calls = DefaultTradeDetailCalls();
    services.now = [] { return FormatNow(); };
    services.openChat = [](const std::wstring& seller, const std::wstring& buyer) {
        OpenBuyerChat(seller, buyer.c_str());
    };
    services.openUrl = [](const std::string& address) { return g_Settings.OpenUrl(address); };
    return services;
}
