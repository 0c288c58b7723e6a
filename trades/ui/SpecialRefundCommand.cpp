/*
 * Collects the active shops, asks for confirmation and runs the refund dialog over them. The
 * context supplies the users, the platform and the message function, and its users and platform
 * pointers must be set when the command runs.
 */
#include "trades/ui/SpecialRefundCommand.h"

#include "trades/SpecialRefundJob.h"
#include "trades/ui/SpecialRefundOutputDlg.h"
#include "ui/WorkspaceFrame.h"

void RunSpecialRefundCommand(wxWindow* parent, const TradeOperationContext& context)
{
    // The list is taken once before the question, so the number confirmed is the number processed.
    std::vector<std::wstring> shops = ActiveTradeShopNicks(*context.users);
    if (shops.empty()) {
        ShowDialogMessage(context.message, parent, wxString(L"没有已登录的店铺"),
                          wxString(kSpecialRefundTitle), wxOK | wxICON_INFORMATION);
        return;
    }
    // Agreeing refunds pays money back at once and cannot be undone.
    if (ShowDialogMessage(context.message, parent, wxString(SpecialRefundQuestion(shops.size())),
                          wxString(kSpecialRefundTitle), wxYES_NO | wxICON_QUESTION) != wxYES)
        return;
    CSpecialRefundOutputDlg dialog(nullptr, std::move(shops), *context.platform);
    dialog.SetMessageFunction(context.message);
    dialog.ShowModal();
}

void SetSpecialRefundCommand(CWorkspaceFrame& trade, TradeOperationContext context)
{
    wxWindow* parent = &trade;
    // The handler keeps its own copy of the context, since the parameter is gone when the command
    // fires.
    trade.SetCommandHandler(TradeOperationCommand::SpecialRefund,
                            [parent, context] { RunSpecialRefundCommand(parent, context); });
}
