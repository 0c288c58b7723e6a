#pragma once

// CPrintTemplateManageDlg: what the delivery-note and exchange-sheet template
// managers share. The list on the left holds the templates by position (its
// entries carry the row ids); adding, renaming and deleting an entry writes
// its row at once, a database error is shown with its reason and the list
// keeps showing what the table holds. Selecting an entry asks the derived
// dialog to show that template; activating one opens its designer. The
// designers a manager opens are owned by it; closing the manager closes them
// first (each asking about its changes). UI thread only.

#include "net/ui/DialogMessage.h"
#include "printing/TemplateListTypes.h"
#include "ui/ResizeDialog.h"

#include <string>
#include <vector>
#include <wx/propgrid/manager.h>

class CDEditListBox;
class CUserDB;
class wxToolBar;

class CPrintTemplateManageDlg : public CResizeDialog {
public:
    static constexpr int kDialogId = 329;
    static constexpr int kListId = 1082;
    static constexpr int kGridId = 1225;
    static constexpr int kDesignLinkId = 16;

    /// The window's texts.
    struct Texts {
        const wchar_t* listCaption;
        const wchar_t* newItem; ///< a new entry's default name
        const wchar_t* addTip;
        const wchar_t* deleteTip;
        const wchar_t* emptyCaption;  ///< the grid's caption before a template is shown
        const wchar_t* captionPrefix; ///< followed by "【" name "】" and the state
    };

    int DoModal() { return ShowModal(); }
    /// The message boxes, of the dialog and the designers; empty: wxMessageBox.
    void SetMessageFunction(DialogMessageFunction message) { m_message = std::move(message); }
    /// The folder holding "SystemTemplates": the executable's unless set.
    void SetProgramFolder(const std::wstring& folder) { m_programFolder = folder; }

    CDEditListBox* List() const { return m_list; }
    wxPropertyGridManager* Grid() const { return m_grid; }
    /// The tool bar above the grid; null when the window has none.
    wxToolBar* ToolBar() const { return m_toolBar; }
    wxPGProperty* Category() const { return m_category; }
    /// The grid item with that number.
    wxPGProperty* Item(int id) const;
    /// The selected entry's template id; -1 while none is selected.
    int CurrentId() const { return m_currentId; }

protected:
    CPrintTemplateManageDlg(wxWindow* parent, CUserDB& db, const wxString& title);

    /// Builds the window (from OnInitDialog): the list on a third of the
    /// width, beside it the template managers' tool bar (when asked for), the
    /// grid with the category, the derived dialog's items and a description
    /// box, and the designer link; then fills the list and shows the first
    /// template.
    void CreateControls(const Texts& texts, long listStyle, bool toolBar);
    /// Fills the list from the table and shows the first template.
    void LoadList();
    /// The category's caption: the template's name and whether it is complete
    /// (red when not).
    void ShowCaption(const std::wstring& name, bool complete);
    /// Shows what Report says went wrong; true when the write succeeded.
    bool Report(const TemplateWrite& write, const wchar_t* what);
    int ShowMessage(const wxString& message, long style);
    const DialogMessageFunction& Message() const { return m_message; }
    std::wstring ProgramFolder() const;

    // The derived dialog's template table and the record it shows.
    virtual bool LoadTemplateList(std::vector<TemplateListRow>& rows) = 0;
    /// Loads the row into the shown record and shows it; false (the record
    /// and the grid untouched) when there is no row.
    virtual bool ShowTemplate(int id) = 0;
    /// The id of the template the grid shows; -1 before any.
    virtual int ShownId() const = 0;
    /// The shown template was renamed.
    virtual void OnShownRenamed(const std::wstring& name) = 0;
    /// The stored name of a row; false when there is none.
    virtual bool StoredName(int id, std::wstring& name) = 0;
    virtual TemplateWrite InsertTemplate(const std::wstring& name, int position) = 0;
    virtual TemplateWrite RenameTemplate(int id, const std::wstring& name) = 0;
    /// Deletes the row and sets its element file aside.
    virtual TemplateWrite DeleteTemplate(int id) = 0;
    virtual void OpenDesignerOf(int id) = 0;
    /// Appends the template's items to the category.
    virtual void BuildItems(wxPropertyGrid* grid, wxPGProperty* category) = 0;
    virtual void OnItemChanged(wxPropertyGridEvent& event) = 0;

    CUserDB& m_db;

private:
    void ShowSelected();
    void OnAdded(long index, const std::wstring& name);
    void OnRenamed(long index, const std::wstring& name);
    void OnDeleting(long index);
    void OnDeleted();
    void OnClose(wxCloseEvent& event);

    CDEditListBox* m_list = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxPropertyGridManager* m_grid = nullptr;
    wxPGProperty* m_category = nullptr;
    const wchar_t* m_captionPrefix = L"";
    int m_highestPosition = 0;
    int m_currentId = -1;
    bool m_deleteFailed = false;
    DialogMessageFunction m_message;
    std::wstring m_programFolder;
};
