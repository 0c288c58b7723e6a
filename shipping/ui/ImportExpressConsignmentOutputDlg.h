#pragma once

// CImportExpressConsignmentOutputDlg: sends each order of an order and
// waybill file (the first consignment of waiting orders), one log line per
// row. The parameters come from CImportExpressConsignmentParamDlg.

#include "net/PlatformCallContext.h"
#include "shipping/OrderWaybillImport.h"
#include "shipping/ui/ConsignmentOutputDlgBase.h"

class CImportExpressConsignmentOutputDlg : public CConsignmentOutputDlgBase {
public:
    CImportExpressConsignmentOutputDlg(
        wxWindow* parent, OrderWaybillImportParams params,
        const PlatformCallContext& context = DefaultPlatformCallContext());

protected:
    CImportExpressConsignmentOutputDlg(wxWindow* parent, OrderWaybillImportParams params,
                                       const PlatformCallContext& context, ConsignMode mode,
                                       ConsignmentTaskTexts texts);
    void ConsignFileRows(ManualResetEvent& stop) override;

private:
    OrderWaybillImportParams m_params;
    const PlatformCallContext& m_context;
    ConsignMode m_mode;
};
