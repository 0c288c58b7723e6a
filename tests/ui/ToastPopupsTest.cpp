/*
 * Checks the toast windows through their geometry, their click handling, their theme and their
 * animation. The helper functions build complete toasts with a fixed item layout, which the tests
 * read back by index, while the animation test builds a bare control and runs it on its own clock.
 * Clicks are passed in as points inside the toast, and results come back either as a popup event
 * to the parent frame or through a link handler. A toast deletes itself through the event queue,
 * so tests hold a weak reference and pump events before they look at it.
 */
#include "ui/ToastPopups.h"

#include "tests/common/MarkupSamples.h"
#include "tests/support/TestData.h"
#include "tests/ui/MarkupUiTestUtil.h"

#include <gtest/gtest.h>
#include <iostream>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/weakref.h>

namespace {

using namespace markup_samples;
using namespace markup_ui_test;

wxPoint Centre(const PixelRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class ToastPopupsTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "main", wxDefaultPosition, wxSize(400, 300));
        // The integer in the event is the id of the clicked item, so the list shows which items
        // notified and how often.
        frame->Bind(EVT_POPUP_NOTIFY,
                    [this](wxCommandEvent& event) { notified.push_back(event.GetInt()); });
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy(); // takes the toasts still open with it
        PumpEvents(2);
    }
    static PixelRect WorkArea()
    {
        // The unsigned literal selects the display by index; a plain 0 could also be taken as a
        // null window pointer.
        wxRect area = wxDisplay(0u).GetClientArea();
        // wxRect gives the last pixel inside, while PixelRect is exclusive on the right and
        // bottom. An area from 0 with a width of 1920 has GetRight 1919 and becomes right 1920.
        return {area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1};
    }

    wxFrame* frame = nullptr;
    std::vector<int> notified;
};

TEST_F(ToastPopupsTest, UpgradeToastGrowsWithItsTextAtTheBottomRight)
{
    CPopupControl* small = ShowUpgradePopup(L"重要提醒", frame, L"服务器维护通知");
    std::wstring longText;
    // Twenty repetitions are far too long for one line of a 250 pixel toast, so the text has to
    // wrap and the height must follow it.
    for (int i = 0; i < 20; ++i)
        longText += L"新版本修复了打印模板的问题，";
    CPopupControl* large = ShowUpgradePopup(L"发现新版本", frame, longText + L"\n请升级。");
    for (CPopupControl* popup : {small, large}) {
        const PixelRect& r = popup->GetFinalRect();
        const auto& items = popup->GetItems();
        ASSERT_EQ(items.size(), 4u);
        // The remaining measurements hang on this height. For text 20 pixels high the toast is 126
        // high and the link runs from 92 to 112, which leaves 14 below it.
        int textHeight = items[2].rect.Height();
        EXPECT_EQ(r.Width(), 250);
        EXPECT_EQ(r.Height(), textHeight + 106);
        // Both toasts are open at the same time and still get the same corner, so a second toast
        // covers the first and is not stacked above it.
        EXPECT_EQ(r.right, WorkArea().right);
        EXPECT_EQ(r.bottom, WorkArea().bottom);
        EXPECT_EQ(items[0].rect, (PixelRect{5, 0, 190, 25}));
        EXPECT_EQ(items[1].id, kPopupCloseItemId);
        EXPECT_EQ(items[3].id, kUpgradeLinkId);
        EXPECT_EQ(items[3].rect, (PixelRect{168, textHeight + 72, 240, textHeight + 92}));
        EXPECT_EQ(popup->GetTransparency(), 255);
        EXPECT_FALSE(popup->IsMovable());
    }
    EXPECT_GT(small->GetItems()[2].rect.Height(), 0);
    EXPECT_GT(large->GetItems()[2].rect.Height(), 4 * small->GetItems()[2].rect.Height());
}

TEST_F(ToastPopupsTest, LinkNotifiesTheParentAndCloseEndsTheToastAtOnce)
{
    CPopupControl* popup = ShowUpgradePopup(L"发现新版本", frame, L"3.2.0");
    // Becomes null when the window is deleted, which allows the check after pumping without
    // touching a dangling pointer.
    wxWeakRef<CPopupControl> alive(popup);
    const auto& items = popup->GetItems();
    EXPECT_FALSE(popup->ClickAt(Centre(items[2].rect))); // the text is not clickable
    EXPECT_TRUE(popup->ClickAt(Centre(items[3].rect)));
    EXPECT_EQ(notified, std::vector<int>{kUpgradeLinkId});
    EXPECT_TRUE(popup->ClickAt(Centre(items[1].rect)));
    // Closing changes the phase at once, but the object still exists here. It is deleted only when
    // events are pumped, so item references remain usable up to that point.
    EXPECT_EQ(popup->GetPhase(), ToastAnimation::Phase::Closed);
    PumpEvents(3);
    EXPECT_EQ(alive.get(), nullptr);
    // The close item ends the toast without notifying the parent; the single entry is still the
    // one from the link.
    EXPECT_EQ(notified.size(), 1u);
}

