/*
 * Turns a list of packages into a stored batch with waybills for its packages. Open loads the
 * template and print settings and must come first, because LoadRows needs the template to ask
 * whether the courier reaches each receiver and BuildBatch refuses to run without it. LoadRows
 * fills m_rows and the totals; BuildBatch writes those totals into a new batch row, resets them
 * and handles the rows one by one through BuildOne. m_totals, m_lastError and m_batchId carry the
 * state between the steps and into the final report.
 */
#include "packages/PackageBatchBuild.h"

#include "common/TimeTexts.h"
#include "db/UserDB.h"
#include "net/PlatformTime.h"
#include "net/ReachableJudge.h"
#include "net/TopApiUse.h"
#include "net/WaybillCalls.h"
#include "packages/BuildPackageMarkup.h"
#include "packages/PackageBatchRows.h"
#include "packages/PackageOrderInput.h"
#include "packages/UnstoredWaybills.h"
#include "packages/WaybillLedger.h"

#include <chrono>

namespace {

bool EnsureOpen(CUserDB& db)
{
    return db.IsOpened() || db.OpenOnce(L"tbtrade", 1);
}

bool IsSet(const CStopEvent& stop)
{
    return stop.Wait(std::chrono::milliseconds(0));
}

} // namespace

CPackageBatchBuild::CPackageBatchBuild(CPackageInfoList& packages, CUserDB& db,
                                       const PlatformCallContext& context)
    : m_packages(packages), m_db(db), m_context(context)
{
}

void CPackageBatchBuild::SetTemplate(int id, std::wstring displayName)
{
    m_templateId = id;
    m_templateDisplayName = std::move(displayName);
}

bool CPackageBatchBuild::Open()
{
    m_templateLoaded = LoadExpressPrintTemplate(m_db, m_templateId, m_template) == 1;
    // Kept apart from m_lastError, so BuildBatch can report the template problem again whatever
    // m_lastError holds by then.
    m_templateError = m_templateLoaded ? L"" : kNoTemplateText;
    // Refused before any waybill is asked for: the service would refuse
    // every request of a template without its sender or printer.
    if (const auto missing = MissingExpressTemplateItems(m_template);
        m_templateLoaded && !missing.empty()) {
        m_templateLoaded = false;
        m_templateError = IncompleteExpressTemplateText(missing);
    }
    if (!m_templateLoaded)
        m_lastError = m_templateError;
    m_settings.printer_name = m_template.printer_name;
    m_settings.goods.print_trade_keys = m_template.print_trade_keys;
    m_settings.goods.print_splitchar = m_template.print_splitchar;
    m_settings.goods.printOrder.clear();
    if (EnsureOpen(m_db))
        m_settings.goods.printOrder = LoadPrintItemOrder(m_db);
    return m_templateLoaded;
}

PackageLoadOutcome CPackageBatchBuild::LoadRows(IPackageBuildSink& sink, const CStopEvent& stop)
{
    m_totals.goodsTotal = 0;
    m_totals.orderCount = 0;
    m_rows.clear();
    sink.ShowProgress(static_cast<int>(m_packages.GetCount()));
    sink.SetStatus(BuildStatusMarkup(L"加载打印记录中，请等待......"));
    bool complete = true;
    for (size_t i = 0; i < m_packages.GetCount(); ++i) {
        if (IsSet(stop)) {
            complete = false;
            break;
        }
        // Ids run from 1 because AddPackageRow uses 0 to mark a package that failed the
        // reachability check; loading again gives such a package a fresh id and a fresh check.
        CPackageInfo& package = m_packages[i];
        package.id = static_cast<int>(i + 1);
        AddPackageRow(sink, package);
        sink.StepProgress();
    }
    sink.HideProgress();
    m_totals.packageCount = static_cast<int>(m_packages.GetCount());
    const bool templateMissing = !m_templateLoaded;
    // A template error has to survive loading, as it is the reason why nothing can be built.
    if (!templateMissing)
        m_lastError.clear();
    const PackageLoadOutcome outcome = !complete         ? PackageLoadOutcome::Stopped
                                       : templateMissing ? PackageLoadOutcome::LoadedWithoutTemplate
                                                         : PackageLoadOutcome::Loaded;
    sink.LoadFinished(outcome, BuildSummaryMarkup(m_totals, m_templateDisplayName));
    return outcome;
}

