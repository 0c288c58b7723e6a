#pragma once

// CPrintCustomContentManageDlg: "自定义打印项排序管理", the one order of the goods
// parts (number, outer id, sales properties, quantity, title) in every goods
// text of the e-waybills. The seller moves the lines up and down and saves;
// the save replaces the stored order in one transaction and ends the dialog
// with OK. A failed save is shown and keeps the dialog open, the stored
// order unchanged. UI thread only.

#include "net/ui/DialogMessage.h"
#include "printing/PrintItemOrder.h"
#include "ui/ResizeDialog.h"

#include <vector>

class CDEditListBox;
class CUserDB;
class wxButton;

class CPrintCustomContentManageDlg : public CResizeDialog {
public:
    static constexpr int kDialogId = 335;
    static constexpr int kListId = 1347;
    static constexpr int kSaveId = 1348;

    CPrintCustomContentManageDlg(wxWindow* parent, CUserDB& db);
    /// On the trade database of the program.
    explicit CPrintCustomContentManageDlg(wxWindow* parent = nullptr);

    int DoModal() { return ShowModal(); }
    /// The message boxes; empty: wxMessageBox.
    void SetMessageFunction(DialogMessageFunction message) { m_message = std::move(message); }

    CDEditListBox* List() const { return m_list; }
    wxButton* SaveButton() const { return m_save; }
    /// The lines as the list shows them now.
    std::vector<PrintCustomContentLine> Lines() const;

protected:
    void OnInitDialog() override;

private:
    void OnSave();

    CUserDB& m_db;
    CDEditListBox* m_list = nullptr;
    wxButton* m_save = nullptr;
    DialogMessageFunction m_message;
};
