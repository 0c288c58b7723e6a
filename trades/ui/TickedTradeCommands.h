#pragma once

// What the trade lists' commands on ticked trades run: the memo, the flag
// and the receive-time delay, each from its input dialog to its output
// dialog. Without ticked trades the command's prompt is shown and nothing
// opens. Each returns true when the list should reload (the memo and flag:
// only when every trade succeeded; the delay: once its output dialog ran).
// UI thread.

#include "net/PlatformCallContext.h"
#include "net/ui/DialogMessage.h"

#include <string>
#include <vector>

class wxWindow;

/// "批量修改订单备注": the text replaces the memo or is appended to it.
bool RunTickedTradeMemoCommand(wxWindow* parent, std::vector<std::wstring> tids,
                               const PlatformCallContext& context,
                               const DialogMessageFunction& message = {});
/// The flag chosen in the flag dialog.
bool RunTickedTradeFlagCommand(wxWindow* parent, std::vector<std::wstring> tids,
                               const PlatformCallContext& context,
                               const DialogMessageFunction& message = {});
/// The days chosen in the days dialog.
bool RunTickedTradeDelayCommand(wxWindow* parent, std::vector<std::wstring> tids,
                                const PlatformCallContext& context,
                                const DialogMessageFunction& message = {});
