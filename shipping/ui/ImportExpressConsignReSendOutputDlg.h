#pragma once

// CImportExpressConsignReSendOutputDlg: changes the company and waybill
// number of each already shipped order of an order and waybill file.

#include "shipping/ui/ImportExpressConsignmentOutputDlg.h"

class CImportExpressConsignReSendOutputDlg : public CImportExpressConsignmentOutputDlg {
public:
    CImportExpressConsignReSendOutputDlg(
        wxWindow* parent, OrderWaybillImportParams params,
        const PlatformCallContext& context = DefaultPlatformCallContext());
};
