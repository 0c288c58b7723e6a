/*
 * Drives the goods window with a substitute report pane, so that the tests can read which item
 * numbers the tree sends out. The fixture registers the substitute class before each test and
 * OpenGoodsWindow runs after that, since the pane is later read back from the splitter as that
 * class. The window is reached through the static CGoodsFrame::Current(), which is state shared
 * between tests, so the fixture closes a window still open at the end. The checks cover the
 * opening geometry, the column toggle, the status bar, the reuse of an open window, the queries
 * and reopening after a close.
 */
#include "ui/GoodsFrame.h"

#include "common/WindowMessages.h"
#include "tests/ui/UiTestPump.h"
#include "ui/ShortcutColumn.h"
#include "ui/WindowCall.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/statusbr.h>

namespace {

using namespace std::chrono_literals;

// The goods report's stand-in: keeps the item numbers it was asked for.
class CTestGoodsReport : public CDPaneFrame {
public:
    bool CreateFrame(wxWindow* parent, wxWindowID id) override
    {
        if (!CDPaneFrame::CreateFrame(parent, id))
            return false;
        // Bound only once the base class has created the window. WParam carries the item number,
        // and messages other than SearchRecord leave the list alone.
        Bind(DAX_EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
            if (event.Message() == WindowMessage::SearchRecord)
                queried.push_back(static_cast<int>(event.WParam()));
        });
        return true;
    }
    std::vector<int> queried;
    wxDECLARE_DYNAMIC_CLASS(CTestGoodsReport);
};
// The run-time class information lets the frame be given a class instead of an object. Creation by
// class information needs a default constructor, so this type must keep one.
wxIMPLEMENT_DYNAMIC_CLASS(CTestGoodsReport, CDPaneFrame);

class GoodsFrameTest : public testing::Test {
protected:
    void SetUp() override { CGoodsFrame::SetReportFrameClass(wxCLASSINFO(CTestGoodsReport)); }
    void TearDown() override
    {
        if (CGoodsFrame* open = CGoodsFrame::Current())
            open->Close();
        // The condition never holds, so the time limit alone ends the pumping. It gives the closed
        // window's delayed deletion a chance to run before the next test.
        daxtest::PumpUntil([] { return false; }, 1ms);
        CGoodsFrame::SetReportFrameClass(nullptr);
    }
    static CTestGoodsReport& Report()
    {
        // Needs an open window whose pane is the substitute; otherwise there is nothing to
        // dereference.
        return *dynamic_cast<CTestGoodsReport*>(CGoodsFrame::Current()->Splitter()->PaneFrame());
    }
    // The tree's item with this number.
    static wxTreeItemId Item(int number)
    {
        wxTreeCtrl* tree = CGoodsFrame::Current()->Tree();
        wxTreeItemIdValue cookie;
        // Items count from 0: Item(2) takes the root's first child and moves on two siblings. The
        // number must be below the child count, because GetNextSibling needs a valid item.
        wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie);
        for (int i = 0; i < number; ++i)
            item = tree->GetNextSibling(item);
        return item;
    }
};

