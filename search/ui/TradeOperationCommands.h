#pragma once

// The trade workspace's commands of the batch trade operations:
//   32881 "导入备注修改"         memo import from a file
//   32883 "手工备注修改"         memo and flag of typed order numbers
//   32965 "历史订单追加备注"     memo append to typed historical orders
//   32893 "导入买家旺旺验证订单" buyer nick import by open uid
// Each runs its parameter dialog and, on OK, its output dialog. UI thread.

#include "common/AppUserList.h"
#include "net/PlatformCallContext.h"
#include "net/ui/DialogMessage.h"

#include <functional>
#include <string>
#include <vector>

class CWorkspaceFrame;
class wxWindow;

namespace TradeOperationCommand {
constexpr int ImportSellerMemo = 32881;
constexpr int TypedSellerMemo = 32883;
constexpr int HistorySellerMemo = 32965;
constexpr int BuyerNickImport = 32893;
} // namespace TradeOperationCommand

struct TradeOperationContext {
    /// The logged-in trade shops and their user ids.
    const CAppUserList* users = &g_AppUserList;
    const PlatformCallContext* platform = &DefaultPlatformCallContext();
    /// The dialogs' message boxes; empty: wxMessageBox.
    DialogMessageFunction message;
};

void RunImportSellerMemoCommand(wxWindow* parent, const TradeOperationContext& context);
void RunTypedSellerMemoCommand(wxWindow* parent, const TradeOperationContext& context);
/// Refuses a flag not above 0 with "旗子必选，并且不能为灰旗!!!".
void RunHistorySellerMemoCommand(wxWindow* parent, const TradeOperationContext& context);
void RunBuyerNickImportCommand(wxWindow* parent, const TradeOperationContext& context);

/// Gives the workspace the four commands.
void SetTradeOperationCommands(CWorkspaceFrame& trade, TradeOperationContext context = {});
