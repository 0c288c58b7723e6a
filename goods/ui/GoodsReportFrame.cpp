/*
 * Lists the goods of the active shops for one navigation item and acts on the rows shown. A search
 * message sets the current item, from which Filter builds the condition for both the list's
 * statement and the export's, so the two select by the same rules. Ticked rows feed the export,
 * while selected rows feed the copy commands. An edited short title goes from the grid's change
 * event straight to the trade database. Database, clock, settings and dialogs are reached through
 * one set of services shared by all frames.
 */
#include "goods/ui/GoodsReportFrame.h"

#include "common/AppUserList.h"
#include "common/CommandIds.h"
#include "common/SystemHelpers.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "common/WindowMessages.h"
#include "db/DatabaseGlobals.h"
#include "goods/GoodsReportQuery.h"
#include "goods/GoodsReportRecord.h"
#include "goods/ShortTitleStore.h"
#include "goods/ui/ExportCSVDlg.h"
#include "goods/ui/GoodsReportView.h"
#include "platform/SystemSettings.h"
#include "trades/ListCopyText.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(CGoodsReportFrame, CDReportFrameBase);

namespace {

GoodsReportServices& Services()
{
    // Built on first use and kept for the whole run. SetGoodsReportServices replaces the complete
    // set, so a caller that changes one function should start from DefaultGoodsReportServices.
    static GoodsReportServices services = DefaultGoodsReportServices();
    return services;
}

} // namespace

GoodsReportServices DefaultGoodsReportServices()
{
    // chooseCommand stays empty here, which makes OnGridContextMenu fall back to the grid's own
    // popup.
    GoodsReportServices services;
    services.tradeDB = []() -> CUserDB* { return EnsureTradeDBOpen() ? &g_TradeDB : nullptr; };
    services.shopNicks = [] { return ActiveTradeShopNicks(); };
    services.platformTimeBack = [](int seconds) {
        // The clock offset is added and the look-back subtracted in one step: an offset of 120 and
        // a look-back of 3600 ask for now minus 3480 seconds. The cast widens the sum before the
        // subtraction.
        return FormatNowPlusSeconds(int64_t(g_Settings.m_platformClockOffset) - seconds);
    };
    services.pageSize = [] { return int(g_Settings.Value(SettingKey::ShortcutPageSize)); };
    services.message = [](const wxString& message) {
        wxMessageBox(message, wxString::FromUTF8("提示"), wxOK | wxICON_INFORMATION);
    };
    services.openOrderExport = [](wxWindow& parent, std::vector<std::wstring> oids) {
        CExportOrderCSVDlg dialog(&parent);
        dialog.SetKeys(std::move(oids));
        dialog.ShowModal();
    };
    return services;
}

void SetGoodsReportServices(GoodsReportServices services)
{
    Services() = std::move(services);
}

CGoodsReportFrame::CGoodsReportFrame()
{
    SetTaskPanelShown(false);
}

bool CGoodsReportFrame::CreateFrame(wxWindow* parent, wxWindowID id)
{
    if (!CDReportFrameBase::CreateFrame(parent, id))
        return false;
    Bind(DAX_EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
        // Other window messages are skipped so that further handlers still get them.
        if (event.Message() != WindowMessage::SearchRecord) {
            event.Skip();
            return;
        }
        QueryGoods(static_cast<int>(event.WParam()));
        event.SetResult(0);
    });
    Bind(DAX_EVT_REPORT_VALUECHANGED, &CGoodsReportFrame::OnValueChanged, this);
    return true;
}

void CGoodsReportFrame::CreateTaskPanelItems(CDTaskPanel& taskPanel)
{
    CDTaskPanelGroup* group = taskPanel.AddGroup(wxString::FromUTF8("导出操作"));
    group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    auto link =
        std::make_unique<CTaskPanelLinkItem>(kExportItemId, wxString::FromUTF8("导出商品记录"),
                                             wxString::FromUTF8("导出勾选的订单商品记录到CSV"));
    link->SetTextColor(wxColour(0, 0, 255));
    group->AddItem(std::move(link));
}

