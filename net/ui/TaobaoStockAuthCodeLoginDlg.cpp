/*
 * Exchanges an entered code for an access token on a worker behind a cancellable progress window,
 * and returns 1 or 0 for whether the record was filled.
 */
#include "net/ui/TaobaoStockAuthCodeLoginDlg.h"

#include "net/AccountCalls.h"
#include "net/ui/PlatformCallProgressDlg.h"

// Client and credentials are kept as references, so both must outlive the dialog.
CTaobaoStockAuthCodeLoginDlg::CTaobaoStockAuthCodeLoginDlg(wxWindow* parent, int appType,
                                                           AuthCodeLoginPages pages,
                                                           CTaobaoClient& client,
                                                           const CCredentialList& credentials)
    : CAppAuthCodeLoginDlg(parent, appType, std::move(pages)), m_client(client),
      m_credentials(credentials)
{
}

int CTaobaoStockAuthCodeLoginDlg::LoginWithCode(const std::wstring& code)
{
    // The worker fills a copy: a refused or cancelled code leaves the record alone.
    AppUserSession login = Record();
    CPlatformCallProgressDlg progress(
        this, wxString(L"正在获取授权"), [&](ManualResetEvent* cancel) {
            return CreateAuthToken(login.appType, code, login, m_client, m_credentials, cancel);
        });
    // Cancelling outranks the result: a token that arrives although the user cancelled is dropped
    // with the local copy, and no warning box follows.
    const bool cancelled = progress.ShowModal() != wxID_OK;
    if (!cancelled && progress.Result() == kApiOk) {
        Record() = login;
        return 1;
    }
    if (!cancelled)
        ShowMessage(wxString(g_AccountErrorText.Get()), wxString(L"提示"), wxOK | wxICON_WARNING);
    return 0;
}
