/*
 * Turns the user's commands on the grouped list into work on its ticked rows. Task-panel clicks
 * and menu choices are mapped to a GroupOrderAction and pass through RunAction, which runs the
 * matching handler or, while the view holds ticks during a refresh, stores the action in
 * m_waitingAction. The view's callback later leads to RunWaitingAction, which sends the stored
 * action through RunAction again. Package, print and trace handlers ask MakeGroupOrderDialogs for
 * their dialogs and do nothing when it gives null. Memo, flag and download handlers work on the
 * ticked tids and reload the list afterwards.
 */
#include "trades/ui/GroupOrderReportFrame.h"

#include "common/AppUserList.h"
#include "common/CommandIds.h"
#include "platform/SystemSettings.h"
#include "trades/GroupOrderPackages.h"
#include "trades/ListQueryBuilders.h"
#include "trades/ui/DownloadTBTradeItemFromTidsDlg.h"
#include "trades/ui/GroupOrderDialogs.h"
#include "trades/ui/GroupOrderReportView.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/OrderInfoView.h"
#include "trades/ui/OrderListPane.h"
#include "trades/ui/TickedTradeCommands.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"

#include <utility>
#include <wx/menu.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(CGroupOrderReportFrame, CDReportFrameBase);

namespace {

struct MenuEntry {
    int command;
    const char* caption;
    const char* description;
    bool beginsGroup;
};

// Entries appear in the menu in this order. beginsGroup puts a separator before its entry, so the
// menu reads memo, flag, separator, download, separator, one package per unit.
const MenuEntry kMultiFunctionEntries[] = {
    {GroupOrderCommand::UpdateMemo, "修改备注", "批量勾选处理，修改订单的卖家备注信息", false},
    {GroupOrderCommand::UpdateFlag, "修改旗标", "批量勾选处理，修改订单的旗帜颜色", false},
    {GroupOrderCommand::DownloadDetails, "下载订单详情", "批量勾选处理，从网上下载勾选订单的详情",
     true},
    {GroupOrderCommand::BuildPerUnit, "一件一单生成包裹", "按商品数量，一件商品一个订单，打单发货",
     true},
};

void AddLink(CDTaskPanelGroup* group, int id, const char* caption, const char* tooltip)
{
    group->AddItem(std::make_unique<CTaskPanelLinkItem>(id, wxString::FromUTF8(caption),
                                                        wxString::FromUTF8(tooltip)));
}

// The message boxes of the memo and flag dialogs go where the list's go.
DialogMessageFunction ListDialogMessage(wxWindow& owner)
{
    // Without an installed message hook the result is an empty function. Otherwise the lambda
    // keeps a reference to owner, so the window must outlive every dialog given the function; the
    // caption argument is dropped because ShowListMessageBox takes none.
    if (!GetListWindowServices().messageBox)
        return {};
    return [&owner](wxWindow* parent, const wxString& message, const wxString&, long style) {
        return ShowListMessageBox(parent ? *parent : owner, message, style);
    };
}

} // namespace

std::wstring CGroupOrderReportFrame::BuildQueryCondition(const PrintExpressSearchParam& search)
{
    return BuildGroupOrderQueryCondition(search);
}

void CGroupOrderReportFrame::LoadRows(const PrintExpressSearchParam& search)
{
    // The ticks a waiting command was given for go with the old rows.
    m_waitingAction = GroupOrderAction::None;
    // The second statement is a quick first page. With kHeadPageRows at 2000, page 1 with a size
    // of 5000 also gets a 2000-row statement, while a size of 500, or a page number above 1, gets
    // an empty one. A negative size counts as larger than the limit.
    if (GetView())
        LoadStatement(BuildGroupOrderListStatement(search),
                      HeadPageStatement(search, BuildGroupOrderListStatement));
}

COrderInfoView* CGroupOrderReportFrame::GetOrderInfoView() const
{
    // The cast is unchecked. It holds because CreateDetailView returns what CreateOrderInfoView
    // made; a change there must keep the type. Before the detail pane exists this gives null.
    return static_cast<COrderInfoView*>(GetDetailWindow());
}

void CGroupOrderReportFrame::ShowOrderDetail(const std::wstring& oid)
{
    ShowOrderInView(GetOrderInfoView(), oid);
}

