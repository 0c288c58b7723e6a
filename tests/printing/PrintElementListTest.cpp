/*
 * Tests the element list behind the template designer: where new elements are placed, how removing
 * and clearing affect ids and the current element, and what HitTest reports for a point.
 * AddElement creates a box 100 wide and 20 high, starting at (100, 20) and moving 10 right and 20
 * down until it overlaps no other box. Boxes may touch when placed, but HitTest counts the border
 * pixels as part of a box, so a point on a shared border belongs to the element that comes first
 * in the list.
 */
#include "printing/PrintElementList.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Corners are returned in list order, which is the order of adding and not of position.
std::vector<std::pair<int, int>> Corners(const CPrintElementList& list)
{
    std::vector<std::pair<int, int>> corners;
    for (const auto& element : list.GetElements())
        corners.emplace_back(element->left, element->top);
    return corners;
}

} // namespace

TEST(PrintElementListTest, AddCascadesClearOfTakenCornersAndRefillsAGap)
{
    CPrintElementList list;
    EXPECT_EQ(list.AddElement(1, L"收货姓名", L"receiver_name", 12, kPrintElementField), 1);
    EXPECT_EQ(list.AddElement(2, L"收货城市", L"receiver_city", 12, kPrintElementField), 2);
    EXPECT_EQ(list.AddElement(3, L"面单号", L"waybill_code", 9, kPrintElementBarcode), 3);
    EXPECT_EQ(Corners(list), (std::vector<std::pair<int, int>>{{100, 20}, {110, 40}, {120, 60}}));

    const auto& first = *list.GetElements().front();
    EXPECT_EQ(first.right, 200);
    EXPECT_EQ(first.bottom, 40);
    EXPECT_EQ(first.name, L"收货姓名");
    EXPECT_EQ(first.text, L"收货姓名");
    EXPECT_EQ(first.fieldname, L"receiver_name");
    EXPECT_TRUE(list.IsModified());

    // The argument is the number given first to AddElement, not the id it returned. Removing 2
    // frees the corner (110, 40).
    list.RemoveElement(2);
    EXPECT_EQ(list.GetCount(), 2u);
    // The returned id counts on to 4 instead of reusing 2, while the freed place is taken again.
    // The new element is still last in the list.
    EXPECT_EQ(list.AddElement(2, L"收货城市", L"receiver_city", 12, kPrintElementField), 4);
    EXPECT_EQ(Corners(list), (std::vector<std::pair<int, int>>{{100, 20}, {120, 60}, {110, 40}}));
}

TEST(PrintElementListTest, ANewElementIsPlacedClearOfEveryBox)
{
    // Take the first case: the box moved to (105, 22, 205, 42) overlaps the start, and also the
    // second place, which begins at y 40. The third begins at y 60 and is clear, so (120, 60) is
    // used.
    const struct {
        const char* note;
        int left, top, right, bottom; ///< where the first element was moved to
        std::pair<int, int> placed;   ///< the next element's corner
    } cases[] = {
        {"moved a few pixels off the start", 105, 22, 205, 42, {120, 60}},
        {"moved onto the second place", 112, 38, 212, 58, {120, 60}},
        {"grown over the first three places", 100, 20, 260, 79, {130, 80}},
        {"stored right to left", 200, 20, 100, 40, {110, 40}},
        {"touching the start's box only", 200, 20, 300, 40, {100, 20}},
        {"far away", 400, 400, 500, 420, {100, 20}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        CPrintElementList list;
        list.AddElement(1, L"收货姓名", L"receiver_name", 12, kPrintElementField);
        _tag_PrintElement& first = *list.GetElements().front();
        // The box is changed directly through the element, so a right edge left of the left edge,
        // as in one case, gets stored as it is. Placement must handle such a box as if its sides
        // were in order.
        first.left = row.left;
        first.top = row.top;
        first.right = row.right;
        first.bottom = row.bottom;
        list.AddElement(2, L"收货城市", L"receiver_city", 12, kPrintElementField);
        EXPECT_EQ(Corners(list).back(), row.placed);
    }
}

TEST(PrintElementListTest, ANewGoodsListKeepsTheColumnsTheDesignerShows)
{
    CPrintElementList list;
    // Only the goods list kind starts with a content value. The plain field added next shows that
    // the other kind stays empty.
    list.AddElement(40, L"商品列表", L"goodslist", 9, kPrintElementGoodsList);
    list.AddElement(1, L"收货姓名", L"receiver_name", 12, kPrintElementField);
    EXPECT_EQ(list.GetElements().front()->content, L"29") << "序号, 销售属性, 货号, 件数";
    EXPECT_EQ(list.GetElements().back()->content, L"") << "other kinds have none";
}

TEST(PrintElementListTest, RemoveAndClearKeepTheirRules)
{
    CPrintElementList list;
    list.RemoveElement(5);
    EXPECT_FALSE(list.IsModified()) << "an empty list is left alone";

    list.AddElement(7, L"a", L"const_str", 12, kPrintElementConstString);
    list.AddElement(7, L"b", L"const_str", 12, kPrintElementConstString);
    // Adding has set the flag, so it is cleared to show that the next removal sets it again.
    list.SetModified(false);
    list.SetCurrentElement(list.GetElements().back().get());
    // No element has this number, yet the call still drops the current element and marks the list
    // as modified. Only an empty list skips both the flag and the search.
    list.RemoveElement(99);
    EXPECT_TRUE(list.IsModified()) << "set even when nothing matched";
    EXPECT_EQ(list.GetCurrentElement(), nullptr);
    EXPECT_EQ(list.GetCount(), 2u);

    list.RemoveElement(7);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetElements().front()->name, L"b") << "only the first match goes";

    // The list owns its elements and the current one is a plain pointer into it, so Clear has to
    // reset that pointer or it would refer to a destroyed element.
    list.SetCurrentElement(list.GetElements().front().get());
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetCurrentElement(), nullptr);
    // Clearing does not restart the count: ids 1 and 2 were handed out before, so this one is 3.
    EXPECT_EQ(list.AddElement(1, L"c", L"const_str", 12, 3), 3) << "the last id stays";
}

