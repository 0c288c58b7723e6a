/*
 * Passes the stored parameters, the stop event and this dialog, as job sink and message output, to
 * the free function ConsignFileRows. The public constructor fixes the mode to Send; the protected
 * one lets a subclass choose mode and texts.
 */
#include "shipping/ui/ImportExpressConsignmentOutputDlg.h"

CImportExpressConsignmentOutputDlg::CImportExpressConsignmentOutputDlg(
    wxWindow* parent, OrderWaybillImportParams params, const PlatformCallContext& context)
    : CImportExpressConsignmentOutputDlg(
          parent, std::move(params), context, ConsignMode::Send,
          {L"导入订单号+快递单号发货", L"开始导入订单号+快递单号发货", L"完成发货", L"退出发货"})
{
}

// The context is kept by reference, so it must outlive the dialog.
CImportExpressConsignmentOutputDlg::CImportExpressConsignmentOutputDlg(
    wxWindow* parent, OrderWaybillImportParams params, const PlatformCallContext& context,
    ConsignMode mode, ConsignmentTaskTexts texts)
    : CConsignmentOutputDlgBase(parent, std::move(texts)), m_params(std::move(params)),
      m_context(context), m_mode(mode)
{
}

void CImportExpressConsignmentOutputDlg::ConsignFileRows(ManualResetEvent& stop)
{
    // The leading :: below is needed: the bare name would find this member function instead of the
    // free one.
    IJobSink& sink = *this;
    ::ConsignFileRows(
        sink, m_mode, m_params, &stop,
        [this](const std::wstring& text) { ShowImportMessage(text); }, m_context);
}
