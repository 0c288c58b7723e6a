#pragma once

// CExpressTemplateManageDlg: "快递单模板管理", where the seller creates,
// renames, deletes and configures the e-waybill templates. The list on the
// left holds the templates in position order; the grid on the right shows
// the chosen one through the chain model. Every change is written at once:
// list edits by the list's statements, item changes by the chain. Moving an
// entry up or down changes no row. The refresh runs the subscription sync
// on a worker under a progress box ("取消"), then reads the providers again.
// Query errors are logged and the dialog keeps what it shows.
// UI thread only.

#include "net/ApiResult.h"
#include "net/ui/DialogMessage.h"
#include "printing/ExpressTemplateChain.h"
#include "printing/ExpressTemplateList.h"
#include "ui/ResizeDialog.h"

#include <functional>
#include <memory>
#include <wx/propgrid/propgrid.h>

class CDEditListBox;
class CExpressTemplagePropertyGrid;
class wxListEvent;

class CExpressTemplateManageDlg : public CResizeDialog {
public:
    static constexpr int kDialogId = 329;
    static constexpr int kListId = 1082;
    static constexpr int kGridId = 1225;

    /// The platform call of the refresh (SyncWaybillSubscriptions).
    using SyncFunction = std::function<ApiResult(const std::wstring& sellerNick)>;

    /// Accounts: the logged-in shops, unless given (tests).
    CExpressTemplateManageDlg(wxWindow* parent, CUserDB& db,
                              std::vector<ExpressTemplateAccount> accounts);
    CExpressTemplateManageDlg();
    ~CExpressTemplateManageDlg() override;

    int DoModal() { return ShowModal(); }
    void SetSyncFunction(SyncFunction sync) { m_sync = std::move(sync); }
    /// The message boxes; empty: wxMessageBox.
    void SetMessageFunction(DialogMessageFunction message) { m_message = std::move(message); }

    CDEditListBox* List() const { return m_list; }
    CExpressTemplagePropertyGrid* Grid() const { return m_grid; }
    const CExpressTemplateChain& Chain() const { return m_chain; }
    int CurrentId() const { return m_currentId; }

    /// What the refresh (button 131 or the verb) does.
    void Refresh();
    /// Brings the rows in line with the list after an edit, a deletion or a
    /// move (also what the list's notifications run).
    void SyncListWithRows();

protected:
    void OnInitDialog() override;

private:
    void LoadList();
    void ShowSelected();
    void ShowTemplate(int id);
    void OnItemChanged(wxPropertyGridEvent& event);
    void OnLabelEdited(wxListEvent& event);
    long SelectedIndex() const;
    void SelectItem(long index);

    CUserDB& m_db;
    CDEditListBox* m_list = nullptr;
    CExpressTemplagePropertyGrid* m_grid = nullptr;
    int m_highestPosition = 0;
    int m_currentId = -1;
    CExpressTemplateChain m_chain;
    /// The rows as the list last showed them (id and name by list order).
    std::vector<ExpressTemplateListRow> m_rows;
    SyncFunction m_sync;
    DialogMessageFunction m_message;
};
