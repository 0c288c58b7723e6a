/*
 * Assembles the three workspaces on top of CWorkspaceFrame: each constructor passes its menu and
 * captions to the base, adds panes to the shortcut bar and then puts its list frames in the right
 * column. Services and list classes are read during construction, so both must be set beforehand.
 * Afterwards a search record arrives through OnSearchRecord as a bare address, is cast to the
 * workspace's own record type and is loaded into a list. The trade and package workspaces keep two
 * lists and choose by the record's view.
 */
#include "ui/Workspaces.h"

#include "common/MainFrameCommands.h"
#include "common/QuickSearchDefaults.h"
#include "ui/AdvancedSearchShortcutPanes.h"
#include "ui/DShortcutBar.h"
#include "ui/GoodsFrame.h"
#include "ui/SearchShortcutPane.h"
#include "ui/WorkspaceNavigatePanes.h"
#include "ui/WorkspaceServices.h"

namespace {

// The built-in links are written before the panes read them.
void SyncQuickSearchRows(int cmdType)
{
    // The reference stays valid because the services live in a static object; an empty callback
    // skips the step.
    if (const auto& sync = GetWorkspaceServices().syncQuickSearchRows)
        sync(cmdType);
}

template <class Pane> Pane* AddNavigationPane(CDShortcutBar& bar, const wchar_t* caption)
{
    auto* pane = new Pane;
    pane->Create(caption, &bar);
    bar.AddPane(pane);
    return pane;
}

// The pane "查询" when the search code gives its form; null otherwise.
CSearchShortcutPane* AddSearchPane(CDShortcutBar& bar,
                                   const CSearchShortcutPane::FormFactory& makeForm)
{
    // An empty factory means no pane at all, and the caller's pointer becomes null.
    if (!makeForm)
        return nullptr;
    auto* pane = new CSearchShortcutPane;
    if (!pane->Create(&bar, makeForm)) {
        // The pane has not been added to the bar yet, so it can be destroyed without the bar
        // holding a pointer to it.
        pane->Destroy();
        return nullptr;
    }
    bar.AddPane(pane);
    return pane;
}

template <class Pane> Pane* AddCustomQueryPane(CDShortcutBar& bar)
{
    auto* pane = new Pane;
    pane->Create(&bar);
    bar.AddPane(pane);
    return pane;
}

// The first number is the menu's resourceId, the others are command ids. The constructor sets no
// handlers for them, so HasCommand is false for each until SetCommandHandler is called.
WorkspaceMenu TradeMenu()
{
    return {130,
            {{L"订单管理实用工具",
              {{32899, L"商家配送发货"},
               {32878, L"手动发货"},
               {32879, L"退款管理"},
               {32881, L"导入备注修改"},
               {32883, L"手工备注修改"},
               {32965, L"历史订单追加备注"},
               {32885, L"导入快递单发货+订单号"},
               {32955, L"导入快递单发货(可编辑)"},
               {32893, L"导入买家旺旺验证订单"},
               {32953, L"修改物流运单号"},
               {32957, L"修改物流运单号(可编辑)"}}}}};
}

WorkspaceMenu WaybillMenu()
{
    return {129, {{L"打印管理实用工具", {{MainCommand::ShortTitles, L"短标题管理"}}}}};
}

WorkspaceMenu PackageMenu()
{
    // Four popups in display order. RemoveItem works by id across all of them, so the ids must
    // stay distinct within the menu.
    return {
        333,
        {{L"包裹实用工具", {{32875, L"手工补单"}, {32895, L"批量补单"}}},
         {L"扫打快递单", {{32863, L"扫描快递单号打印快递单"}, {32864, L"扫描包裹号打印快递单"}}},
         {L"扫打发货单", {{32859, L"扫描快递单打印发货单"}, {32861, L"扫描包裹号打印发货单"}}},
         {L"扫描发货", {{32858, L"扫描快递单号发货"}, {32855, L"扫描包裹号发货"}}}}};
}

} // namespace

CTradeFrame::CTradeFrame(wxWindow* parent)
    : CWorkspaceFrame(parent, TradeMenu(), L"当前：订单管理", L"订单管理导航")
{
    // Two types are written because this bar has both a trade and a refund pane, and each reads
    // its own type's links.
    SyncQuickSearchRows(kQuickSearchTrades);
    SyncQuickSearchRows(kQuickSearchRefunds);
    CDShortcutBar& bar = *ShortcutBar();
    m_tradeNavigation = AddNavigationPane<CTradeNavigatePane>(bar, L"已卖出的宝贝");
    m_refundNavigation = AddNavigationPane<CRefundNavigatePane>(bar, L"退款管理");
    // Panes are added in this order whether or not the search form exists; without it the custom
    // queries follow the refunds directly.
    m_search = AddSearchPane(bar, GetWorkspaceServices().tradeSearchForm);
    m_customQueries = AddCustomQueryPane<CTradeAdvancedSearchShortcutPane>(bar);
    bar.SelectPane(m_tradeNavigation);

    // The sub-order list first, then the trade list in its place: the trade
    // list shows and the sub-order list waits hidden.
    const wxClassInfo* orderClass = GetWorkspaceListClass(WorkspaceList::Order);
    const wxClassInfo* tradeClass = GetWorkspaceListClass(WorkspaceList::Trade);
    // Both classes are needed: with only one named, the empty pane stays and neither list is
    // created.
    if (orderClass && tradeClass) {
        // ReplacePaneFrame hands back the frame it took out. The first call returns the empty
        // pane, which is no longer needed and is destroyed.
        if (CDPaneFrame* empty = Splitter()->ReplacePaneFrame(orderClass)) {
            empty->Destroy();
            m_orderList = Splitter()->PaneFrame();
            // This call returns the sub-order list, which must not be destroyed: m_orderList still
            // points to it and OnSearchRecord shows it again later.
            if (Splitter()->ReplacePaneFrame(tradeClass))
                m_tradeList = Splitter()->PaneFrame();
        }
    }
}

