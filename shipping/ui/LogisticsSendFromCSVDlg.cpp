/*
 * Adds the consign title after the base has built the window.
 */
#include "shipping/ui/LogisticsSendFromCSVDlg.h"

void CLogisticsSendFromCSVDlg::OnInitDialog()
{
    CLogisticsSendFromCSVDlgBase::OnInitDialog();
    SetTitle(L"导入快递单号+订单号 发货");
}
