#pragma once

// The menu of a tool bar's tools, for the chevron that stands in for the
// tools a narrow bar cannot show: one item per tool in the bar's order with
// the tool's label and help, enabled and ticked as the tool is, with the
// bar's separators; controls are left out. Choosing an item clicks its tool
// (a check tool changes its state first, as under the mouse), so the bar and
// its owner handle it as a click; a drop-down tool's owner opens the
// drop-down menu for it. The items have ids of their own (tool ids may lie
// outside the range menus allow). UI thread only; the bar must outlive the
// menu.

#include <memory>
#include <wx/menu.h>

class wxToolBar;

std::unique_ptr<wxMenu> BuildToolBarMenu(wxToolBar& toolBar);
