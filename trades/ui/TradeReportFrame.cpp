/*
 * Brings the different ways of starting work on the trade list to one place: the menu's choices,
 * the hide button and the task panel's memo, flag and export items all end in RunTradeListCommand
 * with a command id. That method collects the ticked keys at that moment, hands them to the
 * command's own function and reloads the list when the result asks for it. Gift items go to the
 * gift panel, which exists only after the plug-in has answered during the building of the task
 * panel. Database, platform and gift client come from GetListWindowServices, with defaults for the
 * platform and the gift client.
 */
#include "trades/ui/TradeReportFrame.h"

#include "common/CommandIds.h"
#include "goods/GiftSiteClient.h"
#include "goods/ui/SummaryReportFrame.h"
#include "platform/SystemSettings.h"
#include "shipping/ui/TradeSendCommands.h"
#include "trades/GiftPlugIn.h"
#include "trades/ListQueryBuilders.h"
#include "trades/OrderSummaryStatements.h"
#include "trades/TradeListColumns.h"
#include "trades/TradeReportRecord.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/SellerMemoHistoryDlg.h"
#include "trades/ui/TickedTradeCommands.h"
#include "trades/ui/TradeInfoView.h"
#include "trades/ui/TradeReportView.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DReportRows.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"

#include <unordered_map>
#include <wx/menu.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(CTradeReportFrame, CDReportFrameBase);

namespace {

struct MenuEntry {
    int command;
    const wchar_t* caption;
    const wchar_t* description;
    // Asks for a separator above the entry; it has no effect on the first entry of the menu.
    bool groupStart;
};

// The array order is the menu order. An entry with false stays in the group of the one before it,
// as DummySend does with Details.
const MenuEntry kMenuEntries[] = {
    {TradeListCommand::MemoHistory, L"获取订单备注信息",
     L"批量勾选处理，从网上下载勾选订单的备注信息", true},
    {TradeListCommand::Details, L"下载订单详情", L"批量勾选处理，从网上下载勾选订单的详情", true},
    {TradeListCommand::DummySend, L"虚拟发货(没有物流)", L"无需物流，虚拟发货处理", false},
    {TradeListCommand::SellerDelivery, L"商家配送发货", L"商家派送员配送发货", true},
    {TradeListCommand::DelayReceiveTime, L"延长收货时间", L"批量勾选处理，延长交易收货时间", true},
    {TradeListCommand::Unhide, L"取消隐藏标记", L"取消勾选的订单隐藏标记，可正常显示", true},
    {TradeListCommand::CustomFields, L"修改自定义内容",
     L"批量修改订单的自定义字段内容，用于快速归类订单", true},
    {TradeSummaryCommand::ByNumIid, L"按商品ID汇总", L"勾选列表订单，按商品ID汇总显示报表", true},
    {TradeSummaryCommand::ByOuterIid, L"按商品外部编码汇总",
     L"勾选列表订单，按商品外部编码outer_iid汇总显示报表", false},
    {TradeSummaryCommand::BySkuId, L"按SKU汇总", L"勾选列表订单，按商品销售属性汇总显示报表",
     false},
    {TradeSummaryCommand::ByOuterSkuId, L"按SKU外部编码汇总",
     L"勾选列表订单，按商品销售属性外部编码outer_sku_id汇总显示报表", false},
};

/// The cell of a column of the trade list (its item number).
int TradeListCell(const wchar_t* field)
{
    // The view compares the characters of the names, not the pointers, so the spelling must match
    // exactly.
    for (const ReportColumnDef& column : kTradeListColumns)
        if (std::wstring_view(column.fieldName) == field)
            return column.itemIndex;
    return -1;
}

const PlatformCallContext& ListPlatform()
{
    // The result refers to an object owned elsewhere; callers may keep its address, as
    // CreateGiftPanel does.
    const PlatformCallContext* platform = GetListWindowServices().platform;
    return platform ? *platform : DefaultPlatformCallContext();
}

CUpdateTradeDBDataDlg::DatabaseOpener ListDatabase()
{
    // The opener is copied into the function, so nothing is opened until a dialog asks for the
    // database. Without an opener the dialog gets null.
    return [open = GetListWindowServices().tradeDB]() -> CSQLite3DBEx* {
        return open ? open() : nullptr;
    };
}

} // namespace

CTradeReportFrame::CTradeReportFrame()
{
    // Adds one bit and keeps those the base class has already set.
    ToolbarButtonMask() |= MaskHide;
    // The base runs its own commands and passes the hide button on.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { RunTradeListCommand(ReportFrameCommand::Hide); },
        ReportFrameCommand::Hide);
}

