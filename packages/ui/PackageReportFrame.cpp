/*
 * Turns a package search into the list's statement and runs the commands of the task panel, the
 * multi-function menu and the context menu. Two sets of rows matter: ticked rows feed the panel
 * and menu commands that act on packages, while selected rows feed the context menu's preview and
 * copies. Ticked keys are usually turned into a filter text, which is handed to a function from
 * GetPackageListServices(), looked up when the command runs. A task or real print that ends with
 * OK then executes a reload or refresh of the list.
 */
#include "packages/ui/PackageReportFrame.h"

#include "common/CommandIds.h"
#include "common/StringHelpers.h"
#include "common/SystemHelpers.h"
#include "net/ui/PlatformCallProgressDlg.h"
#include "packages/PackageCommands.h"
#include "packages/PackageListQueries.h"
#include "packages/PackageReportRecord.h"
#include "packages/UnstoredWaybills.h"
#include "packages/WaybillLedger.h"
#include "packages/ui/PackageInfoView.h"
#include "packages/ui/PackageListServices.h"
#include "packages/ui/PackageReportView.h"
#include "search/ui/UpdateTradeMemoDlg.h"
#include "trades/ListCopyText.h"
#include "trades/ui/ListWindowServices.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DTaskPanel.h"
#include "ui/MainFrame.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(CPackageReportFrame, CDReportFrameBase);

namespace {

// One flag shared by all frames, off until SetPelkPlug is called. CreateTaskPanelItems reads it
// while building, so a later change leaves panels that already exist as they are.
bool& PelkPlug()
{
    static bool on = false;
    return on;
}

struct PanelEntry {
    int item;
    bool button; ///< else a link
    const char* caption;
    const char* tooltip;
};

struct MenuEntry {
    int command;
    const char* caption;
    const char* description;
    bool built; ///< false: shown disabled until its window comes
};

// The table order is the menu order. An entry's command must also fall under one of the bindings
// in the constructor and have a case in RunPackageCommand, or choosing it has no effect here.
const MenuEntry kMultiFunctionEntries[] = {
    {PackageListCommand::RemovePackages, "删除包裹(回收面单)",
     "取消包裹的电子面单（仅对待发货包裹有效）", true},
    {PackageListCommand::PreviewWaybills, "电子面单预览",
     "对勾选的包裹电子面单进行预览，支持多个面单预览", true},
    {PackageListCommand::MarkConsigned, "标记为已发货",
     "仅标记包裹为已发货状态，不执行网上发货动作", true},
    {PackageListCommand::EditMemo, "修改包裹备注", "修改包裹本地备注信息，和订单备注信息不同",
     true},
    {PackageListCommand::ExpressSummary, "快递汇总", "勾选包裹记录，按快递汇总显示报表", true},
    // Numbers the service issued that no package holds and that could not
    // be cancelled stay listed until a cancellation succeeds.
    {PackageListCommand::UncancelledWaybills, "未取消的面单",
     "保存失败且未能在平台取消的面单号，重新取消", true},
};

// Entries whose window is not in this build wait disabled (buttons) or grey
// (links) for it; built: the group's entries have theirs.
void AddPanelEntries(CDTaskPanelGroup* group, std::initializer_list<PanelEntry> entries,
                     bool built = false)
{
    for (const PanelEntry& entry : entries) {
        group->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
        const wxString caption = wxString::FromUTF8(entry.caption);
        const wxString tooltip = wxString::FromUTF8(entry.tooltip);
        if (!entry.button) {
            auto link = std::make_unique<CTaskPanelLinkItem>(entry.item, caption, tooltip);
            // A link that is not built is only coloured grey, whereas a button is really disabled
            // below.
            if (!built)
                link->SetTextColor(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
            group->AddItem(std::move(link));
            continue;
        }
        auto* button = new CTaskPanelButtonItem;
        // A button that could not be created is deleted here and the remaining entries still
        // follow; the spacer added before it stays.
        if (!button->Create(group, caption, wxRect(0, 0, 120, 28), entry.item)) {
            delete button;
            continue;
        }
        if (!tooltip.empty())
            button->SetToolTip(tooltip);
        button->Enable(built);
    }
}

} // namespace

CPackageReportFrame::CPackageReportFrame()
{
    // The range runs from 32900 to 32906, so it also takes 32903 and 32904, which have no menu
    // entry. UncancelledWaybills is 32910, outside the range, and therefore has its own binding.
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) { RunPackageCommand(CommandOfWxId(event.GetId())); },
        WxIdOfCommand(PackageListCommand::RemovePackages),
        WxIdOfCommand(PackageListCommand::PreviewWaybills));
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ShowUncancelledWaybills(); },
        WxIdOfCommand(PackageListCommand::UncancelledWaybills));
}

