/*
 * Lists the bound shop accounts with check boxes and lets the user delete, enable or pause the
 * ticked ones. OnInitDialog fills the rows, and from then on the dialog keeps the accounts nowhere
 * but in the list control: the texts hold nick and expiry, the item data holds the status. The
 * buttons read the ticked rows back, pass them with m_context to the account functions and act on
 * what those report as changed.
 */
#include "net/ui/UserSessionManageDlg.h"

#include "ui/EscapeCloses.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace {
// Column 0 is the nick and column 2 the expiry, in the order of the AppendColumn calls.
constexpr int kStatusColumn = 1;
} // namespace

CUserSessionManageDlg::CUserSessionManageDlg(wxWindow* parent,
                                             const ShopAccountManageContext& context)
    : CResizeDialog(parent, wxID_ANY, wxString(L"授权账号管理")), m_context(context)
{
    m_list = new wxListCtrl(this, kListId, wxDefaultPosition, wxSize(420, 260),
                            wxLC_REPORT | wxBORDER_SUNKEN);
    m_list->EnableCheckBoxes();
    m_list->AppendColumn(wxString(L"绑定店铺账号"), wxLIST_FORMAT_LEFT, 125);
    m_list->AppendColumn(wxString(L"状态"), wxLIST_FORMAT_LEFT, 40);
    m_list->AppendColumn(wxString(L"服务到期时间"), wxLIST_FORMAT_LEFT, 248);
    m_deleteButton = new wxButton(this, kDeleteButtonId, wxString(L"删除店铺"));
    m_deleteButton->SetToolTip(wxString(L"删除店铺绑定的授权"));
    m_enableButton = new wxButton(this, kEnableButtonId, wxString(L"启用授权"));
    m_enableButton->SetToolTip(wxString(L"启用店铺授权，暂停变为启用状态"));
    m_pauseButton = new wxButton(this, kPauseButtonId, wxString(L"停用授权"));
    m_pauseButton->SetToolTip(wxString(L"暂停店铺授权，将来可以再启用"));

    // The list keeps 5 pixels at the top and left and 10 at the bottom; the
    // buttons stand in the 80 pixels on the right and follow that edge.
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    for (wxButton* button : {m_deleteButton, m_enableButton, m_pauseButton})
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Bottom gap: 5 here plus 5 from the ContentSizer entry below make the 10. Right side: 5 left
    // of the buttons, 70 for them and 5 right of them make the 80.
    row->Add(m_list, 1, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 5);
    row->Add(buttons, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    row->SetItemMinSize(buttons, wxSize(70, -1));
    ContentSizer()->Add(row, 1, wxEXPAND | wxBOTTOM, 5);
    ContentSizer()->SetSizeHints(this);

    m_deleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    m_enableButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEnable(); });
    m_pauseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPause(); });
    CloseOnEscape(*this);
}

void CUserSessionManageDlg::OnInitDialog()
{
    CResizeDialog::OnInitDialog();
    for (const ManagedShopAccount& account : ListManagedShopAccounts(m_context.users)) {
        const long row = m_list->InsertItem(m_list->GetItemCount(), wxString(account.nick));
        m_list->SetItem(row, kStatusColumn, wxString(ShopAccountStatusText(account.status)));
        m_list->SetItem(row, 2, wxString(account.expiry));
        // The status column shows a text, so the number behind it is kept as item data for
        // TickedAccounts to read back.
        m_list->SetItemData(row, account.status);
    }
    CentreOnParent();
}

std::vector<ManagedShopAccount> CUserSessionManageDlg::TickedAccounts() const
{
    std::vector<ManagedShopAccount> ticked;
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        if (m_list->IsItemChecked(row))
            ticked.push_back({m_list->GetItemText(row).ToStdWstring(),
                              static_cast<int>(m_list->GetItemData(row)),
                              m_list->GetItemText(row, 2).ToStdWstring()});
    return ticked;
}

// A result of 0 covers both no ticks and nothing deleted: the dialog then stays open with a
// notice. Otherwise it ends at once, so the deleted rows need no removal from the list.
void CUserSessionManageDlg::OnDelete()
{
    std::vector<std::wstring> nicks;
    for (const ManagedShopAccount& account : TickedAccounts())
        nicks.push_back(account.nick);
    if (DeleteShopAccounts(m_context, nicks) == 0) {
        Notice(kNothingToDeleteText);
        return;
    }
    EndModal(wxID_OK);
}

void CUserSessionManageDlg::OnEnable()
{
    ChangeStatus(kAppUserActive, kNothingToEnableText);
}

void CUserSessionManageDlg::OnPause()
{
    ChangeStatus(kAppUserPaused, kNothingToPauseText);
}

// Rows change only for nicks that the account function returned. With three rows ticked and one
// nick returned, that one row gets the new status and the other two keep theirs.
void CUserSessionManageDlg::ChangeStatus(int status, const wchar_t* nothingText)
{
    const std::vector<std::wstring> changed =
        ChangeShopAccountsStatus(m_context, TickedAccounts(), status);
    if (changed.empty()) {
        Notice(nothingText);
        return;
    }
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        if (!m_list->IsItemChecked(row))
            continue;
        const std::wstring nick = m_list->GetItemText(row).ToStdWstring();
        if (std::find(changed.begin(), changed.end(), nick) == changed.end())
            continue;
        m_list->SetItem(row, kStatusColumn, wxString(ShopAccountStatusText(status)));
        // Without this a second click would hand the old status to ChangeShopAccountsStatus.
        m_list->SetItemData(row, status);
    }
}

void CUserSessionManageDlg::Notice(const wchar_t* text)
{
    ShowDialogMessage(m_message, this, wxString(text), wxString(kManageNoticeCaption),
                      wxOK | wxICON_INFORMATION);
}
