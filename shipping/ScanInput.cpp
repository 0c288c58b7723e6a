/*
 * Takes a scanned code to its package, runs the window's action on it and reports the outcome to
 * the view. ProcessScanItem asks the CScanSubmitRule whether the code repeats the last processed
 * one, then calls processInput, and marks the code as processed only if that returned true.
 * CScanPackageProcessor::ProcessInput does the lookup through FindScanPackage, shows the summary,
 * runs the action and adds the result row. The last processed text is shared state, and the rule
 * guards it with its lock.
 */
#include "shipping/ScanInput.h"

#include "common/SqlLiteral.h"
#include "common/TimeTexts.h"
#include "db/PackageStatements.h"
#include "db/QueryRows.h"
#include "db/SQLite3DBEx.h"
#include "platform/SystemSettings.h"

namespace {

const wchar_t* CodeColumn(ScanCodeKind kind)
{
    // PackageEx leaves the switch for the final return, so there is a column for any value. The
    // "a." prefix has to fit the table alias in GetPackageSelect's text.
    switch (kind) {
    case ScanCodeKind::WaybillCode:
        return L"a.waybill_code";
    case ScanCodeKind::PackageCode:
        return L"a.packagecode";
    case ScanCodeKind::PackageEx:
        break;
    }
    return L"a.package_ex";
}

// The newest package of the code with that dbflag; -1 when the select failed.
int FindNewest(CSQLite3DBEx& db, ScanCodeKind kind, const std::wstring& text, int dbflag,
               PackageBatchRecord& package)
{
    // The flag is tested only as zero or not zero, so passing 1 finds packages with any non-zero
    // dbflag. Because of the limit the row count is 0 or 1, and the package is filled only when a
    // row was found.
    const std::wstring sql = GetPackageSelect() + L" where " + CodeColumn(kind) + L"=" +
                             SqlQuote(text) + L" and a.dbflag" + (dbflag == 0 ? L"=0" : L"<>0") +
                             L" order by a.id desc limit 1;";
    return ForEachRow(db, sql, "scan lookup",
                      [&](const CppSQLite3Query& query, int) { ReadPackageRow(query, package); });
}

} // namespace

const wchar_t* ScanPromptText(ScanCodeKind kind)
{
    switch (kind) {
    case ScanCodeKind::WaybillCode:
        return L"快递单号:";
    case ScanCodeKind::PackageCode:
        return L"包裹号:";
    case ScanCodeKind::PackageEx:
        break;
    }
    return L"";
}

ScanCodeKind PackageScanKind(int pelkPlug)
{
    // Only 1 selects PackageEx; every other value, 0 and negative ones included, falls back to the
    // package code.
    return pelkPlug == 1 ? ScanCodeKind::PackageEx : ScanCodeKind::PackageCode;
}

ScanLookup FindScanPackage(CSQLite3DBEx& db, ScanCodeKind kind, const std::wstring& text)
{
    ScanLookup lookup;
    // Live packages first: a removed package's waybill was cancelled, and its
    // trades may sit in a newer package with the same code.
    int rows = FindNewest(db, kind, text, 0, lookup.package);
    if (rows > 0) {
        lookup.status = ScanLookup::Status::Found;
        return lookup;
    }
    // Removed packages are searched only when the first select worked and found nothing. After a
    // failure (-1) a live package may still exist, so the lookup must not go on to report a
    // removed one.
    if (rows == 0)
        rows = FindNewest(db, kind, text, 1, lookup.package);
    // A count of -1 from either select gives Failed, 0 from both gives NotFound, and 0 followed by
    // 1 gives RemovedOnly.
    lookup.status = rows < 0    ? ScanLookup::Status::Failed
                    : rows == 0 ? ScanLookup::Status::NotFound
                                : ScanLookup::Status::RemovedOnly;
    return lookup;
}

std::wstring BuildPackageSummary(const std::wstring& text, const PackageBatchRecord& package)
{
    std::wstring summary;
    auto line = [&summary](const wchar_t* caption, const std::wstring& value) {
        summary += caption;
        summary += value;
        summary += L"\r\n";
    };
    line(L"录入信息：", text);
    line(L"包裹号：", package.packagecode);
    line(L"快递单号：", package.waybill_code);
    line(L"收件人：", package.receiver_name);
    line(L"收件人电话：", package.receiver_mobile);
    line(L"买家留言：", package.buyer_messages);
    line(L"卖家备注：", package.seller_memos);
    line(L"商品数量：", std::to_wstring(package.goods_num));
    line(L"商品属性：", package.sku_property_names);
    line(L"货号：", package.outer_iids);
    return summary;
}