void CPackageReportFrame::SetPelkPlug(bool on)
{
    PelkPlug() = on;
}

void CPackageReportFrame::CreateTaskPanelItems(CDTaskPanel& taskPanel)
{
    // With the flag off, the first group gets four entries and the supplementary orders get a
    // group of their own. With it on, the first group keeps two, the partner's notes and the
    // template link form a second group, and the supplementary orders are left out. The export
    // group is there either way.
    const bool pelk = PelkPlug();
    CDTaskPanelGroup* packages = taskPanel.AddGroup(wxString::FromUTF8("包裹操作"));
    AddPanelEntries(packages,
                    {{kConsignItem, true, "包裹发货", "包裹中的订单执行发货"},
                     {kPrintWaybillsItem, true, "打印快递单", "已存在的包裹，重新打印电子面单"}},
                    true);
    if (!pelk)
        AddPanelEntries(
            packages,
            {{kPrintInvoicesItem, true, "打印发货单", ""},
             {kInvoiceTemplatesItem, false, "发货单模板配置", "打开系统发货单模板管理配置界面"}},
            true);
    else
        AddPanelEntries(taskPanel.AddGroup(wxString::FromUTF8("转换单操作")),
                        {{kPrintPelkInvoicesItem, true, "打印转换单", "打印转换单，信息上传服务器"},
                         {kInvoiceTemplatesItem, false, "转换单模板配置", ""}},
                        true);
    AddPanelEntries(taskPanel.AddGroup(wxString::FromUTF8("导出操作")),
                    {{kExportItem, false, "导出包裹信息", "导出面单号以及包裹信息"}}, true);
    if (!pelk)
        AddPanelEntries(
            taskPanel.AddGroup(wxString::FromUTF8("补单操作")),
            {{kManualSupplementItem, false, "手工补单", "填写收件人信息，生成包裹快递单号"},
             {kCsvSupplementItem, false, "批量补单",
              "导入收件人CSV文件，批量补单生成包裹快递单号"}},
            true);
}

void CPackageReportFrame::CreateListToolBarItems(wxToolBar& toolBar)
{
    // A toolbar without this button gets no menu, and GetMultiFunctionMenu() then stays null.
    wxToolBarToolBase* button = toolBar.FindById(ReportFrameCommand::MultiFunction);
    if (!button)
        return;
    button->SetLabel(wxString::FromUTF8("包裹多功能操作菜单"));
    auto* menu = new wxMenu;
    for (const MenuEntry& entry : kMultiFunctionEntries) {
        // The separator goes in front of each entry except the first, so six entries make eleven
        // menu items.
        if (menu->GetMenuItemCount() > 0)
            menu->AppendSeparator();
        menu->Append(WxIdOfCommand(entry.command), wxString::FromUTF8(entry.caption),
                     wxString::FromUTF8(entry.description));
        menu->Enable(WxIdOfCommand(entry.command), entry.built);
    }
    // The toolbar's tool takes ownership of the menu and deletes it; m_multiMenu is only a
    // borrowed pointer and must not be deleted or used after the toolbar is gone.
    toolBar.SetDropdownMenu(ReportFrameCommand::MultiFunction, menu);
    m_multiMenu = menu;
}

