#pragma once

// CInvoiceTemplateManageDlg: "发货单模板管理", where the seller adds, renames,
// deletes and configures the delivery-note templates and opens their
// designer. The list on the left (CPrintTemplateManageDlg) holds the
// templates by position; the grid on the right shows the selected one. Every
// accepted edit is stored at once, so the window has no OK button and closing
// loses nothing; a database error is shown with its reason. The designers it
// opens are modeless; they take input while it runs modally. UI thread only.

#include "printing/InvoicePrintTemplate.h"
#include "printing/ui/PrintTemplateManageDlg.h"

#include <wx/propgrid/manager.h>

class CInvoicePrintTemplateDesignFrame;

namespace InvoiceTemplateItem {
constexpr int PaperSize = 1;
constexpr int Offset = 2;
constexpr int Printer = 4;
constexpr int Background = 8;
constexpr int DesignButton = 16;
constexpr int PrintBackground = 32;
} // namespace InvoiceTemplateItem

class CInvoiceTemplateManageDlg : public CPrintTemplateManageDlg {
public:
    CInvoiceTemplateManageDlg(wxWindow* parent, CUserDB& db);
    /// On the trade database of the program.
    explicit CInvoiceTemplateManageDlg(wxWindow* parent = nullptr);
    ~CInvoiceTemplateManageDlg() override;

    /// Opens the designer of the template; nothing (told) for an id of no
    /// row. The designer opened, or null.
    CInvoicePrintTemplateDesignFrame* OpenDesigner(int id);

    const _tag_InvoicePrintTemplate& Shown() const { return m_shown; }

protected:
    void OnInitDialog() override;
    bool LoadTemplateList(std::vector<TemplateListRow>& rows) override;
    bool ShowTemplate(int id) override;
    int ShownId() const override { return m_shown.id; }
    void OnShownRenamed(const std::wstring& name) override;
    bool StoredName(int id, std::wstring& name) override;
    TemplateWrite InsertTemplate(const std::wstring& name, int position) override;
    TemplateWrite RenameTemplate(int id, const std::wstring& name) override;
    TemplateWrite DeleteTemplate(int id) override;
    void OpenDesignerOf(int id) override { OpenDesigner(id); }
    void BuildItems(wxPropertyGrid* grid, wxPGProperty* category) override;
    void OnItemChanged(wxPropertyGridEvent& event) override;

private:
    void ShowRecord();
    void SaveShown();

    _tag_InvoicePrintTemplate m_shown; ///< id -1 until a template was shown
};
