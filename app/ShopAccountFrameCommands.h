#pragma once

// The main frame's shop-account commands on the account dialogs:
//   32847 "添加授权账号"             the code login (its mode switch shows it again)
//   32823 "通过绑定session添加账号"  the session binding
//   32856 "批量导入授权码"           a code file chosen, then imported
//   32848 "取消授权账号" and the tray's 32890 "绑定的账号管理": the account manager
// Each stores what its dialog gives through the context's accounts.

#include "ui/MainFrame.h"

struct ShopAccountDialogContext;

void SetShopAccountCommands(MainFrameSetup& setup, const ShopAccountDialogContext& dialogs);
