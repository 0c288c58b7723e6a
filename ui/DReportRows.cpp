/*
 * Paints the grid's rows in a window with variable row heights and column widths, and turns mouse
 * and keyboard input into selecting, ticking, editing and expanding. Rows and selection live in
 * the grid's core; this window keeps the measured heights, the Shift anchor, the markup context
 * and the in-place controls last shown. Two numberings are in use: a row's index in GetRows, used
 * by the core and the heights, and its position among the displayed rows, used for scrolling.
 * RowAt and DisplayPosition convert between them. Cached heights must be cleared whenever the
 * font, the columns or the window's width change.
 */
#include "ui/DReportRows.h"

#include "ui/DReportCtrlBase.h"
#include "ui/DReportFooter.h"
#include "ui/DReportHeader.h"
#include "ui/MarkupContext.h"
#include "ui/ReportImageList.h"
#include "ui/ReportRecordItemCustom.h"
#include "ui/ReportTextWrap.h"

#include <optional>
#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/imaglist.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

namespace {

// The low byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
wxColour ToColour(std::uint32_t color)
{
    return wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

constexpr int kCellPadding = 3;
constexpr int kCheckboxSize = 13;
constexpr int kPreviewIndent = 20;
constexpr int kGroupIndent = 16;
constexpr int kExpanderSize = 9;
const wxColour kGridLine(225, 225, 225);
const wxColour kPreviewText(0, 0, 160);
const wxColour kErrorText(200, 0, 0);

// wxDC::DrawText lays every text out a second time to widen the DC's
// bounding box, which the grid never reads: a single-line cell text goes to
// the graphics context directly where the DC has one.
void DrawCellText(wxDC& dc, const wxString& text, int x, int y)
{
    // The direct path is taken only for a transparent background, plain copying and a text without
    // line breaks. Everything else, and a DC without a graphics context, goes through wxDC.
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (context && dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT &&
        dc.GetLogicalFunction() == wxCOPY && text.find('\n') == wxString::npos)
        context->DrawText(text, x, y);
    else
        dc.DrawText(text, x, y);
}

} // namespace

// wxWANTS_CHARS brings the arrow keys to OnKeyDown; without it a parent may use them to move
// between its controls.
CDReportRows::CDReportRows(CDReportCtrlBase* grid)
    : wxHVScrolledWindow(grid, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxWANTS_CHARS | wxBORDER_NONE),
      m_grid(grid)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    // Three pixels above and below the text, but at least 20 in all: a character height of 13
    // gives 20, one of 16 gives 22.
    m_baseRowHeight = std::max(GetCharHeight() + 6, 20);
    Bind(wxEVT_PAINT, &CDReportRows::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CDReportRows::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CDReportRows::OnLeftDClick, this);
    Bind(wxEVT_RIGHT_DOWN, &CDReportRows::OnRightDown, this);
    Bind(wxEVT_RIGHT_UP, &CDReportRows::OnRightUp, this);
    Bind(wxEVT_KEY_DOWN, &CDReportRows::OnKeyDown, this);
    Bind(wxEVT_SIZE, &CDReportRows::OnSize, this);
    SetRowColumnCount(0, 0);
}

// Defined here because deleting the markup context through its unique_ptr needs the complete
// class.
CDReportRows::~CDReportRows() = default;

void CDReportRows::RowsChanged()
{
    size_t rows = m_grid->GetCore().GetRows().size();
    // A height of 0 means "not measured yet"; RowHeight fills it in when first asked. There is one
    // entry for every row, displayed or not. The cache must have its new size before the counts
    // are set below, since the scrolling code then asks for heights.
    m_heights.assign(rows, 0);
    // An anchor past the new end would make the next Shift click select from a row that no longer
    // exists.
    if (m_anchorRow >= int(rows))
        m_anchorRow = -1;
    SetRowColumnCount(m_grid->GetCore().GetDisplayedRows().size(),
                      m_grid->GetVisibleColumns().size());
    Refresh();
}

void CDReportRows::DisplayedRowsChanged()
{
    // Heights are kept per row, so showing a group's rows again costs nothing.
    SetRowCount(m_grid->GetCore().GetDisplayedRows().size());
    Refresh();
}

int CDReportRows::RowAt(size_t position) const
{
    // Positions past the end give -1, which RowHeight answers with the base height.
    const std::vector<int>& displayed = m_grid->GetCore().GetDisplayedRows();
    return position < displayed.size() ? displayed[position] : -1;
}

