/*
 * Turns the ticks in a list of batches into work on the packages inside them. Task-panel clicks
 * are queued with CallAfter and menu picks arrive through one bound id range. A batch command
 * joins the ticked ids, hands a package filter to a window from the package-list services, and on
 * success writes to the trade database and sends a refresh command. A window service that is unset
 * counts as a window that did not succeed. Export and the context-menu copies only read.
 */
#include "packages/ui/BatchPackageReportFrame.h"

#include "common/CommandIds.h"
#include "common/SystemHelpers.h"
#include "packages/BatchCommands.h"
#include "packages/BatchDetailHtml.h"
#include "packages/PackageListQueries.h"
#include "packages/ui/BatchPackageReportView.h"
#include "packages/ui/PackageListServices.h"
#include "packages/ui/PackageReportFrame.h"
#include "printing/InvoicePrintTemplate.h"
#include "trades/ListCopyText.h"
#include "trades/ui/ListWindowServices.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DTaskPanel.h"
#include "ui/TaskPanelItems.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/html/HtmlBrowse.h"

#include <cwchar>
#include <wx/menu.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(CBatchPackageReportFrame, CDReportFrameBase);

namespace {

struct ButtonEntry {
    int item;
    const char* caption;
    const char* tooltip;
};

const ButtonEntry kButtons[] = {
    {CBatchPackageReportFrame::kConsignItem, "批次面单发货", "批次包裹中的订单执行发货"},
    {CBatchPackageReportFrame::kPrintWaybillsItem, "打印快递单", "打印批次中所有包裹的快递单"},
    {CBatchPackageReportFrame::kPrintInvoicesItem, "打印发货单", "打印批次中所有包裹的发货单"},
};

struct MenuEntry {
    int command;
    const char* caption;
    const char* description;
};

// The commands must stay inside the id range bound in the constructor, from kDeleteBatchesCommand
// (32940) to kMarkConsignedCommand (32941), both included. An entry outside it would show in the
// menu but never reach RunBatchCommand.
const MenuEntry kMultiFunctionEntries[] = {
    {CBatchPackageReportFrame::kDeleteBatchesCommand, "删除批次(回收面单)",
     "取消批次所有电子面单（仅对待发货面单有效）"},
    {CBatchPackageReportFrame::kMarkConsignedCommand, "标记为已发货",
     "勾选批次的包裹，标记为已发货状态，不执行网上发货动作"},
};

void AddLink(CDTaskPanelGroup* group, int item, const char* caption, const char* tooltip)
{
    group->AddItem(std::make_unique<CTaskPanelLinkItem>(item, wxString::FromUTF8(caption),
                                                        wxString::FromUTF8(tooltip)));
}

// The package task window as a batch command's window.
std::function<bool(const std::wstring&)> TaskWindow(PackageTask task)
{
    // The service is looked up when the window is run, not when the function is made, so one set
    // later still counts. An unset service gives false, which RunOnTickedBatches treats like a
    // cancelled window: no stamp and no refresh.
    return [task](const std::wstring& filter) {
        const auto& run = GetPackageListServices().runPackageTask;
        return run && run(nullptr, task, filter);
    };
}

} // namespace

CBatchPackageReportFrame::CBatchPackageReportFrame()
{
    // The batch list prints no report of its own.
    ToolbarButtonMask() &= ~std::uint32_t(MaskPrint);
    Bind(
        wxEVT_MENU,
        [this](wxCommandEvent& event) { RunBatchCommand(CommandOfWxId(event.GetId())); },
        WxIdOfCommand(kDeleteBatchesCommand), WxIdOfCommand(kMarkConsignedCommand));
}

std::wstring CBatchPackageReportFrame::BuildQueryCondition(const PackageSearchParam& search)
{
    return BuildBatchQueryCondition(search);
}

void CBatchPackageReportFrame::LoadRows(const PackageSearchParam& search)
{
    if (GetView())
        LoadStatement(BuildBatchListStatement(search));
}

void CBatchPackageReportFrame::CreateTaskPanelItems(CDTaskPanel& taskPanel)
{
    CDTaskPanelGroup* batches = taskPanel.AddGroup(wxString::FromUTF8("批次操作"));
    for (const ButtonEntry& entry : kButtons) {
        batches->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
        auto* button = new CTaskPanelButtonItem;
        // A button whose Create fails is still owned here and is deleted; the loop goes on, so the
        // other buttons still appear. A created button is not passed to AddItem, as Create already
        // got the group.
        if (!button->Create(batches, wxString::FromUTF8(entry.caption), wxRect(0, 0, 120, 28),
                            entry.item)) {
            delete button;
            continue;
        }
        button->SetToolTip(wxString::FromUTF8(entry.tooltip));
    }
    batches->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    AddLink(batches, kInvoiceTemplatesItem, "发货单模板配置", "打开系统发货单模板管理配置界面");
    CDTaskPanelGroup* exports = taskPanel.AddGroup(wxString::FromUTF8("导出操作"));
    exports->AddItem(std::make_unique<CTaskPanelSpaceItem>(10));
    AddLink(exports, kExportItem, "导出批次包裹信息", "导出批次中所有包裹的信息");
}

