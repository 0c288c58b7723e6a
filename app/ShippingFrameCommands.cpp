/*
 * Connects seven consignment commands to the functions that run them. Sending and re-sending share
 * one function per input form and differ only in the ConsignMode passed. Where a shop choice is
 * needed, the list is collected when the command runs, so it reflects the accounts active at that
 * moment.
 */
#include "app/ShippingFrameCommands.h"

#include "common/AppUserList.h"
#include "shipping/SellerSendSettings.h"
#include "shipping/ui/ConsignmentCommands.h"
#include "shipping/ui/TradeSendCommands.h"

namespace {

constexpr int kImportExpressConsignment = 32885;
constexpr int kImportExpressConsignResend = 32953;
constexpr int kImportReceiverInfoConsignment = 32888;
constexpr int kLogisticsSendFromCSV = 32955;
constexpr int kLogisticsReSendFromCSV = 32957;

std::vector<std::wstring> ActiveTradeShops()
{
    std::vector<AppUserInfoPtr> accounts;
    // Only active accounts of type 1 are asked for; their nicks keep the order of the account
    // list, and no match gives an empty vector.
    g_AppUserList.GetActiveAppUsersByType(1, accounts);
    std::vector<std::wstring> nicks;
    for (const AppUserInfoPtr& account : accounts)
        nicks.push_back(account->nick);
    return nicks;
}

} // namespace

void SetShippingCommands(MainFrameSetup& setup)
{
    auto& commands = setup.commands;
    commands[kImportExpressConsignment] = [](CMainFrame& frame) {
        RunImportExpressConsignment(&frame, ConsignMode::Send, ActiveTradeShops());
    };
    commands[kImportExpressConsignResend] = [](CMainFrame& frame) {
        RunImportExpressConsignment(&frame, ConsignMode::Resend, ActiveTradeShops());
    };
    commands[kImportReceiverInfoConsignment] = [](CMainFrame& frame) {
        RunImportReceiverInfoConsignment(&frame);
    };
    commands[kLogisticsSendFromCSV] = [](CMainFrame&) {
        // Unlike the first two imports, these editable variants take no parent window, so the
        // frame is unused.
        RunLogisticsSendFromCSV(ConsignMode::Send, ActiveTradeShops());
    };
    commands[kLogisticsReSendFromCSV] = [](CMainFrame&) {
        RunLogisticsSendFromCSV(ConsignMode::Resend, ActiveTradeShops());
    };
    commands[kSpecialConsignmentCommand] = [](CMainFrame& frame) { RunSpecialConsignment(&frame); };
    commands[kSpecialSellerSendCommand] = [](CMainFrame& frame) {
        // The settings file is determined at each run, not when the command is registered.
        RunSpecialSellerSend(&frame, SellerSendSettingsFile());
    };
}