void CDReportRows::EnsureRowShown(int row)
{
    // A row that is not displayed has no position, and nothing scrolls. A row already in view
    // stays where it is, so moving the focus within the window does not make the list jump.
    int position = m_grid->GetCore().DisplayPosition(row);
    if (position >= 0 && !IsRowVisible(size_t(position)))
        ScrollToRow(size_t(position));
}

void CDReportRows::HeightsChanged()
{
    std::fill(m_heights.begin(), m_heights.end(), 0);
    // RefreshAll recomputes the scrollbar as well as repainting, which a plain Refresh would not
    // do. Rows and columns have separate helpers, so both are called.
    wxVarVScrollHelper::RefreshAll();
    wxVarHScrollHelper::RefreshAll();
}

void CDReportRows::FontChanged()
{
    // The markup context got its font when it was created, so an existing one has to be told of
    // the change. One not yet created takes the new font later.
    if (m_markup)
        m_markup->SetFont(GetFont());
    // This must precede HeightsChanged, whose scroll refresh measures rows from the base height.
    m_baseRowHeight = std::max(GetCharHeight() + 6, 20);
    HeightsChanged();
}

void CDReportRows::ColumnsChanged()
{
    // Word-broken cells wrap at their column's width, so heights measured with the old columns no
    // longer hold.
    std::fill(m_heights.begin(), m_heights.end(), 0);
    SetColumnCount(m_grid->GetVisibleColumns().size());
    wxVarVScrollHelper::RefreshAll();
    wxVarHScrollHelper::RefreshAll();
}

wxCoord CDReportRows::OnGetRowHeight(size_t position) const
{
    return RowHeight(RowAt(position));
}

int CDReportRows::RowHeight(int row) const
{
    if (row < 0 || size_t(row) >= m_heights.size())
        return m_baseRowHeight;
    // The first request measures the row and stores the result, even though this method is const.
    // Later scrolling, painting and hit tests reuse it until something clears the cache.
    if (m_heights[row] == 0)
        m_heights[row] = MeasureRow(m_grid->GetCore().GetRows()[row]);
    return m_heights[row];
}

wxCoord CDReportRows::OnGetColumnWidth(size_t column) const
{
    const std::vector<int>& widths = m_grid->GetColumnWidths();
    return column < widths.size() ? widths[column] : 0;
}

int CDReportRows::MeasureRow(const CReportRow& row) const
{
    // Group rows end here: the code below reads the record, which they do not have.
    if (row.IsGroupRow())
        return m_baseRowHeight + 4;
    const CReportGridCore& core = m_grid->GetCore();
    wxClientDC dc(const_cast<CDReportRows*>(this));
    dc.SetFont(GetFont());
    const int lineHeight = dc.GetCharHeight();
    int height = m_baseRowHeight;
    if (core.IsMultilineView()) {
        const std::vector<int>& visible = m_grid->GetVisibleColumns();
        for (size_t i = 0; i < visible.size(); ++i) {
            const CDReportColumn* column = core.GetColumn(visible[i]);
            const CXTPReportRecordItem* item = row.record->GetItem(column->GetItemIndex());
            if (!item || !column->IsWordBreak() || item->GetCaption().empty())
                continue;
            size_t lines = WrapTextLines(dc, wxString(item->GetCaption()),
                                         int(OnGetColumnWidth(i)) - 2 * kCellPadding)
                               .size();
            // The tallest wrapped cell decides: with a base height of 22 and lines of 16, a
            // three-line cell makes the row 3 * 16 + 6 = 54 high, while a one-line cell leaves it
            // at 22.
            height = std::max(height, int(lines) * lineHeight + 6);
        }
    }
    const CXTPReportRecordItemPreview* preview = row.record->GetItemPreview();
    // The preview's height comes on top of the cells. It is measured at the same width
    // DrawRecordRow draws it with, so the lines counted here are the lines painted there.
    if (core.IsPreviewMode() && preview && !preview->GetPreviewText().empty())
        height += PreviewHeight(preview->GetPreviewText(),
                                GetClientSize().x - kPreviewIndent - kCellPadding);
    return height;
}

bool CDReportRows::IsMarkupPreview(const std::wstring& text) const
{
    // Only the first character is looked at. A text that starts with "<" but does not parse is
    // still measured and drawn as plain text by the callers.
    return m_grid->IsMarkupEnabled() && !text.empty() && text[0] == L'<';
}

