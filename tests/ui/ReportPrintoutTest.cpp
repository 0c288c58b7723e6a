/*
 * Prints grids onto a bitmap in place of a printer and checks paging, header layout, column widths
 * and cell texts. PreparePage does the print framework's part: it hands the printout its DC,
 * resolutions and page size, then calls OnPreparePrinting, so it has to come before a page is
 * counted or printed. PrintFirstPage adds populating the grid and clearing the page. CellText and
 * LineCount are static and read the grid directly, with no page prepared. The last test leaves the
 * fixture aside and opens the preview window from a view.
 */
#include "ui/ReportPrintout.h"

#include "tests/ui/ReportGridTestSupport.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DReportViewBase.h"

#include <algorithm>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>

namespace {

class ReportPrintoutTest : public daxtest::GridFixture {
protected:
    /// An A4 page at screen resolution, drawn into a bitmap.
    void PreparePage(CReportPrintout& printout, wxMemoryDC& dc, wxBitmap& page)
    {
        // A4 is 210 by 297 mm: 210 / 25.4 * 96 is about 794 pixels and 297 / 25.4 * 96 about 1123.
        page.Create(794, 1123);
        dc.SelectObject(page);
        printout.SetDC(&dc);
        // With equal resolutions for screen and printer, sizes need no scaling between the two,
        // and the tests can compare them with bitmap pixels.
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(96, 96);
        printout.SetPageSizePixels(794, 1123);
        printout.SetPaperRectPixels(wxRect(0, 0, 794, 1123));
        // Comes last because a printout works out its pages here from the DC and sizes set above.
        printout.OnPreparePrinting();
    }
    /// The grid as shown now, its first page printed on a white page.
    CReportPrintout& PrintFirstPage()
    {
        grid->Populate();
        daxtest::Pump();
        // Held by the fixture because the caller gets a reference to it. A second call replaces
        // the printout and leaves an earlier reference dangling.
        m_printout = std::make_unique<CReportPrintout>(*grid, "list");
        PreparePage(*m_printout, m_dc, m_page);
        // A new bitmap has undefined contents, and the header test looks for dark pixels, so the
        // page must start out white.
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        EXPECT_TRUE(m_printout->OnPrintPage(1));
        return *m_printout;
    }

    std::unique_ptr<CReportPrintout> m_printout;
    wxMemoryDC m_dc;
    wxBitmap m_page;
};

TEST_F(ReportPrintoutTest, PrintsTheShownRowsOnAsManyPagesAsTheyNeed)
{
    for (int i = 0; i < 250; ++i)
        Add(L"k" + std::to_wstring(i), {std::to_wstring(1000 + i), L"北京", L""});
    grid->Populate();

    CReportPrintout printout(*grid, "list");
    wxMemoryDC dc;
    wxBitmap page;
    PreparePage(printout, dc, page);
    const int pages = printout.GetPageCount();
    EXPECT_GT(pages, 1);
    // 250 rows on fewer than 25 pages means more than ten rows a page on average. The exact count
    // is left open.
    EXPECT_LT(pages, 25);
    EXPECT_TRUE(printout.HasPage(pages));
    EXPECT_FALSE(printout.HasPage(pages + 1));
    EXPECT_FALSE(printout.HasPage(0));
    // The last page goes first, to show that a page can be printed without the ones before it.
    for (int p : {pages, 1}) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        EXPECT_TRUE(printout.OnPrintPage(p)) << p;
    }

    // A filter narrows what is printed to what the grid shows.
    grid->SetFilterText(L"1003");
    grid->Populate();
    // The order numbers run from 1000 to 1249, so a single record holds 1003 and one page is
    // enough.
    CReportPrintout filtered(*grid, "list");
    wxMemoryDC dc2;
    wxBitmap page2;
    PreparePage(filtered, dc2, page2);
    EXPECT_EQ(filtered.GetPageCount(), 1);
}

