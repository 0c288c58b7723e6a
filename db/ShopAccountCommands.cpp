/*
 * Runs the login dialogs the caller passes in and hands an accepted login to
 * AddOrUpdateShopAccount. The stored login mode picks how the authorisation-code dialog opens, and
 * the mode in use at OK is written back.
 */
#include "db/ShopAccountCommands.h"

int ReadLoginMode(CSystemDB& db)
{
    int mode = kLoginModeSecond;
    db.GetSystemConfig(kSystemConfigUserLoginType, nullptr, &mode);
    // Anything but 1 counts as the second mode, so a stored 7 gives 2.
    return mode == kLoginModeFirst ? kLoginModeFirst : kLoginModeSecond;
}

void AddShopAccountByAuthCode(const ShopAccountContext& context, const AuthCodeLoginDialog& dialog,
                              const LoginNotStoredNotice& notStored)
{
    int mode = ReadLoginMode(context.db);
    for (;;) {
        // Each round starts with a fresh login, so nothing filled in before a mode switch reaches
        // the next dialog.
        AppUserSession login;
        login.appType = kAppTypeTradeShop;
        const int answer = dialog(mode, login);
        if (answer == kLoginDialogOk) {
            if (!AddOrUpdateShopAccount(context, login) && notStored)
                notStored();
            // The mode is kept even when the login itself could not be stored.
            context.db.SetSystemConfig(kSystemConfigUserLoginType, L"userlogintype", mode);
            return;
        }
        if (answer != kLoginDialogSwitchMode)
            return;
        mode = mode == kLoginModeFirst ? kLoginModeSecond : kLoginModeFirst;
    }
}

void AddShopAccountBySession(const ShopAccountContext& context, const BindSessionDialog& dialog,
                             const LoginNotStoredNotice& notStored)
{
    AppUserSession login;
    login.appType = kAppTypeTradeShop;
    if (dialog(login) == kLoginDialogOk && !AddOrUpdateShopAccount(context, login) && notStored)
        notStored();
}