int CDReportRows::PreviewHeight(const std::wstring& text, int width) const
{
    if (IsMarkupPreview(text)) {
        auto* self = const_cast<CDReportRows*>(this);
        // The context is created on first use, so a grid without markup texts never makes one.
        if (!self->m_markup)
            self->m_markup = std::make_unique<CMarkupContext>(GetFont());
        if (MarkupDocumentPtr document = self->m_markup->Parse(text)) {
            // The width is kept at 1 or more, since a very narrow window makes it negative; the
            // height is left unlimited so that the text reports what it needs.
            const MarkupSize size =
                self->m_markup->Measure(*document, {double(std::max(width, 1)), kMarkupInfinity});
            // Rounded to the nearest pixel, plus 4 for the space around the preview: 30.6 becomes
            // 35. The plain text below gets the same 4, so two lines of 16 take 36.
            return int(size.height + 0.5) + 4;
        }
    }
    wxClientDC dc(const_cast<CDReportRows*>(this));
    dc.SetFont(GetFont());
    return int(WrapTextLines(dc, wxString(text), width).size()) * dc.GetCharHeight() + 4;
}

int CDReportRows::HitTestRow(const wxPoint& point) const
{
    if (point.y < 0)
        return -1;
    const size_t count = m_grid->GetCore().GetDisplayedRows().size();
    int y = 0;
    // Heights are added up from the first visible row, which always starts at y 0. With rows of 20
    // and 54, y 30 falls in the second. The result is a row index, not a display position, and the
    // space under the last row gives -1.
    for (size_t position = GetVisibleRowsBegin(); position < count; ++position) {
        int h = OnGetRowHeight(position);
        if (point.y < y + h)
            return RowAt(position);
        y += h;
        if (y > GetClientSize().y)
            break;
    }
    return -1;
}

int CDReportRows::ColumnLeft(int visibleIndex) const
{
    // Scrolling goes by whole columns, so the first visible one is at x 0 and those scrolled away
    // have negative positions. With widths 80, 60 and 100 and the second column first in view, the
    // left edges are -80, 0 and 60.
    int begin = int(GetVisibleColumnsBegin());
    int x = 0;
    for (int i = begin; i < visibleIndex; ++i)
        x += OnGetColumnWidth(i);
    for (int i = visibleIndex; i < begin; ++i)
        x -= OnGetColumnWidth(i);
    return x;
}

int CDReportRows::HitTestColumn(int x) const
{
    const std::vector<int>& visible = m_grid->GetVisibleColumns();
    int left = ColumnLeft(0);
    for (size_t i = 0; i < visible.size(); ++i) {
        int width = OnGetColumnWidth(i);
        // The right edge belongs to the next column, so neighbours never both match. The result is
        // the column's number in the core, not its place among the visible ones.
        if (x >= left && x < left + width)
            return visible[i];
        left += width;
    }
    return -1;
}

wxRect CDReportRows::GetRowRect(int row) const
{
    int position = m_grid->GetCore().DisplayPosition(row);
    // A row that is not displayed has no place in the window and gets an empty rectangle.
    if (position < 0)
        return wxRect();
    int y = 0;
    for (int p = int(GetVisibleRowsBegin()); p < position; ++p)
        y += OnGetRowHeight(size_t(p));
    // For a row scrolled off the top this loop gives a negative y; for one in view or below, it
    // does not run.
    for (int p = position; p < int(GetVisibleRowsBegin()); ++p)
        y -= OnGetRowHeight(size_t(p));
    return wxRect(0, y, GetClientSize().x, RowHeight(row));
}

wxRect CDReportRows::ExpanderRect(const CReportRow& row, const wxRect& rowRect) const
{
    // Each grouping level moves the box 16 pixels right: at level 2 it starts at 3 + 32 = 35, less
    // the horizontal scroll.
    int x = rowRect.x + kCellPadding + row.level * kGroupIndent - GetHorizontalOffset();
    return wxRect(x, rowRect.y + (rowRect.height - kExpanderSize) / 2, kExpanderSize,
                  kExpanderSize);
}

int CDReportRows::GetHorizontalOffset() const
{
    // The first column's left edge is 0 or negative, so this is the width scrolled away. The
    // header subtracts it to keep its captions above the cells.
    return -ColumnLeft(0);
}

void CDReportRows::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    DrawRows(dc);
}

