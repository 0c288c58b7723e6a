/*
 * Builds a task panel with a link, an edit and a button, and turns a pasted session into a login
 * record. Clicks reach OnPanelMessage as window messages and are passed by item id to OnGetSession
 * or OnBind. OnBind lets BindUserSession fill a copy of the record under a progress dialog and
 * copies it back only on success. The client and the credential list are held by reference, so
 * both must outlive the dialog.
 */
#include "net/ui/BindUserSessionDlg.h"

#include "common/WindowMessages.h"
#include "net/AccountCalls.h"
#include "net/SessionBinding.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "ui/DTaskPanel.h"
#include "ui/EscapeCloses.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"

#include <wx/sizer.h>

CBindUserSessionDlg::CBindUserSessionDlg(wxWindow* parent, std::string authorizeUrl,
                                         CTaobaoClient& client, const CCredentialList& credentials)
    : m_authorizeUrl(std::move(authorizeUrl)), m_client(client), m_credentials(credentials),
      m_openUrl(ProgramUrlOpener())
{
    Create(parent, kDialogId, wxString(L"输入session绑定账号"), wxDefaultPosition,
           wxSize(kWidth, kHeight), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    m_panel = new CDTaskPanel(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_panel, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(DAX_EVT_WINDOW_MESSAGE, &CBindUserSessionDlg::OnPanelMessage, this);
    CloseOnEscape(*this);
}

// The link, edit and button pointers are null until this has run, so OnBind must not be called
// before the dialog is shown.
void CBindUserSessionDlg::OnInitDialog()
{
    // Only the width may change.
    SetSize(wxSize(kWidth, kHeight));
    // The minimum and maximum height are both 220, which fixes it; the -1 sets no upper limit on
    // the width.
    SetSizeHints(wxSize(kWidth, kHeight), wxSize(-1, kHeight));

    CDTaskPanelGroup* group = m_panel->AddGroup(wxString(L"输入session绑定账号"));
    auto link = std::make_unique<CTaskPanelLinkItem>(kGetSessionLinkId, wxString(L"获取session"),
                                                     wxString(L"打开浏览器，获取session"));
    link->SetTextColor(*wxBLUE);
    // Taken before the move, because afterwards the group owns the item and the local pointer is
    // null.
    m_link = link.get();
    group->AddItem(std::move(link));
    group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    m_edit = new CTaskPanelEditItem;
    m_edit->Create(group, wxRect(0, 0, kWidth - 60, 24), kSessionEditId, 0);
    group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    group->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    m_button = new CTaskPanelButtonItem;
    m_button->Create(group, wxString(L"绑定session"), wxRect(0, 0, 120, 28), kBindButtonId);
    Layout();
    m_panel->Reposition();
    CentreOnParent();
}

void CBindUserSessionDlg::OnPanelMessage(CWindowMessageEvent& event)
{
    // Other messages are skipped, so that further handlers still get them.
    if (event.Message() != WindowMessage::TaskPanelNotify || event.WParam() != 1) {
        event.Skip();
        return;
    }
    const auto* item = reinterpret_cast<const CDTaskPanelGroupItem*>(event.LParam());
    // Set before the null check, so a notification without an item is answered as well and then
    // ignored.
    event.SetResult(1);
    if (item == nullptr)
        return;
    if (item->GetID() == kGetSessionLinkId)
        OnGetSession();
    else if (item->GetID() == kBindButtonId)
        // The button notifies on mouse-down; the binding's own windows open
        // once that press is over.
        CallAfter([this] { OnBind(); });
}

void CBindUserSessionDlg::OnGetSession()
{
    if (m_openUrl)
        m_openUrl(m_authorizeUrl);
}

void CBindUserSessionDlg::OnBind()
{
    const std::wstring session = m_edit->GetValue().ToStdWstring();
    if (session.empty()) {
        ShowDialogMessage(m_message, this, wxString(kEnterSessionText), wxString(L"提示"),
                          wxOK | wxICON_WARNING);
        return;
    }
    // The worker writes to this copy, so a failed or cancelled try leaves m_record unchanged. The
    // call may capture session and login by reference, because ShowModal stops the worker before
    // it returns and both locals outlive the progress dialog.
    AppUserSession login = m_record;
    CPlatformCallProgressDlg progress(
        this, wxString(L"正在绑定session"), [&](ManualResetEvent* cancel) {
            return BindUserSession(session, login, cancel, m_client, m_credentials);
        });
    // A cancelled binding leaves the dialog as it was, for another try.
    if (progress.ShowModal() != wxID_OK)
        return;
    // wxID_OK says only that the call ended. A call that fails without being cancelled also
    // arrives here, and its result tells the two apart.
    if (progress.Result() != kApiOk) {
        ShowDialogMessage(m_message, this, wxString(g_AccountErrorText.Get()), wxString(L"提示"),
                          wxOK | wxICON_WARNING);
        return;
    }
    m_record = login;
    EndModal(wxID_OK);
}
