#pragma once

// CLogisticsReSendFromCSVDlg: the editable waybill list that re-sends each row (changes the waybill
// and company of a shipped order).

#include "shipping/ui/LogisticsSendFromCSVDlgBase.h"

class CLogisticsReSendFromCSVDlg : public CLogisticsSendFromCSVDlgBase {
public:
    using CLogisticsSendFromCSVDlgBase::CLogisticsSendFromCSVDlgBase;

protected:
    void OnInitDialog() override;
    ConsignMode Mode() const override { return ConsignMode::Resend; }
};
