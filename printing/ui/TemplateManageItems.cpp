#include "printing/ui/TemplateManageItems.h"

#include "common/SystemHelpers.h"
#include "printing/ui/PrintTemplateDesignFrame.h"

#include <wx/display.h>
#include <wx/propgrid/props.h>

wxString TemplateItemName(int id)
{
    return wxString::Format("%d", id);
}

wxPGProperty* AddNumberPairItem(wxPropertyGrid* grid, wxPGProperty* parent, const wchar_t* caption,
                                int id, const wchar_t* first, const wchar_t* second)
{
    wxPGProperty* item = grid->AppendIn(
        parent, new wxStringProperty(caption, TemplateItemName(id), wxS("<composed>")));
    grid->AppendIn(item, new wxIntProperty(first, "a", 0));
    grid->AppendIn(item, new wxIntProperty(second, "b", 0));
    return item;
}

void SetNumberPair(wxPGProperty* item, int first, int second)
{
    item->Item(0)->SetValue(static_cast<long>(first));
    item->Item(1)->SetValue(static_cast<long>(second));
    item->RefreshChildren();
}

int NumberPairValue(wxPGProperty* item, unsigned index)
{
    return static_cast<int>(item->Item(index)->GetValue().GetLong());
}

void PlaceAndShowDesigner(CPrintTemplateDesignFrame& designer)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const ScreenRect rect = GetCenteredScreenRect(screen.GetWidth(), screen.GetHeight());
    designer.SetSize(screen.GetLeft() + rect.left, screen.GetTop() + rect.top,
                     rect.right - rect.left, rect.bottom - rect.top);
    designer.Show();
    designer.Update();
}

bool CloseOwnedDesigners(wxWindow& owner, bool canVeto)
{
    for (wxWindow* child : owner.GetChildren()) {
        auto* designer = dynamic_cast<CPrintTemplateDesignFrame*>(child);
        if (designer && !designer->IsBeingDeleted() && !designer->Close() && canVeto)
            return false;
    }
    return true;
}
