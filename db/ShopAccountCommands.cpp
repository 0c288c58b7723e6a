#include "db/ShopAccountCommands.h"

int ReadLoginMode(CSystemDB& db)
{
    int mode = kLoginModeSecond;
    db.GetSystemConfig(kSystemConfigUserLoginType, nullptr, &mode);
    return mode == kLoginModeFirst ? kLoginModeFirst : kLoginModeSecond;
}

void AddShopAccountByAuthCode(const ShopAccountContext& context, const AuthCodeLoginDialog& dialog)
{
    int mode = ReadLoginMode(context.db);
    for (;;) {
        AppUserSession login;
        login.appType = kAppTypeTradeShop;
        const int answer = dialog(mode, login);
        if (answer == kLoginDialogOk) {
            AddOrUpdateShopAccount(context, login);
            context.db.SetSystemConfig(kSystemConfigUserLoginType, L"userlogintype", mode);
            return;
        }
        if (answer != kLoginDialogSwitchMode)
            return;
        mode = mode == kLoginModeFirst ? kLoginModeSecond : kLoginModeFirst;
    }
}

void AddShopAccountBySession(const ShopAccountContext& context, const BindSessionDialog& dialog)
{
    AppUserSession login;
    login.appType = kAppTypeTradeShop;
    if (dialog(login) == kLoginDialogOk)
        AddOrUpdateShopAccount(context, login);
}
