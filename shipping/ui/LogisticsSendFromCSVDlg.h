#pragma once

// CLogisticsSendFromCSVDlg: the editable waybill list that consigns each row (offline send).

#include "shipping/ui/LogisticsSendFromCSVDlgBase.h"

class CLogisticsSendFromCSVDlg : public CLogisticsSendFromCSVDlgBase {
public:
    using CLogisticsSendFromCSVDlgBase::CLogisticsSendFromCSVDlgBase;

protected:
    void OnInitDialog() override;
    ConsignMode Mode() const override { return ConsignMode::Send; }
};
