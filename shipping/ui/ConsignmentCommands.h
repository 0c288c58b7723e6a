#pragma once

// The trade workspace's consignment commands: each runs its parameter
// dialog modally and, on OK, its task window modally. UI thread only.

#include "net/PlatformCallContext.h"
#include "shipping/OrderConsignment.h"

#include <string>
#include <vector>

class wxWindow;

/// "导入快递单发货+订单号" (Send) and "修改物流运单号" (Resend); shops are
/// the active trade shops' nicks.
void RunImportExpressConsignment(wxWindow* parent, ConsignMode mode,
                                 std::vector<std::wstring> shops,
                                 const PlatformCallContext& context = DefaultPlatformCallContext());

/// The editable waybill lists "导入快递单发货(可编辑)" (Send) and
/// "修改物流运单号(可编辑)" (Resend), without a parent window as the
/// workspace's other lists of this kind.
void RunLogisticsSendFromCSV(ConsignMode mode, std::vector<std::wstring> shops,
                             const PlatformCallContext& context = DefaultPlatformCallContext());

/// Consignment by receiver information.
void RunImportReceiverInfoConsignment(
    wxWindow* parent, const PlatformCallContext& context = DefaultPlatformCallContext());
