#pragma once

// CSelectExchangeTemplateDialog ("选择非淘系快递单模板"): picks the exchange-
// sheet template of the next run and the first waybill number (edit 1300;
// empty means print without shipping). A refill selects the first template
// of the name chosen before (else the first). The opener reads the id, name
// and number after wxID_OK. UI thread only.

#include "printing/ui/SelectPrintTemplateDialogBase.h"

#include <string>

class CTaskPanelEditItem;

class CSelectExchangeTemplateDialog : public CSelectPrintTemplateDialogBase {
public:
    static constexpr int kHeight = 250;
    static constexpr int kStartNumberId = 1300;

    CSelectExchangeTemplateDialog(wxWindow* parent, CUserDB& db);
    /// On the trade database of the program.
    explicit CSelectExchangeTemplateDialog(wxWindow* parent);

    int DoModal() { return ShowModal(); }

    /// After wxID_OK: the template's name and the starting number as typed.
    const std::wstring& GetTemplateName() const { return m_templateName; }
    const std::wstring& GetStartNumber() const { return m_startNumber; }

    CTaskPanelEditItem* StartNumberEdit() const { return m_startNumberEdit; }

protected:
    void AddOwnItems(CDTaskPanelGroup& group) override;
    int IndexAfterRefill(const std::vector<PrintTemplateChoiceRow>& rows) override;
    void Accept(const PrintTemplateChoiceRow& row) override;
    void RunOwnManager(wxWindow* parent) override;

private:
    std::wstring m_templateName;
    std::wstring m_startNumber;
    CTaskPanelEditItem* m_startNumberEdit = nullptr;
};