TEST_F(ReportPrintoutTest, AnEmptyListPrintsItsHeadersSideBySide)
{
    PrintFirstPage();
    // The bitmap has to leave the DC before its pixels are read.
    m_dc.SelectObject(wxNullBitmap);
    // The header line: runs of inked columns, one per caption.
    const wxImage image = m_page.ConvertToImage();
    const auto inkedAt = [&](int x, int y) { return image.GetRed(x, y) < 128; };
    std::vector<int> textRows; // the rule under the header is left out
    for (int y = 20; y < 80; ++y) {
        int count = 0;
        for (int x = 0; x < image.GetWidth(); ++x)
            count += inkedAt(x, y) ? 1 : 0;
        // A pixel row with 300 or more dark pixels is taken for the rule; one with none is blank.
        // What remains are the rows crossing the captions.
        if (count > 0 && count < 300)
            textRows.push_back(y);
    }
    std::vector<int> inked;
    for (int x = 0; x < image.GetWidth(); ++x)
        if (std::any_of(textRows.begin(), textRows.end(), [&](int y) { return inkedAt(x, y); }))
            inked.push_back(x);
    // Joins inked columns into runs, bridging steps of up to 8 pixels so that the gaps between the
    // characters of one caption do not split it. Columns 40, 41, 47 and 90 give the runs 40 to 47
    // and 90 to 90.
    std::vector<std::pair<int, int>> runs;
    for (const int x : inked) {
        if (!runs.empty() && x - runs.back().second <= 8)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    // Captions printed over each other would merge and give fewer runs.
    EXPECT_EQ(runs.size(), 3u) << "订单号, 城市, 备注 each in its own place";
}

TEST_F(ReportPrintoutTest, ColumnsTooManyForThePageKeepTheirCaptionsApart)
{
    // Thirty columns as wide as the page's: squeezed, no caption would fit.
    for (int i = 0; i < 30; ++i)
        grid->AddColumn(
            std::make_unique<CDReportColumn>(5 + i, L"收货人地址" + std::to_wstring(i), 240));
    const std::vector<int>& widths = PrintFirstPage().ColumnWidths();
    // The page is still selected into m_dc after printing, so the DC can measure text; it needs
    // the grid's font for that.
    m_dc.SetFont(grid->GetFont());
    // The loop below starts at index 4 and would check nothing if no added column had been kept.
    ASSERT_GT(widths.size(), 4u);
    // 34 would be the row number, the fixture's three columns and all thirty added ones.
    EXPECT_LT(widths.size(), 34u) << "the columns past the page are left out";
    // Row number, 订单号, 城市, 备注, then the added ones.
    for (size_t i = 4; i < widths.size(); ++i)
        EXPECT_GE(widths[i], m_dc.GetTextExtent(L"收货人地址" + std::to_wstring(i - 4)).GetWidth())
            << i;
    int total = 0;
    for (int width : widths)
        total += width;
    EXPECT_LE(total, 794) << "within the page";
}

TEST_F(ReportPrintoutTest, CellsPrintNumbersCaptionsAndTheTextOfMarkup)
{
    Add(L"a", {L"1001", L"<TextBlock>王五</TextBlock>", L""});
    Add(L"b", {L"1002", L"上海", L""});
    grid->Populate();
    EXPECT_EQ(CReportPrintout::CellText(*grid, 1, 0), "2") << "row numbers count from 1";
    EXPECT_EQ(CReportPrintout::CellText(*grid, 1, 3), wxString::FromUTF8("上海"));
    EXPECT_EQ(CReportPrintout::CellText(*grid, 0, 3), wxString(L"<TextBlock>王五</TextBlock>"));
    grid->EnableMarkup(true);
    // Trim drops trailing white space, which the text taken from markup is allowed to have.
    EXPECT_EQ(CReportPrintout::CellText(*grid, 0, 3).Trim(), wxString::FromUTF8("王五"));
}

TEST_F(ReportPrintoutTest, ShownFooterRowsPrintAfterTheRowsWithoutANumber)
{
    for (int i = 0; i < 250; ++i)
        Add(L"k" + std::to_wstring(i), {std::to_wstring(1000 + i), L"北京", L""});
    grid->AddFooterRecord(std::make_unique<daxtest::GridRecord>(
        L"", std::vector<std::wstring>{L"总计", L"250", L""}));
    grid->Populate();
    EXPECT_EQ(CReportPrintout::LineCount(*grid), 250) << "a hidden footer is not printed";

    grid->ShowFooterRows(true);
    ASSERT_EQ(CReportPrintout::LineCount(*grid), 251);
    EXPECT_EQ(CReportPrintout::CellText(*grid, 250, 0), wxString()) << "no row number";
    EXPECT_EQ(CReportPrintout::CellText(*grid, 250, 2), wxString::FromUTF8("总计"));
    EXPECT_EQ(CReportPrintout::CellText(*grid, 250, 3), "250");
    EXPECT_EQ(CReportPrintout::CellText(*grid, 249, 0), "250");
    EXPECT_EQ(CReportPrintout::CellText(*grid, 251, 2), wxString()) << "past the last line";

    CReportPrintout printout(*grid, "list");
    wxMemoryDC dc;
    wxBitmap page;
    PreparePage(printout, dc, page);
    const int pages = printout.GetPageCount();
    EXPECT_TRUE(printout.OnPrintPage(pages));

    // A list emptied of its rows still prints its totals.
    grid->ResetContent();
    grid->Populate();
    // ResetContent leaves the footer record and its shown state alone, so 0 rows plus 1 footer
    // line remain.
    EXPECT_EQ(CReportPrintout::LineCount(*grid), 1);
    EXPECT_EQ(CReportPrintout::CellText(*grid, 0, 2), wxString::FromUTF8("总计"));
}

TEST(ReportViewPrintPreview, OpensAPreviewWindowOfTheList)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("列表"), wxDefaultPosition,
                              wxSize(600, 400));
    auto* view = new CDReportViewBase;
    ASSERT_TRUE(view->Create(frame));
    frame->Show();
    {
        // Tries a preview first, so that a display without one skips the test and does not fail
        // it. The preview owns both printouts and deletes them at the end of this block, hence the
        // plain new.
        wxPrintPreview probe(new CReportPrintout(view->GetReportCtrl(), "p"),
                             new CReportPrintout(view->GetReportCtrl(), "p"));
        if (!probe.IsOk())
            GTEST_SKIP() << "no print preview on this display";
    }
    view->OnFilePrintPreview();
    wxPreviewFrame* preview = nullptr;
    // The call above returns no window, so the preview frame is looked up by type among the
    // top-level windows.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxPreviewFrame*>(window))
            preview = found;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), wxString::FromUTF8("列表"));
    preview->Destroy();
    frame->Destroy();
    // The condition stays false, so this pumps for its whole time and lets the deferred deletion
    // of both frames take place.
    daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(20));
}

} // namespace
