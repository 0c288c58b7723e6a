/*
 * Adds the re-send title after the base has built the window.
 */
#include "shipping/ui/LogisticsReSendFromCSVDlg.h"

void CLogisticsReSendFromCSVDlg::OnInitDialog()
{
    CLogisticsSendFromCSVDlgBase::OnInitDialog();
    SetTitle(L"导入快递单号+订单号 修改物流信息");
}