void CDReportRows::DrawRows(wxDC& dc)
{
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetFont(GetFont());
    const CReportGridCore& core = m_grid->GetCore();
    const std::vector<CReportRow>& rows = core.GetRows();
    const wxSize client = GetClientSize();
    if (rows.empty()) {
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        wxSize extent = dc.GetTextExtent(m_grid->GetEmptyGridText());
        dc.DrawText(m_grid->GetEmptyGridText(), (client.x - extent.x) / 2, 10);
    }
    std::unordered_set<wxWindow*> placed;
    const size_t displayed = core.GetDisplayedRows().size();
    int y = 0;
    // Only rows in view are drawn, including one cut off by the lower edge. Rows not measured
    // before are measured here.
    for (size_t position = GetVisibleRowsBegin(); position < displayed && y < client.y;
         ++position) {
        const size_t index = size_t(RowAt(position));
        int height = RowHeight(int(index));
        wxRect rect(0, y, client.x, height);
        if (rows[index].IsGroupRow()) {
            DrawGroupRow(dc, rows[index], rect, core.IsRowSelected(int(index)));
        } else {
            DrawRecordRow(dc, rows[index], int(index), rect, placed);
            // The texts were made for the paint; the next one makes them again.
            rows[index].record->ReleaseCellItems();
        }
        y += height;
    }
    // In-place controls of rows that scrolled away must not stay on screen.
    for (const wxWeakRef<wxWindow>& control : m_placedControls)
        if (control && !placed.count(control.get()))
            control->Hide();
    // These are weak references because a control may be destroyed before the next paint; it then
    // reads as null and the loop above skips it.
    m_placedControls.assign(placed.begin(), placed.end());
    // The header takes its horizontal position from this window, so it is repainted along with the
    // rows and follows each scroll.
    if (m_grid->GetHeader())
        m_grid->GetHeader()->Refresh(false);
    if (m_grid->GetFooter() && m_grid->GetFooter()->IsShown())
        m_grid->GetFooter()->Refresh(false);
}

void CDReportRows::DrawGroupRow(wxDC& dc, const CReportRow& row, const wxRect& rect, bool selected)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)
                                 : wxColour(240, 243, 248)));
    dc.DrawRectangle(rect);
    dc.SetPen(wxPen(wxColour(120, 140, 180)));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight(), rect.GetBottom());
    // The expander: a boxed minus while the rows beneath show, a plus when collapsed.
    const wxRect box = ExpanderRect(row, rect);
    dc.SetPen(wxPen(wxColour(120, 140, 180)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(box);
    dc.SetPen(*wxBLACK_PEN);
    const wxPoint centre(box.x + box.width / 2, box.y + box.height / 2);
    dc.DrawLine(box.x + 2, centre.y, box.GetRight() - 1, centre.y);
    if (!row.expanded)
        dc.DrawLine(centre.x, box.y + 2, centre.x, box.GetBottom() - 1);

    wxFont bold = dc.GetFont().Bold();
    // The bold font is set before the count is measured, since the width must be that of the text
    // as drawn. The changer restores the old font on every return.
    wxDCFontChanger font(dc, bold);
    dc.SetTextForeground(selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                                  : *wxBLACK);
    const int x = box.GetRight() + 1 + kCellPadding;
    const wxString count = wxString::Format(" (%d)", row.recordCount);
    if (m_grid->IsMarkupEnabled() && !row.groupCaption.empty() && row.groupCaption[0] == L'<') {
        // A markup heading, its row count at the right end of the row.
        const int countX = std::max(rect.GetRight() - dc.GetTextExtent(count).x - kCellPadding, x);
        if (DrawMarkup(dc, row.groupCaption, wxRect(x, rect.y, countX - x, rect.height))) {
            dc.DrawText(count, countX, rect.y + (rect.height - dc.GetCharHeight()) / 2);
            return;
        }
    }
    // Plain captions come here, and so do markup captions that failed to parse.
    dc.DrawText(wxString(row.groupCaption) + count, x,
                rect.y + (rect.height - dc.GetCharHeight()) / 2);
}

void CDReportRows::DrawRecordRow(wxDC& dc, const CReportRow& row, int rowIndex, const wxRect& rect,
                                 std::unordered_set<wxWindow*>& placed)
{
    const CReportGridCore& core = m_grid->GetCore();
    const bool selected = core.IsRowSelected(rowIndex);
    const bool error = row.record->m_errorMark != 0;
    // The selection's text colour wins over the error colour, which would be hard to read on the
    // highlight.
    const wxColour text = selected ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT)
                          : error  ? kErrorText
                                   : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    if (selected) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(rect);
    }
    const CXTPReportRecordItemPreview* preview = row.record->GetItemPreview();
    const bool showPreview = core.IsPreviewMode() && preview && !preview->GetPreviewText().empty();
    int cellsHeight = rect.height;
    const int previewWidth = rect.width - kPreviewIndent - kCellPadding;
    const int previewHeight =
        showPreview ? PreviewHeight(preview->GetPreviewText(), previewWidth) : 0;
    // The preview takes the bottom of the row and the cells get the rest: a row of 90 with a
    // preview of 36 leaves 54 for the cells.
    cellsHeight -= previewHeight;

    DrawCells(dc, *row.record, wxRect(rect.x, rect.y, rect.width, cellsHeight), selected, text,
              placed, row.number);
    if (showPreview) {
        wxDCTextColourChanger colour(dc, selected || error ? text : kPreviewText);
        int lineY = rect.y + cellsHeight + 2;
        const std::wstring& previewText = preview->GetPreviewText();
        const wxRect previewRect(kPreviewIndent, lineY, previewWidth, previewHeight - 4);
        // When the markup does not parse, nothing has been drawn yet, and the same text is wrapped
        // and drawn as plain lines.
        if (!IsMarkupPreview(previewText) || !DrawMarkup(dc, previewText, previewRect)) {
            for (const wxString& line : WrapTextLines(dc, wxString(previewText), previewWidth)) {
                dc.DrawText(line, kPreviewIndent, lineY);
                lineY += dc.GetCharHeight();
            }
        }
    }
    dc.SetPen(wxPen(kGridLine));
    dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight(), rect.GetBottom());
    if (core.GetFocusedRow() == rowIndex && HasFocus())
        wxRendererNative::Get().DrawFocusRect(this, dc, rect);
}

