/*
 * Opens the consignment dialogs, where each ShowModal blocks until its window closes. Two of the
 * commands ask for parameters first and hand them to a task window, while the CSV list command
 * goes straight to one editable dialog. Where a mode is given, ConsignMode::Send picks the sending
 * window and any other value the re-sending one.
 */
#include "shipping/ui/ConsignmentCommands.h"

#include "shipping/ui/ImportExpressConsignReSendOutputDlg.h"
#include "shipping/ui/ImportExpressConsignmentParamDlg.h"
#include "shipping/ui/ImportReceiverInfoConsignmentOutputDlg.h"
#include "shipping/ui/ImportReceiverInfoConsignmentParamDlg.h"
#include "shipping/ui/LogisticsReSendFromCSVDlg.h"
#include "shipping/ui/LogisticsSendFromCSVDlg.h"

void RunImportExpressConsignment(wxWindow* parent, ConsignMode mode,
                                 std::vector<std::wstring> shops,
                                 const PlatformCallContext& context)
{
    CImportExpressConsignmentParamDlg params(parent, std::move(shops));
    if (params.ShowModal() != wxID_OK)
        return;
    if (mode == ConsignMode::Send) {
        // The task is built from params, which stays in scope until the task window has closed.
        CImportExpressConsignmentOutputDlg task(parent, params.Params(), context);
        task.ShowModal();
    } else {
        CImportExpressConsignReSendOutputDlg task(parent, params.Params(), context);
        task.ShowModal();
    }
}

void RunLogisticsSendFromCSV(ConsignMode mode, std::vector<std::wstring> shops,
                             const PlatformCallContext& context)
{
    if (mode == ConsignMode::Send) {
        CLogisticsSendFromCSVDlg dialog(nullptr, std::move(shops), context);
        dialog.ShowModal();
    } else {
        CLogisticsReSendFromCSVDlg dialog(nullptr, std::move(shops), context);
        dialog.ShowModal();
    }
}

void RunImportReceiverInfoConsignment(wxWindow* parent, const PlatformCallContext& context)
{
    CImportReceiverInfoConsignmentParamDlg params(parent);
    // Any result but OK returns before a task window exists, so cancelling starts no work.
    if (params.ShowModal() != wxID_OK)
        return;
    CImportReceiverInfoConsignmentOutputDlg task(parent, params.Params(), context);
    task.ShowModal();
}
