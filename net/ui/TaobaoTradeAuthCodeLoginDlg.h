#pragma once

// CTaobaoTradeAuthCodeLoginDlg: the code login of trade shops (application
// type 1) with the program's authorise page and the vendor's help and home
// pages. It shares the stock login's code exchange.

#include "net/LoginPages.h"
#include "net/ui/TaobaoStockAuthCodeLoginDlg.h"

class CTaobaoTradeAuthCodeLoginDlg : public CTaobaoStockAuthCodeLoginDlg {
public:
    /// The pages come from the settings; the authorise page's client id is
    /// the program's main application key.
    CTaobaoTradeAuthCodeLoginDlg(wxWindow* parent, const LoginPageSettings& pages,
                                 const std::string& mainAppKey,
                                 CTaobaoClient& client = g_TaobaoClient,
                                 const CCredentialList& credentials = g_CredentialList);

    /// The trade shop's pages; no authorise page without the program's app key.
    static AuthCodeLoginPages TradePages(const LoginPageSettings& pages,
                                         const std::string& mainAppKey);
};
