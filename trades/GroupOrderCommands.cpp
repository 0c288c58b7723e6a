/*
 * Maps the grouped list's item and command ids to actions and runs the longer ones as chains of
 * dialogs. Windows and list are reached through two interfaces, so what stands here is the order
 * of the steps and the conditions between them. A cancelled or empty step ends its chain, and what
 * earlier steps did stays done. In the build chain the batch id returned by the package builder
 * ties the steps together: it selects what is printed and then consigned.
 */
#include "trades/GroupOrderCommands.h"

#include "common/ReportGridCore.h"
#include "common/SqlLiteral.h"
#include "db/TidOidMap.h"
#include "trades/GroupOrderReportRecord.h"

#include <algorithm>

GroupOrderAction GroupOrderActionOfItem(int id)
{
    switch (id) {
    case GroupOrderItem::BuildAndPrint:
        return GroupOrderAction::BuildAndPrint;
    case GroupOrderItem::TemplateManager:
        return GroupOrderAction::TemplateManager;
    case GroupOrderItem::Split:
        return GroupOrderAction::Split;
    case GroupOrderItem::Merge:
        return GroupOrderAction::Merge;
    case GroupOrderItem::TraditionalPrint:
        return GroupOrderAction::TraditionalPrint;
    case GroupOrderItem::UpdateMemo:
        return GroupOrderAction::UpdateMemo;
    case GroupOrderItem::UpdateFlag:
        return GroupOrderAction::UpdateFlag;
    case GroupOrderItem::DownloadDetails:
        return GroupOrderAction::DownloadDetails;
    case GroupOrderItem::LogisticsTrace:
        return GroupOrderAction::LogisticsTrace;
    default:
        return GroupOrderAction::None;
    }
}

// BuildPerUnit is reached only from here; the template, split, merge and two print actions only
// through the items above.
GroupOrderAction GroupOrderActionOfCommand(int command)
{
    switch (command) {
    case GroupOrderCommand::UpdateMemo:
        return GroupOrderAction::UpdateMemo;
    case GroupOrderCommand::UpdateFlag:
        return GroupOrderAction::UpdateFlag;
    case GroupOrderCommand::DownloadDetails:
        return GroupOrderAction::DownloadDetails;
    case GroupOrderCommand::LogisticsTrace:
        return GroupOrderAction::LogisticsTrace;
    case GroupOrderCommand::BuildPerUnit:
        return GroupOrderAction::BuildPerUnit;
    default:
        return GroupOrderAction::None;
    }
}

int GetCheckedTids(const CReportGridCore& grid, std::vector<std::wstring>& tids)
{
    CTidOidMap trades;
    for (const CReportRow& row : grid.GetRows()) {
        // The order of the tests matters: the record must exist before it is asked for its tick
        // box.
        if (!row.record || !row.record->HasTickBox() || !row.record->m_tick.IsChecked())
            continue;
        // The cast is unchecked, so the ticked rows of this grid must hold CGroupOrderReportRecord
        // objects.
        const auto& record = static_cast<const CGroupOrderReportRecord&>(*row.record);
        trades.AddOid(record.Kept().tid, record.Kept().oid);
    }
    // The vector may come in with ids already in it; the return value is its growth, so 2 before
    // and 5 after give 3.
    const size_t before = tids.size();
    trades.GetTids(tids);
    return int(tids.size() - before);
}

std::wstring BatchFilterText(const std::wstring& batchId)
{
    return L" batch_id=" + batchId;
}

std::wstring BuildExpressPrintTimeStatement(const std::wstring& batchId, const std::wstring& now)
{
    // The batch id goes in unquoted, so a caller must have checked that it is a number;
    // RunBuildPrintConsign does so with IsBatchId.
    return L"update batchpackage set express_print_time=" + SqlQuote(now) + L" where id=" +
           batchId + L";";
}

namespace {

// 0 asks, 2 goes on without asking, anything else stops.
bool FollowsStep(int setting, IGroupOrderDialogs& dialogs, const wchar_t* question)
{
    if (setting == 0)
        return dialogs.AskYesNo(question);
    return setting == 2;
}

// The batch id enters a filter and a statement: digits only.
bool IsBatchId(const std::wstring& id)
{
    // all_of is true for an empty range, so an empty id needs its own test; it would otherwise
    // give a filter with nothing after the equals sign.
    return !id.empty() &&
           std::all_of(id.begin(), id.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

} // namespace

void RunBuildPrintConsign(IGroupOrderDialogs& dialogs, IGroupOrderListSide& list,
                          PackageCollection collection, const GroupOrderChainSettings& settings)
{
    int templateId = 0;
    if (!dialogs.RunExpressTemplateChooser(templateId))
        return;
    std::wstring templateName;
    if (!dialogs.LoadExpressTemplateName(templateId, templateName)) {
        dialogs.Tell(kNoExpressTemplateText);
        return;
    }
    CPackageInfoList packages;
    if (collection == PackageCollection::ByGroup)
        list.CollectPackagesByGroup(packages);
    else
        list.CollectPackagesPerUnit(packages);
    if (packages.IsEmpty())
        return;
    const PackageBuildOutcome built = dialogs.RunPackageBuilder(packages, templateId, templateName);
    if (!built.ok || built.successCount == 0)
        return;
    // The id is tested first, so without a usable one the user is not asked about printing; the
    // chain then goes straight to the refresh.
    if (IsBatchId(built.batchId) &&
        FollowsStep(settings.buildThenPrint, dialogs, kPrintAfterBuildQuestion)) {
        const std::wstring filter = BatchFilterText(built.batchId);
        if (dialogs.RunWaybillPrint(filter)) {
            // The print time is stored before the consign question, so declining to consign does
            // not lose it.
            dialogs.ExecTradeStatement(
                BuildExpressPrintTimeStatement(built.batchId, dialogs.PlatformNow()));
            if (FollowsStep(settings.printThenConsign, dialogs, kConsignAfterPrintQuestion))
                dialogs.RunConsignment(filter);
        }
    }
    // Reached whenever packages were built, even if printing was declined or failed; the earlier
    // returns leave the list as it is.
    list.Refresh();
}

void RunTraditionalPrint(IGroupOrderDialogs& dialogs, IGroupOrderListSide& list, int exportExchange)
{
    ExchangeTemplateChoice choice;
    if (!dialogs.RunExchangeTemplateChooser(choice))
        return;
    CPackageInfoList packages;
    list.CollectPackagesByGroup(packages);
    // Here an empty collection is told to the user, while RunBuildPrintConsign ends silently on
    // one.
    if (packages.IsEmpty()) {
        dialogs.Tell(kNothingToExchangeText);
        return;
    }
    if (!dialogs.RunExchangeBuilder(packages, choice))
        return;
    if (exportExchange != 0)
        dialogs.RunExchangeExport();
    else
        dialogs.RunExchangePrint(choice.id);
}

void RunLogisticsTrace(IGroupOrderDialogs& dialogs, std::vector<std::wstring> tids)
{
    if (tids.empty()) {
        dialogs.Tell(kNothingToCheckText);
        return;
    }
    int templateId = 0;
    if (!dialogs.RunExpressTemplateChooser(templateId))
        return;
    if (!dialogs.RunDeliveryExpressCheck(templateId, std::move(tids)))
        dialogs.Tell(kNoExpressTemplateText);
}
