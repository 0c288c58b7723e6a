#pragma once

// CExchangeTemplateManageDlg: "非淘系快递单模板管理", where the seller adds,
// renames, deletes and configures the exchange-sheet templates and opens
// their designer. The list on the left holds the templates by position; the
// grid on the right shows the selected one. Every accepted edit is stored at
// once, so closing loses nothing; a database error is shown with its reason.
// A deleted template's element file is set aside, so a later template that
// gets its id starts empty. The designers it opens are modeless and owned by
// the dialog; they take input while it runs modally, and closing the dialog
// closes them first (each asking about its changes). UI thread only.

#include "net/ui/DialogMessage.h"
#include "printing/ExchangePrintTemplate.h"
#include "ui/ResizeDialog.h"

#include <string>
#include <wx/propgrid/manager.h>

class CDEditListBox;
class CExchangePrintTemplateDesignFrame;
class CUserDB;
class wxButton;
class wxToolBar;

namespace ExchangeTemplateItem {
constexpr int PaperSize = 1;
constexpr int Offset = 2;
constexpr int Printer = 4;
constexpr int Background = 8;
constexpr int PrintBackground = 9;
constexpr int DesignButton = 16;
constexpr int PrintItems = 64;
constexpr int Separator = 65;
constexpr int SenderMobile = 128;
constexpr int SenderName = 130;
constexpr int SenderAddress = 131;
constexpr int SenderCity = 132;
constexpr int SenderDistrict = 133;
constexpr int SenderProvince = 134;
constexpr int SenderTown = 135;
} // namespace ExchangeTemplateItem

class CExchangeTemplateManageDlg : public CResizeDialog {
public:
    static constexpr int kDialogId = 329;
    static constexpr int kListId = 1082;
    static constexpr int kGridId = 1225;
    static constexpr int kDesignLinkId = 16;

    CExchangeTemplateManageDlg(wxWindow* parent, CUserDB& db);
    /// On the trade database of the program.
    CExchangeTemplateManageDlg();
    ~CExchangeTemplateManageDlg() override;

    int DoModal() { return ShowModal(); }
    /// The message boxes, of the dialog and the designers; empty: wxMessageBox.
    void SetMessageFunction(DialogMessageFunction message) { m_message = std::move(message); }
    /// The folder holding "SystemTemplates": the executable's unless set.
    void SetProgramFolder(const std::wstring& folder) { m_programFolder = folder; }

    /// Opens the designer of the template; nothing (reported) when its row
    /// cannot be loaded. The designer opened last, or null.
    CExchangePrintTemplateDesignFrame* OpenDesigner(int id);

    CDEditListBox* List() const { return m_list; }
    wxPropertyGridManager* Grid() const { return m_grid; }
    wxToolBar* ToolBar() const { return m_toolBar; }
    wxPGProperty* Item(int id) const;
    wxPGProperty* Category() const { return m_category; }
    int CurrentId() const { return m_currentId; }
    const _tag_ExchangePrintTemplate& Shown() const { return m_shown; }

protected:
    void OnInitDialog() override;

private:
    void LoadList();
    void ShowSelected();
    void ShowRecord();
    void ShowCaption();
    void BuildItems();
    void SaveShown();
    void OnItemChanged(wxPropertyGridEvent& event);
    void OnAdded(long index, const std::wstring& name);
    void OnRenamed(long index, const std::wstring& name);
    void OnDeleting(long index);
    void OnDeleted();
    bool Report(const ExchangeTemplateWrite& write, const wchar_t* what);
    void OnClose(wxCloseEvent& event);

    CUserDB& m_db;
    CDEditListBox* m_list = nullptr;
    wxToolBar* m_toolBar = nullptr;
    wxPropertyGridManager* m_grid = nullptr;
    wxPGProperty* m_category = nullptr;
    int m_highestPosition = 0;
    int m_currentId = -1;
    _tag_ExchangePrintTemplate m_shown;
    bool m_deleteFailed = false;
    DialogMessageFunction m_message;
    std::wstring m_programFolder;
};
