/*
 * Starts the sending commands, each ending in a modal output dialog that is given all it needs
 * when it is built. The two commands on ticked orders first refuse a list without any order
 * number; the two special ones take the user list instead. Where parameters are needed, a
 * parameter dialog runs first, and anything but wxID_OK stops the command before the output dialog
 * exists.
 */
#include "shipping/ui/TradeSendCommands.h"

#include "shipping/ui/TradeSendOutputDlgs.h"
#include "shipping/ui/TradeSendParamDlgs.h"

#include <algorithm>

namespace {

// No order number at all: the plain box of the command, without an icon.
bool NoneTicked(const std::vector<std::wstring>& tids, wxWindow* parent, const wchar_t* text,
                const DialogMessageFunction& message)
{
    // One non-empty number is enough: {"", "123"} goes on, while {} and {""} both show the box.
    if (std::any_of(tids.begin(), tids.end(), [](const std::wstring& tid) { return !tid.empty(); }))
        return false;
    ShowDialogMessage(message, parent, text, L"提示", wxOK);
    return true;
}

} // namespace

bool RunDummySendCommand(wxWindow* parent, std::vector<std::wstring> tids,
                         const PlatformCallContext& context, const DialogMessageFunction& message)
{
    if (NoneTicked(tids, parent, L"请勾选要批量虚拟发货的记录", message))
        return false;
    CLogisticsDummySendOutputDlg dialog(parent, std::move(tids), context);
    dialog.ShowModal();
    // True says that the output dialog ran, not that the orders were sent.
    return true;
}

bool RunSellerDeliveryCommand(wxWindow* parent, std::vector<std::wstring> tids,
                              const PlatformCallContext& context,
                              const DialogMessageFunction& message)
{
    // Checked before the parameter dialog, so nobody fills in courier details for an empty
    // selection.
    if (NoneTicked(tids, parent, L"请勾选要批量商家发货的记录", message))
        return false;
    CLogisticsSellerSendParamDlg params(parent);
    params.SetMessageFunction(message);
    if (params.ShowModal() != wxID_OK)
        return false;
    // The list is moved only now, after the last early return; the courier is read from the
    // parameter dialog, which has ended but still exists.
    CCLogisticsSellerSendOutputDlg dialog(parent, params.Courier(), std::move(tids), context);
    dialog.ShowModal();
    return true;
}

void RunSpecialConsignment(wxWindow* parent, const CAppUserList& users,
                           const PlatformCallContext& context)
{
    CSpecialConsigmentParamDlg params(parent);
    if (params.ShowModal() != wxID_OK)
        return;
    CSpecialConsignmentOutputDlg dialog(parent, params.FirstWaybill(), params.CompanyCode(),
                                        params.AmountLimitFen(), users, context);
    dialog.ShowModal();
}

void RunSpecialSellerSend(wxWindow* parent, const std::filesystem::path& settingsFile,
                          const CAppUserList& users, const PlatformCallContext& context)
{
    CSpecialSellerSendParamDlg params(parent, settingsFile);
    if (params.ShowModal() != wxID_OK)
        return;
    CSpecialSellerSendOutputDlg dialog(parent, params.CourierName(), params.CourierMobile(),
                                       params.AmountLimitFen(), users, context);
    dialog.ShowModal();
}
