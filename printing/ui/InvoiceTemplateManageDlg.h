#pragma once

// CInvoiceTemplateManageDlg: "发货单模板管理", where the seller adds, renames,
// deletes and configures the delivery-note templates and opens their
// designer. The list on the left holds the templates by position; the grid
// on the right shows the selected one. Every accepted edit is stored at once,
// so the window has no OK button and closing loses nothing; a database error
// is shown with its reason. The designers it opens are modeless and owned by
// the dialog; they take input while it runs modally, and closing the dialog
// closes them first (each asking about its changes). UI thread only.

#include "net/ui/DialogMessage.h"
#include "printing/InvoicePrintTemplate.h"
#include "ui/ResizeDialog.h"

#include <string>
#include <wx/propgrid/manager.h>

class CDEditListBox;
class CInvoicePrintTemplateDesignFrame;
class CUserDB;

namespace InvoiceTemplateItem {
constexpr int PaperSize = 1;
constexpr int Offset = 2;
constexpr int Printer = 4;
constexpr int Background = 8;
constexpr int DesignButton = 16;
constexpr int PrintBackground = 32;
} // namespace InvoiceTemplateItem

class CInvoiceTemplateManageDlg : public CResizeDialog {
public:
    static constexpr int kDialogId = 329;
    static constexpr int kListId = 1082;
    static constexpr int kGridId = 1225;
    static constexpr int kDesignLinkId = 16;

    CInvoiceTemplateManageDlg(wxWindow* parent, CUserDB& db);
    /// On the trade database of the program.
    explicit CInvoiceTemplateManageDlg(wxWindow* parent = nullptr);
    ~CInvoiceTemplateManageDlg() override;

    int DoModal() { return ShowModal(); }
    /// The message boxes, of the dialog and the designers; empty: wxMessageBox.
    void SetMessageFunction(DialogMessageFunction message) { m_message = std::move(message); }
    /// The folder holding "SystemTemplates": the executable's unless set.
    void SetProgramFolder(const std::wstring& folder) { m_programFolder = folder; }

    /// Opens the designer of the template; nothing (told) for an id of no
    /// row. The designer opened, or null.
    CInvoicePrintTemplateDesignFrame* OpenDesigner(int id);

    CDEditListBox* List() const { return m_list; }
    wxPropertyGridManager* Grid() const { return m_grid; }
    wxPGProperty* Item(int id) const;
    wxPGProperty* Category() const { return m_category; }
    int CurrentId() const { return m_currentId; }
    const _tag_InvoicePrintTemplate& Shown() const { return m_shown; }

protected:
    void OnInitDialog() override;

private:
    void BuildItems();
    void LoadList();
    void ShowSelected();
    void ShowRecord();
    void ShowCaption();
    void SaveShown();
    void OnItemChanged(wxPropertyGridEvent& event);
    void OnAdded(long index, const std::wstring& name);
    void OnRenamed(long index, const std::wstring& name);
    void OnDeleting(long index);
    void OnDeleted();
    bool Report(const InvoiceTemplateWrite& write, const wchar_t* what);
    void OnClose(wxCloseEvent& event);
    std::wstring ProgramFolder() const;

    CUserDB& m_db;
    CDEditListBox* m_list = nullptr;
    wxPropertyGridManager* m_grid = nullptr;
    wxPGProperty* m_category = nullptr;
    int m_highestPosition = 0;
    int m_currentId = -1;
    _tag_InvoicePrintTemplate m_shown; ///< id -1 until a template was shown
    bool m_deleteFailed = false;
    DialogMessageFunction m_message;
    std::wstring m_programFolder;
};
