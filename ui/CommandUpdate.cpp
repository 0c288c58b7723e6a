#include "ui/CommandUpdate.h"

#include <wx/aui/auibar.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

bool IsCommandUpdate(const wxUpdateUIEvent& event)
{
    wxObject* source = event.GetEventObject();
    if (wxDynamicCast(source, wxMenu))
        return true;
    // A bar asks for its tools and, under its own id, for itself.
    if (auto* bar = wxDynamicCast(source, wxToolBarBase))
        return event.GetId() != bar->GetId();
    if (auto* bar = wxDynamicCast(source, wxAuiToolBar))
        return event.GetId() != bar->GetId();
    return false;
}
