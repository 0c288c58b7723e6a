#pragma once

// CShortcutSelStateManageDlg: the named area sets. The list on the left names
// the sets (new, rename, delete); the check list on the right ticks the
// provinces of the chosen set. Every change is written to the system
// database at once; a write that fails is told, and a blank name is
// refused. UI thread only.

#include "search/AreaSetStore.h"
#include "ui/ResizeDialog.h"

#include <functional>
#include <vector>

class CDEditListBox;
class CSQLite3DBEx;
class wxCheckListBox;
class wxButton;
class wxSizer;
class wxStaticText;

class CShortcutSelStateManageDlg : public CResizeDialog {
public:
    enum ControlId {
        kProvinceListId = 1060,
        kSetListId = 1063,
        kTickAllId = 1066,
        kInvertId = 1067,
        kLabelId = 1068,
        kClearId = 1069,
    };

    using MessageFunction =
        std::function<int(const wxString& message, const wxString& caption, long style)>;

    /// db: the system database, open.
    CShortcutSelStateManageDlg(wxWindow* parent, CSQLite3DBEx& db);

    void SetMessageFunction(MessageFunction function);
    CDEditListBox* SetList() const { return m_sets; }
    wxCheckListBox* ProvinceList() const { return m_provinces; }
    wxStaticText* Label() const { return m_label; }
    /// "新建", "重命名" and "删除" under the list.
    const std::vector<wxButton*>& SetButtons() const { return m_setButtons; }

    /// What the controls do.
    void OnSetSelChanged();
    void OnSetAdded(long index, const std::wstring& name);
    void OnSetNameEdited(long index, const std::wstring& name);
    void OnSetDeleting(long index);
    void OnAreaListChanged();
    /// 1 ticks every province, 0 unticks every one, 2 inverts each tick.
    void OnTickButton(int mode);

protected:
    void OnInitDialog() override;

private:
    wxSizer* MakeSetButtons();
    bool RefusedName(const std::wstring& name);
    void LoadAreaSets();
    void ShowSetAreas(const std::wstring& states);
    std::wstring BuildStatesText() const;
    AreaSet* SelectedSet();
    AreaSet* FindSet(int id);
    void ToldFailure();

    CSQLite3DBEx& m_db;
    MessageFunction m_message;
    CDEditListBox* m_sets = nullptr;
    wxCheckListBox* m_provinces = nullptr;
    wxStaticText* m_label = nullptr;
    std::vector<wxButton*> m_setButtons;
    std::vector<AreaSet> m_records;
    int m_maxPosition = 0;
};

/// Runs the dialog modally on the program's system database.
void RunAreaSetDialog(wxWindow* parent);
