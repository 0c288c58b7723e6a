#pragma once

// What choosing an item of a stock pane's tree does: send a search record to
// the workspace, reload a branch, flip the local pane's show-uploaded flag,
// or nothing. Decided from the item's place in its tree alone, so the rules
// are the same for the window and for tests.

#include "goods/GoodsSearchParam.h"

#include <string>

/// The chosen item and its neighbourhood as the pane sees them.
struct StockTreeChoice {
    int data = 0;
    std::wstring text;
    bool hasParent = false;
    int parentData = 0;
    bool hasChildren = false;
    /// On-sale pane: the parent is the item-category root itself.
    bool parentIsItemCategoryRoot = false;
};

enum class StockPaneAction {
    None,
    Send,
    ReloadShopCategories,
    ReloadItemCategories,
    ToggleShowUploaded,
};

struct StockPaneOutcome {
    StockPaneAction action = StockPaneAction::None;
    GoodsSearchParam record;
};

/// Tree data of the fixed items.
namespace StockTreeData {
constexpr int OnSaleAll = 1;
constexpr int ItemCategoryRoot = 2;
constexpr int ShopCategoryRoot = 3;
constexpr int RefreshItemCategories = 4;
constexpr int RefreshShopCategories = 5;
constexpr int LocalAll = 1;
constexpr int UploadHistory = 3;
constexpr int ShowUploaded = 7;
} // namespace StockTreeData

StockPaneOutcome ChooseOnSaleItem(const StockTreeChoice& item);
StockPaneOutcome ChooseWarehouseItem(const StockTreeChoice& item);
StockPaneOutcome ChooseLocalItem(const StockTreeChoice& item, int showUploaded);

/// The text of the local pane's show-uploaded item for the flag.
std::wstring ShowUploadedCaption(bool shown);

/// The local pane's context menu for its selected item.
struct LocalGroupMenu {
    bool shown = false;
    bool addEnabled = false;
    bool deleteEnabled = false;
    bool renameEnabled = false;
};
LocalGroupMenu LocalGroupMenuFor(const StockTreeChoice& item);
