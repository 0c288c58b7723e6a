#pragma once

// The trade workspace's command 32879 ("退款管理"): agrees every waiting refund
// application of every logged-in trade shop, after the seller confirmed a
// question naming the number of shops. UI thread.

#include "search/ui/TradeOperationCommands.h"

namespace TradeOperationCommand {
constexpr int SpecialRefund = 32879;
} // namespace TradeOperationCommand

/// Asks first; a "no", or no logged-in shop, runs nothing.
void RunSpecialRefundCommand(wxWindow* parent, const TradeOperationContext& context);

/// Gives the workspace the command.
void SetSpecialRefundCommand(CWorkspaceFrame& trade, TradeOperationContext context = {});
