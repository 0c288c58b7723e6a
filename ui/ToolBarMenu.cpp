/*
 * Turns the tools of a bar into a menu and routes a chosen item back to its tool. The link between
 * the two is the tool's position, carried in the item id, so the tools must keep their positions
 * while the menu is in use.
 */
#include "ui/ToolBarMenu.h"

#include <wx/toolbar.h>

namespace {

// Item ids: this offset plus the tool's position in the bar.
constexpr int kFirstItemId = wxID_HIGHEST + 1;

} // namespace

std::unique_ptr<wxMenu> BuildToolBarMenu(wxToolBar& toolBar)
{
    auto menu = std::make_unique<wxMenu>();
    bool separatorDue = false;
    for (size_t pos = 0; pos < toolBar.GetToolsCount(); ++pos) {
        const wxToolBarToolBase* tool = toolBar.GetToolByPos(int(pos));
        if (!tool || tool->IsControl())
            continue;
        if (tool->IsSeparator()) {
            // A separator is only remembered here and added before the next tool, so leading and
            // trailing ones vanish and a run of them becomes one.
            separatorDue = menu->GetMenuItemCount() > 0;
            continue;
        }
        if (separatorDue)
            menu->AppendSeparator();
        separatorDue = false;
        const bool check = tool->GetKind() == wxITEM_CHECK;
        wxMenuItem* item = menu->Append(kFirstItemId + int(pos), tool->GetLabel(),
                                        tool->GetLongHelp(), check ? wxITEM_CHECK : wxITEM_NORMAL);
        item->Enable(tool->IsEnabled());
        if (check)
            item->Check(tool->IsToggled());
    }
    menu->Bind(wxEVT_MENU, [&toolBar](wxCommandEvent& event) {
        // The tool is looked up and its state read again at the click, since it may have been
        // disabled after the menu was built.
        const wxToolBarToolBase* tool = toolBar.GetToolByPos(event.GetId() - kFirstItemId);
        if (!tool || !tool->IsEnabled())
            return;
        const int id = tool->GetId();
        if (tool->GetKind() == wxITEM_CHECK) {
            const bool down = !tool->IsToggled();
            toolBar.ToggleTool(id, down);
            toolBar.OnLeftClick(id, down);
        } else {
            toolBar.OnLeftClick(id, false);
        }
    });
    return menu;
}
