#pragma once

// CTaobaoStockAuthCodeLoginDlg: the code login whose exchange the trade-shop
// and stock logins share: the platform's access token for the code, under a
// progress window the user can cancel. The stock module derives its own
// dialog from it with its application key and pages. UI thread only.

#include "net/CredentialList.h"
#include "net/TaobaoClient.h"
#include "net/ui/AppAuthCodeLoginDlg.h"

class CTaobaoStockAuthCodeLoginDlg : public CAppAuthCodeLoginDlg {
public:
    CTaobaoStockAuthCodeLoginDlg(wxWindow* parent, int appType, AuthCodeLoginPages pages,
                                 CTaobaoClient& client = g_TaobaoClient,
                                 const CCredentialList& credentials = g_CredentialList);

protected:
    /// Exchanges the code for the record's application type; 1 when the
    /// record is filled. A refusal shows the platform's reason in a warning
    /// box and gives 0; a cancelled exchange gives 0 silently.
    int LoginWithCode(const std::wstring& code) override;

private:
    CTaobaoClient& m_client;
    const CCredentialList& m_credentials;
};
