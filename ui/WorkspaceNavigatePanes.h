#pragma once

// The navigation panes of the workspaces: "已卖出的宝贝" (type 300, searches
// the shops checked in its account list), "退款管理" (type 500, no account
// list, every logged-in shop) and "等待打单的宝贝" (type 100, every logged-in
// shop: its account list does not narrow the search). A link's cmdid becomes
// the search record sent to the workspace. UI thread only.

#include "ui/NavigateShortcutBarPane.h"

class CTradeNavigatePane : public CNavigateShortcutBarPane {
public:
    CTradeNavigatePane();

protected:
    void RunShortcut(unsigned cmdId) override;
};

class CRefundNavigatePane : public CNavigateShortcutBarPane {
public:
    CRefundNavigatePane();

protected:
    void RunShortcut(unsigned cmdId) override;
};

class CPrintExpressNavigatePane : public CNavigateShortcutBarPane {
public:
    CPrintExpressNavigatePane();

protected:
    void RunShortcut(unsigned cmdId) override;
};