std::wstring CTradeReportFrame::BuildQueryCondition(const TradeSearchParam& search)
{
    return BuildTradeQueryCondition(search);
}

void CTradeReportFrame::LoadRows(const TradeSearchParam& search)
{
    // Both statements are built from the same search by the same builder. Without a view the call
    // does nothing.
    if (GetView())
        LoadStatement(BuildTradeListStatement(search),
                      HeadPageStatement(search, BuildTradeListStatement));
}

CTradeInfoView* CTradeReportFrame::GetTradeInfoView() const
{
    // The cast relies on CreateDetailView, which makes the pane a CTradeInfoView; a null pane
    // stays null.
    return static_cast<CTradeInfoView*>(GetDetailWindow());
}

void CTradeReportFrame::ShowTradeDetail(const std::wstring& tid)
{
    if (CTradeInfoView* view = GetTradeInfoView())
        view->ShowTradeByTid(tid);
}

wxWindow* CTradeReportFrame::CreateDetailView(wxWindow* parent)
{
    auto* view = new CTradeInfoView(GetListWindowServices().detailServices());
    if (!view->Create(parent)) {
        // A view whose Create failed has no parent window to destroy it, so it is deleted here.
        // After success the parent destroys it.
        delete view;
        return nullptr;
    }
    return view;
}

std::vector<ListMenuItem> CTradeReportFrame::ContextMenuItems() const
{
    return {{ListMenuCommand::TickSelected, L"勾选选择"},
            {0, nullptr},
            {ListMenuCommand::CopyTids, L"复制订单号(多选)"},
            {ListMenuCommand::CopyOuterIids, L"复制货号(多选)"}};
}

int CTradeReportFrame::CopyColumnOfCommand(int command) const
{
    switch (command) {
    case ListMenuCommand::CopyTids:
        return TradeListColumnId::Tid;
    case ListMenuCommand::CopyOuterIids:
        return TradeListColumnId::OuterIids;
    default:
        return 0;
    }
}

CDReportDBViewBase* CTradeReportFrame::NewReportView()
{
    return new CTradeReportView;
}

bool CTradeReportFrame::IsGiftPlugInPresent()
{
    const auto& file = GetListWindowServices().giftPlugInFile;
    // Without a function that names the plug-in file, the plug-in is not queried and the mode is
    // off.
    const bool giftMode = file && QueryGiftPlugIn(file());
    // Runs for false as well, so the settings follow the answer each time the task panel is built.
    ApplyGiftModeSettings(g_Settings, giftMode);
    return giftMode;
}

void CTradeReportFrame::CreateGiftPanel(CDTaskPanel& taskPanel)
{
    const ListWindowServices& services = GetListWindowServices();
    TradeGiftPanelHost host;
    host.window = this;
    // The callbacks hold the frame's pointer. That works because the frame owns the gift panel and
    // so outlives it, and the ticks are read when the panel asks, not now.
    host.checkedTids = [this] { return CheckedTids(); };
    host.reload = [this] { Reload(); };
    host.platform = &ListPlatform();
    m_giftPanel = std::make_unique<CTradeGiftPanel>(
        std::move(host), services.giftClient ? *services.giftClient : g_GiftSiteClient,
        services.giftDB);
    m_giftPanel->Create(taskPanel);
}

void CTradeReportFrame::OnGiftConsign()
{
    if (m_giftPanel)
        m_giftPanel->OnGiftConsign();
}

void CTradeReportFrame::CreateTaskPanelItems(CDTaskPanel& taskPanel)
{
    // Drops the panel of an earlier build first. If the plug-in is absent this time, the pointer
    // stays null, which the click handlers test.
    m_giftPanel.reset();
    if (IsGiftPlugInPresent())
        CreateGiftPanel(taskPanel);
    CDTaskPanelGroup* online = taskPanel.AddGroup(L"订单操作同步到网上");
    // The two buttons get their group through Create, while spacers, separators and the link are
    // handed over to AddItem as unique pointers.
    auto* memo = new CTaskPanelButtonItem;
    memo->Create(online, L"修改/追加备注", wxRect(0, 0, 100, 28), TradeListCommand::MemoItem);
    memo->SetToolTip(L"批量勾选处理，修改/追加订单的卖家备注信息");
    online->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    online->AddItem(std::make_unique<CTaskPanelSeparatorItem>());
    online->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    auto* flag = new CTaskPanelButtonItem;
    flag->Create(online, L"修改旗标", wxRect(0, 0, 100, 28), TradeListCommand::FlagItem);
    flag->SetToolTip(L"批量勾选处理，修改订单的旗帜颜色");
    online->AddItem(std::make_unique<CTaskPanelSeparatorItem>());

    CDTaskPanelGroup* exports = taskPanel.AddGroup(L"导出操作");
    auto link = std::make_unique<CTaskPanelLinkItem>(TradeListCommand::ExportItem, L"导出订单",
                                                     L"导出勾选的订单记录到CSV文件");
    // Must come before the move below, which leaves the pointer empty.
    link->SetTextColor(*wxBLUE);
    exports->AddItem(std::move(link));
}

