/*
 * Gives two sub-order lists the same detail view and context menu. A focused oid is resolved to
 * its tid in the trade database and both go to the view, while a copy command is resolved to the
 * column whose values are copied.
 */
#include "trades/ui/OrderListPane.h"

#include "trades/GroupOrderColumns.h"
#include "trades/OrderListColumns.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/OrderInfoView.h"

wxWindow* CreateOrderInfoView(wxWindow* parent)
{
    auto* view = new COrderInfoView(GetListWindowServices().detailServices());
    if (!view->Create(parent)) {
        // A view whose creation failed is deleted here, since the caller receives just null and
        // could not free it.
        delete view;
        return nullptr;
    }
    return view;
}

void ShowOrderInView(COrderInfoView* view, const std::wstring& oid)
{
    if (!view)
        return;
    CUserDB* db = GetListWindowServices().tradeDB();
    view->SetKey(db ? db->GetTidOfOid(oid) : std::wstring(), oid);
}

std::vector<ListMenuItem> OrderListContextMenuItems()
{
    // The entry with id 0 and no text is the separator.
    return {{ListMenuCommand::TickSelected, L"勾选选择"},
            {0, nullptr},
            {ListMenuCommand::CopyTids, L"复制订单号(多选)"},
            {ListMenuCommand::CopyOids, L"复制子订单号(多选)"},
            {ListMenuCommand::CopyOuterIids, L"复制货号(多选)"},
            {ListMenuCommand::CopyNumIids, L"复制宝贝ID(多选)"}};
}

// The grouped list's copy columns carry the sub-order list's ids.
static_assert(GroupOrderColumnId::Tid == OrderListColumnId::Tid &&
              GroupOrderColumnId::Oid == OrderListColumnId::Oid &&
              GroupOrderColumnId::OuterIid == OrderListColumnId::OuterIid &&
              GroupOrderColumnId::NumIid == OrderListColumnId::NumIid);

// One mapping serves both lists because the assertion above stops the build if their ids differ.
// TickSelected copies nothing and gives 0.
int OrderListCopyColumn(int command)
{
    switch (command) {
    case ListMenuCommand::CopyTids:
        return OrderListColumnId::Tid;
    case ListMenuCommand::CopyOids:
        return OrderListColumnId::Oid;
    case ListMenuCommand::CopyOuterIids:
        return OrderListColumnId::OuterIid;
    case ListMenuCommand::CopyNumIids:
        return OrderListColumnId::NumIid;
    default:
        return 0;
    }
}
