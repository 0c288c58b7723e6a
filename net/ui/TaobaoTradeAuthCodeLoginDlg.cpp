#include "net/ui/TaobaoTradeAuthCodeLoginDlg.h"

#include "common/AppUserList.h"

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
    return {BuildCodeAuthorizeUrl(pages, mainAppKey), HelpPageUrl(pages), HomePageUrl(pages)};
}
