/*
 * Feeds hand-made mouse events and positions to two button controls, one a window of its own and
 * one drawn by a grid cell renderer, and checks when a press counts. The first sends its id to a
 * target window; the second remembers a press until it is next drawn and refuses cells that cannot
 * be edited.
 */
#include "tests/ui/MarkupUiTestUtil.h"
#include "ui/GridCellButton.h"
#include "ui/SkinButtonItem.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/grid.h>

namespace {

using namespace markup_ui_test;

class ControlButtonsTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxDefaultPosition, wxSize(500, 400));
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        // Lets the queued deletion of the frame take place before the next test.
        PumpEvents(2);
    }
    wxFrame* frame = nullptr;
};

TEST_F(ControlButtonsTest, SkinButtonSendsItsClickToTheTargetAtMouseDown)
{
    auto* target = new wxWindow(frame, wxID_ANY);
    auto* button = new CSkinButtonItem(frame, 1219, L"快捷菜单管理");
    std::vector<int> clicks;
    target->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        clicks.push_back(event.GetId());
        // The event names the button as its source, although the target window receives it.
        EXPECT_EQ(event.GetEventObject(), button);
    });
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    button->ProcessWindowEvent(down);
    EXPECT_TRUE(clicks.empty()); // no target yet: an ordinary button
    button->SetTargetWindow(target);
    button->ProcessWindowEvent(down);
    EXPECT_EQ(clicks, std::vector<int>{1219});
}

TEST_F(ControlButtonsTest, GridCellButtonPressesOnlyInEditableCells)
{
    auto* grid = new wxGrid(frame, wxID_ANY, wxPoint(0, 0), wxSize(480, 360));
    grid->CreateGrid(3, 2);
    grid->SetRowSize(0, 40);
    auto* renderer = new CGridCellButton;
    // SetCellRenderer takes over the first reference. This second one keeps the renderer usable by
    // the test until the DecRef at the end.
    renderer->IncRef();
    grid->SetCellRenderer(0, 0, renderer);
    grid->SetCellValue(0, 0, "字段");
    grid->SetCellValue(1, 0, "只读");
    grid->SetReadOnly(1, 0);

    wxRect cell = grid->CellToRect(0, 0);
    // A rectangle built from the size alone starts at 0,0, so the button and the click are in cell
    // coordinates, not grid coordinates.
    wxRect button = renderer->GetButtonRect(wxRect(cell.GetSize()));
    wxPoint onButton = button.GetPosition() + wxPoint(2, 2);
    EXPECT_TRUE(renderer->OnClick(*grid, 0, 0, onButton));
    EXPECT_TRUE(renderer->IsPressed());

    // One pressed drawing, then the flag is cleared.
    wxGridCellAttr* attr = grid->GetOrCreateCellAttr(0, 0);
    DrawToImage(cell.GetSize(), [&](wxDC& dc) {
        renderer->Draw(*grid, *attr, dc, wxRect(cell.GetSize()), 0, 0, false);
    });
    // GetOrCreateCellAttr hands out a reference that the caller has to release.
    attr->DecRef();
    EXPECT_FALSE(renderer->IsPressed());
    EXPECT_EQ(renderer->GetLastRect(), wxRect(cell.GetSize()));

    EXPECT_FALSE(renderer->OnClick(*grid, 0, 0, wxPoint(cell.width - 3, 3))); // beside it
    EXPECT_FALSE(renderer->OnClick(*grid, 1, 0, onButton));                   // read-only cell
    // Turning editing off for the whole grid blocks even the cell that accepted the same click
    // before.
    grid->EnableEditing(false);
    EXPECT_FALSE(renderer->OnClick(*grid, 0, 0, onButton));
    EXPECT_FALSE(renderer->IsPressed());

    wxRect text = renderer->GetTextRect(wxRect(0, 0, 100, 40));
    // GetRight is the last column inside the button, so adding 1 gives the first free column and 3
    // more the gap before the text.
    EXPECT_EQ(text.x, button.GetRight() + 1 + 3);
    EXPECT_EQ(text.GetRight(), 99);
    renderer->DecRef();
}

} // namespace