TEST_F(ToastPopupsTest, MarkupToastSitsWhereAskedAndHandsLinkClicksToTheHandler)
{
    std::vector<MarkupKind> clicked;
    PixelRect area = WorkArea();
    // Only 40 pixels remain to the right edge for a toast 522 wide, so any fitting into the work
    // area would change the position.
    int x = area.right - 40, y = area.bottom - 30; // near the corner: not moved
    CPopupControl* popup = ShowMarkupPopup(
        frame, kBuyerCard,
        [&](const MarkupElement& element) {
            clicked.push_back(element.kind);
            return true;
        },
        x, y);
    const auto& item = popup->GetItems().at(0);
    EXPECT_EQ(item.rect.left, 8);
    EXPECT_EQ(item.rect.top, 12);
    EXPECT_EQ(item.rect.Width(), 492);
    EXPECT_GT(item.rect.Height(), 40);
    const PixelRect& r = popup->GetFinalRect();
    EXPECT_EQ(r.left, x);
    EXPECT_EQ(r.top, y);
    // The item starts at 8 and ends at 500, which leaves 22 pixels on the right. Vertically it
    // starts at 12, and the extra 20 leaves 8 below.
    EXPECT_EQ(r.Width(), 492 + 30);
    EXPECT_EQ(r.Height(), item.rect.Height() + 20);
    EXPECT_EQ(popup->GetTransparency(), 200);
    EXPECT_TRUE(popup->IsMovable());

    ASSERT_EQ(item.scene.links.size(), 1u);
    wxRect link = ToWxRect(item.scene.links[0].rect);
    EXPECT_TRUE(popup->ClickAt(link.GetPosition() + wxPoint(2, 2)));
    // The point lies inside the item but on no link. The click is therefore not taken, and the
    // handler is not called a second time.
    EXPECT_FALSE(popup->ClickAt(wxPoint(item.rect.left + 1, item.rect.top + 1)));
    EXPECT_EQ(clicked, std::vector<MarkupKind>{MarkupKind::Hyperlink});
}

TEST_F(ToastPopupsTest, ThemeFollowsTheFrameStyle)
{
    SetPopupFrameStyle(32789);
    EXPECT_EQ(GetMarkupPopupTheme(), 2);
    SetPopupFrameStyle(32790);
    EXPECT_EQ(GetMarkupPopupTheme(), 4);
    CPopupControl* popup = ShowMarkupPopup(frame, kLogLine, nullptr, 100, 100);
    // The style set above is picked up when the toast is created; the cast also confirms which
    // theme class was used.
    auto* theme = dynamic_cast<CPopupThemeLibrary*>(&popup->GetTheme());
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(theme->GetTheme(), 4);
    // The style is set by a free function and outlives the fixture, so the test puts 32789 back
    // for whatever runs next.
    SetPopupFrameStyle(32789);
}

TEST_F(ToastPopupsTest, ToastSlidesInStaysSlidesOutAndDestroysItself)
{
    std::int64_t now = 5000;
    auto* popup =
        new CPopupControl(frame, kUpgradeToastTiming, std::make_unique<CPopupThemeCodejock>());
    wxWeakRef<CPopupControl> alive(popup);
    // The clock is replaced before the toast is shown, so the animation starts at 5000 and moves
    // only when the test changes the time.
    popup->SetClock([&] { return now; });
    popup->AddItem({15, 45, 235, 65}, L"<TextBlock>通知</TextBlock>");
    popup->ShowAt({1000, 600, 1250, 700});
    // The final rectangle is 100 high. At 5125 half of the 250 ms expansion is over, which gives
    // 50; at 5250 it is complete. At 7875 the toast is half collapsed, and by 8100 it is gone.
    struct Step {
        std::int64_t at;
        int height;
        ToastAnimation::Phase phase;
    } steps[] = {
        {5125, 50, ToastAnimation::Phase::Expanding},
        {5250, 100, ToastAnimation::Phase::Showing},
        {7700, 100, ToastAnimation::Phase::Showing},
        {7875, 50, ToastAnimation::Phase::Collapsing},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        now = s.at;
        popup->Tick();
        EXPECT_EQ(popup->GetPhase(), s.phase);
        EXPECT_EQ(popup->GetSize().y, s.height);
        // The window grows upwards: at a height of 50 its top is at 650, and at full height it is
        // at 600.
        EXPECT_EQ(popup->GetPosition().y + popup->GetSize().y, 700); // the bottom edge stays
    }
    now = 8100;
    popup->Tick();
    PumpEvents(3);
    EXPECT_EQ(alive.get(), nullptr);
}

TEST_F(ToastPopupsTest, UpgradeToastScreenshot)
{
    CPopupControl* popup =
        ShowUpgradePopup(L"发现新版本", frame, L"版本 3.2.0：新增批量打印发货单，修复若干问题。");
    const PixelRect& r = popup->GetFinalRect();
    // Paints into an image of the final size, so the result does not depend on how far the toast
    // on screen has opened.
    wxImage image = DrawToImage({r.Width(), r.Height()}, [&](wxDC& dc) { popup->PaintTo(dc); });
    auto grey = [](unsigned char red, unsigned char g, unsigned char b) {
        return red == 0x74 && g == 0x74 && b == 0x74;
    };
    // More grey pixels than one row can hold in the top three rows means that the grey covers more
    // than a single line.
    EXPECT_GT(CountPixels(image, wxRect(0, 0, r.Width(), 3), grey), r.Width());
    EXPECT_EQ(image.GetRed(r.Width() / 2, r.Height() - 10), 255); // white inner area
    // wxImage can write PNG only after the handler for that format has been registered.
    EnsureImageHandlers();
    auto dir = daxtest::MakeTempDir("toast-screenshot");
    std::string file = (dir / "upgrade-toast.png").string();
    ASSERT_TRUE(image.SaveFile(file, wxBITMAP_TYPE_PNG));
    std::cout << "upgrade toast: " << file << "\n";
}

} // namespace
