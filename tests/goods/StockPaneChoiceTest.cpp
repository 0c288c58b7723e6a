/*
 * Checks what choosing an item in the three stock trees leads to. The helpers build a
 * StockTreeChoice by hand, so no tree control is needed. The choice functions turn it into a
 * StockPaneOutcome, whose action says whether to send a record, reload categories, toggle the
 * uploaded goods or do nothing; for Send, the record carries pane, kind, ids and caption. The last
 * test checks which group menu entries a selected local item gets.
 */
#include "goods/StockPaneChoice.h"

#include <gtest/gtest.h>

namespace {

StockTreeChoice Root(int data, const wchar_t* text, bool hasChildren = false)
{
    StockTreeChoice item;
    item.data = data;
    item.text = text;
    item.hasChildren = hasChildren;
    return item;
}

// Builds on Root and adds the parent's data, since the same data value means different things
// under different parents.
StockTreeChoice Child(int data, const wchar_t* text, int parentData, bool hasChildren = false)
{
    StockTreeChoice item = Root(data, text, hasChildren);
    item.hasParent = true;
    item.parentData = parentData;
    return item;
}

TEST(StockPaneChoiceTest, OnSaleItemsSendTheirRecords)
{
    StockTreeChoice itemCategory = Child(50012, L"女装", 2);
    // This flag marks an item category, as the parent's data alone cannot: a shop category may
    // itself have the id 2.
    itemCategory.parentIsItemCategoryRoot = true;
    const StockPaneOutcome category = ChooseOnSaleItem(itemCategory);
    ASSERT_EQ(category.action, StockPaneAction::Send);
    EXPECT_EQ(category.record.pane, 1);
    EXPECT_EQ(category.record.kind, 2);
    EXPECT_EQ(category.record.itemCategoryId, 50012);
    EXPECT_EQ(category.record.caption, L"线上在售 宝贝分类(女装)");

    // A shop category under a shop category whose id is 2 stays a shop category.
    const StockPaneOutcome shop = ChooseOnSaleItem(Child(7, L"夏装", 2, true));
    // The flag is unset here, so parent data 2 is read as a shop category id and the item gets
    // kind 3. Having children does not stop it from being sent.
    ASSERT_EQ(shop.action, StockPaneAction::Send);
    EXPECT_EQ(shop.record.kind, 3);
    EXPECT_EQ(shop.record.shopCategoryId, 7);
    EXPECT_EQ(shop.record.hasChildren, 1);
    EXPECT_EQ(shop.record.caption, L"线上在售 店内分类(夏装)");

    const StockPaneOutcome all = ChooseOnSaleItem(Root(1, L"线上出售中宝贝"));
    EXPECT_EQ(all.record.kind, 1);
    EXPECT_EQ(all.record.caption, L"线上出售中宝贝");

    EXPECT_EQ(ChooseOnSaleItem(Root(5, L"刷新店内分类")).action,
              StockPaneAction::ReloadShopCategories);
    EXPECT_EQ(ChooseOnSaleItem(Root(4, L"刷新使用的宝贝分类")).action,
              StockPaneAction::ReloadItemCategories);
    // The two display roots just hold their branches, so choosing one sends nothing.
    EXPECT_EQ(ChooseOnSaleItem(Root(3, L"按店内分类显示", true)).action, StockPaneAction::None);
    EXPECT_EQ(ChooseOnSaleItem(Root(2, L"按宝贝分类显示", true)).action, StockPaneAction::None);
}

TEST(StockPaneChoiceTest, WarehouseItemsSendTheirData)
{
    // The item's data becomes the record's kind unchanged, so these numbers have to agree with the
    // warehouse kinds that BuildStockListCondition knows.
    for (int data : {1, 4, 5, 6, 7, 8}) {
        const StockPaneOutcome outcome = ChooseWarehouseItem(Child(data, L"我下架的", 1));
        ASSERT_EQ(outcome.action, StockPaneAction::Send);
        EXPECT_EQ(outcome.record.pane, 2);
        EXPECT_EQ(outcome.record.kind, data);
        EXPECT_EQ(outcome.record.caption, L"我下架的");
    }
}

TEST(StockPaneChoiceTest, LocalItemsSendOrToggle)
{
    // Under parent 3 the data is a time span in seconds; under parent 1, as below, it is a group
    // id. The second argument is passed on as showUploaded.
    const StockPaneOutcome today = ChooseLocalItem(Child(62400, L"今天", 3), 1);
    EXPECT_EQ(today.record.kind, 3);
    EXPECT_EQ(today.record.seconds, 62400);
    EXPECT_EQ(today.record.showUploaded, 1);
    EXPECT_EQ(today.record.caption, L"上传历史(今天)宝贝");

    const StockPaneOutcome group = ChooseLocalItem(Child(101, L"春款", 1), 0);
    EXPECT_EQ(group.record.kind, 4);
    EXPECT_EQ(group.record.groupId, 101);
    EXPECT_EQ(group.record.caption, L"库存宝贝 分组(春款)");

    EXPECT_EQ(ChooseLocalItem(Root(1, L"库存的所有宝贝", true), 0).record.kind, 1);
    EXPECT_EQ(ChooseLocalItem(Root(7, L"[ X ]显示已上传的宝贝"), 0).action,
              StockPaneAction::ToggleShowUploaded);
    // A root with children is not refused as such: root 1 above sends kind 1, while root 3 does
    // nothing. A group that has sub-groups does nothing either.
    EXPECT_EQ(ChooseLocalItem(Root(3, L"上传历史", true), 0).action, StockPaneAction::None);
    EXPECT_EQ(ChooseLocalItem(Child(101, L"春款", 1, true), 0).action, StockPaneAction::None);
    EXPECT_EQ(ShowUploadedCaption(true), L"[√]显示已上传的宝贝");
    EXPECT_EQ(ShowUploadedCaption(false), L"[ X ]显示已上传的宝贝");
}

TEST(StockPaneChoiceTest, GroupMenuFollowsTheSelectedItem)
{
    // The parent decides first: data 100 under parent 1 is a group, while 62400 under parent 3 is
    // a time span and gets no menu. Data 0 under parent 1 is the ungrouped item, which gets none
    // either.
    const struct {
        const char* note;
        StockTreeChoice item;
        LocalGroupMenu menu;
    } cases[] = {
        {"all-items root", Root(1, L"库存的所有宝贝", true), {true, true, false, false}},
        {"other root", Root(3, L"上传历史", true), {}},
        {"ungrouped item", Child(0, L"未分组的宝贝", 1), {}},
        {"a leaf group", Child(100, L"g", 1), {true, true, true, true}},
        {"a group with sub-groups", Child(100, L"g", 1, true), {true, true, false, true}},
        {"an upload-history entry", Child(62400, L"今天", 3), {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        const LocalGroupMenu menu = LocalGroupMenuFor(row.item);
        // Comparing member by member lets a failure name the flag that differs.
        EXPECT_EQ(menu.shown, row.menu.shown);
        EXPECT_EQ(menu.addEnabled, row.menu.addEnabled);
        EXPECT_EQ(menu.deleteEnabled, row.menu.deleteEnabled);
        EXPECT_EQ(menu.renameEnabled, row.menu.renameEnabled);
    }
}

} // namespace
