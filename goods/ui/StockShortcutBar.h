#pragma once

// CStockShortcutBar: the stock workspace's shortcut bar: the account box
// (13398) above the three stock panes. The bar works for its current
// account: the one the user picked in the box, or, while none was picked,
// the box's selection when the account is first asked for. A pick sends
// the account-changed message (4016) to the bar's target window, the
// workspace. UI thread only.

#include "ui/DShortcutBar.h"

#include <string>

class wxChoice;

/// The workspace's private notification of a new current account.
inline constexpr unsigned kStockAccountChangedMessage = 4016;

class CStockShortcutBar : public CDShortcutBar {
public:
    static constexpr int kAccountBoxId = 13398;
    static constexpr int kAccountBoxHeight = 30;

    explicit CStockShortcutBar(wxWindow* parent, wxWindowID id = wxID_ANY);

    /// The current account; while it is empty, the box's selection becomes it.
    std::wstring GetCurrentAccount();
    /// The user's pick in the box: the current account, then 4016.
    void OnAccountSelected();

    /// The sign-in's entries: a nick at the top of the box, selected.
    void InsertAccount(const std::wstring& nick);
    /// Selects the first entry equal to the nick; false when none is.
    bool SelectAccount(const std::wstring& nick);
    bool HasAccount(const std::wstring& nick) const;
    /// Deletes the first entry equal to the nick and selects the one before
    /// it (none when it was the first). The current account stays.
    void RemoveAccount(const std::wstring& nick);

    wxChoice* AccountBox() const { return m_accountBox; }

private:
    wxChoice* m_accountBox;
    std::wstring m_currentAccount;
};