void CGoodsReportFrame::CreateListToolBarItems(wxToolBar& toolBar)
{
    wxToolBarToolBase* button = toolBar.FindById(ReportFrameCommand::MultiFunction);
    if (!button)
        return;
    button->SetLabel(wxString::FromUTF8("商品多功能操作菜单"));
    // The task panel is hidden in the goods window: its export is offered
    // here, where the seller looks for the report's commands.
    auto* menu = new wxMenu;
    const int exportId = WxIdOfCommand(kExportItemId);
    menu->Append(exportId, wxString::FromUTF8("导出商品记录"),
                 wxString::FromUTF8("导出勾选的订单商品记录到CSV"));
    // The drop-down menu's choices reach the tool bar, not the frame.
    menu->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ExportCheckedGoods(); }, exportId);
    // The tool owns the menu from here on and deletes it, so it must not be deleted elsewhere.
    toolBar.SetDropdownMenu(ReportFrameCommand::MultiFunction, menu);
}

CDReportDBViewBase* CGoodsReportFrame::CreateReportView(wxWindow* splitter)
{
    auto* view = new CGoodsReportView;
    if (!view->Create(splitter)) {
        // A view whose window was not created has no parent to destroy it, so it is deleted by
        // hand.
        delete view;
        return nullptr;
    }
    CDReportCtrlBase& grid = view->GetReportCtrl();
    grid.SetRightClickHook([this](int x, int y, std::intptr_t) { OnGridContextMenu(x, y); }, 0);
    grid.EnableRightClickHook(true);
    return view;
}

GoodsReportFilter CGoodsReportFrame::Filter() const
{
    GoodsReportFilter filter;
    filter.item = m_item;
    // A look-back of 0 means that the item has no time limit; since then stays empty.
    if (const int seconds = GoodsReportLookBackSeconds(m_item))
        filter.since = Services().platformTimeBack(seconds);
    filter.nicks = Services().shopNicks();
    return filter;
}

void CGoodsReportFrame::QueryGoods(int item)
{
    // Stored before the statement is built, because Filter reads m_item. A number outside the
    // range falls back to the first item: with items 0 to 6, both 7 and -1 load item 0.
    m_item = item >= GoodsReportItem::WaitingWithoutShortTitle &&
                     item <= GoodsReportItem::WithoutShortTitle
                 ? item
                 : GoodsReportItem::WaitingWithoutShortTitle;
    if (CDReportDBViewBase* view = GetView())
        view->LoadRecords(Services().tradeDB(),
                          BuildGoodsReportStatement(Filter(), Services().pageSize()), false);
}

bool CGoodsReportFrame::OnTaskPanelItemClick(CDTaskPanelGroupItem* item)
{
    if (item && item->GetID() == kExportItemId)
        ExportCheckedGoods();
    return true;
}

void CGoodsReportFrame::ExportCheckedGoods()
{
    if (!GetView())
        return;
    std::vector<std::wstring> numIids;
    // The keys of the ticked rows are item ids, not sub-order ids, hence the second query below.
    // Without a tick the user is told and no export opens.
    GetView()->GetTickedKeys(numIids);
    if (numIids.empty()) {
        Services().message(wxString::FromUTF8("请勾选要导出的记录"));
        return;
    }
    // The export reads sub-orders: hand it those of the ticked items that the
    // list counted.
    std::vector<std::wstring> oids;
    if (CUserDB* db = Services().tradeDB()) {
        CppSQLite3Table table =
            db->GetReadOnlyTableWide(BuildGoodsOrderOidStatement(Filter(), numIids));
        for (int row = 0; row < table.numRows(); ++row) {
            // The table is read by position: setRow must come before the field is fetched. A NULL
            // oid would read as an empty text.
            table.setRow(row);
            oids.push_back(Utf8ToWide(table.getStringField(0, "")));
        }
    }
    Services().openOrderExport(*this, std::move(oids));
}