// An unreachable package still counts in the totals and keeps its row, so the user sees why; its
// id of 0 makes BuildBatch pass over it and end as failed.
void CPackageBatchBuild::AddPackageRow(IPackageBuildSink& sink, CPackageInfo& package)
{
    PackageRowState state{L"待获取", L"", false};
    m_totals.orderCount += package.oidcount;
    m_totals.goodsTotal += package.goods_num;
    std::wstring errorText;
    // Without a template there is no courier to ask; such a batch is never built.
    if (m_templateLoaded && !CheckReachable(package, errorText)) {
        state = {L"物流停发", errorText, true};
        package.id = 0;
    }
    if (sink.AddRow(package, state))
        m_rows.push_back(&package);
}

bool CPackageBatchBuild::CheckReachable(const CPackageInfo& package, std::wstring& errorText)
{
    std::wstring reason;
    const ApiResult result = JudgeReachableBatch(
        package.seller_nick, BuildReachableJudgeQuery(m_template, package), reason, m_context);
    // Anything but kReachable holds the package back, a failed call included; the judge's own
    // reason is preferred to the general waybill error text.
    if (result == kReachable)
        return true;
    errorText = reason.empty() ? g_WaybillErrorText.Get() : reason;
    return false;
}

bool CPackageBatchBuild::BuildBatch(IPackageBuildSink& sink, const CStopEvent& stop,
                                    const std::wstring& batchName)
{
    m_successCount = 0;
    if (!m_templateLoaded || !EnsureOpen(m_db)) {
        m_lastError = m_templateLoaded ? kBatchRowFailedText : m_templateError;
        ShowResultReport(sink);
        return false;
    }
    // Numbers a past run paid for and never stored are cancelled first.
    SettleLostWaybillApplications(m_db, m_context);
    RetryUncancelledWaybills(m_db, m_context);
    CloudPrintApplyRequest request = BuildCloudPrintApplyRequest(m_template);
    PackageBatchRow row;
    row.code = FormatNowStamp();
    row.created = PlatformTimeText();
    row.name = batchName.empty() ? row.code : batchName;
    // Still the totals of LoadRows, so the row must be inserted before they are reset below.
    row.oidcount = m_totals.orderCount;
    row.goodsnum = m_totals.goodsTotal;
    row.packagecount = m_totals.packageCount;
    row.expressname = m_template.logistics_name;
    row.templateId = m_templateId;
    row.templateName = m_template.name;
    // The row comes before any package because each package carries its batch id.
    const int batchId = InsertBatchRow(m_db, row);
    if (batchId <= 0) {
        m_lastError = kBatchRowFailedText;
        ShowResultReport(sink);
        return false;
    }
    m_batchId = batchId;
    // From here the totals are handed to InsertPackages with each package, and start at zero so
    // that the report tells what was stored rather than what was loaded.
    m_totals = {};
    sink.ShowProgress(static_cast<int>(m_rows.size()));
    sink.SetStatus(BuildStatusMarkup(L"申请电子面单中，请等待......"));
    m_failed = false;
    int objectCounter = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (IsSet(stop)) {
            m_failed = true;
            break;
        }
        sink.StepProgress();
        CPackageInfo& package = *m_rows[i];
        // Left without an UpdateRow, so the row keeps the reason it was given at loading.
        if (package.id == 0) {
            m_failed = true;
            continue;
        }
        sink.UpdateRow(i, {L"正在获取", L"", false});
        const PackageRowState state = BuildOne(package, request, objectCounter);
        if (state.error)
            m_failed = true;
        else
            ++m_successCount;
        sink.UpdateRow(i, state);
    }
    FlushApiUse();
    sink.HideProgress();
    if (!m_failed)
        return true;
    ShowResultReport(sink);
    return false;
}

// Stamps the package with batch, courier and template and wipes any earlier print marks. It needs
// m_batchId, so the batch row must exist; BuildOne calls it first because the package code it
// picks is the key by which the saved application is later forgotten.
void CPackageBatchBuild::PrepareForRequest(CPackageInfo& package)
{
    package.batch_id = m_batchId;
    package.cp_code = m_template.cp_code;
    package.expressname = m_template.logistics_name;
    package.cainiao_username = m_template.seller_nick;
    package.cainiao_userid = m_template.user_id;
    package.is_express_print = 0;
    package.express_print_time.clear();
    package.express_facesheet_templatename = m_template.name;
    package.express_facesheet_templateid = m_templateId;
    package.is_invoice_print = 0;
    package.invoice_print_time.clear();
    package.invoice_facesheet_templatename.clear();
    package.invoice_facesheet_templateid = 0;
    package.packagecode = m_codes.Next(package.tid, [&](const std::wstring& code) {
        return IsPackageCodeSent(m_db, package.tid, code);
    });
}

