#pragma once

// CImportReceiverInfoConsignmentOutputDlg: consigns the waiting trades of
// each receiver of a waybill and receiver file. The parameters come from
// CImportReceiverInfoConsignmentParamDlg.

#include "net/PlatformCallContext.h"
#include "shipping/ReceiverInfoImport.h"
#include "shipping/ui/ConsignmentOutputDlgBase.h"

class CImportReceiverInfoConsignmentOutputDlg : public CConsignmentOutputDlgBase {
public:
    CImportReceiverInfoConsignmentOutputDlg(
        wxWindow* parent, ReceiverInfoImportParams params,
        const PlatformCallContext& context = DefaultPlatformCallContext());

protected:
    void ConsignFileRows(ManualResetEvent& stop) override;

private:
    ReceiverInfoImportParams m_params;
    const PlatformCallContext& m_context;
};
