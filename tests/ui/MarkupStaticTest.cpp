/*
 * Exercises a window that shows one markup document and turns clicks on its links into hyperlink
 * events. The fixture binds its handler to the surrounding panel, so a recorded tag shows that the
 * event travelled up to the parent. Mouse events are built by hand and given to the control at
 * points taken from its current scene, so the markup must be set before a link is looked up.
 */
#include "ui/MarkupStatic.h"

#include "tests/common/MarkupSamples.h"
#include "tests/ui/MarkupUiTestUtil.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/settings.h>

namespace {

using namespace markup_samples;
using namespace markup_ui_test;

class MarkupStaticTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame =
            new wxFrame(nullptr, wxID_ANY, "markup static", wxDefaultPosition, wxSize(400, 400));
        panel = new wxPanel(frame);
        markup = new CMarkupStatic(panel, 13398, wxPoint(0, 0), wxSize(260, 300));
        panel->Bind(EVT_MARKUP_HYPERLINK_CLICK, [this](CMarkupHyperlinkEvent& event) {
            // The tag is stored before onClick runs, because onClick may replace the markup the
            // link belongs to.
            tags.push_back(event.GetTag());
            if (onClick)
                onClick();
        });
        frame->Show();
        PumpEvents();
    }
    void TearDown() override
    {
        frame->Destroy();
        PumpEvents(2);
    }
    wxPoint LinkCentre(const std::wstring& tag)
    {
        // The point is 2 in from the link's left edge and at half its height: a link at (10, 50)
        // that is 16 high gives (12, 58). An unknown tag records a failure and returns (0, 0).
        for (const MarkupLinkRegion& link : markup->GetScene().links)
            if (link.hyperlink->props.tag == tag)
                return ToWxRect(link.rect).GetPosition() +
                       wxPoint(2, static_cast<int>(link.rect.height / 2));
        ADD_FAILURE() << "no link";
        return {};
    }
    void Mouse(wxEventType type, const wxPoint& at)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(markup);
        markup->ProcessWindowEvent(event);
    }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    CMarkupStatic* markup = nullptr;
    std::vector<std::wstring> tags;
    std::function<void()> onClick;
};

TEST_F(MarkupStaticTest, ClickOnAHyperlinkReachesTheParentWithItsTag)
{
    markup->SetMarkupText(kCustomQueryPanel);
    ASSERT_NE(markup->GetElement(), nullptr);
    wxPoint add = LinkCentre(L"add");
    EXPECT_EQ(markup->HitTest(add)->props.tag, L"add");

    Mouse(wxEVT_MOTION, add);
    ASSERT_NE(markup->GetToolTip(), nullptr);
    EXPECT_EQ(markup->GetToolTipText().ToStdWstring(), L"添加自定义查询");

    // A click takes a press and a release on the same link, so the two links give two tags in this
    // order.
    Mouse(wxEVT_LEFT_DOWN, add);
    Mouse(wxEVT_LEFT_UP, add);
    Mouse(wxEVT_LEFT_DOWN, LinkCentre(L"17"));
    Mouse(wxEVT_LEFT_UP, LinkCentre(L"17"));
    EXPECT_EQ(tags, (std::vector<std::wstring>{L"add", L"17"}));

    // Pressed on one link and released elsewhere: no click.
    Mouse(wxEVT_LEFT_DOWN, add);
    Mouse(wxEVT_LEFT_UP, wxPoint(250, 290));
    Mouse(wxEVT_LEFT_DOWN, wxPoint(2, 2));
    Mouse(wxEVT_LEFT_UP, wxPoint(2, 2));
    EXPECT_EQ(tags.size(), 2u);

    Mouse(wxEVT_MOTION, wxPoint(250, 290));
    EXPECT_EQ(markup->GetToolTip(), nullptr);
}

TEST_F(MarkupStaticTest, AHandlerMayReplaceTheMarkupWhileHandlingTheClick)
{
    markup->SetMarkupText(kCustomQueryPanel);
    // Replaces the document while the control is still sending the click, so the control must not
    // depend on the pressed link once the handler returns.
    onClick = [this] { markup->SetMarkupText(kResultReport); };
    wxPoint add = LinkCentre(L"add");
    Mouse(wxEVT_LEFT_DOWN, add);
    Mouse(wxEVT_LEFT_UP, add);
    EXPECT_EQ(tags.size(), 1u);
    EXPECT_TRUE(markup->GetScene().links.empty());
    PumpEvents(2);
}

TEST_F(MarkupStaticTest, BackgroundIsTheParentsColourOrTheButtonFace)
{
    EXPECT_EQ(markup->GetFillColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    panel->SetBackgroundColour(wxColour(10, 200, 30));
    // Only the panel was changed, so the control has to look up its parent's colour when asked.
    EXPECT_EQ(markup->GetFillColour(), wxColour(10, 200, 30));
}

TEST_F(MarkupStaticTest, MarkupThatDoesNotParseShowsNothing)
{
    markup->SetMarkupText(kCustomQueryPanel);
    // Valid markup was set first, so the failed parse must also clear the old element and its
    // links.
    markup->SetMarkupText(L"<Border><TextBlock>");
    EXPECT_EQ(markup->GetElement(), nullptr);
    EXPECT_EQ(markup->HitTest(wxPoint(20, 40)), nullptr);
    markup->Refresh();
    // Forces the repaint at once, so painting without an element is exercised inside this test.
    markup->Update();
}

} // namespace
