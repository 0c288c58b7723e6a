#pragma once

// CBindUserSessionDlg: binds a shop by a session pasted from the platform's
// implicit-grant page. A task panel holds the link that opens that page, the
// session edit and the bind button; binding asks the platform for the
// session's seller under a progress window the user can cancel, fills the
// record and ends with wxID_OK. Every failure is shown in a warning box and
// leaves the dialog open. The caller stores the record. UI thread only.

#include "db/AppUserSession.h"
#include "net/CredentialList.h"
#include "net/TaobaoClient.h"
#include "net/ui/DialogMessage.h"
#include "net/ui/LoginDialogSupport.h"
#include "ui/InitOnShow.h"

#include <functional>
#include <string>
#include <wx/dialog.h>

class CDTaskPanel;
class CTaskPanelButtonItem;
class CTaskPanelEditItem;
class CTaskPanelLinkItem;
class CWindowMessageEvent;

class CBindUserSessionDlg : public CInitOnShow<wxDialog> {
public:
    static constexpr int kDialogId = 335;
    static constexpr int kGetSessionLinkId = 4660;
    static constexpr int kSessionEditId = 1300;
    static constexpr int kBindButtonId = 1299;
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 220;

    /// authorizeUrl: the implicit-grant page the link opens.
    CBindUserSessionDlg(wxWindow* parent, std::string authorizeUrl,
                        CTaobaoClient& client = g_TaobaoClient,
                        const CCredentialList& credentials = g_CredentialList);

    AppUserSession& Record() { return m_record; }
    void SetUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }
    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }

    /// What a click on the link and on the button do.
    void OnGetSession();
    void OnBind();

    CDTaskPanel* TaskPanel() const { return m_panel; }
    CTaskPanelLinkItem* GetSessionLink() const { return m_link; }
    CTaskPanelEditItem* SessionEdit() const { return m_edit; }
    CTaskPanelButtonItem* BindButton() const { return m_button; }

protected:
    void OnInitDialog() override;

private:
    void OnPanelMessage(CWindowMessageEvent& event);

    AppUserSession m_record;
    std::string m_authorizeUrl;
    CTaobaoClient& m_client;
    const CCredentialList& m_credentials;
    UrlOpener m_openUrl;
    DialogMessageFunction m_message;
    CDTaskPanel* m_panel;
    CTaskPanelLinkItem* m_link = nullptr;
    CTaskPanelEditItem* m_edit = nullptr;
    CTaskPanelButtonItem* m_button = nullptr;
};
