/*
 * Places one list on a panel and another one panel deeper, then checks that a single call on the
 * frame changes the font of both.
 */
#include "ui/ReportFontSize.h"

#include "tests/ui/UiTestPump.h"
#include "ui/DReportCtrlBase.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

TEST(ReportFontSizeTest, EveryListAmongTheDescendantsTakesASizeAboveEight)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "lists");
    auto* workspace = new wxPanel(frame);
    auto* nested = new wxPanel(workspace);
    auto* first = new CDReportCtrlBase;
    auto* second = new CDReportCtrlBase;
    ASSERT_TRUE(first->Create(workspace));
    ASSERT_TRUE(second->Create(nested));
    // Read before the first call, so the size 8 case is compared with the list's own font and not
    // with an assumed number.
    const int before = first->GetFont().GetPixelSize().GetHeight();

    ApplyReportFontSize(*frame, 8); // 8 or less keeps the lists' own font
    EXPECT_EQ(first->GetFont().GetPixelSize().GetHeight(), before);
    ApplyReportFontSize(*frame, 22);
    EXPECT_EQ(first->GetFont().GetPixelSize().GetHeight(), 22);
    EXPECT_EQ(second->GetFont().GetPixelSize().GetHeight(), 22);
    frame->Destroy();
}

} // namespace