TEST(PrintElementListTest, HitTestGivesEdgesCornersDeleteBoxAndBody)
{
    CPrintElementList list;
    list.AddElement(1, L"a", L"receiver_name", 12, 0); // (100, 20, 200, 40)
    // The right and bottom borders belong to the box, and an edge also covers the pixel just
    // inside it, so both 100 and 101 count as left at y 30. Corners take precedence over the edges
    // that meet there.
    struct Case {
        int x, y, code;
        const char* note;
    } cases[] = {
        {100, 20, kHitTopLeft, "top-left corner pixel"},
        {101, 30, kHitLeftEdge, "one pixel inside the left edge"},
        {100, 30, kHitLeftEdge, "left edge"},
        {100, 40, kHitBottomLeft, "bottom-left corner"},
        {150, 20, kHitTopEdge, "top edge"},
        {150, 21, kHitTopEdge, "one pixel inside the top edge"},
        {200, 20, kHitTopRight, "top-right corner"},
        {200, 30, kHitRightEdge, "right edge"},
        {199, 30, kHitRightEdge, "one pixel inside the right edge"},
        {200, 40, kHitBottomRight, "bottom-right corner"},
        {150, 40, kHitBottomEdge, "bottom edge"},
        {150, 39, kHitBottomEdge, "one pixel inside the bottom edge"},
        {150, 30, kHitBody, "body"},
        {192, 26, kHitDeleteBox, "delete box"},
        {188, 26, kHitBody, "left of the delete box"},
        {192, 31, kHitBody, "below the delete box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        int code = 0;
        EXPECT_EQ(list.HitTest(c.x, c.y, code), list.GetElements().front().get());
        EXPECT_EQ(code, c.code);
    }
    // These points lie one pixel outside a border, except the last, which is well above the box.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {99, 30}, {100, 19}, {100, 41}, {201, 30}, {150, 41}, {150, 10}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        // A value that no hit is expected to give, so any write to it on a miss would be noticed.
        int code = -7;
        EXPECT_EQ(list.HitTest(x, y, code), nullptr);
        EXPECT_EQ(code, -7) << "a miss leaves the code";
    }
}

TEST(PrintElementListTest, HitTestTakesTheFirstElementInListOrder)
{
    CPrintElementList list;
    list.AddElement(1, L"a", L"x", 12, 0); // (100, 20, 200, 40)
    list.AddElement(2, L"b", L"y", 12, 0); // (110, 40, 210, 60)
    int code = 0;
    // The point is on the first box's bottom border and on the second one's top border. List order
    // decides, so the first element is hit at its bottom edge.
    EXPECT_EQ(list.HitTest(150, 40, code), list.GetElements().front().get());
    EXPECT_EQ(code, kHitBottomEdge);
    // At y 50 the first box, which ends at 40, is out of reach, so the search goes on to the
    // second.
    EXPECT_EQ(list.HitTest(150, 50, code), list.GetElements().back().get());
    EXPECT_EQ(code, kHitBody);
}