void CDReportRows::DrawCells(wxDC& dc, CDReportRecordBase& record, const wxRect& rect,
                             bool selected, const wxColour& text,
                             std::unordered_set<wxWindow*>& placed, int rowNumber)
{
    const CReportGridCore& core = m_grid->GetCore();
    const std::vector<int>& visible = m_grid->GetVisibleColumns();
    // Asked once a row: the DC measures a text for it.
    const int lineHeight = dc.GetCharHeight();
    int x = 0;
    // Drawing starts at the first visible column at x 0, in step with ColumnLeft, and stops at the
    // right edge.
    for (size_t i = GetVisibleColumnsBegin(); i < visible.size() && x < rect.width; ++i) {
        const CDReportColumn* column = core.GetColumn(visible[i]);
        const int width = int(OnGetColumnWidth(i));
        wxRect cell(x, rect.y, width, rect.height);
        // The position advances before the checks below, so a column without an item leaves a gap
        // instead of shifting the cells after it.
        x += width;
        CXTPReportRecordItem* item = record.GetItem(column->GetItemIndex());
        if (!item)
            continue;
        if (item == &record.m_rowNumber) {
            // Footer rows carry no number.
            if (rowNumber <= 0)
                continue;
            // The number belongs to the row rather than to the record, so it is written into the
            // record's item just before drawing.
            record.m_rowNumber.SetCaption(std::to_wstring(rowNumber));
        }
        // A selected row keeps the selection's colours.
        if (!selected && item->GetBackgroundColor() != kReportColorDefault) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(ToColour(item->GetBackgroundColor())));
            dc.DrawRectangle(cell);
        }
        const bool ownText = !selected && item->GetTextColor() != kReportColorDefault;
        // The optional keeps the bold font for this cell alone: its destructor restores the normal
        // font at the end of the pass. Only a bold cell pays for measuring its line height again.
        std::optional<wxDCFontChanger> bold;
        if (item->IsBold())
            bold.emplace(dc, dc.GetFont().Bold());
        DrawItem(dc, item, cell, column->IsWordBreak(),
                 ownText ? ToColour(item->GetTextColor()) : text,
                 bold ? dc.GetCharHeight() : lineHeight);
        dc.SetPen(wxPen(kGridLine));
        dc.DrawLine(cell.GetRight(), cell.GetTop(), cell.GetRight(), cell.GetBottom() + 1);
        if (auto* custom = dynamic_cast<CReportRecordItemCustom*>(item)) {
            custom->OnDrawCaption(this, cell);
            // Controls noted here count as in view; DrawRows hides the ones from the last paint
            // that are missing from this set.
            if (custom->GetControl())
                placed.insert(custom->GetControl());
        }
    }
}