// The entries carry wx ids made by WxIdOfCommand; OnGridContextMenu turns the chosen one back with
// CommandOfWxId before running it.
std::unique_ptr<wxMenu> CGoodsReportFrame::BuildContextMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(WxIdOfCommand(kTickSelectedCommand), wxString::FromUTF8("勾选选择"));
    menu->AppendSeparator();
    menu->Append(WxIdOfCommand(kCopyNumIidsCommand), wxString::FromUTF8("复制宝贝ID(多选)"));
    menu->Append(WxIdOfCommand(kCopyOuterIidsCommand), wxString::FromUTF8("复制货号(多选)"));
    return menu;
}

void CGoodsReportFrame::OnGridContextMenu(int x, int y)
{
    if (!GetView())
        return;
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    wxWindow& grid = GetView()->GetReportCtrl();
    const auto& choose = Services().chooseCommand;
    const int chosen = choose ? choose(grid, *menu, wxPoint(x, y))
                              : grid.GetPopupMenuSelectionFromUser(*menu, wxPoint(x, y));
    // A dismissed popup returns wxID_NONE, which is negative, so only a positive id is run.
    if (chosen > 0)
        RunContextCommand(CommandOfWxId(chosen));
}

// True means that the command is known, not that it had an effect: a copy with no rows selected
// also returns true.
bool CGoodsReportFrame::RunContextCommand(int command)
{
    if (!GetView())
        return false;
    if (command == kTickSelectedCommand) {
        GetView()->GetReportCtrl().CheckSelectedRows(kTickAll);
        return true;
    }
    if (command != kCopyNumIidsCommand && command != kCopyOuterIidsCommand)
        return false;
    CopySelected(command);
    return true;
}

std::wstring CGoodsReportFrame::CopySelected(int command)
{
    if (!GetView())
        return {};
    std::vector<std::wstring> values;
    for (const CDReportRecordBase* record :
         GetView()->GetReportCtrl().GetCore().GetSelectedRecords()) {
        // Records of another class are passed over and add no value.
        if (const auto* goods = dynamic_cast<const CGoodsReportRecord*>(record))
            values.push_back(command == kCopyNumIidsCommand ? goods->NumIid()
                                                            : goods->m_outerIid.GetValue());
    }
    const std::wstring text = JoinCopyValues(values);
    // A joined text of two characters or fewer counts as nothing to copy: the clipboard keeps its
    // content and the result is empty. Three characters are the shortest text that is copied.
    if (text.size() > 2)
        CopyTextToClipboard(this, text);
    return text.size() > 2 ? text : std::wstring();
}

void CGoodsReportFrame::OnValueChanged(wxCommandEvent& event)
{
    // The client data is a void pointer and must have been stored as CDReportRecordBase*; only
    // from that type can the dynamic_cast find the goods record.
    const auto* record =
        dynamic_cast<CGoodsReportRecord*>(static_cast<CDReportRecordBase*>(event.GetClientData()));
    // The event's number names the edited cell. Comparing its item with m_shortTitle keeps edits
    // of other columns out of the store.
    if (!record || record->GetItem(event.GetInt()) != &record->m_shortTitle)
        return;
    StoreShortTitle(record->NumIid(), event.GetString().ToStdWstring());
}

bool CGoodsReportFrame::StoreShortTitle(const std::wstring& numIid, const std::wstring& shortTitle)
{
    CUserDB* db = Services().tradeDB();
    // Any outcome but Failed counts as stored. A database that could not be opened takes the same
    // path as a failed save, so the user is told in both cases.
    if (db && SaveShortTitle(*db, numIid, shortTitle) != ShortTitleSave::Failed)
        return true;
    Services().message(wxString::Format(wxString::FromUTF8("短标题未能保存：%s"), numIid));
    return false;
}
