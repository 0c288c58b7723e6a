/*
 * Prints the grid's lines page by page with a column header on top. OnPreparePrinting must run
 * first: it chooses the columns, measures the line height and computes the layout that the page
 * count and OnPrintPage depend on. Rows and shown footer rows share one running line number, which
 * LineCount bounds and CellText turns into text. Preparation and printing both take their area
 * from PrintableRect, so the measured layout fits the drawn page.
 */
#include "ui/ReportPrintout.h"

#include "common/MarkupParser.h"
#include "common/MarkupPlainText.h"
#include "ui/DReportCtrlBase.h"

#include <wx/control.h>
#include <wx/dc.h>

namespace {

constexpr int kMarginMm = 10;
constexpr int kCellPadding = 2;

} // namespace

CReportPrintout::CReportPrintout(const CDReportCtrlBase& grid, const wxString& title)
    : wxPrintout(title), m_grid(grid)
{
}

wxRect CReportPrintout::PrintableRect()
{
    // The page is mapped so that a screen pixel prints at its screen size:
    // widths from the grid keep their proportions and text its size.
    MapScreenSizeToPaper();
    wxRect page = GetLogicalPageRect();
    int ppiX = 0, ppiY = 0;
    GetPPIScreen(&ppiX, &ppiY);
    // Converts millimetres to pixels at 25.4 mm per inch, in whole numbers: at 96 ppi, 96 * 10 *
    // 10 / 254 gives a margin of 37 pixels.
    page.Deflate(ppiX * kMarginMm * 10 / 254, ppiY * kMarginMm * 10 / 254);
    return page;
}

void CReportPrintout::OnPreparePrinting()
{
    wxDC* dc = GetDC();
    if (!dc)
        return;
    const CReportGridCore& core = m_grid.GetCore();
    // Starts afresh, so that preparing again does not add the columns twice.
    m_columns.clear();
    std::vector<int> widths;
    for (int number : m_grid.GetVisibleColumns()) {
        const CDReportColumn* column = core.GetColumn(number);
        if (!column || column->m_tickColumn)
            continue;
        m_columns.push_back(number);
        widths.push_back(column->GetWidth());
    }
    const wxRect area = PrintableRect();
    dc->SetFont(m_grid.GetFont());
    // One and a half times the character height, so 16 gives 24. The minimum of 1 keeps the line
    // height usable as a divisor.
    m_lineHeight = std::max(1, dc->GetCharHeight() * 3 / 2);
    m_layout = LayoutReportPrint(widths, area.width, area.height, m_lineHeight, LineCount(m_grid));
    // Squeezed to the page, many columns would leave their captions no room.
    std::vector<int> captionWidths;
    for (int number : m_columns)
        captionWidths.push_back(
            dc->GetTextExtent(wxString(core.GetColumn(number)->GetCaption())).GetWidth() +
            kCellPadding * 2);
    // Keeps only as many leading columns as the call returns, dropping the rest from the right.
    // Drawing reads m_columns and columnWidths by the same index.
    m_columns.resize(FitColumnsToCaptions(m_layout.columnWidths, captionWidths, area.width));
}

bool CReportPrintout::HasPage(int page)
{
    return page >= 1 && page <= m_layout.pageCount;
}

void CReportPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = m_layout.pageCount;
}

int CReportPrintout::LineCount(const CDReportCtrlBase& grid)
{
    const CReportGridCore& core = grid.GetCore();
    const size_t footers = core.IsFooterRowsShown() ? core.GetFooterRecords().size() : 0;
    return int(core.GetRows().size() + footers);
}

wxString CReportPrintout::CellText(const CDReportCtrlBase& grid, int line, int columnNumber)
{
    const CReportGridCore& core = grid.GetCore();
    const CDReportColumn* column = core.GetColumn(columnNumber);
    if (line < 0 || line >= LineCount(grid) || !column)
        return wxString();
    const size_t rowCount = core.GetRows().size();
    const bool footer = size_t(line) >= rowCount;
    const CReportRow* row = footer ? nullptr : &core.GetRows()[line];
    const CDReportRecordBase* record =
        footer ? core.GetFooterRecords()[line - rowCount].get() : row->record;
    if (!record)
        return wxString();
    // Item index 0 stands for the row number, which comes from the row and not from a record item.
    if (column->GetItemIndex() == 0)
        return footer ? wxString() : wxString::Format("%d", row->number);
    CXTPReportRecordItem* item = record->GetItem(column->GetItemIndex());
    if (!item)
        return wxString();
    const std::wstring& caption = item->GetCaption();
    // Only a caption starting with '<' is parsed. If parsing yields no document, the caption
    // prints as it stands.
    if (grid.IsMarkupEnabled() && !caption.empty() && caption[0] == L'<') {
        if (MarkupDocumentPtr document = ParseMarkup(caption))
            return wxString(GetMarkupPlainText(document.get()));
    }
    return wxString(caption);
}

bool CReportPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page))
        return false;
    // Called for each page because it also sets the scale of the DC, on which the font and all
    // coordinates below depend.
    const wxRect area = PrintableRect();
    const CReportGridCore& core = m_grid.GetCore();
    dc->SetFont(m_grid.GetFont());
    dc->SetPen(*wxBLACK_PEN);
    dc->SetTextForeground(*wxBLACK);

    // Draws one line of cells from left to right. textOf receives the grid's column number, not
    // the position on the page, so the header and the rows can share this code.
    auto drawLine = [&](int y, auto&& textOf) {
        int x = area.x;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const int width = m_layout.columnWidths[i];
            wxDCClipper clip(*dc, wxRect(x, y, width, m_lineHeight));
            // Cut to the cell as well: a preview's scaled page may not clip.
            const wxString text = wxControl::Ellipsize(textOf(m_columns[i]), *dc, wxELLIPSIZE_END,
                                                       width - kCellPadding * 2);
            // Centres the text vertically: a 24 pixel line with 16 pixel characters leaves 4
            // above.
            dc->DrawText(text, x + kCellPadding, y + (m_lineHeight - dc->GetCharHeight()) / 2);
            x += width;
        }
    };
    int y = area.y;
    drawLine(y, [&](int number) { return wxString(core.GetColumn(number)->GetCaption()); });
    y += m_lineHeight;
    dc->DrawLine(area.x, y - 1, area.GetRight(), y - 1);

    const int rowCount = int(core.GetRows().size());
    const int first = (page - 1) * m_layout.rowsPerPage;
    const int end = std::min(first + m_layout.rowsPerPage, LineCount(m_grid));
    for (int line = first; line < end; ++line, y += m_lineHeight) {
        // The footer is ruled off from the rows above it, as on screen.
        if (line == rowCount)
            dc->DrawLine(area.x, y, area.GetRight(), y);
        // The range test comes first because footer lines have no entry in GetRows().
        if (line < rowCount && core.GetRows()[line].IsGroupRow()) {
            const CReportRow& row = core.GetRows()[line];
            // Each group level indents by one line height: level 2 at 24 pixels starts 50 pixels
            // from the left edge.
            dc->DrawText(wxString(row.groupCaption), area.x + 2 + row.level * m_lineHeight, y);
            continue;
        }
        drawLine(y, [&](int number) { return CellText(m_grid, line, number); });
    }
    return true;
}
