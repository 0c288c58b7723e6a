/*
 * Builds the field grid and turns a press on a "+" into a new element. A mouse press is hit-tested
 * against the grid, while PressAdd starts from a line number; both then send the pane itself the
 * same notification, which is handled before the call returns. Its handler looks the row up in the
 * table, has the view's list add the element and redraws the canvas. Grid lines count from 0 and
 * table rows with fields from 1, so the two differ by one.
 */
#include "printing/ui/PaneControls.h"

#include "printing/ui/PrintTemplateDesignView.h"

#include <wx/sizer.h>

wxDEFINE_EVENT(EVT_ADD_TEMPLATE_FIELD, wxCommandEvent);

CPaneControls::CPaneControls(wxWindow* parent, PrintTemplateFieldTable table,
                             CPrintTemplateDesignView* view)
    : wxPanel(parent, wxID_ANY), m_table(table), m_view(view)
{
    m_grid = new wxGrid(this, wxID_ANY);
    // Table row 0 is the heading: 5 rows give 4 lines. An empty table gives -1, which becomes a
    // grid without lines and skips the loop.
    const int lines = static_cast<int>(table.size()) - 1;
    m_grid->CreateGrid(std::max(lines, 0), 2, wxGrid::wxGridSelectRows);
    m_grid->HideRowLabels();
    m_grid->SetColSize(0, 50);
    m_grid->SetColSize(1, 300);
    m_grid->SetColLabelValue(0, wxEmptyString);
    m_grid->SetColLabelValue(1, L"点击前面\"+\"按钮添加显示内容到画布");
    m_grid->SetColLabelAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    m_grid->DisableDragRowSize();
    for (int line = 0; line < lines; ++line) {
        const PrintTemplateField& field = table[line + 1];
        // Each line needs a renderer of its own because it carries the table row. The grid takes
        // over the reference, so nothing is deleted here.
        auto* button = new CPrintFieldsGridCellButton(line + 1);
        m_grid->SetCellRenderer(line, 0, button);
        m_grid->SetCellValue(line, 0, wxString::Format("%d", field.fieldId));
        m_grid->SetCellValue(line, 1, wxString(TemplateFieldListText(field)));
        m_grid->SetReadOnly(line, 1);
    }
    // The "+" cells stay editable so their buttons press; no cell opens an editor.
    m_grid->Bind(wxEVT_GRID_EDITOR_SHOWN, [](wxGridEvent& event) { event.Veto(); });
    // The grid window's own mouse position (the cell event's is shifted by the labels).
    // A quick second click arrives as a double click: it adds again.
    m_grid->GetGridWindow()->Bind(wxEVT_LEFT_DOWN, &CPaneControls::OnGridLeftDown, this);
    m_grid->GetGridWindow()->Bind(wxEVT_LEFT_DCLICK, &CPaneControls::OnGridLeftDown, this);
    Bind(EVT_ADD_TEMPLATE_FIELD, &CPaneControls::OnAddField, this, kAddFieldNotification);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_grid, 1, wxEXPAND);
    SetSizer(sizer);
}

void CPaneControls::OnGridLeftDown(wxMouseEvent& event)
{
    // Lets the grid go on with its own handling of the press, such as selecting the line.
    event.Skip();
    // Cells are found in unscrolled coordinates: with the grid scrolled down by 200 pixels, a
    // press at y 30 lies at 230.
    const wxPoint inGrid = m_grid->CalcUnscrolledPosition(event.GetPosition());
    const wxGridCellCoords coords = m_grid->XYToCell(inGrid);
    const int row = coords.GetRow();
    if (row < 0 || coords.GetCol() != 0)
        return;
    auto* button = dynamic_cast<CPrintFieldsGridCellButton*>(m_grid->GetCellRenderer(row, 0));
    if (!button)
        return;
    const wxRect cell = m_grid->CellToRect(row, 0);
    const bool pressed = button->OnClick(*m_grid, row, 0, inGrid - cell.GetTopLeft());
    // Read before DecRef gives back the reference that GetCellRenderer added; the button is not to
    // be used after that.
    const int tableRow = button->TableRow();
    button->DecRef();
    if (!pressed)
        return;
    wxCommandEvent add(EVT_ADD_TEMPLATE_FIELD, kAddFieldNotification);
    add.SetInt(tableRow);
    ProcessWindowEvent(add);
}

void CPaneControls::PressAdd(int gridRow)
{
    wxCommandEvent add(EVT_ADD_TEMPLATE_FIELD, kAddFieldNotification);
    add.SetInt(gridRow + 1);
    ProcessWindowEvent(add);
}

void CPaneControls::OnAddField(wxCommandEvent& event)
{
    const int tableRow = event.GetInt();
    if (tableRow <= 0 || tableRow >= static_cast<int>(m_table.size()))
        return;
    const PrintTemplateField& field = m_table[tableRow];
    m_view->List().AddElement(field.fieldId, field.label, field.fieldName, field.fontSize,
                              field.kind);
    m_view->RedrawCanvas();
}