void CTradeReportFrame::CreateListToolBarItems(wxToolBar& toolBar)
{
    // Without this tool no menu is made and m_commandMenu keeps its null.
    wxToolBarToolBase* button = toolBar.FindById(ReportFrameCommand::MultiFunction);
    if (!button)
        return;
    button->SetLabel(L"订单多功能操作菜单");
    auto* menu = new wxMenu;
    for (const MenuEntry& entry : kMenuEntries) {
        // MemoHistory comes first and finds an empty menu, so it gets no separator; Details finds
        // one item and gets one. The 11 entries end up with 6 separators between them.
        if (entry.groupStart && menu->GetMenuItemCount() > 0)
            menu->AppendSeparator();
        menu->Append(WxIdOfCommand(entry.command), entry.caption, entry.description);
        // The drop-down menu's choices reach the tool bar, not the frame.
        const int command = entry.command;
        // The binding needs the same converted id as the appended item, while the handler passes
        // on the plain command, because the switch in RunTradeListCommand compares plain values.
        menu->Bind(
            wxEVT_MENU, [this, command](wxCommandEvent&) { RunTradeListCommand(command); },
            WxIdOfCommand(command));
    }
    toolBar.SetDropdownMenu(ReportFrameCommand::MultiFunction, menu);
    // Only borrowed: the tool owns the menu from SetDropdownMenu on and deletes it.
    m_commandMenu = menu;
}

bool CTradeReportFrame::OnTaskPanelItemClick(CDTaskPanelGroupItem* item)
{
    if (!item)
        return true;
    const int id = item->GetID();
    // These item ids are also command ids, so the id can be passed on unchanged.
    if (id == TradeListCommand::MemoItem || id == TradeListCommand::FlagItem ||
        id == TradeListCommand::ExportItem)
        // A button notifies on mouse-down; the dialog waits until that press is over.
        CallAfter([this, id] { RunTradeListCommand(id); });
    else if (id == GiftPanelItem::VerifyReceiver && m_giftPanel)
        // Toggled at once: the box never ticks itself.
        m_giftPanel->OnItemClick(id);
    else if (id == GiftPanelItem::Consign)
        CallAfter([this] { OnGiftConsign(); });
    else if (m_giftPanel)
        CallAfter([this, id] {
            // Tested again because the task panel may be rebuilt between the click and this
            // deferred call, which resets the gift panel.
            if (m_giftPanel)
                m_giftPanel->OnItemClick(id);
        });
    return true;
}

std::vector<std::wstring> CTradeReportFrame::CheckedTids() const
{
    std::vector<std::wstring> tids;
    if (GetView())
        GetView()->GetTickedKeys(tids);
    return tids;
}

bool CTradeReportFrame::RunTradeListCommand(int command)
{
    namespace Cmd = TradeListCommand;
    // Adapts the frame's message box to the signature the commands expect. The window and the
    // caption they pass are ignored; the text and style are kept.
    const DialogMessageFunction message = [this](wxWindow*, const wxString& text, const wxString&,
                                                 long style) {
        return ShowListMessageBox(*this, text, style);
    };
    // Stays false for the export, the memo histories and the summaries, which therefore never
    // reload the list here.
    bool reload = false;
    switch (command) {
    case Cmd::MemoItem:
        reload = RunTickedTradeMemoCommand(this, CheckedTids(), ListPlatform(), message);
        break;
    case Cmd::FlagItem:
        reload = RunTickedTradeFlagCommand(this, CheckedTids(), ListPlatform(), message);
        break;
    case Cmd::ExportItem:
        RunTickedTradeExportCommand(this, CheckedTids(), GetListWindowServices().tradeDB(),
                                    message);
        break;
    case ReportFrameCommand::Hide:
    case Cmd::Unhide:
        // Both commands share one function; the flag is true for hiding and false for removing the
        // mark.
        reload = RunTickedTradeHideCommand(this, CheckedTids(), command == ReportFrameCommand::Hide,
                                           ListDatabase(), message);
        break;
    case Cmd::MemoHistory:
        ShowMemoHistory();
        break;
    case Cmd::Details:
        reload = RunTickedTradeDetailsCommand(CheckedTids(), ListPlatform(), message);
        break;
    case Cmd::DelayReceiveTime:
        reload = RunTickedTradeDelayCommand(this, CheckedTids(), ListPlatform(), message);
        break;
    case Cmd::CustomFields:
        reload = RunTickedTradeCustomFieldCommand(this, CheckedTids(), ListDatabase(), message);
        break;
    case Cmd::DummySend:
        reload = RunDummySendCommand(this, CheckedTids(), ListPlatform(), message);
        break;
    case Cmd::SellerDelivery:
        reload = RunSellerDeliveryCommand(this, CheckedTids(), ListPlatform(), message);
        break;
    case TradeSummaryCommand::ByNumIid:
    case TradeSummaryCommand::ByOuterIid:
    case TradeSummaryCommand::BySkuId:
    case TradeSummaryCommand::ByOuterSkuId:
        OpenSummary(command);
        break;
    default:
        // Tells the caller that the command is unknown here. True, in contrast, only means that it
        // was recognised, even if the user cancelled or nothing was ticked.
        return false;
    }
    if (reload)
        Reload();
    return true;
}

