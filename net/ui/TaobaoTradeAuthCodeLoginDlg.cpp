/*
 * Supplies the trade-shop application type and its three pages to the shared code login, whose
 * exchange it inherits unchanged.
 */
#include "net/ui/TaobaoTradeAuthCodeLoginDlg.h"

#include "common/AppUserList.h"

// TradePages is static because it runs before the base class is constructed, when no ordinary
// member function may be called.
CTaobaoTradeAuthCodeLoginDlg::CTaobaoTradeAuthCodeLoginDlg(wxWindow* parent,
                                                           const LoginPageSettings& pages,
                                                           const std::string& mainAppKey,
                                                           CTaobaoClient& client,
                                                           const CCredentialList& credentials)
    : CTaobaoStockAuthCodeLoginDlg(parent, kAppTypeTradeShop, TradePages(pages, mainAppKey), client,
                                   credentials)
{
}

AuthCodeLoginPages CTaobaoTradeAuthCodeLoginDlg::TradePages(const LoginPageSettings& pages,
                                                            const std::string& mainAppKey)
{
    // Without the program's app key the platform could only refuse the page.
    std::string authorize = mainAppKey.empty() ? "" : BuildCodeAuthorizeUrl(pages, mainAppKey);
    // The order is authorise, help, home; an empty key empties just the first one.
    return {std::move(authorize), HelpPageUrl(pages), HomePageUrl(pages)};
}