// Translates a panel item into its command. The work is posted with CallAfter instead of run here,
// so modal windows open after the click has been handled. A null or unknown item matches no branch
// and still returns true.
bool CPackageReportFrame::OnTaskPanelItemClick(CDTaskPanelGroupItem* item)
{
    if (item && item->GetID() == kConsignItem)
        CallAfter([this] { ConsignPackages(); });
    else if (item && item->GetID() == kPrintWaybillsItem)
        // The button notifies on mouse-down; the dialog opens once the press is over.
        CallAfter([this] { PrintWaybills(); });
    else if (item && item->GetID() == kExportItem)
        CallAfter([this] { ExportPackages(); });
    else if (item && item->GetID() == kManualSupplementItem)
        CallAfter([this] { SendToPackageWorkspace(kManualSupplementCommand); });
    else if (item && item->GetID() == kCsvSupplementItem)
        CallAfter([this] { SendToPackageWorkspace(kCsvSupplementCommand); });
    else if (item && item->GetID() == kPrintInvoicesItem)
        CallAfter([this] { PrintDeliveryNotes(); });
    else if (item && item->GetID() == kPrintPelkInvoicesItem)
        CallAfter([this] { PrintPelkDeliveryNotes(); });
    else if (item && item->GetID() == kInvoiceTemplatesItem &&
             GetPackageListServices().manageInvoiceTemplates)
        CallAfter([] { GetPackageListServices().manageInvoiceTemplates(); });
    return true;
}

void CPackageReportFrame::ShowUncancelledWaybills()
{
    const auto& tradeDB = GetListWindowServices().tradeDB;
    CUserDB* db = tradeDB ? tradeDB() : nullptr;
    if (!db)
        return;
    // The progress window opens only when there is something to retry; with nothing kept, the user
    // goes straight to the message.
    if (!LoadUncancelledWaybills(*db).empty())
        RunPlatformCallWithProgress(this, L"重新取消面单", [db](ManualResetEvent*) {
            RetryUncancelledWaybills(*db, DefaultPlatformCallContext());
            // The call always reports success, so the outcome of the retry is not in this code but
            // in what the second load below still finds.
            return kApiOk;
        });
    // Loaded again after the retry, so the message lists only the numbers that are still kept, one
    // per line with account, express code, waybill and creation time.
    const std::vector<UncancelledWaybill> kept = LoadUncancelledWaybills(*db);
    std::wstring text = kept.empty() ? L"没有未取消的面单" : L"以下面单未使用，平台取消失败：";
    for (const UncancelledWaybill& waybill : kept)
        text += L"\n" + waybill.account + L"  " + waybill.cpCode + L"  " + waybill.waybillCode +
                L"  " + waybill.created;
    if (GetPackageListServices().tell)
        GetPackageListServices().tell(this, text);
}

// True means that the command is known here, not that it succeeded: the results of RemovePackages,
// PreviewWaybills and the others are dropped.
bool CPackageReportFrame::RunPackageCommand(int command)
{
    switch (command) {
    case PackageListCommand::RemovePackages:
        RemovePackages();
        return true;
    case PackageListCommand::MarkConsigned:
        MarkPackagesConsigned();
        return true;
    case PackageListCommand::ExportPackages:
        ExportPackages();
        return true;
    case PackageListCommand::ConsignWithExtraWaybill:
        ConsignWithExtraWaybill();
        return true;
    case PackageListCommand::PreviewWaybills:
        PreviewWaybills();
        return true;
    case PackageListCommand::EditMemo:
        EditPackageMemo();
        return true;
    case PackageListCommand::ExpressSummary:
        ShowExpressSummary();
        return true;
    case PackageListCommand::UncancelledWaybills:
        ShowUncancelledWaybills();
        return true;
    default:
        return false;
    }
}