void CBatchPackageReportFrame::CreateListToolBarItems(wxToolBar& toolBar)
{
    wxToolBarToolBase* button = toolBar.FindById(ReportFrameCommand::MultiFunction);
    if (!button)
        return;
    button->SetLabel(wxString::FromUTF8("批次多功能操作菜单"));
    auto* menu = new wxMenu;
    for (const MenuEntry& entry : kMultiFunctionEntries) {
        if (entry.command == kMarkConsignedCommand)
            menu->AppendSeparator();
        menu->Append(WxIdOfCommand(entry.command), wxString::FromUTF8(entry.caption),
                     wxString::FromUTF8(entry.description));
    }
    // The toolbar tool takes ownership of the menu, so m_multiMenu only points at it and must not
    // be deleted, or used once the toolbar is gone.
    toolBar.SetDropdownMenu(ReportFrameCommand::MultiFunction, menu);
    m_multiMenu = menu;
}

// Returns true for every item, including a null or unknown one. The template link is queued only
// if its service is set, as the queued call invokes it directly.
bool CBatchPackageReportFrame::OnTaskPanelItemClick(CDTaskPanelGroupItem* item)
{
    // The buttons notify on mouse-down; the dialog opens once the press is over.
    if (item && item->GetID() == kConsignItem)
        CallAfter([this] { ConsignBatches(); });
    else if (item && item->GetID() == kPrintWaybillsItem)
        CallAfter([this] { PrintBatchWaybills(); });
    else if (item && item->GetID() == kPrintInvoicesItem)
        CallAfter([this] { PrintBatchInvoices(); });
    else if (item && item->GetID() == kInvoiceTemplatesItem &&
             GetPackageListServices().manageInvoiceTemplates)
        CallAfter([] { GetPackageListServices().manageInvoiceTemplates(); });
    else if (item && item->GetID() == kExportItem)
        CallAfter([this] { ExportBatchPackages(); });
    return true;
}

bool CBatchPackageReportFrame::RunBatchCommand(int command)
{
    switch (command) {
    case kDeleteBatchesCommand:
        DeleteBatches();
        return true;
    case kMarkConsignedCommand:
        MarkBatchesConsigned();
        return true;
    default:
        return false;
    }
}

// No view and no ticks both give an empty string, and the caller's own prompt is shown for either,
// so callers can return without a further message.
std::wstring CBatchPackageReportFrame::TickedBatchIds(const wchar_t* nothingTicked)
{
    std::vector<std::wstring> keys;
    if (GetView())
        GetView()->GetTickedKeys(keys);
    const std::wstring ids = JoinBatchIds(keys);
    if (ids.empty() && GetPackageListServices().tell)
        GetPackageListServices().tell(this, nothingTicked);
    return ids;
}

// The order carries the rule: ids first, then the window, and only after its success the stamp and
// the refresh command. With batches 12 and 15 ticked, one window runs over the packages of both
// and one statement stamps both. A null database skips the stamp but the refresh is still sent,
// since the window may have changed packages.
bool CBatchPackageReportFrame::RunOnTickedBatches(
    const wchar_t* nothingTicked, const std::function<bool(const std::wstring& filter)>& runWindow,
    std::optional<BatchStamp> stamp, int refresh)
{
    const std::wstring ids = TickedBatchIds(nothingTicked);
    if (ids.empty() || !runWindow(BatchPackageFilter(ids)))
        return false;
    CUserDB* db = GetListWindowServices().tradeDB();
    if (stamp && db)
        db->ExecDMLWide(BuildBatchStampStatement(*stamp, ids, GetPackageListServices().now()));
    ExecuteCommand(refresh);
    return true;
}

bool CBatchPackageReportFrame::ConsignBatches()
{
    return RunOnTickedBatches(L"请勾选要发货的批次记录", TaskWindow(PackageTask::Consign),
                              BatchStamp::Consigned, ReportFrameCommand::Reload);
}

bool CBatchPackageReportFrame::PrintBatchWaybills()
{
    const auto print = [](const std::wstring& filter) {
        const auto& run = GetPackageListServices().printWaybills;
        return run && run(nullptr, filter, false);
    };
    return RunOnTickedBatches(L"请勾选要打印电子面单的批次记录", print, BatchStamp::WaybillsPrinted,
                              ReportFrameCommand::Reload);
}

bool CBatchPackageReportFrame::DeleteBatches()
{
    return RunOnTickedBatches(L"请勾选要删除的批次记录", TaskWindow(PackageTask::Remove),
                              BatchStamp::Deleted, ReportFrameCommand::Refresh);
}

// Passes no stamp, so no consign time is written for the batches as ConsignBatches does; the
// window's own changes show after the reload.
bool CBatchPackageReportFrame::MarkBatchesConsigned()
{
    return RunOnTickedBatches(L"请勾选要修改发货标记的批次记录",
                              TaskWindow(PackageTask::MarkConsigned), std::nullopt,
                              ReportFrameCommand::Reload);
}

