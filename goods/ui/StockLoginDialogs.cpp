/*
 * Watches the addresses the sign-in page opens until one parses as the redirect, which fills the
 * record and closes the dialog.
 */
#include "goods/ui/StockLoginDialogs.h"

#include "common/AppUserList.h"
#include "common/TextConversion.h"
#include "goods/StockSignIn.h"

CTaobaoStockWebLoginDlg::CTaobaoStockWebLoginDlg(wxWindow* parent, WebLoginPages pages,
                                                 std::wstring redirectPrefix)
    : CWkeAppLoginDlg(parent, kAppTypeGoodsAccount, std::move(pages)),
      m_redirectPrefix(std::move(redirectPrefix))
{
}

int CTaobaoStockWebLoginDlg::OnNavigateUrl(CWkeHookHtmlView::WebHandle handle,
                                           const std::string& url)
{
    // The redirect's fragment carries the access token: the status bar
    // shows the address without it.
    CWkeAppLoginDlg::OnNavigateUrl(handle, url.substr(0, url.find('#')));
    // The whole address is parsed, fragment included. Closing is queued so that the page's
    // callback returns before the modal loop ends.
    if (ParseStockWebRedirect(Utf8ToWide(url), m_redirectPrefix, Record()))
        CallAfter([this] {
            // The dialog may already have been closed when the queued call runs.
            if (IsModal())
                EndModal(wxID_OK);
        });
    return 1;
}
