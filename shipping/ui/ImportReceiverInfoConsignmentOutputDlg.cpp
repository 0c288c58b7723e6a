/*
 * Passes the stored parameters, the stop event and this dialog, as job sink and message output, to
 * ConsignReceiverFileRows, which does the work on the file.
 */
#include "shipping/ui/ImportReceiverInfoConsignmentOutputDlg.h"

// The context is kept by reference, so it must outlive the dialog.
CImportReceiverInfoConsignmentOutputDlg::CImportReceiverInfoConsignmentOutputDlg(
    wxWindow* parent, ReceiverInfoImportParams params, const PlatformCallContext& context)
    : CConsignmentOutputDlgBase(parent,
                                {L"导入收件人信息（多选）+快递单号发货",
                                 L"开始导入收件人信息+快递单号发货", L"完成发货", L"退出发货"}),
      m_params(std::move(params)), m_context(context)
{
}

void CImportReceiverInfoConsignmentOutputDlg::ConsignFileRows(ManualResetEvent& stop)
{
    IJobSink& sink = *this;
    ConsignReceiverFileRows(
        sink, m_params, &stop, [this](const std::wstring& text) { ShowImportMessage(text); },
        m_context);
}
