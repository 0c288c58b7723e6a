/*
 * Binds the account commands to dialogs built anew for each run, whose result goes to the
 * context's accounts. Each handler holds its own copy of the dialog context, so the caller's
 * object may be a temporary.
 */
#include "app/ShopAccountFrameCommands.h"

#include "common/MainFrameCommands.h"
#include "net/ui/ShopAccountDialogs.h"

void SetShopAccountCommands(MainFrameSetup& setup, const ShopAccountDialogContext& dialogs)
{
    auto& commands = setup.commands;
    commands[MainCommand::AddAccount] = [dialogs](CMainFrame& frame) {
        AddShopAccountByAuthCode(dialogs.accounts, MakeTradeAuthCodeLoginDialog(&frame, dialogs),
                                 MakeLoginNotStoredNotice(&frame, dialogs));
    };
    commands[MainCommand::BindSession] = [dialogs](CMainFrame& frame) {
        AddShopAccountBySession(dialogs.accounts, MakeBindSessionDialog(&frame, dialogs),
                                MakeLoginNotStoredNotice(&frame, dialogs));
    };
    commands[MainCommand::ImportAuthCodes] = [dialogs](CMainFrame& frame) {
        ImportAuthCodeFileWithDialog(&frame, dialogs);
    };
    // One handler serves both numbers, so the menu's removal command and the tray's account
    // command open the same manager.
    const auto manage = [dialogs](CMainFrame& frame) { ManageShopAccounts(&frame, dialogs); };
    commands[MainCommand::RemoveAccount] = manage;
    commands[MainCommand::TrayAccounts] = manage;
}