// Tests the grid's rows, not its records. Callers get one null for both a missing view and an
// empty grid, so they need a single check.
CReportGridCore* CGroupOrderReportFrame::GridWithRows() const
{
    CDReportDBViewBase* view = GetView();
    if (!view || view->GetReportCtrl().GetCore().GetRows().empty())
        return nullptr;
    return &view->GetReportCtrl().GetCore();
}

void CGroupOrderReportFrame::CollectPackagesByGroup(CPackageInfoList& packages)
{
    // The leading :: picks the free function; the bare name would find this member, which takes
    // one argument. With no rows, packages stays as the caller passed it.
    if (const CReportGridCore* grid = GridWithRows())
        ::CollectPackagesByGroup(*grid, {g_AppUserList, GetListWindowServices().tradeDB()},
                                 packages);
}

void CGroupOrderReportFrame::CollectPackagesPerUnit(CPackageInfoList& packages)
{
    CDReportDBViewBase* view = GetView();
    // Looks at the records rather than the rows, which is why GridWithRows is not used here.
    if (!view || view->GetReportCtrl().GetCore().GetRecords().empty())
        return;
    ::CollectPackagesPerUnit(view->GetReportCtrl().GetCore(),
                             {g_AppUserList, GetListWindowServices().tradeDB()}, packages);
}

void CGroupOrderReportFrame::OnSplitOrders()
{
    CReportGridCore* grid = GridWithRows();
    // SplitTickedOrders changes the grid's core only; Populate then brings the control up to date.
    // A count of 0 means nothing moved, and the repopulating is spared.
    if (grid && SplitTickedOrders(*grid) > 0)
        GetView()->GetReportCtrl().Populate();
}

void CGroupOrderReportFrame::OnMergeOrders()
{
    CReportGridCore* grid = GridWithRows();
    if (!grid)
        return;
    // Only a real merge repopulates the grid. Differing buyers give a message, and a click with
    // nothing ticked ends silently.
    switch (MergeTickedOrders(*grid)) {
    case MergeOutcome::Merged:
        GetView()->GetReportCtrl().Populate();
        break;
    case MergeOutcome::BuyersDiffer:
        ShowListMessageBox(*this, wxString(kMergeBuyersDifferText));
        break;
    case MergeOutcome::NothingTicked:
        break;
    }
}

void CGroupOrderReportFrame::CreateTaskPanelItems(CDTaskPanel& taskPanel)
{
    CDTaskPanelGroup* build = taskPanel.AddGroup(wxString::FromUTF8("生成包裹(面单)打印"));
    auto* button = new CTaskPanelButtonItem;
    // The button is freed here only when Create fails. After a success nothing here deletes it,
    // unlike the items passed to AddItem, whose unique_ptr hands over ownership.
    if (button->Create(build, wxString::FromUTF8("生成包裹(面单)/打印"), wxRect(0, 0, 120, 36),
                       GroupOrderItem::BuildAndPrint))
        button->SetToolTip(wxString::FromUTF8("勾选的订单，先生成面单号(包裹)，然后打印快递单"));
    else
        delete button;
    build->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    AddLink(build, GroupOrderItem::TemplateManager, "电子面单模板配置",
            "打开系统电子面单模板管理配置界面");

    CDTaskPanelGroup* group = taskPanel.AddGroup(wxString::FromUTF8("订单拆/合操作"));
    AddLink(group, kSplitItemId, "拆单",
            "相同买家的订单，按勾选订单个数，拆分成多个包裹，一个订单一个面单");
    group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    AddLink(group, kMergeItemId, "合并订单",
            "合并相同买家的订单到同一个包裹，一次只能执行一个买家的订单合并");

    CDTaskPanelGroup* traditional = taskPanel.AddGroup(wxString::FromUTF8("传统面单打印"));
    AddLink(traditional, GroupOrderItem::TraditionalPrint, "传统面单打印",
            "打开传统快递单模板管理配置界面，并打印");
}