void CPackageReportFrame::SendToPackageWorkspace(int command)
{
    // The main window routes the command to the package workspace; a list
    // outside the main window has no workspace to send it to.
    if (auto* frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)))
        frame->RunCommand(command);
}

std::vector<std::wstring> CPackageReportFrame::TickedKeys(const wchar_t* nothingTicked)
{
    std::vector<std::wstring> keys;
    if (GetView())
        GetView()->GetTickedKeys(keys);
    // Rows without a key are discarded before the test, so ticking nothing but such rows counts as
    // nothing ticked and the user is told.
    std::erase(keys, std::wstring());
    if (keys.empty() && GetPackageListServices().tell)
        GetPackageListServices().tell(this, nothingTicked);
    return keys;
}

// Callers test only whether the filter is empty, so PackageFilter has to give an empty text for an
// empty key list. The user has already been told by then, and callers must not tell again.
std::wstring CPackageReportFrame::TickedPackageFilter(const wchar_t* nothingTicked)
{
    return PackageFilter(TickedKeys(nothingTicked));
}

void CPackageReportFrame::ExportPackages()
{
    std::vector<std::wstring> keys = TickedKeys(L"请从列表中勾选要导出的包裹记录");
    // The empty case was already reported by TickedKeys, so the command just ends; the keys are
    // moved because they are not needed afterwards.
    if (!keys.empty() && GetPackageListServices().exportPackages)
        GetPackageListServices().exportPackages(std::move(keys));
}

void CPackageReportFrame::ShowExpressSummary()
{
    const std::vector<std::wstring> keys = TickedKeys(L"请从列表中勾选要汇总的记录");
    if (!keys.empty() && GetPackageListServices().openExpressSummary)
        GetPackageListServices().openExpressSummary(keys);
}

// Shared by print and preview. It does not touch the list itself: PrintWaybills reloads after a
// true result, PreviewWaybills does not. A print service that is not set gives false, the same as
// a dialog that was cancelled.
bool CPackageReportFrame::RunWaybillPrint(const wchar_t* nothingTicked, bool preview)
{
    const std::wstring filter = TickedPackageFilter(nothingTicked);
    if (filter.empty())
        return false;
    const PackageListServices& services = GetPackageListServices();
    return services.printWaybills && services.printWaybills(nullptr, filter, preview);
}

bool CPackageReportFrame::PrintWaybills()
{
    if (!RunWaybillPrint(L"请勾选要打印电子面单的包裹记录", false))
        return false;
    ExecuteCommand(ReportFrameCommand::Reload);
    return true;
}

bool CPackageReportFrame::PreviewWaybills()
{
    return RunWaybillPrint(L"请从列表中勾选要打印预览电子面单的包裹记录", true);
}

bool CPackageReportFrame::RunInvoicePrint(const wchar_t* nothingTicked, bool partner)
{
    // The ticks are checked before the template is asked for, so nobody picks a template for an
    // empty print. The filter is also fixed here, before any window opens.
    const std::wstring filter = TickedPackageFilter(nothingTicked);
    if (filter.empty())
        return false;
    const int templateId = ChooseInvoiceTemplateOrManage(this);
    const PackageListServices& services = GetPackageListServices();
    // Both 0 (no template exists, the manager ran instead) and -1 (cancelled) stop here. The print
    // is the last operand, so it runs only with a positive template id and a service that is set.
    if (templateId <= 0 || !services.printInvoices ||
        !services.printInvoices(templateId, filter, partner))
        return false;
    ExecuteCommand(ReportFrameCommand::Reload);
    return true;
}

bool CPackageReportFrame::PrintDeliveryNotes()
{
    return RunInvoicePrint(L"请从列表中勾选要打印发货单的包裹记录", false);
}

