#pragma once

// CAdvanceSearchOptionManageDlg ("高级查询菜单和子条件项管理"): the custom
// queries of one workspace. The list on the left names them (new, rename,
// delete); the property grid on the right shows the chosen query's
// description, sort, page and visibility and opens its condition editor.
// Every change is written to the trade database at once; a write that fails
// is told and the grid shows what is stored. UI thread only.

#include "db/AdvanceSearchShortcut.h"
#include "ui/ResizeDialog.h"

#include <functional>
#include <string>
#include <vector>

class CDEditListBox;
class CSQLite3DBEx;
class wxPGProperty;
class wxPropertyGrid;
class wxPropertyGridEvent;

class CAdvanceSearchOptionManageDlg : public CResizeDialog {
public:
    enum ControlId { kListId = 1082, kGridId = 1225 };
    /// Ids of the grid items.
    enum Item {
        DescItem = 1,
        ShowItem = 2,
        SortFieldItem = 4,
        SortOrderItem = 8,
        PageNoItem = 16,
        PageSizeItem = 32,
        ConditionItem = 64,
    };

    using MessageFunction =
        std::function<int(const wxString& message, const wxString& caption, long style)>;
    /// Runs the condition editor on a query's stored text; true with the
    /// new texts when the user saved.
    using EditConditionFunction =
        std::function<bool(wxWindow* parent, int context, const std::wstring& xml,
                           std::wstring& newXml, std::wstring& newSql)>;

    /// db: the trade database, open. cmdType 1 (waybill printing) or 3 (trades).
    CAdvanceSearchOptionManageDlg(int cmdType, wxWindow* parent, CSQLite3DBEx& db,
                                  EditConditionFunction editCondition);

    void SetMessageFunction(MessageFunction function);

    CDEditListBox* ShortcutList() const { return m_list; }
    wxPropertyGrid* Grid() const { return m_grid; }
    const AdvanceSearchShortcut& Current() const { return m_current; }
    static wxString PropertyName(Item item);

    /// What the controls do (the list's notifications and the grid's).
    void OnShortcutSelChanged();
    void OnShortcutAdded(long index, const std::wstring& name);
    void OnShortcutNameEdited(long index, const std::wstring& name);
    void OnShortcutDeleting(long index);
    void EditCondition();

protected:
    void OnInitDialog() override;

private:
    void BuildGrid();
    void LoadShortcutList();
    void ShowShortcut(const AdvanceSearchShortcut& shortcut);
    void UpdateCaption();
    void SaveCurrent();
    void OnGridChanged(wxPropertyGridEvent& event);
    void ToldFailure(const wchar_t* what);

    int m_cmdType;
    CSQLite3DBEx& m_db;
    EditConditionFunction m_editCondition;
    MessageFunction m_message;
    CDEditListBox* m_list = nullptr;
    wxPropertyGrid* m_grid = nullptr;
    wxPGProperty* m_category = nullptr;
    int m_maxPosition = 0;
    int m_selectedId = -1;
    AdvanceSearchShortcut m_current;
};
