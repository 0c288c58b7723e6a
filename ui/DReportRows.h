#pragma once

// The rows area of CDReportCtrlBase: a virtual window scrolled by rows and by
// visible columns. It draws only the rows on screen, reading them from the
// grid's row list; row heights grow for preview lines and, in the multi-line
// view, for wrapped text, and are measured only for rows that are shown.

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>
#include <wx/vscroll.h>
#include <wx/weakref.h>

class CDReportCtrlBase;
class CDReportRecordBase;
class CMarkupContext;
struct CReportRow;
class CXTPReportRecordItem;
class CXTPReportRecordItemText;
class wxTextCtrl;

class CDReportRows : public wxHVScrolledWindow {
public:
    explicit CDReportRows(CDReportCtrlBase* grid);
    ~CDReportRows() override;

    /// The row list changed: forget measured heights and recount.
    void RowsChanged();
    /// A group row was expanded or collapsed: recount the displayed rows.
    void DisplayedRowsChanged();
    /// Scrolls a displayed row into view.
    void EnsureRowShown(int row);
    /// The row index at a display position, or -1.
    int RowAt(size_t position) const;
    /// Whether a point lies on a group row's expander.
    bool IsOnExpander(int row, const wxPoint& point) const;
    /// Heights may have changed (preview, multi-line, font): re-measure.
    void HeightsChanged();
    /// The font changed: new base row height, re-measure.
    void FontChanged();
    /// Column widths or visibility changed.
    void ColumnsChanged();

    int HitTestRow(const wxPoint& point) const;
    /// The visible column (its column number) at x, or -1.
    int HitTestColumn(int x) const;
    /// Left edge of a visible column in window coordinates.
    int ColumnLeft(int visibleIndex) const;
    /// The rectangle of a row in window coordinates; empty for a hidden row.
    wxRect GetRowRect(int row) const;
    /// Horizontal scroll offset in pixels (the header follows it).
    int GetHorizontalOffset() const;
    int GetBaseRowHeight() const { return m_baseRowHeight; }
    /// Draws the rows on screen into dc: what a paint does.
    void DrawRows(wxDC& dc);
    /// Draws the grid's footer rows into dc (the footer window's paint),
    /// over the same columns and horizontal scroll as the rows.
    void DrawFooterRows(wxDC& dc, const wxSize& client);

private:
    wxCoord OnGetRowHeight(size_t position) const override;
    int RowHeight(int row) const;
    wxRect ExpanderRect(const CReportRow& row, const wxRect& rowRect) const;
    wxCoord OnGetColumnWidth(size_t column) const override;

    int MeasureRow(const CReportRow& row) const;
    /// A preview text drawn as markup (markup on, a leading '<').
    bool IsMarkupPreview(const std::wstring& text) const;
    /// The preview line's height for a width: markup as it lays out, plain
    /// text by its wrapped lines.
    int PreviewHeight(const std::wstring& text, int width) const;
    void OnPaint(wxPaintEvent& event);
    void DrawRecordRow(wxDC& dc, const CReportRow& row, int rowIndex, const wxRect& rect,
                       std::unordered_set<wxWindow*>& placed);
    void DrawGroupRow(wxDC& dc, const CReportRow& row, const wxRect& rect, bool selected);
    /// Draws a record's cells over the visible columns; rowNumber 0 leaves
    /// the row-number cell blank.
    void DrawCells(wxDC& dc, CDReportRecordBase& record, const wxRect& rect, bool selected,
                   const wxColour& text, std::unordered_set<wxWindow*>& placed, int rowNumber);
    /// lineHeight: the character height of the DC's font.
    void DrawItem(wxDC& dc, CXTPReportRecordItem* item, const wxRect& cell, bool wordBreak,
                  const wxColour& textColour, int lineHeight);
    /// Draws a markup caption; false when it does not parse.
    bool DrawMarkup(wxDC& dc, const std::wstring& caption, const wxRect& rect);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    /// Focuses the row at a display position; extend selects from the anchor.
    void MoveFocus(int position, bool extend);
    /// The rectangle of a visible column's cell in a row; empty when hidden.

    CDReportCtrlBase* m_grid;
    std::unique_ptr<CMarkupContext> m_markup; // made on the first markup caption
    int m_baseRowHeight = 20;
    int m_anchorRow = -1;
    mutable std::vector<int> m_heights; // per row index; 0 = not yet measured
    // In-place controls placed by the last paint; weak, their items own them.
    std::vector<wxWeakRef<wxWindow>> m_placedControls;
};
