#pragma once

// The trade workspace's consignment commands on the shipping windows:
//   32885 "导入快递单发货+订单号"  order and waybill file, send
//   32953 "修改物流运单号"         order and waybill file, re-send
//   32888 (no menu entry)          waybill and receiver file, send
//   32955 "导入快递单发货(可编辑)"  editable waybill list, send
//   32957 "修改物流运单号(可编辑)"  editable waybill list, re-send
//   32878 (menu entry removed)     automatic numbered-waybill run
//   32899 (menu entry removed)     automatic seller-delivery run
// The shop choices are the active trade shops of the account list.

#include "ui/MainFrame.h"

void SetShippingCommands(MainFrameSetup& setup);
