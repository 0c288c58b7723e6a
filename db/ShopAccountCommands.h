#pragma once

// The bodies of the main frame's account commands, without their windows:
// the frame passes the login dialogs in as calls that run them modally and
// shows the account information itself.

#include "db/ShopAccounts.h"

#include <functional>
#include <optional>
#include <string>

/// Answers of the login dialogs: OK, and the authorisation-code dialog's
/// (hidden) "切换到网页登录" button.
inline constexpr int kLoginDialogOk = 1;
inline constexpr int kLoginDialogSwitchMode = 4369;

/// The two login modes of the authorisation-code dialog (system setting 2).
inline constexpr int kLoginModeFirst = 1;
inline constexpr int kLoginModeSecond = 2;

/// Runs the authorisation-code dialog for trade shops in the login mode;
/// fills the login on OK; returns the dialog's answer.
using AuthCodeLoginDialog = std::function<int(int loginMode, AppUserSession& login)>;
/// Runs the session binding dialog; fills the login on OK; returns its answer.
using BindSessionDialog = std::function<int(AppUserSession& login)>;
/// Tells the seller that the login a dialog gave could not be stored.
using LoginNotStoredNotice = std::function<void()>;

inline constexpr const wchar_t* kShopLoginNotStoredText = L"保存店铺授权失败，请重新授权";

/// The stored login mode; the second when none (or no valid one) is stored.
int ReadLoginMode(CSystemDB& db);

/// "添加授权账号": runs the dialog in the stored login mode. OK stores the
/// login (AddOrUpdateShopAccount) and the mode ("userlogintype"); the switch
/// answer toggles the mode and runs the dialog again; any other answer ends.
/// A login that is not stored is told through notStored.
void AddShopAccountByAuthCode(const ShopAccountContext& context, const AuthCodeLoginDialog& dialog,
                              const LoginNotStoredNotice& notStored);
/// "通过绑定session添加账号": on OK the bound login is stored (or told through
/// notStored).
void AddShopAccountBySession(const ShopAccountContext& context, const BindSessionDialog& dialog,
                             const LoginNotStoredNotice& notStored);
