#pragma once

// The sign-in dialogs of stock accounts: the web sign-in, which recognises
// the platform's redirect after the shop authorised the goods application,
// and the code sign-in (the shared code exchange of
// CTaobaoStockAuthCodeLoginDlg). The CORV classes are what the workspace
// runs. UI thread only.

#include "net/ui/TaobaoStockAuthCodeLoginDlg.h"
#include "net/ui/WkeAppLoginDlg.h"

class CTaobaoStockWebLoginDlg : public CWkeAppLoginDlg {
public:
    /// redirectPrefix: the address the platform redirects to, up to its "#".
    CTaobaoStockWebLoginDlg(wxWindow* parent, WebLoginPages pages, std::wstring redirectPrefix);

    /// Shows the address; the platform's redirect fills the record and ends
    /// the dialog with OK. Always 1.
    int OnNavigateUrl(CWkeHookHtmlView::WebHandle handle, const std::string& url) override;

private:
    std::wstring m_redirectPrefix;
};

class CORVStockWebLoginDlg : public CTaobaoStockWebLoginDlg {
public:
    using CTaobaoStockWebLoginDlg::CTaobaoStockWebLoginDlg;
};

class CORVStockAuthCodeLoginDlg : public CTaobaoStockAuthCodeLoginDlg {
public:
    using CTaobaoStockAuthCodeLoginDlg::CTaobaoStockAuthCodeLoginDlg;
};
