#pragma once

// What the two sub-order lists (the trade workspace's and the grouped list of
// the waybill-printing workspace) share: the COrderInfoView of their detail
// pane and their context menu, whose copy commands take the same column ids
// in both. UI thread only.

#include "trades/ui/ListReportFrame.h"

#include <string>
#include <vector>

class COrderInfoView;
class wxWindow;

/// A new sub-order detail view with the list windows' services; null when
/// it cannot be created.
wxWindow* CreateOrderInfoView(wxWindow* parent);
/// Points the view at the sub-order and its stored trade (an unknown oid:
/// an empty tid). Nothing without a view.
void ShowOrderInView(COrderInfoView* view, const std::wstring& oid);

/// "勾选选择", a separator, then the copies of tids, oids, outer ids and item ids.
std::vector<ListMenuItem> OrderListContextMenuItems();
/// The column id a copy command of that menu takes; 0 for another command.
int OrderListCopyColumn(int command);