TEST_F(GoodsFrameTest, OpensCentredWithItsSevenReports)
{
    OpenGoodsWindow();
    CGoodsFrame* frame = CGoodsFrame::Current();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), L"销售宝贝管理窗口");
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // Multiplies before dividing to lose less to integer rounding. A 1920 x 1080 screen gives 1440
    // x 810, placed at (240, 135).
    const int width = screen.GetWidth() * 3 / 4;
    const int height = screen.GetHeight() * 3 / 4;
    EXPECT_EQ(frame->GetRect(), wxRect((screen.GetWidth() - width) / 2,
                                       (screen.GetHeight() - height) / 2, width, height));
    EXPECT_EQ(frame->Tree()->GetChildrenCount(frame->Tree()->GetRootItem()), 7u);
    EXPECT_EQ(frame->Tree()->GetItemText(Item(0)), L"待发货&未设置短标题的宝贝");
    EXPECT_EQ(frame->Tree()->GetItemText(Item(6)), L"没有短标题的宝贝");
    ASSERT_EQ(frame->ShortcutBar()->Panes().size(), 1u);
    EXPECT_EQ(frame->ShortcutBar()->Panes()[0]->Caption(), L"操作");
    EXPECT_TRUE(Report().queried.empty()); // nothing until the user picks

    // The bar's minimise button narrows the column and widens it again.
    EXPECT_EQ(frame->Splitter()->GetSashPosition(), 250);
    // One event object serves both deliveries: the first takes the sash from 250 to 32, the second
    // takes it back.
    CWindowMessageEvent minimise(WindowMessage::ShortcutBarNotify,
                                 CShortcutColumn::kMinimiseButton);
    DeliverWindowMessage(*frame, minimise);
    EXPECT_EQ(minimise.Result(), 1);
    EXPECT_EQ(frame->Splitter()->GetSashPosition(), 32);
    DeliverWindowMessage(*frame, minimise);
    EXPECT_EQ(frame->Splitter()->GetSashPosition(), 250);
}

// "SCRL" and its neighbours show in full, not cut to "S…".
TEST_F(GoodsFrameTest, TheKeyFieldsOfTheStatusBarFitTheirTexts)
{
    OpenGoodsWindow();
    wxStatusBar* status = CGoodsFrame::Current()->GetStatusBar();
    ASSERT_EQ(status->GetFieldsCount(), 4);
    for (int field = 1; field < 4; ++field) {
        wxRect rect;
        ASSERT_TRUE(status->GetFieldRect(field, rect));
        EXPECT_GT(rect.GetWidth(), status->GetTextExtent(status->GetStatusText(field)).GetWidth())
            << status->GetStatusText(field);
    }
    EXPECT_EQ(status->GetStatusText(3), "SCRL");
}

TEST_F(GoodsFrameTest, ASecondOpenBringsTheWindowBackToItsNormalPlace)
{
    OpenGoodsWindow();
    CGoodsFrame* first = CGoodsFrame::Current();
    first->Maximize();
    OpenGoodsWindow();
    // The same pointer shows that the window was reused and not replaced.
    EXPECT_EQ(CGoodsFrame::Current(), first);
    EXPECT_FALSE(first->IsMaximized());
    first->Iconize();
    OpenGoodsWindow();
    EXPECT_FALSE(first->IsIconized());
    EXPECT_TRUE(first->IsShown());
}

TEST_F(GoodsFrameTest, TreeChoicesQueryTheReportByItemNumber)
{
    OpenGoodsWindow();
    wxTreeCtrl* tree = CGoodsFrame::Current()->Tree();
    tree->SelectItem(Item(2));
    tree->SelectItem(Item(2)); // no change: no second query
    EXPECT_EQ(Report().queried, std::vector<int>{2});
    // A double click queries again, for the caret item.
    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, tree, Item(2));
    // The selection stays on item 2, so the second entry can come only from the activation.
    tree->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(Report().queried, (std::vector<int>{2, 2}));
}

TEST_F(GoodsFrameTest, AfterClosingTheCommandOpensAFreshWindow)
{
    OpenGoodsWindow();
    wxWeakRef<CGoodsFrame> first = CGoodsFrame::Current();
    // Moved off centre, so that a position carried over to the new window would fail the last
    // check.
    first->Move(10, 10);
    first->Close();
    // No events are pumped after Close, so Current() has to be cleared by the closing itself and
    // not by the later deletion.
    EXPECT_EQ(CGoodsFrame::Current(), nullptr);
    OpenGoodsWindow();
    ASSERT_NE(CGoodsFrame::Current(), nullptr);
    EXPECT_NE(CGoodsFrame::Current(), first.get());
    const wxRect screen = wxDisplay(0u).GetGeometry();
    EXPECT_EQ(CGoodsFrame::Current()->GetPosition().x,
              (screen.GetWidth() - screen.GetWidth() * 3 / 4) / 2);
}

} // namespace
