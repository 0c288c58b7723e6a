/*
 * Changes a property item's caption or caption colour and redraws that item alone. A null item or
 * an equal value does nothing, and an item without a grid is changed without a redraw.
 */
#include "ui/PropertyGridItemText.h"

#include <wx/propgrid/propgrid.h>

void SetGridItemValueIfChanged(wxPGProperty* item, const wxString& text)
{
    if (!item || item->GetLabel() == text)
        return;
    item->SetLabel(text);
    if (wxPropertyGrid* grid = item->GetGrid())
        grid->RefreshProperty(item);
}

void SetGridItemTextColour(wxPGProperty* item, const wxColour& colour)
{
    if (!item || item->GetCell(0).GetFgCol() == colour)
        return;
    item->GetOrCreateCell(0).SetFgCol(colour);
    if (wxPropertyGrid* grid = item->GetGrid())
        grid->RefreshProperty(item);
}