bool CPackageReportFrame::PrintPelkDeliveryNotes()
{
    return RunInvoicePrint(L"请勾选要打印发货单的包裹记录", true);
}

// Common path of consigning, removing and marking. The wording, the task, the parent window and
// the command executed after OK are all that differ between the callers; nothing is executed on
// the list when the window is cancelled.
bool CPackageReportFrame::RunPackageTask(const wchar_t* nothingTicked, PackageTask task,
                                         wxWindow* parent, int refresh)
{
    const std::wstring filter = TickedPackageFilter(nothingTicked);
    const PackageListServices& services = GetPackageListServices();
    if (filter.empty() || !services.runPackageTask ||
        !services.runPackageTask(parent, task, filter))
        return false;
    ExecuteCommand(refresh);
    return true;
}

bool CPackageReportFrame::ConsignPackages()
{
    return RunPackageTask(L"请从列表中勾选要发货的包裹记录", PackageTask::Consign, nullptr,
                          ReportFrameCommand::Reload);
}

bool CPackageReportFrame::ConsignWithExtraWaybill()
{
    // The one task that passes this frame as the parent; the others pass null.
    return RunPackageTask(L"请从列表中勾选要额外运单发货的包裹记录",
                          PackageTask::ConsignExtraWaybill, this, ReportFrameCommand::Reload);
}

bool CPackageReportFrame::RemovePackages()
{
    // Removal executes Refresh afterwards, where the other tasks execute Reload.
    return RunPackageTask(L"请从列表中勾选要删除的包裹记录", PackageTask::Remove, nullptr,
                          ReportFrameCommand::Refresh);
}

bool CPackageReportFrame::MarkPackagesConsigned()
{
    return RunPackageTask(L"请从列表中勾选要修改发货标记的包裹记录", PackageTask::MarkConsigned,
                          nullptr, ReportFrameCommand::Reload);
}

void CPackageReportFrame::EditPackageMemo()
{
    // The cast relies on NewReportView, which creates exactly this view class.
    auto* view = static_cast<CPackageReportView*>(GetView());
    if (!view)
        return;
    const auto& tell = GetPackageListServices().tell;
    // Memo writes go on after this function has returned, so a second edit can arrive while the
    // first is still running. It is turned away before the dialog opens, so the user does not type
    // a memo in vain.
    if (view->IsWritingMemos()) {
        if (tell)
            tell(this, L"包裹备注正在保存，请稍后再试");
        return;
    }
    CUpdateTradeMemoDlg dialog(this);
    dialog.SetTitleText(L"批量修改包裹备注");
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Called with the number of failed writes, and silent when that is 0. It looks the service up
    // again because the local reference tell is gone once this function returns.
    auto toldFailures = [this](int failed) {
        const auto& told = GetPackageListServices().tell;
        if (failed > 0 && told)
            told(this, std::to_wstring(failed) + L"个包裹的备注没有保存成功，请稍后重试");
    };
    // Mode 1 adds the text to the existing memos; every other mode replaces them.
    if (dialog.Mode() == 1)
        view->AppendPackageMemo(dialog.Memo(), std::move(toldFailures));
    else
        view->ReplacePackageMemo(dialog.Memo(), std::move(toldFailures));
}

std::wstring CPackageReportFrame::BuildQueryCondition(const PackageSearchParam& search)
{
    return BuildPackageQueryCondition(search);
}

void CPackageReportFrame::LoadRows(const PackageSearchParam& search)
{
    // Without a view there is nothing to fill, so the search is dropped, not kept for later.
    if (GetView())
        LoadStatement(BuildPackageListStatement(search));
}

wxString CPackageReportFrame::DetailPaneCaption() const
{
    return wxString::FromUTF8("包裹信息");
}