PackageRowState CPackageBatchBuild::BuildOne(CPackageInfo& package, CloudPrintApplyRequest& request,
                                             int& objectCounter)
{
    PrepareForRequest(package);
    CloudPrintTradeOrderInfo input;
    FillCloudPrintOrderInput(package, input);
    // The counter moves on for failed requests as well, so no two requests of a run share an
    // object id; the first gets "0".
    input.object_id = std::to_wstring(objectCounter++);
    input.template_url = m_template.template_url;
    input.user_id = package.user_id;
    // One order per request, so an error concerns this package alone.
    request.trade_order_infos.assign(1, input);
    CloudPrintApplyResponse response;
    const std::wstring& account = m_template.seller_nick;
    // Saved before it goes out: a run that ends before the package is stored
    // leaves the application for the next run to find its number again.
    const ApiResult result = ApplyCloudPrintWaybills(
        account, request, response, m_context, nullptr, [&](const std::wstring& applyJson) {
            return SaveWaybillApplication(m_db, {0, account, m_template.cp_code,
                                                 package.packagecode, applyJson, L""}) > 0;
        });
    // Done before the result is looked at, so that no way out leaves this package's order in the
    // shared request.
    request.trade_order_infos.clear();
    if (result != kApiOk) {
        // Only a clear refusal is taken to mean that no number was issued. After any other error
        // the saved application stays, for SettleLostWaybillApplications to deal with at the start
        // of the next run.
        if (IsWaybillRefusal(result))
            ForgetWaybillApplication(m_db, package.packagecode);
        m_lastError = response.message.empty() ? g_WaybillErrorText.Get() : response.message;
        return {L"失败", m_lastError, true};
    }
    std::wstring errorText;
    const PackageStoreResult stored = InsertPackages(m_db, package, input.object_id, response.items,
                                                     m_settings, m_totals, errorText, m_context);
    // InsertPackages' own text is kept unless the outcome is Failed, where a fixed text replaces
    // it; the result of settling each number is added after "；".
    if (stored != PackageStoreResult::Stored) {
        // Each issued number is cancelled now, or kept where the seller sees it.
        if (stored == PackageStoreResult::Failed)
            errorText = kPackageNotStoredText;
        for (const CloudPrintWaybillItem& item : response.items)
            errorText += L"；" + SettleUnstoredWaybill(m_db, account, m_template.cp_code,
                                                       item.waybill_code, m_context);
        // Forgotten only after every number was settled: a run that ends earlier still leaves the
        // application for the next one.
        ForgetWaybillApplication(m_db, package.packagecode);
        m_lastError = errorText;
        return {L"失败", errorText, true};
    }
    return {package.waybill_code, L"", false};
}

void CPackageBatchBuild::FlushApiUse()
{
    if (!m_context.findShop || !m_context.dax || !m_context.credentials)
        return;
    // The shop looked up is the template's account, in whose name the waybills are applied for,
    // not the shop that sold a package.
    const ShopApiUse shop = m_context.findShop(m_template.seller_nick);
    if (shop.counters)
        FlushTopApiUse(shop.userId, shop.counters, nullptr, *m_context.dax, *m_context.credentials);
}

std::wstring CPackageBatchBuild::ResultReportMarkup() const
{
    return BuildResultReportMarkup(m_lastError, m_batchId > 0, m_totals, m_templateDisplayName);
}

void CPackageBatchBuild::ShowResultReport(IPackageBuildSink& sink)
{
    if (m_batchId > 0) {
        // A batch none of whose packages succeeded is deleted, so no empty batch stays behind.
        if (m_successCount > 0)
            // The counts follow what the batch holds, so a stopped or partly
            // failed batch does not claim the packages it never got.
            UpdateBatchResult(m_db, m_batchId, BuildSummaryMarkup(m_totals, m_templateDisplayName),
                              m_totals.orderCount, m_totals.goodsTotal, m_totals.packageCount);
        else
            DeleteBatchRow(m_db, m_batchId);
    }
    sink.ShowReport(ResultReportMarkup());
}
