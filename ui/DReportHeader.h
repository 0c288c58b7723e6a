#pragma once

// The grid's column header and group box. The header draws the captions and
// sort marks, resizes columns by their right border, sorts on a click, ticks
// every row on a press over the tick column and offers the column menu (the
// last two only while the program's own header is installed). The group box
// above it shows the grouping order; a click on a grouped column removes it.

#include <cstddef>
#include <wx/window.h>

class CDReportCtrlBase;

class CDReportHeader : public wxWindow {
public:
    explicit CDReportHeader(CDReportCtrlBase* grid);
    ~CDReportHeader() override;
    /// The column number under a header x, or -1.
    int HitTestColumn(int x) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void StartCapture();
    /// Column number whose right border is within reach of x, or -1.
    int BorderAt(int x) const;
    /// Position of a visible column among the visible ones.
    size_t VisiblePosition(int columnIndex) const;

    CDReportCtrlBase* m_grid;
    int m_resizing = -1; // column number being resized
    int m_resizeStartX = 0;
    int m_resizeStartWidth = 0;
    int m_pressed = -1; // column number pressed for sorting
};

class CDReportGroupBox : public wxWindow {
public:
    explicit CDReportGroupBox(CDReportCtrlBase* grid);
    /// The grouping-order position under a point, or -1.
    int HitTestEntry(const wxPoint& point) const;

private:
    wxRect EntryRect(int position) const;
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    CDReportCtrlBase* m_grid;
};