CPackageInfoView* CPackageReportFrame::GetPackageInfoView() const
{
    // The cast holds because CreateDetailView makes no other kind of window. The result is null
    // when there is no detail window, which ShowDetail checks.
    return static_cast<CPackageInfoView*>(GetDetailWindow());
}

wxWindow* CPackageReportFrame::CreateDetailView(wxWindow* parent)
{
    auto* view = new CPackageInfoView(GetListWindowServices().detailServices());
    // Until Create succeeds the view has no parent to destroy it, so a failed one is deleted here
    // and the caller gets null.
    if (!view->Create(parent)) {
        delete view;
        return nullptr;
    }
    return view;
}

void CPackageReportFrame::ShowDetail(const std::wstring& key)
{
    if (CPackageInfoView* view = GetPackageInfoView())
        view->SetKey(key);
}

std::vector<ListMenuItem> CPackageReportFrame::ContextMenuItems() const
{
    return {{PackageMenuCommand::PreviewWaybill, L"面单预览"},
            {0, nullptr},
            {ListMenuCommand::TickSelected, L"勾选选择"},
            {0, nullptr},
            {PackageMenuCommand::CopyWaybillCodes, L"复制快递单号(多选)"},
            {ListMenuCommand::CopyTids, L"复制订单号(多选)"},
            {ListMenuCommand::CopyOids, L"复制子订单号(多选)"}};
}

// Handles the package commands and the two id copies from the package's own fields; the rest, such
// as TickSelected, goes to the base class. PreviewWaybill has the same number, 32906, as the
// menu's PreviewWaybills, but here it means the first selected row and there the ticked rows.
bool CPackageReportFrame::RunContextCommand(int command)
{
    switch (command) {
    case PackageMenuCommand::PreviewWaybill:
        PreviewSelectedWaybill();
        return true;
    case PackageMenuCommand::CopyWaybillCodes:
        CopySelectedField(&CPackageInfo::waybill_code);
        return true;
    case ListMenuCommand::CopyTids:
        CopySelectedField(&CPackageInfo::tid);
        return true;
    case ListMenuCommand::CopyOids:
        CopySelectedField(&CPackageInfo::oids);
        return true;
    default:
        return CListReportFrame::RunContextCommand(command);
    }
}

std::wstring CPackageReportFrame::CopySelectedField(std::wstring CPackageInfo::*field)
{
    if (!GetView())
        return {};
    std::vector<std::wstring> values;
    // Works on the selected rows, not the ticked ones. The cast requires the records of this list
    // to be CPackageReportRecord.
    for (const CDReportRecordBase* record :
         GetView()->GetReportCtrl().GetCore().GetSelectedRecords())
        values.push_back(static_cast<const CPackageReportRecord&>(*record).Package().*field);
    const std::wstring text = JoinCopyValues(values);
    if (!text.empty())
        CopyTextToClipboard(this, text);
    return text;
}

bool CPackageReportFrame::PreviewSelectedWaybill()
{
    if (!GetView())
        return false;
    const CReportGridCore& grid = GetView()->GetReportCtrl().GetCore();
    const std::vector<CReportRow>& rows = grid.GetRows();
    // Rows are searched from the top and the first selected one decides. With a group row 0 and a
    // package row 1 both selected, the result is false and the package is not previewed.
    for (int i = 0; i < int(rows.size()); ++i) {
        if (!grid.IsRowSelected(i))
            continue;
        if (rows[i].IsGroupRow())
            return false;
        // Nothing in the list changes: a preview prints nothing.
        const auto& print = GetPackageListServices().printWaybills;
        // The filter names this one package: key 42 gives "id=42". The true below says that a
        // package row was found, not how the preview ended.
        if (print)
            print(nullptr, L"id=" + rows[i].record->m_key, true);
        return true;
    }
    return false;
}

CDReportDBViewBase* CPackageReportFrame::NewReportView()
{
    // EditPackageMemo casts GetView() to this class, so a different view type here would break it.
    return new CPackageReportView;
}
