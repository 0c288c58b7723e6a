#pragma once

// CPaneProperties: the template designer's property pane. A property grid
// over one element (the one the canvas last showed): its field's label,
// the title, fixed text or picture path, the goods-list columns, the
// rectangle, the font size and for barcode fields text or barcode. Each
// edit goes straight into the element and marks the template modified; the
// canvas repaints where the drawing changes. An element whose field is not
// in the frame's table shows nothing. UI thread only.

#include "printing/PrintTemplateFields.h"

#include <wx/panel.h>
#include <wx/propgrid/propgrid.h>

class CPrintTemplateDesignViewInterface;

namespace PaneItem {
constexpr int Name = 1;
constexpr int Title = 2;
constexpr int Position = 4;
constexpr int FontSize = 8;
constexpr int PrintType = 16;
constexpr int GoodsColumns = 64;
} // namespace PaneItem

class CPaneProperties : public wxPanel {
public:
    CPaneProperties(wxWindow* parent, PrintTemplateFieldTable table);

    void SetView(CPrintTemplateDesignViewInterface* view) { m_view = view; }

    /// Rebuilds the grid for the element, or empties it for null.
    virtual void ShowElement(_tag_PrintElement* element);
    /// Writes the element's rectangle into the position item when it is the
    /// element shown.
    virtual void UpdatePosition(_tag_PrintElement* element);

    _tag_PrintElement* ShownElement() const { return m_element; }
    wxPropertyGrid* Grid() const { return m_grid; }
    wxPGProperty* Item(int id) const;

private:
    void OnChanged(wxPropertyGridEvent& event);

    PrintTemplateFieldTable m_table;
    CPrintTemplateDesignViewInterface* m_view = nullptr;
    wxPropertyGrid* m_grid;
    _tag_PrintElement* m_element = nullptr;
};
