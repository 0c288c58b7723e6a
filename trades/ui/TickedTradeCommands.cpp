/*
 * Runs batch commands on the ticked trades. Each one first refuses an empty tid list with a
 * prompt, then asks for input where it needs some, and finally moves the tids into a dialog that
 * does the work. Cancelling an input dialog ends the command with false before anything is
 * changed. Memo and flag changes share one output dialog, while hiding and custom fields share one
 * database update.
 */
#include "trades/ui/TickedTradeCommands.h"

#include "goods/ui/ExportCSVDlg.h"
#include "search/ui/UpdateTradeFlagDlg.h"
#include "search/ui/UpdateTradeMemoDlg.h"
#include "trades/TradeCustomFields.h"
#include "trades/ui/DelayReceiveTimeOutputDlg.h"
#include "trades/ui/DelayReceiveTimeParamDlg.h"
#include "trades/ui/DownloadTBTradeItemFromTidsDlg.h"
#include "trades/ui/TradeUpdateSellerMemoOutputDlg.h"
#include "ui/TaskDialog.h"

namespace {

// False means the prompt was already shown, so callers just return.
bool Ticked(wxWindow* parent, const std::vector<std::wstring>& tids, const wchar_t* prompt,
            const DialogMessageFunction& message)
{
    if (!tids.empty())
        return true;
    ShowDialogMessage(message, parent, wxString(prompt), wxString(L"提示"),
                      wxOK | wxICON_INFORMATION);
    return false;
}

// "全反选" may have ticked the opposite of what the seller meant.
std::wstring TickedScope(size_t count)
{
    // Three ticked trades give "将修改勾选的 3 个订单", letting the seller notice a wrong count before
    // confirming.
    return L"将修改勾选的 " + std::to_wstring(count) + L" 个订单";
}

bool RunMemoOutput(wxWindow* parent, TradeSellerMemoJob job, const PlatformCallContext& context,
                   const DialogMessageFunction& message)
{
    CTradeUpdateSellerMemoOutputDlg output(parent, std::move(job), context);
    output.SetMessageFunction(message);
    // True needs wxID_OK from the output dialog, so a run that ends otherwise reports false to the
    // caller.
    return output.ShowModal() == wxID_OK;
}

bool RunDBUpdate(wxWindow* parent, std::wstring assignment, const wxString& title,
                 std::vector<std::wstring> tids, CUpdateTradeDBDataDlg::DatabaseOpener openDB,
                 const DialogMessageFunction& message)
{
    // The count is read here, before the tids are moved into the dialog below. Swapping the two
    // steps would pass the count of a moved-from vector.
    CUpdateTradeDBDataDlg dialog(std::move(assignment), static_cast<long long>(tids.size()), title,
                                 parent, std::move(openDB));
    dialog.TradeIds() = std::move(tids);
    dialog.SetMessageFunction(message);
    return dialog.ShowModal() == wxID_OK;
}

TaskDialogText CustomFieldQuestion()
{
    TaskDialogText text;
    text.title = L"批量修改订单自定义内容";
    text.content = L"批量修改订单本地自定义内容，可用于快速归类订单";
    // The link ids come back as the result of ShowModal and are tested with
    // IsTradeCustomFieldChoice, so they must stay values that function accepts.
    text.links = {{TradeCustomFieldChoice::Custom1, L"修改订单自定义1"},
                  {TradeCustomFieldChoice::Custom2, L"修改订单自定义2"},
                  {TradeCustomFieldChoice::Custom3, L"修改订单自定义3"}};
    text.cancelButton = true;
    text.allowCancel = true;
    return text;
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
    // The scope text needs the count while tids is still filled, as the list is moved away at the
    // end.
    input.SetScopeText(TickedScope(tids.size()));
    input.SetMessageFunction(message);
    if (input.ShowModal() != wxID_OK)
        return false;
    // Mode 1 appends to the existing memo, and any other value replaces it.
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
    // The flag change travels as a memo job with an empty memo. The memo command does the reverse
    // and passes 0 in the flag's place.
    return RunMemoOutput(parent, {TradeMemoMode::Flag, L"", input.Flag(), std::move(tids)}, context,
                         message);
}

bool RunTickedTradeDelayCommand(wxWindow* parent, std::vector<std::wstring> tids,
                                const PlatformCallContext& context,
                                const DialogMessageFunction& message)
{
    if (!Ticked(parent, tids, L"请勾选要批量延长收货时间的记录", message))
        return false;
    CDelayReceiveTimeParamDlg input(parent);
    input.SetMessageFunction(message);
    if (input.ShowModal() != wxID_OK)
        return false;
    CDelayReceiveTimeOutputDlg output(parent, {input.Days(), std::move(tids)}, context);
    output.SetMessageFunction(message);
    // The dialog's result is not examined: true says that the delay was started, not that each
    // trade was extended. The memo and flag commands differ, as they ask for wxID_OK.
    output.ShowModal();
    return true;
}

bool RunTickedTradeDetailsCommand(std::vector<std::wstring> tids,
                                  const PlatformCallContext& context,
                                  const DialogMessageFunction& message)
{
    // This command has no parent window, so both the prompt and the dialog are opened with null.
    if (!Ticked(nullptr, tids, L"请勾选要批量下载订单详情的记录", message))
        return false;
    CDownloadTBTradeItemFromTidsDlg dialog(nullptr, {L"", std::move(tids)}, context);
    dialog.SetMessageFunction(message);
    dialog.ShowModal();
    return true;
}

bool RunTickedTradeHideCommand(wxWindow* parent, std::vector<std::wstring> tids, bool hide,
                               CUpdateTradeDBDataDlg::DatabaseOpener openDB,
                               const DialogMessageFunction& message)
{
    if (!Ticked(parent, tids, hide ? L"请勾选要标记隐藏的记录" : L"请勾选要取消隐藏标记的记录",
                message))
        return false;
    // The same update serves both directions: hide writes dbflag=1, and the reverse writes
    // dbflag=0. The prompt, assignment and title must all follow the same value of hide.
    return RunDBUpdate(parent, hide ? L"dbflag=1" : L"dbflag=0",
                       hide ? wxString(L"订单标记隐藏") : wxString(L"取消订单隐藏标记"),
                       std::move(tids), std::move(openDB), message);
}

bool RunTickedTradeCustomFieldCommand(wxWindow* parent, std::vector<std::wstring> tids,
                                      CUpdateTradeDBDataDlg::DatabaseOpener openDB,
                                      const DialogMessageFunction& message)
{
    if (!Ticked(parent, tids, L"请勾选要批量修改自定义字段内容的记录", message))
        return false;
    int choice = 0;
    {
        // The inner block destroys the question dialog before the input dialog opens, keeping just
        // the choice.
        CTaskDialog question(parent, CustomFieldQuestion());
        choice = question.ShowModal();
    }
    // Cancelling gives an id that is none of the three links, so the command ends here.
    if (!IsTradeCustomFieldChoice(choice))
        return false;
    CUpdateTradeMemoDlg input(parent);
    input.SetTitleText(L"输入新的自定义内容");
    input.SetScopeText(TickedScope(tids.size()));
    input.SetMessageFunction(message);
    if (input.ShowModal() != wxID_OK)
        return false;
    // The update is dereferenced without a test because the choice was checked above. That check
    // has to stay ahead of this call.
    const auto update = BuildTradeCustomFieldUpdate(choice, input.Memo());
    return RunDBUpdate(parent, update->assignment, wxString(update->title), std::move(tids),
                       std::move(openDB), message);
}

void RunTickedTradeExportCommand(wxWindow* parent, std::vector<std::wstring> tids, CUserDB* db,
                                 const DialogMessageFunction& message)
{
    if (!Ticked(parent, tids, L"请勾选要导出到CSV的记录", message))
        return;
    // The dialog receives the database pointer as given by the caller, and the tids become its
    // keys before it is shown.
    CExportTradeCSVDlg dialog(parent, db);
    dialog.SetKeys(std::move(tids));
    dialog.ShowModal();
}