void CTradeFrame::OnSearchRecord(std::uintptr_t record)
{
    // The cast is unchecked, so whatever sends to this workspace must pass the address of a
    // TradeSearchParam. It is used only during this call.
    const auto& param = *reinterpret_cast<const TradeSearchParam*>(record);
    // View 1 goes to the sub-order list and every other value to the trade list.
    CDPaneFrame* list = param.view == 1 ? m_orderList : m_tradeList;
    if (!list)
        return; // that list is not part of this build
    // Shown before loading, so the rows go into the visible list; a frame that is no search target
    // is still shown but loads nothing.
    ShowListFrame(list);
    if (auto* target = dynamic_cast<CSearchListTarget<TradeSearchParam>*>(list))
        target->LoadRows(param);
}

CPrintExpressFrame::CPrintExpressFrame(wxWindow* parent)
    : CWorkspaceFrame(parent, WaybillMenu(), L"当前：面单生成", L"打印面单管理导航")
{
    // The menu's single command gets its handler here, so it is available as soon as the workspace
    // exists.
    SetCommandHandler(MainCommand::ShortTitles, [] { OpenGoodsWindow(); });
    SyncQuickSearchRows(kQuickSearchWaybillPrinting);
    CDShortcutBar& bar = *ShortcutBar();
    m_navigation = AddNavigationPane<CPrintExpressNavigatePane>(bar, L"等待打单的宝贝");
    m_search = AddSearchPane(bar, GetWorkspaceServices().printSearchForm);
    m_customQueries = AddCustomQueryPane<CPrintExpressAdvancedSearchShortcutPane>(bar);
    bar.SelectPane(m_navigation);
    // There is one list only, so the replaced empty pane is destroyed and no pointer is kept;
    // OnSearchRecord asks the splitter for the shown frame instead.
    if (const wxClassInfo* listClass = GetWorkspaceListClass(WorkspaceList::GroupOrder))
        if (CDPaneFrame* empty = Splitter()->ReplacePaneFrame(listClass))
            empty->Destroy();
}

void CPrintExpressFrame::OnSearchRecord(std::uintptr_t record)
{
    // Dropped while the right column holds no grouped sub-order list.
    if (auto* target = ShownTarget<PrintExpressSearchParam>())
        target->LoadRows(*reinterpret_cast<const PrintExpressSearchParam*>(record));
}

// Has no navigation or custom-query pane, so no quick-search rows are written, and without a
// search form this constructor adds nothing to the bar.
CPackageFrame::CPackageFrame(wxWindow* parent)
    : CWorkspaceFrame(parent, PackageMenu(), L"当前：包裹管理", L"面单管理导航")
{
    m_search = AddSearchPane(*ShortcutBar(), GetWorkspaceServices().packageSearchForm);
    if (m_search)
        ShortcutBar()->SelectPane(m_search);
    // The batch list first, then the package list in its place.
    const wxClassInfo* batchClass = GetWorkspaceListClass(WorkspaceList::Batch);
    const wxClassInfo* packageClass = GetWorkspaceListClass(WorkspaceList::Package);
    if (batchClass && packageClass) {
        // Same exchange as in CTradeFrame: the empty pane is destroyed, while the batch list taken
        // out by the second call is kept hidden for later searches.
        if (CDPaneFrame* empty = Splitter()->ReplacePaneFrame(batchClass)) {
            empty->Destroy();
            m_batchList = Splitter()->PaneFrame();
            if (Splitter()->ReplacePaneFrame(packageClass))
                m_packageList = Splitter()->PaneFrame();
        }
    }
}

void CPackageFrame::OnSearchRecord(std::uintptr_t record)
{
    // Senders to this workspace must pass a PackageSearchParam; a record of another type would be
    // misread, as nothing here can tell them apart.
    const auto& param = *reinterpret_cast<const PackageSearchParam*>(record);
    // View 1 selects the batch list; 0 or any other value selects the package list.
    CDPaneFrame* list = param.view == 1 ? m_batchList : m_packageList;
    if (!list)
        return; // that list is not part of this build
    ShowListFrame(list);
    if (auto* target = dynamic_cast<CSearchListTarget<PackageSearchParam>*>(list))
        target->LoadRows(param);
}