void CGroupOrderReportFrame::CreateListToolBarItems(wxToolBar& toolBar)
{
    // No control issues 32934; the command reaches the frame by its id only.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunAction(GroupOrderAction::LogisticsTrace); },
        WxIdOfCommand(GroupOrderCommand::LogisticsTrace));
    wxToolBarToolBase* tool = toolBar.FindById(ReportFrameCommand::MultiFunction);
    // The trace command is bound before this return, so it works on a tool bar without the
    // multi-function button. In that case m_multiMenu stays null.
    if (!tool)
        return;
    tool->SetLabel(wxString::FromUTF8("多功能操作菜单"));
    auto* menu = new wxMenu;
    for (const MenuEntry& entry : kMultiFunctionEntries) {
        if (entry.beginsGroup)
            menu->AppendSeparator();
        menu->Append(WxIdOfCommand(entry.command), wxString::FromUTF8(entry.caption),
                     wxString::FromUTF8(entry.description));
        // The drop-down menu's choices reach the tool bar, not the frame.
        const GroupOrderAction action = GroupOrderActionOfCommand(entry.command);
        // The action is worked out per entry and captured by value, because the handler runs long
        // after the loop's locals are gone.
        menu->Bind(
            wxEVT_MENU, [this, action](wxCommandEvent&) { RunAction(action); },
            WxIdOfCommand(entry.command));
    }
    // The tool takes ownership of the menu. m_multiMenu is a borrowed pointer for
    // GetMultiFunctionMenu and must not be deleted here.
    toolBar.SetDropdownMenu(ReportFrameCommand::MultiFunction, menu);
    m_multiMenu = menu;
}

bool CGroupOrderReportFrame::OnTaskPanelItemClick(CDTaskPanelGroupItem* item)
{
    if (!item)
        return true;
    const GroupOrderAction action = GroupOrderActionOfItem(item->GetID());
    // The queued call belongs to this frame. wxWidgets discards a handler's pending events when
    // the handler is destroyed, so the captured pointer is not used after the frame is gone.
    if (action == GroupOrderAction::BuildAndPrint)
        // The button notifies on mouse-down; the dialogs open once the press is over.
        CallAfter([this] { RunAction(GroupOrderAction::BuildAndPrint); });
    else
        RunAction(action);
    return true;
}

void CGroupOrderReportFrame::RunAction(GroupOrderAction action)
{
    // The emptied grid would tell the seller to tick, or the rows read so
    // far would stand for all that were ticked.
    CDReportDBViewBase* view = GetView();
    // The template manager passes at once because it reads no ticks. There is one waiting slot:
    // Merge followed by Split during the same refresh leaves only Split to run. Without a view the
    // action goes on to its handler, and the handlers that read the grid cope with the missing
    // view.
    if (action != GroupOrderAction::TemplateManager && view && view->HoldsTicks()) {
        m_waitingAction = action;
        return;
    }
    switch (action) {
    case GroupOrderAction::BuildAndPrint:
        OnBuildPackagesAndPrint();
        break;
    case GroupOrderAction::BuildPerUnit:
        OnBuildPackagesPerUnit();
        break;
    case GroupOrderAction::TemplateManager:
        OnOpenTemplateManager();
        break;
    case GroupOrderAction::Split:
        OnSplitOrders();
        break;
    case GroupOrderAction::Merge:
        OnMergeOrders();
        break;
    case GroupOrderAction::TraditionalPrint:
        OnTraditionalPrint();
        break;
    case GroupOrderAction::UpdateMemo:
        OnUpdateMemo();
        break;
    case GroupOrderAction::UpdateFlag:
        OnUpdateFlag();
        break;
    case GroupOrderAction::DownloadDetails:
        OnDownloadDetails();
        break;
    case GroupOrderAction::LogisticsTrace:
        OnLogisticsTrace();
        break;
    case GroupOrderAction::None:
        break;
    }
}

// Without a view the result is 0 and tids is left untouched.
int CGroupOrderReportFrame::GetCheckedTids(std::vector<std::wstring>& tids) const
{
    CDReportDBViewBase* view = GetView();
    return view ? ::GetCheckedTids(view->GetReportCtrl().GetCore(), tids) : 0;
}

std::vector<std::wstring> CGroupOrderReportFrame::TickedTidsOrTell(const wchar_t* prompt)
{
    std::vector<std::wstring> tids;
    // The message is shown before returning, so a caller that gets an empty list only has to stop.
    if (GetCheckedTids(tids) == 0)
        ShowListMessageBox(*this, wxString(prompt));
    return tids;
}

