#include "trades/ui/TickedTradeCommands.h"

#include "search/ui/UpdateTradeFlagDlg.h"
#include "search/ui/UpdateTradeMemoDlg.h"
#include "trades/ui/DelayReceiveTimeOutputDlg.h"
#include "trades/ui/DelayReceiveTimeParamDlg.h"
#include "trades/ui/TradeUpdateSellerMemoOutputDlg.h"

namespace {

bool Ticked(wxWindow* parent, const std::vector<std::wstring>& tids, const wchar_t* prompt,
            const DialogMessageFunction& message)
{
    if (!tids.empty())
        return true;
    ShowDialogMessage(message, parent, wxString(prompt), wxString(L"提示"),
                      wxOK | wxICON_INFORMATION);
    return false;
}

bool RunMemoOutput(wxWindow* parent, TradeSellerMemoJob job, const PlatformCallContext& context,
                   const DialogMessageFunction& message)
{
    CTradeUpdateSellerMemoOutputDlg output(parent, std::move(job), context);
    output.SetMessageFunction(message);
    return output.ShowModal() == wxID_OK;
}

} // namespace

bool RunTickedTradeMemoCommand(wxWindow* parent, std::vector<std::wstring> tids,
                               const PlatformCallContext& context,
                               const DialogMessageFunction& message)
{
    if (!Ticked(parent, tids, L"请勾选要批量修改卖家备注的记录", message))
        return false;
    CUpdateTradeMemoDlg input(parent);
    input.SetTitleText(L"批量修改订单备注");
    input.SetMessageFunction(message);
    if (input.ShowModal() != wxID_OK)
        return false;
    const TradeMemoMode mode = input.Mode() == 1 ? TradeMemoMode::Append : TradeMemoMode::Replace;
    return RunMemoOutput(parent, {mode, input.Memo(), 0, std::move(tids)}, context, message);
}

bool RunTickedTradeFlagCommand(wxWindow* parent, std::vector<std::wstring> tids,
                               const PlatformCallContext& context,
                               const DialogMessageFunction& message)
{
    if (!Ticked(parent, tids, L"请勾选要批量修改旗标的记录", message))
        return false;
    CUpdateTradeFlagDlg input(parent);
    input.SetMessageFunction(message);
    if (input.ShowModal() != wxID_OK)
        return false;
    return RunMemoOutput(parent, {TradeMemoMode::Flag, L"", input.Flag(), std::move(tids)}, context,
                         message);
}

bool RunTickedTradeDelayCommand(wxWindow* parent, std::vector<std::wstring> tids,
                                const PlatformCallContext& context,
                                const DialogMessageFunction& message)
{
    if (!Ticked(parent, tids, L"请勾选要延长收货时间的记录", message))
        return false;
    CDelayReceiveTimeParamDlg input(parent);
    input.SetMessageFunction(message);
    if (input.ShowModal() != wxID_OK)
        return false;
    CDelayReceiveTimeOutputDlg output(parent, {input.Days(), std::move(tids)}, context);
    output.SetMessageFunction(message);
    output.ShowModal();
    return true;
}
