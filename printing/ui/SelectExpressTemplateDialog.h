#pragma once

// CSelectExpressTemplateDialog ("选择电子面单快递模板"): picks the e-waybill
// template of the next batch. The list preselects the stored default
// template (else the first); "确定" stores the choice as the new default,
// writing the row only when it changed. Cancel leaves the default alone.
// The opener reads GetTemplateId() after wxID_OK. UI thread only.

#include "printing/ui/SelectPrintTemplateDialogBase.h"

class CSelectExpressTemplateDialog : public CSelectPrintTemplateDialogBase {
public:
    static constexpr int kHeight = 200;

    CSelectExpressTemplateDialog(wxWindow* parent, CUserDB& db);
    /// On the trade database of the program.
    explicit CSelectExpressTemplateDialog(wxWindow* parent);

    int DoModal() { return ShowModal(); }

protected:
    int IndexAfterRefill(const std::vector<PrintTemplateChoiceRow>& rows) override;
    void Accept(const PrintTemplateChoiceRow& row) override;
    void RunOwnManager(wxWindow* parent) override;
};