void CGroupOrderReportFrame::RunWaitingAction()
{
    // Most refreshes end with no command waiting, and then nothing is queued.
    if (m_waitingAction == GroupOrderAction::None)
        return;
    // Not from the drain adding the rows: the command's dialogs are modal.
    CallAfter([this] {
        // The slot is read when the queued call runs, not when it is queued, so a LoadRows in
        // between, which resets it to None, cancels the command. It is emptied before RunAction
        // because RunAction may store the action again if another refresh holds the ticks by then;
        // clearing afterwards would lose it.
        const GroupOrderAction action = std::exchange(m_waitingAction, GroupOrderAction::None);
        if (action != GroupOrderAction::None)
            RunAction(action);
    });
}

void CGroupOrderReportFrame::Refresh()
{
    ExecuteCommand(ReportFrameCommand::Reload);
}

void CGroupOrderReportFrame::RunBuildChain(PackageCollection collection)
{
    // The dialogs are made anew for each run and destroyed when it ends. Both settings are read at
    // the start of the run, so a changed setting counts from the next command on.
    if (std::unique_ptr<IGroupOrderDialogs> dialogs = MakeGroupOrderDialogs(*this))
        RunBuildPrintConsign(*dialogs, *this, collection,
                             {g_Settings.m_buildThenPrint, g_Settings.m_printThenConsign});
}

void CGroupOrderReportFrame::OnBuildPackagesAndPrint()
{
    RunBuildChain(PackageCollection::ByGroup);
}

void CGroupOrderReportFrame::OnBuildPackagesPerUnit()
{
    RunBuildChain(PackageCollection::PerUnit);
}

void CGroupOrderReportFrame::OnTraditionalPrint()
{
    if (std::unique_ptr<IGroupOrderDialogs> dialogs = MakeGroupOrderDialogs(*this))
        RunTraditionalPrint(*dialogs, *this, g_Settings.m_exportExchange);
}

void CGroupOrderReportFrame::OnOpenTemplateManager()
{
    if (std::unique_ptr<IGroupOrderDialogs> dialogs = MakeGroupOrderDialogs(*this))
        dialogs->RunExpressTemplateManager();
}

void CGroupOrderReportFrame::OnLogisticsTrace()
{
    std::vector<std::wstring> tids;
    // The count is ignored: an empty list is passed to RunLogisticsTrace as well.
    GetCheckedTids(tids);
    if (std::unique_ptr<IGroupOrderDialogs> dialogs = MakeGroupOrderDialogs(*this))
        RunLogisticsTrace(*dialogs, std::move(tids));
}

void CGroupOrderReportFrame::OnUpdateMemo()
{
    std::vector<std::wstring> tids;
    GetCheckedTids(tids);
    // An empty tid list is passed on too, unlike in OnDownloadDetails, which stops first. The list
    // is reloaded only when the command returns true; OnUpdateFlag follows the same pattern.
    if (RunTickedTradeMemoCommand(this, std::move(tids), DefaultPlatformCallContext(),
                                  ListDialogMessage(*this)))
        Refresh();
}

void CGroupOrderReportFrame::OnUpdateFlag()
{
    std::vector<std::wstring> tids;
    GetCheckedTids(tids);
    if (RunTickedTradeFlagCommand(this, std::move(tids), DefaultPlatformCallContext(),
                                  ListDialogMessage(*this)))
        Refresh();
}

void CGroupOrderReportFrame::OnDownloadDetails()
{
    std::vector<std::wstring> tids = TickedTidsOrTell(L"请勾选要批量下载订单详情的记录");
    if (tids.empty())
        return;
    CDownloadTBTradeItemFromTidsDlg dialog(nullptr, {L"", std::move(tids)},
                                           DefaultPlatformCallContext());
    dialog.ShowModal();
    // The dialog's result is not looked at, so the list is reloaded however the window was closed.
    Refresh();
}

wxWindow* CGroupOrderReportFrame::CreateDetailView(wxWindow* parent)
{
    return CreateOrderInfoView(parent);
}

std::vector<ListMenuItem> CGroupOrderReportFrame::ContextMenuItems() const
{
    return OrderListContextMenuItems();
}

int CGroupOrderReportFrame::CopyColumnOfCommand(int command) const
{
    return OrderListCopyColumn(command);
}

CDReportDBViewBase* CGroupOrderReportFrame::NewReportView()
{
    // The callback closes the loop with RunAction: when the view has put the held ticks back, the
    // stored command gets its turn. It captures this frame, so the view must not outlive it.
    return new CGroupOrderReportView([this] { RunWaitingAction(); });
}
