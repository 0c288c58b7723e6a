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

#include "printing/ExchangePrintTemplate.h"
#include "printing/ui/PrintTemplateManageDlg.h"

#include <wx/propgrid/manager.h>

class CExchangePrintTemplateDesignFrame;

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

class CExchangeTemplateManageDlg : public CPrintTemplateManageDlg {
public:
    CExchangeTemplateManageDlg(wxWindow* parent, CUserDB& db);
    /// On the trade database of the program.
    CExchangeTemplateManageDlg();
    ~CExchangeTemplateManageDlg() override;

    /// Opens the designer of the template; nothing (reported) when its row
    /// cannot be loaded. The designer opened last, or null.
    CExchangePrintTemplateDesignFrame* OpenDesigner(int id);

    const _tag_ExchangePrintTemplate& Shown() const { return m_shown; }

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

    _tag_ExchangePrintTemplate m_shown;
};
