#pragma once

// CUserSessionManageDlg: the bound trade shops with check boxes, and the
// buttons that delete, enable and pause the ticked ones. Deleting ends the
// dialog with wxID_OK; enabling and pausing keep it open and update the rows.
// The account-change slots hear of every change. UI thread only.

#include "net/ShopAccountManage.h"
#include "net/ui/DialogMessage.h"
#include "ui/ResizeDialog.h"

#include <vector>

class wxButton;
class wxListCtrl;

class CUserSessionManageDlg : public CResizeDialog {
public:
    static constexpr int kListId = 1338;
    static constexpr int kDeleteButtonId = 1343;
    static constexpr int kEnableButtonId = 1344;
    static constexpr int kPauseButtonId = 1345;

    CUserSessionManageDlg(wxWindow* parent, const ShopAccountManageContext& context);

    void SetMessageFunction(DialogMessageFunction function) { m_message = std::move(function); }

    // What the buttons do.
    void OnDelete();
    void OnEnable();
    void OnPause();

    wxListCtrl* List() const { return m_list; }
    wxButton* DeleteButton() const { return m_deleteButton; }
    wxButton* EnableButton() const { return m_enableButton; }
    wxButton* PauseButton() const { return m_pauseButton; }

protected:
    void OnInitDialog() override;

private:
    /// The ticked rows as the list shows them (status from the item data).
    std::vector<ManagedShopAccount> TickedAccounts() const;
    void ChangeStatus(int status, const wchar_t* nothingText);
    void Notice(const wchar_t* text);

    ShopAccountManageContext m_context;
    DialogMessageFunction m_message;
    wxListCtrl* m_list;
    wxButton* m_deleteButton;
    wxButton* m_enableButton;
    wxButton* m_pauseButton;
};
