/*
 * Checks how report cells turn a value into a caption, a group caption and a sort order, and how a
 * record holds such cells and its preview. Sorting and grouping are tested apart because they can
 * disagree: Compare follows the value, CompareGroupCaption the caption text. The last test creates
 * the same classes by name through the registry.
 */
#include "common/ReportClassRegistry.h"
#include "common/ReportRecordBase.h"
#include "common/ReportRecordItemValues.h"

#include <gtest/gtest.h>

namespace {

// The bands meet without a gap, so 5.01 and 20.01 probe the first amounts that belong above each
// bound.
TEST(ReportRecordItemPrice, GroupCaptionBands)
{
    struct Case {
        double value;
        const wchar_t* group;
    } cases[] = {
        {20.0, L"金额 5 - 20 之间"}, // the upper bound belongs to the middle band
        {5.0, L"金额 < 5"},          // five itself is below the middle band
        {20.01, L"金额 > 20"},       {-3.0, L"金额 < 5"}, // negative amounts
        {5.01, L"金额 5 - 20 之间"}, {0.0, L"金额 < 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CReportRecordItemPrice price(c.value);
        EXPECT_EQ(price.GetGroupCaption(), c.group);
    }
}

// The caption is built from the current value until SetCaption supplies a text, which then wins
// over the 12.5.
TEST(ReportRecordItemPrice, CaptionIsYenWithTwoDecimalsUnlessSet)
{
    CReportRecordItemPrice price;
    EXPECT_EQ(price.GetCaption(), L"\uFFE50.00");
    price.SetValue(12.5);
    EXPECT_EQ(price.GetCaption(), L"\uFFE512.50");
    price.SetCaption(L"免费");
    EXPECT_EQ(price.GetCaption(), L"免费");
}

// The same three prices come in two orders: by caption the middle band leads, by value 10 lies
// between 1 and 30. Code that needs groups in price order can't rely on CompareGroupCaption.
TEST(ReportRecordItemPrice, GroupsOrderByCaptionTextAndSortsByValue)
{
    CReportRecordItemPrice low(1), middle(10), high(30);
    // Ordinal order of the captions: "5 - 20" < "< 5" < "> 20".
    EXPECT_LT(middle.CompareGroupCaption(low), 0);
    EXPECT_LT(low.CompareGroupCaption(high), 0);
    EXPECT_LT(low.Compare(middle), 0);
    EXPECT_GT(high.Compare(middle), 0);
}

// Values 0 to 10 each have a colour; 11 and -1, just outside, share the unrecognised group instead
// of failing.
TEST(ReportRecordItemFlag, GroupCaptionsAndOrder)
{
    struct Case {
        int value;
        const wchar_t* group;
    } cases[] = {
        {0, L"旗帜: 灰旗"},    {1, L"旗帜: 红旗"}, {2, L"旗帜: 黄旗"},  {3, L"旗帜: 绿旗"},
        {4, L"旗帜: 蓝旗"},    {5, L"旗帜: 紫旗"}, {6, L"旗帜: 橙色"},  {7, L"旗帜: 浅蓝"},
        {8, L"旗帜: 浅粉"},    {9, L"旗帜: 深绿"}, {10, L"旗帜: 桃红"}, {11, L"旗帜: 不识别"},
        {-1, L"旗帜: 不识别"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        CReportRecordItemFlag flag;
        flag.SetValue(c.value);
        EXPECT_EQ(flag.GetGroupCaption(), c.group);
        EXPECT_TRUE(flag.GetCaption().empty());
    }
    // As text "10" would sort before "2", so this pair tells the two orders apart.
    CReportRecordItemFlag two, ten;
    two.SetValue(2);
    ten.SetValue(10);
    EXPECT_LT(two.Compare(ten), 0); // numeric, not textual
    EXPECT_EQ(two.GetIconIndex(), CReportRecordItemFlag::kFirstFlagIcon);
}

// A new check item starts unticked, so only one of the two is set. Comparing both ways and with
// itself shows an order that a sort can use.
TEST(ReportRecordItemCheck, UntickedSortsFirstAndGroupIds)
{
    CReportRecordItemCheck ticked, unticked;
    ticked.SetChecked(true);
    EXPECT_TRUE(unticked.HasCheckbox());
    EXPECT_FALSE(unticked.IsChecked());
    EXPECT_LT(unticked.Compare(ticked), 0);
    EXPECT_GT(ticked.Compare(unticked), 0);
    EXPECT_EQ(ticked.Compare(ticked), 0);
    EXPECT_EQ(ticked.GetGroupCaptionID(), 2004);
    EXPECT_EQ(unticked.GetGroupCaptionID(), 2005);
    EXPECT_NE(ticked.GetGroupCaption(), unticked.GetGroupCaption());
    EXPECT_TRUE(ticked.GetCaption().empty());
}

TEST(ReportRecordItemValues, BooleanIconDateAndEnum)
{
    EXPECT_EQ(CReportRecordItemBoolean(true).GetCaption(), L"是");
    EXPECT_EQ(CReportRecordItemBoolean(false).GetCaption(), L"否");

    // A default icon item counts as unread. By value unread comes before read, but by caption the
    // order turns round.
    CReportRecordItemIcon unread, read;
    read.SetValue(true);
    EXPECT_EQ(unread.GetIconIndex(), 3);
    EXPECT_EQ(unread.GetGroupCaption(), L"Message status: Unread");
    EXPECT_EQ(read.GetGroupCaption(), L"Message status: Read");
    EXPECT_LT(unread.Compare(read), 0);
    EXPECT_LT(read.CompareGroupCaption(unread), 0); // "Read" < "Unread"

    CReportRecordItemDate date;
    EXPECT_EQ(date.GetGroupCaptionID(), -1);
    EXPECT_FALSE(date.GetCaption().empty());

    CReportRecordItemEnum value;
    EXPECT_EQ(value.GetValue(), 0);
}

// Masking ends through a click that has an item and lies within the rectangle. The failing clicks
// are tried first, because a successful one changes the item for good.
TEST(ReportRecordItemBlurText, ClickInsideRevealsForGood)
{
    CReportRecordItemBlurText blur;
    blur.SetValue(L"***");
    blur.SetHiddenText(L"13800001111");
    blur.SetMasked(true);
    // x is 50 but the rectangle ends at 40, so the click misses.
    ReportItemClickArgs outside{&blur, {50, 5}, {0, 0, 40, 20}};
    blur.OnClick(outside);
    EXPECT_EQ(blur.GetCaption(), L"***");
    // The point is inside this time, so the missing item alone must stop the reveal.
    ReportItemClickArgs noItem{nullptr, {10, 5}, {0, 0, 40, 20}};
    blur.OnClick(noItem);
    EXPECT_TRUE(blur.IsMasked());

    ReportItemClickArgs inside{&blur, {10, 5}, {0, 0, 40, 20}};
    blur.OnClick(inside);
    EXPECT_FALSE(blur.IsMasked());
    EXPECT_EQ(blur.GetCaption(), L"13800001111");
    // A second click that copied the hidden text again would overwrite this new value.
    blur.SetValue(L"changed");
    blur.OnClick(inside); // stays revealed; the hidden text is not put back
    EXPECT_EQ(blur.GetCaption(), L"changed");
}

TEST(ReportRecordBase, ItemLayout)
{
    CDReportRecordBase bare(0, false);
    EXPECT_EQ(bare.GetItemCount(), 1);
    EXPECT_EQ(bare.GetItem(0), &bare.m_rowNumber);
    EXPECT_EQ(bare.GetItem(1), nullptr);
    EXPECT_EQ(bare.m_itemCount, 1);

    // m_itemCount is the 47 passed in plus row number and tick, 49, while GetItemCount counts the
    // 2 items present so far.
    CDReportRecordBase ticked(47, true);
    EXPECT_EQ(ticked.m_itemCount, 49);
    EXPECT_EQ(ticked.GetItemCount(), 2);
    EXPECT_EQ(ticked.GetItem(1), &ticked.m_tick);
    EXPECT_EQ(ticked.m_rowNumber.GetValue(), 0.0);

    CDReportRecordBase byName;
    EXPECT_EQ(byName.GetItemCount(), 0);
}

// Counts calls to the loading hook and fills the text only when it is empty, so a repeated load
// changes just the counter.
class PreviewRecord : public CDReportRecordBase {
public:
    PreviewRecord() : CDReportRecordBase(0, true) {}
    void LoadPreviewText() override
    {
        ++loads;
        if (m_previewText.empty())
            m_previewText = L"收货地址";
    }
    int loads = 0;
};

// Hiding empties the preview item but keeps the object, so a pointer taken earlier stays usable
// and is filled again on the next show.
TEST(ReportRecordBase, ShowPreviewKeepsAnEmptiedItem)
{
    PreviewRecord never;
    never.ShowPreview(false);
    ASSERT_NE(never.GetItemPreview(), nullptr);
    EXPECT_TRUE(never.GetItemPreview()->GetPreviewText().empty());
    EXPECT_EQ(never.loads, 0);
    EXPECT_EQ(never.m_previewShown, 0);

    PreviewRecord record;
    record.ShowPreview(true);
    EXPECT_EQ(record.m_previewShown, 1);
    EXPECT_EQ(record.GetItemPreview()->GetPreviewText(), L"收货地址");
    auto* item = record.GetItemPreview();
    record.ShowPreview(false);
    EXPECT_EQ(record.GetItemPreview(), item);
    EXPECT_TRUE(item->GetPreviewText().empty());
    record.ShowPreview(true);
    EXPECT_EQ(item->GetPreviewText(), L"收货地址");
    // One load for each of the two shows; the hide between them adds none.
    EXPECT_EQ(record.loads, 2);
}

TEST(ReportClassRegistry, CreatesRegisteredClassesByName)
{
    for (const wchar_t* name :
         {L"CReportRecordItemPrice", L"CReportRecordItemCheck", L"CReportRecordItemBoolean",
          L"CReportRecordItemFlag", L"CReportRecordItemEnum", L"CReportRecordItemIcon",
          L"CReportRecordItemDate", L"CReportRecordItemBlurText"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        EXPECT_NE(CreateReportItemByName(name), nullptr);
    }
    auto boolean = CreateReportItemByName(L"CReportRecordItemBoolean");
    EXPECT_EQ(boolean->GetCaption(), L"否");
    EXPECT_EQ(CreateReportItemByName(L"CNoSuchItem"), nullptr);
    EXPECT_NE(CreateReportRecordByName(L"CDReportRecordBase"), nullptr);
    // Registering a name that is already taken returns false, so the caller can tell it from a
    // success.
    EXPECT_FALSE(RegisterReportItemClass(
        L"CReportRecordItemPrice", [] { return std::make_unique<CReportRecordItemPrice>(); }));
}

} // namespace