void CDReportRows::DrawFooterRows(wxDC& dc, const wxSize& client)
{
    dc.SetBackground(wxBrush(wxColour(240, 243, 248)));
    dc.Clear();
    dc.SetFont(GetFont());
    wxFont bold = dc.GetFont().Bold();
    wxDCFontChanger font(dc, bold);
    std::unordered_set<wxWindow*> placed;
    int y = 0;
    for (const auto& record : m_grid->GetCore().GetFooterRecords()) {
        wxRect rect(0, y, client.x, m_baseRowHeight);
        // Sharing DrawCells with the rows keeps the footer's cells under their columns, with the
        // same horizontal scroll. Footer rows are never selected, and the 0 says that they have no
        // row number.
        DrawCells(dc, *record, rect, false, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT),
                  placed, 0);
        record->ReleaseCellItems();
        dc.SetPen(wxPen(kGridLine));
        dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight(), rect.GetBottom());
        // Footer rows are not measured: each takes the base height, whatever its texts.
        y += m_baseRowHeight;
    }
}

void CDReportRows::DrawItem(wxDC& dc, CXTPReportRecordItem* item, const wxRect& cell,
                            bool wordBreak, const wxColour& textColour, int lineHeight)
{
    // Texts, boxes and icons may be wider than the column; clipping keeps them out of the next
    // cell.
    wxDCClipper clip(dc, cell);
    // x moves right past each part drawn: the text starts 3 pixels into a bare cell, 19 after a
    // check box and 38 after a box and an icon.
    int x = cell.x + kCellPadding;
    if (item->HasCheckbox()) {
        // Centring within the base height keeps the box beside the first line of a tall row: with
        // a base of 22 and a cell of 54 it sits 4 pixels down, not 20.
        wxRect box(x, cell.y + (std::min(cell.height, m_baseRowHeight) - kCheckboxSize) / 2,
                   kCheckboxSize, kCheckboxSize);
        wxRendererNative::Get().DrawCheckBox(this, dc, box,
                                             item->IsChecked() ? wxCONTROL_CHECKED : 0);
        x += kCheckboxSize + kCellPadding;
    }
    // A negative index means no icon, and one past the end of the image list is ignored; neither
    // takes up space.
    if (item->GetIconIndex() >= 0 && item->GetIconIndex() < kReportImageCount) {
        GetReportImageList()->Draw(item->GetIconIndex(), dc, x,
                                   cell.y + (std::min(cell.height, m_baseRowHeight) - 16) / 2,
                                   wxIMAGELIST_DRAW_TRANSPARENT);
        x += 16 + kCellPadding;
    }
    const std::wstring& caption = item->GetCaption();
    if (caption.empty())
        return;
    dc.SetTextForeground(textColour);
    // Reading the first character relies on the empty caption having returned above. If the markup
    // does not parse, the caption is drawn as plain text below.
    if (m_grid->IsMarkupEnabled() && caption[0] == L'<' &&
        DrawMarkup(dc, caption, wxRect(x, cell.y, cell.GetRight() - x, cell.height)))
        return;
    if (!wordBreak) {
        // Lay out no more of a long text than can show in the cell.
        size_t visibleChars = size_t(std::max(cell.GetRight() - x, 0)) / 2 + 1;
        // Counting on at least 2 pixels a character, 100 pixels of room keep 51 characters; the
        // clipper cuts off what still sticks out.
        wxString text(caption.data(), std::min(caption.size(), visibleChars));
        DrawCellText(dc, text, x,
                     cell.y + (std::min(cell.height, m_baseRowHeight) - lineHeight) / 2);
        return;
    }
    // This is the upper half of the 6 pixels that MeasureRow adds to the wrapped lines.
    int y = cell.y + 3;
    for (const wxString& line :
         WrapTextLines(dc, wxString(caption), cell.GetRight() - x - kCellPadding)) {
        DrawCellText(dc, line, x, y);
        y += lineHeight;
    }
}

bool CDReportRows::DrawMarkup(wxDC& dc, const std::wstring& caption, const wxRect& rect)
{
    if (!m_markup)
        m_markup = std::make_unique<CMarkupContext>(GetFont());
    MarkupDocumentPtr document = m_markup->Parse(caption);
    // False means that nothing was drawn, which lets callers fall back to plain text.
    if (!document)
        return false;
    m_markup->Render(dc, m_markup->Arrange(*document, rect));
    return true;
}