void CTradeReportFrame::Reload()
{
    // Goes through the command path, so the base class decides how the current list is read again.
    ExecuteCommand(ReportFrameCommand::Reload);
}

void CTradeReportFrame::OpenSummary(int command)
{
    const std::wstring keyList = BuildSummaryKeyList(CheckedTids());
    // The key list is empty when no trade is ticked; stopping here keeps a statement without keys
    // from being built.
    if (keyList.empty()) {
        ShowListMessageBox(*this, L"请勾选要汇总的记录");
        return;
    }
    const std::wstring detail = BuildTradeSummaryStatement(command, keyList);
    // Uses the same key list as the detail statement, so rows and totals cover the same trades.
    const std::wstring totals = BuildTradeSummaryTotalsStatement(keyList);
    // An opener set in the services replaces the built-in report window.
    if (const auto& open = GetListWindowServices().openSummary)
        open(detail, totals);
    else
        OpenSummaryReport(detail, totals);
}

void CTradeReportFrame::ShowMemoHistory()
{
    if (!GetView())
        return;
    CDReportCtrlBase& grid = GetView()->GetReportCtrl();
    const int sellerCell = TradeListCell(L"seller_nick");
    std::vector<SellerMemoHistoryRow> rows;
    std::vector<std::wstring> tids;
    // Walks the rows itself instead of calling CheckedTids, because each history also needs the
    // seller's cell.
    for (const CReportRow& row : grid.GetCore().GetRows()) {
        if (!row.record || !row.record->HasTickBox() || !row.record->m_tick.IsChecked())
            continue;
        const auto* trade = static_cast<const CTradeReportRecord*>(row.record);
        rows.push_back({trade->CellText(sellerCell), trade->m_key});
        // Filled in step with rows, so that text number i of the dialog belongs to tids[i]. The
        // rows are moved into the dialog, and this list is what remains for the writing back.
        tids.push_back(trade->m_key);
    }
    if (!rows.empty()) {
        CSellerMemoHistoryDlg dialog(this, std::move(rows), ListPlatform());
        dialog.ShowModal();
        // The result of ShowModal is not consulted: whatever texts the dialog holds are written,
        // however it was closed.
        WriteMemoCells(tids, dialog.Texts());
    }
    // Done even when nothing was ticked.
    grid.SetMultilineView(true);
}

void CTradeReportFrame::WriteMemoCells(const std::vector<std::wstring>& tids,
                                       const std::vector<std::wstring>& texts)
{
    // The rows are looked up again: the list may have been read anew while
    // the histories were fetched.
    std::unordered_map<std::wstring, const std::wstring*> textOfTid;
    // Stops at the shorter list: with 5 tids and 3 texts, only the first 3 trades are entered and
    // the others keep their cells. The map points into texts, so it must not outlive this call.
    for (size_t i = 0; i < texts.size() && i < tids.size(); ++i)
        textOfTid.emplace(tids[i], &texts[i]);
    CDReportCtrlBase& grid = GetView()->GetReportCtrl();
    const int memoCell = TradeListCell(L"seller_memo");
    for (const CReportRow& row : grid.GetCore().GetRows()) {
        // A row that is no longer ticked is left alone, even if its history was fetched.
        if (!row.record || !row.record->HasTickBox() || !row.record->m_tick.IsChecked())
            continue;
        const auto found = textOfTid.find(row.record->m_key);
        if (found != textOfTid.end())
            static_cast<CTradeReportRecord*>(row.record)
                ->CellItem(memoCell)
                ->SetCaption(*found->second);
    }
    // New captions can have a different number of lines, so the row heights must be worked out
    // again.
    if (grid.GetRowsWindow())
        grid.GetRowsWindow()->HeightsChanged();
}
