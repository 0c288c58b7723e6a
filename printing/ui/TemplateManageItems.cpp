/*
 * Builds and reads the property-grid items of the print-template managers and handles the design
 * frames they own. A number pair is a parent item whose text is composed from two integer
 * children, so values are written and read through the children by index.
 */
#include "printing/ui/TemplateManageItems.h"

#include "common/SystemHelpers.h"
#include "printing/ui/PrintTemplateDesignFrame.h"

#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>

wxString TemplateItemName(int id)
{
    return wxString::Format("%d", id);
}

wxPGProperty* AddNumberPairItem(wxPropertyGrid* grid, wxPGProperty* parent, const wchar_t* caption,
                                int id, const wchar_t* first, const wchar_t* second)
{
    // The value "<composed>" tells wxStringProperty to make its text from its children.
    wxPGProperty* item = grid->AppendIn(
        parent, new wxStringProperty(caption, TemplateItemName(id), wxS("<composed>")));
    // The grid scopes a child's name by its parent, so "a" and "b" can recur in every pair: under
    // item 12 they are "12.a" and "12.b".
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

void AddBackgroundItems(wxPropertyGrid* grid, wxPGProperty* parent, int pictureId,
                        const wchar_t* pictureHelp, int printId, const wchar_t* printHelp)
{
    auto* picture =
        grid->AppendIn(parent, new wxFileProperty(L"背景图片", TemplateItemName(pictureId)));
    grid->SetPropertyHelpString(picture, pictureHelp);
    picture->SetAttribute(wxPG_FILE_WILDCARD, L"jpg files (*.jpg)|*.jpg|All Files (*.*)|*.*");
    picture->SetAttribute(wxPG_FILE_DIALOG_STYLE, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    picture->SetAttribute(wxPG_FILE_SHOW_FULL_PATH, true);
    wxPGChoices choices;
    choices.Add(L"打印", 1);
    choices.Add(L"不打印", 0);
    // The last argument is a choice's value, not its position: 1 selects 打印, which stands at
    // position 0.
    auto* print = grid->AppendIn(
        parent, new wxEnumProperty(L"打印背景图片", TemplateItemName(printId), choices, 1));
    grid->SetPropertyHelpString(print, printHelp);
}

void PlaceAndShowDesigner(CPrintTemplateDesignFrame& designer)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const ScreenRect rect = GetCenteredScreenRect(screen.GetWidth(), screen.GetHeight());
    // The rectangle is worked out from the width and height alone, so the screen's origin is
    // added: a left of 100 on a screen starting at 1920 gives 2020.
    designer.SetSize(screen.GetLeft() + rect.left, screen.GetTop() + rect.top,
                     rect.right - rect.left, rect.bottom - rect.top);
    designer.Show();
    designer.Update();
}

bool CloseOwnedDesigners(wxWindow& owner, bool canVeto)
{
    for (wxWindow* child : owner.GetChildren()) {
        auto* designer = dynamic_cast<CPrintTemplateDesignFrame*>(child);
        // A frame already scheduled for deletion is not asked again. Close runs before canVeto is
        // tested, so when the owner cannot be kept open a refusal is passed over and the loop goes
        // on to the next designer.
        if (designer && !designer->IsBeingDeleted() && !designer->Close() && canVeto)
            return false;
    }
    return true;
}
