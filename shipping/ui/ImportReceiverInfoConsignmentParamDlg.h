#pragma once

// CImportReceiverInfoConsignmentParamDlg: asks for the waybill and receiver
// file, the logistics company, the waybill column and at least one of the
// receiver columns (buyer nick, name, mobile, address). Ends with OK once
// the choices pass their checks; Params() then holds them. UI thread only.

#include "shipping/ReceiverInfoImport.h"
#include "shipping/ui/ImportConsignmentParamDlgBase.h"

class CImportReceiverInfoConsignmentParamDlg : public CImportConsignmentParamDlgBase {
public:
    static constexpr int kWaybillColumnId = 16388;
    static constexpr int kBuyerNickColumnId = 16390;
    static constexpr int kNameColumnId = 16391;
    static constexpr int kMobileColumnId = 16392;
    static constexpr int kAddressColumnId = 16393;

    explicit CImportReceiverInfoConsignmentParamDlg(wxWindow* parent);

    const ReceiverInfoImportParams& Params() const { return m_params; }
    wxChoice* ColumnChoice(int id) const;

protected:
    wxString GroupCaption() const override;
    void AddColumnChoices(CDTaskPanelGroup& group) override;
    void OnStart() override;

private:
    ReceiverInfoImportParams m_params;
};
