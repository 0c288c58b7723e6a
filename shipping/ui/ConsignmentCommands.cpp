#include "shipping/ui/ConsignmentCommands.h"

#include "shipping/ui/ImportExpressConsignReSendOutputDlg.h"
#include "shipping/ui/ImportExpressConsignmentParamDlg.h"
#include "shipping/ui/ImportReceiverInfoConsignmentOutputDlg.h"
#include "shipping/ui/ImportReceiverInfoConsignmentParamDlg.h"

void RunImportExpressConsignment(wxWindow* parent, ConsignMode mode,
                                 std::vector<std::wstring> shops,
                                 const PlatformCallContext& context)
{
    CImportExpressConsignmentParamDlg params(parent, std::move(shops));
    if (params.ShowModal() != wxID_OK)
        return;
    if (mode == ConsignMode::Send) {
        CImportExpressConsignmentOutputDlg task(parent, params.Params(), context);
        task.ShowModal();
    } else {
        CImportExpressConsignReSendOutputDlg task(parent, params.Params(), context);
        task.ShowModal();
    }
}

void RunImportReceiverInfoConsignment(wxWindow* parent, const PlatformCallContext& context)
{
    CImportReceiverInfoConsignmentParamDlg params(parent);
    if (params.ShowModal() != wxID_OK)
        return;
    CImportReceiverInfoConsignmentOutputDlg task(parent, params.Params(), context);
    task.ShowModal();
}
