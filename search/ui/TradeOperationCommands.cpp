/*
 * Each command asks for its input in a modal parameter dialog and, on wxID_OK, hands the result to
 * a modal output dialog; cancelling the first ends the command. The two typed memo commands share
 * one parameter dialog through AskTypedMemo and differ in its title, in the output dialog and in a
 * flag check. SetTradeOperationCommands ties the four commands to the workspace frame.
 */
#include "search/ui/TradeOperationCommands.h"

#include "search/SellerMemoJobs.h"
#include "search/ui/ImportBuyernickAnTidParamDlg.h"
#include "search/ui/ImportBuyernickAndTidBuildUidOutputDlg.h"
#include "search/ui/ImportUpdateSellerMemoOutputDlg.h"
#include "search/ui/ImportUpdateSellerMemoParamDlg.h"
#include "search/ui/InputUpdateSellerMemoOutputDlg.h"
#include "search/ui/InputUpdateSellerMemoParamDlg.h"
#include "search/ui/InputUpdateTBHistorySellerMemoOutputDlg.h"
#include "ui/WorkspaceFrame.h"

#include <optional>
#include <wx/msgdlg.h>

namespace {

// The typed dialog's choices, or none when it was cancelled.
std::optional<TypedSellerMemoJob>
AskTypedMemo(wxWindow* parent, const TradeOperationContext& context, const wchar_t* title)
{
    CInputUpdateSellerMemoParamDlg dialog(parent, ActiveTradeShopNicks(*context.users));
    dialog.SetTitleText(title);
    dialog.SetMessageFunction(context.message);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    // Copied out field by field because the dialog is gone once this function returns; the typed
    // text is split into single order numbers here, so the output dialogs receive a finished list.
    TypedSellerMemoJob job;
    job.shopNick = dialog.ShopNick();
    job.memo = dialog.Memo();
    job.orderNumbers = SplitTypedOrderNumbers(dialog.OrderNumberText());
    job.flag = dialog.Flag();
    return job;
}

} // namespace

void RunImportSellerMemoCommand(wxWindow* parent, const TradeOperationContext& context)
{
    CImportUpdateSellerMemoParamDlg param(parent, ActiveTradeShopNicks(*context.users));
    param.SetMessageFunction(context.message);
    if (param.ShowModal() != wxID_OK)
        return;
    // param stays in scope until the output dialog has closed, so anything its Result() refers to
    // remains valid for the whole run.
    CImportUpdateSellerMemoOutputDlg output(parent, param.Result(), *context.users,
                                            *context.platform);
    output.SetMessageFunction(context.message);
    output.ShowModal();
}

void RunTypedSellerMemoCommand(wxWindow* parent, const TradeOperationContext& context)
{
    auto job = AskTypedMemo(parent, context, L"输入参数，修改订单备注和旗帜");
    if (!job)
        return;
    CInputUpdateSellerMemoOutputDlg output(parent, std::move(*job), *context.platform);
    output.ShowModal();
}

void RunHistorySellerMemoCommand(wxWindow* parent, const TradeOperationContext& context)
{
    auto job = AskTypedMemo(parent, context, L"输入参数，追加历史订单备注和旗帜");
    if (!job)
        return;
    // Flag 0 is the grey flag and a negative value means none, so 1 is the lowest that passes.
    // RunTypedSellerMemoCommand has no such check. The parameter dialog is already closed here, so
    // after the message the user has to start the command again.
    if (job->flag <= 0) {
        ShowDialogMessage(context.message, parent, L"旗子必选，并且不能为灰旗!!!", L"提示",
                          wxOK | wxICON_INFORMATION);
        return;
    }
    CInputUpdateTBHistorySellerMemoOutputDlg output(parent, std::move(*job), *context.users,
                                                    *context.platform);
    output.ShowModal();
}

void RunBuyerNickImportCommand(wxWindow* parent, const TradeOperationContext& context)
{
    CImportBuyernickAnTidParamDlg param(parent);
    param.SetMessageFunction(context.message);
    if (param.ShowModal() != wxID_OK)
        return;
    CImportBuyernickAndTidBuildUidOutputDlg output(nullptr, param.Result(), *context.platform);
    output.SetMessageFunction(context.message);
    output.ShowModal();
}

void SetTradeOperationCommands(CWorkspaceFrame& trade, TradeOperationContext context)
{
    // Each handler copies this pointer and the context, so the context argument may be a
    // temporary. The copy is shallow: the frame and the objects behind users and platform must
    // live as long as the handlers can run.
    wxWindow* parent = &trade;
    trade.SetCommandHandler(TradeOperationCommand::ImportSellerMemo,
                            [parent, context] { RunImportSellerMemoCommand(parent, context); });
    trade.SetCommandHandler(TradeOperationCommand::TypedSellerMemo,
                            [parent, context] { RunTypedSellerMemoCommand(parent, context); });
    trade.SetCommandHandler(TradeOperationCommand::HistorySellerMemo,
                            [parent, context] { RunHistorySellerMemoCommand(parent, context); });
    trade.SetCommandHandler(TradeOperationCommand::BuyerNickImport,
                            [parent, context] { RunBuyerNickImportCommand(parent, context); });
}