void CDReportRows::OnLeftDown(wxMouseEvent& event)
{
    // Clicking must bring the keyboard here, or the arrow keys would still go to the control used
    // before.
    SetFocus();
    const wxPoint point = event.GetPosition();
    int row = HitTestRow(point);
    if (row < 0)
        return;
    CReportGridCore& core = m_grid->GetCore();
    // A press on the expander only opens or closes the group. It returns before the selection,
    // focus and anchor are touched.
    if (IsOnExpander(row, point)) {
        m_grid->SetGroupExpanded(row, !core.GetRows()[row].expanded);
        return;
    }
    CDReportRecordBase* record = core.GetRows()[row].record;
    int columnNumber = HitTestColumn(point.x);
    // A group row has no record and skips the cell handling, but it can still be selected below.
    if (record && columnNumber >= 0) {
        const std::vector<int>& visible = m_grid->GetVisibleColumns();
        size_t position = std::find(visible.begin(), visible.end(), columnNumber) - visible.begin();
        const CDReportColumn* column = core.GetColumn(columnNumber);
        CXTPReportRecordItem* item = record->GetItem(column->GetItemIndex());
        wxRect rowRect = GetRowRect(row);
        wxRect cell(ColumnLeft(int(position)), rowRect.y, int(OnGetColumnWidth(position)),
                    rowRect.height);
        // The box answers over its padding too: a press in the first 19 pixels of the cell (3 + 13
        // + 3) switches it, and the rest of the cell counts as a click on the item.
        if (item && item->HasCheckbox() && point.x < cell.x + kCellPadding * 2 + kCheckboxSize) {
            item->SetChecked(!item->IsChecked());
            // Tick-column boxes are the grid's own; other boxes tell the owner.
            if (item != &record->m_tick)
                m_grid->OnItemChecked(record);
            else
                m_grid->OnTickSwitched(*record);
        } else if (item) {
            // The right and bottom edges are passed one past the last pixel, while wxRect reports
            // the last pixel itself, hence the + 1.
            item->OnClick(
                {item,
                 {point.x, point.y},
                 {cell.GetLeft(), cell.GetTop(), cell.GetRight() + 1, cell.GetBottom() + 1}});
        }
    }
    if (event.ControlDown()) {
        core.SelectRow(row, !core.IsRowSelected(row));
    } else if (event.ShiftDown() && m_anchorRow >= 0) {
        // Shift replaces the selection with the range from the anchor, so a smaller range drops
        // the rows outside it.
        core.ClearSelection();
        core.SelectRange(m_anchorRow, row);
    } else {
        core.SelectOnly(row);
    }
    // The anchor stays put during Shift clicks: from row 4, Shift on 7 selects 4 to 7, and then
    // Shift on 6 selects 4 to 6.
    if (!event.ShiftDown())
        m_anchorRow = row;
    int before = core.GetFocusedRow();
    core.SetFocusedRow(row);
    Refresh();
    if (before != row)
        m_grid->OnSelectionChanged();
    // Editing starts last, when the row is already selected and focused. With Ctrl or Shift held
    // the click is for selecting only.
    if (record && columnNumber >= 0 && !event.ControlDown() && !event.ShiftDown())
        m_grid->EditItem(row, columnNumber);
}

bool CDReportRows::IsOnExpander(int row, const wxPoint& point) const
{
    const std::vector<CReportRow>& rows = m_grid->GetCore().GetRows();
    // Rows outside the list and record rows answer false, so callers may pass a hit-test result as
    // it is. For group rows the 9-pixel box is widened to 13.
    if (row < 0 || row >= int(rows.size()) || !rows[row].IsGroupRow())
        return false;
    // A little slack around the box: it is small.
    return ExpanderRect(rows[row], GetRowRect(row)).Inflate(2).Contains(point);
}

void CDReportRows::OnLeftDClick(wxMouseEvent& event)
{
    int row = HitTestRow(event.GetPosition());
    // The press before the double click already switched the expander.
    if (row < 0 || IsOnExpander(row, event.GetPosition()))
        return;
    // An editor that opens uses up the double click; only otherwise is it passed to the grid as a
    // row double click.
    if (!m_grid->EditItem(row, HitTestColumn(event.GetPosition().x)))
        m_grid->OnRowDoubleClick(row);
}

