/*
 * Keeps two things apart: the entry selected in the account box and the account the bar works for.
 * They meet when the user picks an entry, or when the account is asked for while still empty. The
 * methods that change the box from code leave the current account alone.
 */
#include "goods/ui/StockShortcutBar.h"

#include "ui/WindowCall.h"

#include <wx/choice.h>

CStockShortcutBar::CStockShortcutBar(wxWindow* parent, wxWindowID id) : CDShortcutBar(parent, id)
{
    m_accountBox = new wxChoice(this, kAccountBoxId);
    m_accountBox->SetMinSize(wxSize(-1, kAccountBoxHeight));
    m_accountBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnAccountSelected(); });
    SetHeader(m_accountBox);
}

std::wstring CStockShortcutBar::GetCurrentAccount()
{
    // Once set, the account is kept: if A was returned here and InsertAccount then selects B, the
    // answer stays A until the user picks another.
    if (m_currentAccount.empty() && m_accountBox->GetSelection() != wxNOT_FOUND)
        m_currentAccount = m_accountBox->GetStringSelection().ToStdWstring();
    return m_currentAccount;
}

void CStockShortcutBar::OnAccountSelected()
{
    // Stored before the message goes out, so a target that asks the bar while handling it gets the
    // new account.
    m_currentAccount = m_accountBox->GetStringSelection().ToStdWstring();
    if (wxWindow* target = GetTargetWnd()) {
        CWindowMessageEvent changed(kStockAccountChangedMessage, 0, 0, m_currentAccount);
        DeliverWindowMessage(*target, changed);
    }
}

void CStockShortcutBar::InsertAccount(const std::wstring& nick)
{
    // Duplicates are not checked here; HasAccount tells a caller beforehand.
    m_accountBox->Insert(wxString(nick), 0);
    m_accountBox->SetSelection(0);
}

bool CStockShortcutBar::SelectAccount(const std::wstring& nick)
{
    // The comparison is case-sensitive: "Shop" does not find "shop".
    const int index = m_accountBox->FindString(wxString(nick), true);
    if (index == wxNOT_FOUND)
        return false;
    m_accountBox->SetSelection(index);
    return true;
}

bool CStockShortcutBar::HasAccount(const std::wstring& nick) const
{
    return m_accountBox->FindString(wxString(nick), true) != wxNOT_FOUND;
}

void CStockShortcutBar::RemoveAccount(const std::wstring& nick)
{
    const int index = m_accountBox->FindString(wxString(nick), true);
    if (index == wxNOT_FOUND)
        return;
    m_accountBox->Delete(index);
    // Deleting entry 2 selects entry 1, whose index is unchanged. Deleting entry 0 leaves nothing
    // selected, even when others remain.
    m_accountBox->SetSelection(index > 0 ? index - 1 : wxNOT_FOUND);
}
