/*
 * Turns the tree item chosen in a stock pane into an outcome: a bare action with an empty record,
 * or Send with a record whose pane, kind and id field say what to search for. Each pane has its
 * own function because the same data number means different things by pane and depth. At the top
 * of a tree it names a fixed item, under a parent it can be a category id, a group id or a number
 * of seconds. The functions only compute and return, and an outcome left at its defaults means
 * nothing is to happen.
 */
#include "goods/StockPaneChoice.h"

namespace {

StockPaneOutcome Send(GoodsSearchParam record)
{
    return {StockPaneAction::Send, std::move(record)};
}

StockPaneOutcome Do(StockPaneAction action)
{
    return {action, {}};
}

} // namespace

StockPaneOutcome ChooseOnSaleItem(const StockTreeChoice& item)
{
    GoodsSearchParam record;
    record.pane = StockPane::OnSale;
    // The item-category root is recognised as itself: a shop category whose
    // parent category happens to have the id 2 stays a shop category.
    if (item.parentIsItemCategoryRoot) {
        record.kind = 2;
        record.itemCategoryId = item.data;
        record.caption = L"线上在售 宝贝分类(" + item.text + L")";
        return Send(record);
    }
    // The parent test must come before the switch, because category ids share the number range of
    // the fixed items. With a parent, data 5 gives kind 3 and shopCategoryId 5; without one, it
    // reloads the shop categories.
    if (item.hasParent) {
        record.kind = 3;
        record.shopCategoryId = item.data;
        record.hasChildren = item.hasChildren ? 1 : 0;
        record.caption = L"线上在售 店内分类(" + item.text + L")";
        return Send(record);
    }
    switch (item.data) {
    case StockTreeData::OnSaleAll:
        record.kind = 1;
        record.caption = item.text;
        return Send(record);
    case StockTreeData::RefreshShopCategories:
        return Do(StockPaneAction::ReloadShopCategories);
    case StockTreeData::RefreshItemCategories:
        return Do(StockPaneAction::ReloadItemCategories);
    default:
        return {};
    }
}

StockPaneOutcome ChooseWarehouseItem(const StockTreeChoice& item)
{
    GoodsSearchParam record;
    record.pane = StockPane::Warehouse;
    // The warehouse tree's data numbers are used as search kinds unchanged, so its items must
    // carry them.
    record.kind = item.data;
    record.caption = item.text;
    return Send(record);
}

StockPaneOutcome ChooseLocalItem(const StockTreeChoice& item, int showUploaded)
{
    GoodsSearchParam record;
    record.pane = StockPane::Local;
    record.showUploaded = showUploaded;
    // A group that has children matches none of the three tests and sends nothing.
    if (!item.hasChildren && item.hasParent) {
        if (item.parentData == StockTreeData::UploadHistory) {
            record.kind = 3;
            // The item's data is an age here, not an id: 3600 gives a record with seconds 3600 and
            // no group.
            record.seconds = item.data;
            record.caption = L"上传历史(" + item.text + L")宝贝";
        } else {
            record.kind = 4;
            record.groupId = item.data;
            record.caption = L"库存宝贝 分组(" + item.text + L")";
        }
        return Send(record);
    }
    if (!item.hasParent && item.data == StockTreeData::LocalAll) {
        record.kind = 1;
        record.caption = item.text;
        return Send(record);
    }
    if (!item.hasParent && !item.hasChildren && item.data == StockTreeData::ShowUploaded)
        return Do(StockPaneAction::ToggleShowUploaded);
    return {};
}

std::wstring ShowUploadedCaption(bool shown)
{
    return shown ? L"[√]显示已上传的宝贝" : L"[ X ]显示已上传的宝贝";
}

LocalGroupMenu LocalGroupMenuFor(const StockTreeChoice& item)
{
    if (item.hasParent) {
        // No group menu for children of the parents numbered 0, 2 and 3, nor for an item whose own
        // data is 0.
        if (item.parentData == 0 || item.parentData == 2 ||
            item.parentData == StockTreeData::UploadHistory || item.data == 0)
            return {};
        // Delete is offered for a leaf only, so subgroups are not orphaned by removing their
        // parent.
        return {true, true, !item.hasChildren, true};
    }
    if (item.data == StockTreeData::LocalAll)
        return {true, true, false, false};
    return {};
}
