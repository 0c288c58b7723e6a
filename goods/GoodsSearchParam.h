#pragma once

// GoodsSearchParam: what a stock pane's tree choice asks the stock list to
// show. The pane fills what it knows; the workspace adds the account and its
// goods database before the list builds its statement. A field a pane does
// not set stays 0 or empty.

#include <string>

class CUserStockDB;

/// The three stock panes.
namespace StockPane {
constexpr int OnSale = 1;
constexpr int Warehouse = 2;
constexpr int Local = 3;
} // namespace StockPane

/// Item states of the goods rows (column banner).
namespace GoodsState {
constexpr int OnSale = 32;
constexpr int Scheduled = 1;
constexpr int NeverListed = 2;
constexpr int Delisted = 4;
constexpr int SoldOut = 8;
constexpr int Violation = 16;
/// In localshortitem: the uploaded goods.
constexpr int Uploaded = 8;
} // namespace GoodsState

struct GoodsSearchParam {
    int kind = 0;
    int pane = 0;
    /// On-sale shop category: 1 when the category has sub-categories.
    int hasChildren = 0;
    /// Local pane: its show-uploaded flag.
    int showUploaded = 0;
    int groupId = 0;
    int itemCategoryId = 0;
    /// Upload history: the window in seconds, 0 for no limit.
    int seconds = 0;
    int shopCategoryId = 0;
    std::wstring caption;
    std::wstring account;
    CUserStockDB* database = nullptr;
};