CScanPackageProcessor::CScanPackageProcessor(IScanView& view, ScanCodeKind kind,
                                             ScanDatabase database, ScanActionRunner action)
    : m_view(view), m_kind(kind), m_database(std::move(database)), m_action(std::move(action))
{
}

// Compares with the last processed text only, so the codes A, B, A are all accepted once each has
// been processed. A code still being worked on is not yet Repeated, which is why ProcessScanItem
// checks again when the item's turn comes.
CScanSubmitRule::Submit CScanSubmitRule::Check(const std::wstring& text) const
{
    if (text.empty())
        return Submit::Empty;
    std::lock_guard lock(m_lock);
    return text == m_lastText ? Submit::Repeated : Submit::Queue;
}

void CScanSubmitRule::MarkProcessed(const std::wstring& text)
{
    std::lock_guard lock(m_lock);
    m_lastText = text;
}

std::wstring CScanSubmitRule::LastProcessedText() const
{
    // The return value is copied while the lock is held, so the caller's text does not change with
    // a later MarkProcessed.
    std::lock_guard lock(m_lock);
    return m_lastText;
}

void ProcessScanItem(IScanView& view, CScanSubmitRule& rule, const std::wstring& text,
                     const std::function<bool(const std::wstring&)>& processInput)
{
    // A reader that scanned one code twice queued it twice: the second is
    // refused here, once the first has been processed.
    if (rule.Check(text) == CScanSubmitRule::Submit::Repeated) {
        view.ShowMessage(kScanRepeatedText);
        return;
    }
    view.ShowStatus(L"开始处理录入信息:" + text);
    // A failed code is not marked, so the user can scan the same one again at once.
    if (processInput(text))
        rule.MarkProcessed(text);
    view.ShowStatus(L"处理完成录入信息:" + text);
}

bool CScanPackageProcessor::ProcessInput(const std::wstring& text)
{
    // A missing callback and a null database both end as Failed, so the user is asked to retry
    // instead of being told that the package does not exist.
    CSQLite3DBEx* db = m_database ? m_database() : nullptr;
    const ScanLookup lookup =
        db ? FindScanPackage(*db, m_kind, text) : ScanLookup{ScanLookup::Status::Failed, {}};
    switch (lookup.status) {
    case ScanLookup::Status::NotFound:
        m_view.ShowMessage(L"录入信息：" + text + L"\r\n没有找到匹配的包裹信息");
        return false;
    case ScanLookup::Status::Failed:
        m_view.ShowMessage(L"录入信息：" + text + L"\r\n查询包裹失败，请重试");
        return false;
    case ScanLookup::Status::RemovedOnly:
        // Its waybill was cancelled: nothing may be printed or shipped for it.
        m_package = lookup.package;
        m_view.ShowMessage(BuildPackageSummary(text, m_package));
        AddResultRow(text, kScanRemovedText, true);
        return false;
    case ScanLookup::Status::Found:
        break;
    }
    // Has to be set before AddResultRow, which takes the codes and the receiver from m_package and
    // not from a parameter.
    m_package = lookup.package;
    m_view.ShowMessage(BuildPackageSummary(text, m_package));
    // An empty action counts as a failure: the row is then added as an error and false is
    // returned.
    const bool ok = m_action && m_action(m_package.id);
    AddResultRow(text, ok ? L"成功" : L"出错", !ok);
    return ok;
}

void CScanPackageProcessor::AddResultRow(const std::wstring& text, const std::wstring& result,
                                         bool error)
{
    ScanResultRow row;
    // Numbers start at 1 and are used up only by rows that are shown; a scan that found nothing or
    // failed to query adds no row and leaves no gap.
    row.task = ++m_rows;
    row.text = text;
    row.result = result;
    row.waybillCode = m_package.waybill_code;
    row.packageCode = m_package.packagecode;
    row.receiverName = m_package.receiver_name;
    row.receiverMobile = m_package.receiver_mobile;
    // The row carries the current time shifted by the platform clock offset, not the plain local
    // time.
    row.time = FormatNowPlusSeconds(g_Settings.m_platformClockOffset);
    row.error = error;
    m_view.AddResultRow(row);
}
