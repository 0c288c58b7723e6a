/*
 * Runs the inherited order and waybill import in ConsignMode::Resend with its own four task texts;
 * the constructor is all it adds to CImportExpressConsignmentOutputDlg.
 */
#include "shipping/ui/ImportExpressConsignReSendOutputDlg.h"

CImportExpressConsignReSendOutputDlg::CImportExpressConsignReSendOutputDlg(
    wxWindow* parent, OrderWaybillImportParams params, const PlatformCallContext& context)
    : CImportExpressConsignmentOutputDlg(parent, std::move(params), context, ConsignMode::Resend,
                                         {L"导入订单号+快递单号修改物流公司和运单号",
                                          L"开始导入订单号+快递单号修改物流公司和运单号",
                                          L"完成修改物流公司和运单号", L"退出修改物流公司和运单号"})
{
}