void CBatchPackageReportFrame::ExportBatchPackages()
{
    const std::wstring ids = TickedBatchIds(L"请勾选要发货的批次记录");
    CUserDB* db = GetListWindowServices().tradeDB();
    const auto& exportPackages = GetPackageListServices().exportPackages;
    if (ids.empty() || !db || !exportPackages)
        return;
    exportPackages(QueryPackageValuesOfBatches(*db, ids, "id"));
}

// Kept apart from RunOnTickedBatches because its stamp also needs the template's id and name, and
// the id is known only once the user has chosen. A zero or negative id ends the command before
// anything prints.
bool CBatchPackageReportFrame::PrintBatchInvoices()
{
    const std::wstring ids = TickedBatchIds(L"请勾选要打印发货单的批次记录");
    if (ids.empty())
        return false;
    const int templateId = ChooseInvoiceTemplateOrManage(this);
    const PackageListServices& services = GetPackageListServices();
    if (templateId <= 0 || !services.printInvoices ||
        !services.printInvoices(templateId, BatchPackageFilter(ids), false))
        return false;
    // Reached only after the print window returned true, so a cancelled print leaves the earlier
    // template and print time in place. The name is read just for the stamp; printing needs the id
    // alone.
    if (CUserDB* db = GetListWindowServices().tradeDB()) {
        _tag_InvoicePrintTemplate shown;
        LoadInvoicePrintTemplate(*db, templateId, shown); // no row: an empty name
        db->ExecDMLWide(BuildBatchStampStatement(BatchStamp::InvoicesPrinted, ids, services.now(),
                                                 templateId, shown.name));
    }
    ExecuteCommand(ReportFrameCommand::Reload);
    return true;
}

wxString CBatchPackageReportFrame::DetailPaneCaption() const
{
    return wxString::FromUTF8("批次明细");
}

wxWindow* CBatchPackageReportFrame::CreateDetailView(wxWindow* parent)
{
    auto* browse = new CHtmlBrowse;
    if (!browse->Create(parent)) {
        browse->Destroy();
        return nullptr;
    }
    return browse;
}

// The unchecked cast holds because CreateDetailView makes nothing but a CHtmlBrowse; a null detail
// window comes back as null, which ShowBatchDetail tests.
CHtmlBrowse* CBatchPackageReportFrame::GetBrowse() const
{
    return static_cast<CHtmlBrowse*>(GetDetailWindow());
}

void CBatchPackageReportFrame::ShowBatchDetail(const std::wstring& key)
{
    CHtmlBrowse* browse = GetBrowse();
    CUserDB* db = GetListWindowServices().tradeDB();
    if (!browse || !db)
        return;
    // Keys are read as decimal batch ids: "123" gives 123, while an empty or non-numeric key gives
    // 0 and is looked up as batch 0.
    const int id = static_cast<int>(std::wcstol(key.c_str(), nullptr, 10));
    m_detailHtml = LoadBatchDetailHtml(*db, id);
    browse->LoadHtmlText(m_detailHtml);
}

std::vector<ListMenuItem> CBatchPackageReportFrame::ContextMenuItems() const
{
    return {{ListMenuCommand::TickSelected, L"勾选选择"},
            {0, nullptr},
            {PackageMenuCommand::CopyWaybillCodes, L"复制快递单号(多选)"},
            {ListMenuCommand::CopyTids, L"复制订单号(多选)"},
            {ListMenuCommand::CopyOids, L"复制子订单号(多选)"}};
}

// The copy commands are caught here because a row is a batch, while the waybill, trade and
// sub-order numbers belong to its packages and have to be queried. Other commands, such as
// TickSelected, go to the base class.
bool CBatchPackageReportFrame::RunContextCommand(int command)
{
    switch (command) {
    case PackageMenuCommand::CopyWaybillCodes:
        CopyPackageField("waybill_code");
        return true;
    case ListMenuCommand::CopyTids:
        CopyPackageField("tid");
        return true;
    case ListMenuCommand::CopyOids:
        CopyPackageField("oids");
        return true;
    default:
        return CListReportFrame::RunContextCommand(command);
    }
}

// Works on the selected rows, not the ticked ones the batch commands use, and shows no prompt when
// there are none. An empty result leaves the clipboard as it was.
std::wstring CBatchPackageReportFrame::CopyPackageField(const char* field)
{
    CUserDB* db = GetListWindowServices().tradeDB();
    if (!GetView() || !db)
        return {};
    std::vector<std::wstring> keys;
    for (const CDReportRecordBase* record :
         GetView()->GetReportCtrl().GetCore().GetSelectedRecords())
        keys.push_back(record->m_key);
    const std::wstring ids = JoinBatchIds(keys);
    if (ids.empty())
        return {};
    const std::wstring text = QueryPackageFieldOfBatches(*db, ids, field);
    if (!text.empty())
        CopyTextToClipboard(this, text);
    return text;
}

CDReportDBViewBase* CBatchPackageReportFrame::NewReportView()
{
    return new CBatchPackageReportView;
}
