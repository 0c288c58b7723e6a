#pragma once

// CPaneControls: the template designer's field list. A grid with one line
// per field of the frame's table, the heading row as the column labels
// (the hint how to add fields); the first cell of a line carries a "+"
// button (CPrintFieldsGridCellButton) whose press sends the pane the
// notification kAddFieldNotification with the line's table row, on which
// the pane puts a new element of that field on the canvas. A field may be
// added any number of times. UI thread only.

#include "printing/PrintTemplateFields.h"
#include "ui/GridCellButton.h"

#include <wx/event.h>
#include <wx/grid.h>
#include <wx/panel.h>

class CPrintTemplateDesignView;

/// Sent by a field's "+" cell; the event's int is the table row.
wxDECLARE_EVENT(EVT_ADD_TEMPLATE_FIELD, wxCommandEvent);

/// The "+" cell of one field: shows the field id and keeps its table row.
class CPrintFieldsGridCellButton : public CGridCellButton {
public:
    explicit CPrintFieldsGridCellButton(int tableRow) : m_tableRow(tableRow) {}
    wxGridCellRenderer* Clone() const override
    {
        return new CPrintFieldsGridCellButton(m_tableRow);
    }
    int TableRow() const { return m_tableRow; }

private:
    int m_tableRow;
};

class CPaneControls : public wxPanel {
public:
    static constexpr int kAddFieldNotification = 4025;

    CPaneControls(wxWindow* parent, PrintTemplateFieldTable table, CPrintTemplateDesignView* view);

    wxGrid* Grid() const { return m_grid; }
    /// Presses the "+" of the grid line (what a click on it does).
    void PressAdd(int gridRow);

private:
    void OnGridLeftDown(wxMouseEvent& event);
    void OnAddField(wxCommandEvent& event);

    PrintTemplateFieldTable m_table;
    CPrintTemplateDesignView* m_view;
    wxGrid* m_grid;
};