void CDReportRows::OnRightDown(wxMouseEvent& event)
{
    // The context menu acts on the selection: a press on a row outside it
    // makes that row the selection first.
    SetFocus();
    int row = HitTestRow(event.GetPosition());
    if (row >= 0 && !m_grid->GetCore().IsRowSelected(row)) {
        m_anchorRow = row;
        m_grid->FocusRow(row);
    }
}

void CDReportRows::OnRightUp(wxMouseEvent& event)
{
    // A right button released outside the window, after dragging off it, is dropped.
    if (wxRect(GetClientSize()).Contains(event.GetPosition()))
        m_grid->OnRowsRightUp(event.GetPosition());
}

void CDReportRows::MoveFocus(int position, bool extend)
{
    CReportGridCore& core = m_grid->GetCore();
    int count = int(core.GetDisplayedRows().size());
    // With no rows the clamp below would have an upper bound of -1, under its lower one, which
    // std::clamp does not allow.
    if (count == 0)
        return;
    // Callers may overshoot either end: position -2 goes to the first row, and a page past the end
    // goes to the last.
    const int row = RowAt(size_t(std::clamp(position, 0, count - 1)));
    // Extending leaves the anchor where it is, so holding Shift and moving back shrinks the range
    // again.
    if (extend && m_anchorRow >= 0) {
        core.ClearSelection();
        core.SelectRange(m_anchorRow, row);
        int before = core.GetFocusedRow();
        core.SetFocusedRow(row);
        EnsureRowShown(row);
        Refresh();
        if (before != row)
            m_grid->OnSelectionChanged();
        return;
    }
    // Without Shift, or with no anchor to extend from, the row reached becomes the new anchor.
    m_anchorRow = row;
    m_grid->FocusRow(row);
}

void CDReportRows::OnKeyDown(wxKeyEvent& event)
{
    const CReportGridCore& core = m_grid->GetCore();
    const int focusedRow = core.GetFocusedRow();
    // The keys move by display position, so rows in collapsed groups are stepped over. With no
    // focused row this is -1, and Down then goes to position 0, the first row.
    const int focused = focusedRow >= 0 ? core.DisplayPosition(focusedRow) : -1;
    const bool onGroup = focusedRow >= 0 && core.GetRows()[focusedRow].IsGroupRow();
    // A page is one row less than fits, so one row stays in view for orientation: 10 visible rows
    // move by 9. The minimum of 1 keeps the keys working when a single tall row fills the window.
    const int page = std::max(1, int(GetVisibleRowsEnd() - GetVisibleRowsBegin()) - 1);
    const bool shift = event.ShiftDown();
    switch (event.GetKeyCode()) {
    case '+':
    case '=': // the unshifted plus key
    case WXK_ADD:
    case WXK_NUMPAD_ADD:
    case WXK_RIGHT:
        // Only a group row can be opened or closed; on other rows the key is passed on for default
        // handling.
        if (!onGroup) {
            event.Skip();
            break;
        }
        m_grid->SetGroupExpanded(focusedRow, true);
        break;
    case '-':
    case WXK_SUBTRACT:
    case WXK_NUMPAD_SUBTRACT:
    case WXK_LEFT:
        if (!onGroup) {
            event.Skip();
            break;
        }
        m_grid->SetGroupExpanded(focusedRow, false);
        break;
    case WXK_UP:
        MoveFocus(focused - 1, shift);
        break;
    case WXK_DOWN:
        MoveFocus(focused + 1, shift);
        break;
    case WXK_PAGEUP:
        MoveFocus(focused - page, shift);
        break;
    case WXK_PAGEDOWN:
        MoveFocus(focused + page, shift);
        break;
    case WXK_HOME:
        MoveFocus(0, shift);
        break;
    case WXK_END:
        MoveFocus(int(core.GetDisplayedRows().size()) - 1, shift);
        break;
    case WXK_F2:
        // The first editable column of the focused row.
        for (int columnNumber : m_grid->GetVisibleColumns())
            if (m_grid->EditItem(focusedRow, columnNumber))
                break;
        // The break inside the loop ends only the search for a column; this one leaves the switch.
        break;
    default:
        event.Skip();
    }
}

void CDReportRows::OnSize(wxSizeEvent& event)
{
    // Wrapped previews depend on the width, and so do automatically sized columns.
    std::fill(m_heights.begin(), m_heights.end(), 0);
    // The heights are cleared first, so rows measured during or after the width update use the new
    // size.
    m_grid->UpdateColumnWidths();
    event.Skip();
}
