/*
 * Runs the waybill service's calls and either stores their rows in the trade database or hands the
 * result to the caller. Each function builds a signed text, sends it through Execute and reads the
 * JSON answer; the two Sync functions then pass the rows to StoreRows, and both ways of applying
 * for numbers end in ExecuteApplication. Failure texts go to the shared g_WaybillErrorText, which
 * the next failure overwrites.
 */
#include "net/WaybillCalls.h"

#include "common/JsonReadHelpers.h"
#include "db/UserDB.h"
#include "net/CloudPrintApplyJson.h"
#include "net/ReachableJudge.h"
#include "net/WaybillRequests.h"
#include "net/WaybillStoredRows.h"

CCallErrorText g_WaybillErrorText;

namespace {

// The one way out to the platform for this code, so that the text of a failed exchange lands in
// g_WaybillErrorText whichever call was made.
ApiResult Execute(const PlatformCallContext& context, const std::wstring& nick,
                  const std::wstring& text, JsonItemRef& json, ManualResetEvent* cancel = nullptr)
{
    return ExecuteTopRequest(g_WaybillErrorText, nick, text, cancel, json, *context.top);
}

// For failures found after or without an exchange, where ExecuteTopRequest has set no text.
// Returning the code lets callers refuse in one statement.
ApiResult Refuse(ApiResult code, const wchar_t* text)
{
    g_WaybillErrorText.Set(text);
    return code;
}

// The rows are replaced only from an answer that holds their list, and in one
// transaction, so neither a short answer nor a failed insert leaves the table
// emptied or half rebuilt.
template <typename Rows, typename BuildSql>
ApiResult StoreRows(CUserDB& db, const std::optional<Rows>& rows, BuildSql buildSql)
{
    // A missing list is refused, but a list that is present and empty passes: the statement then
    // deletes the old rows and inserts none.
    if (!rows)
        return Refuse(kApiBadAnswer, kEmptyWaybillAnswerText);
    // Only a negative result counts as failure.
    if (db.ExecDMLWide(buildSql(*rows)) < 0)
        return Refuse(kApiError, kWaybillRowsNotStoredText);
    return kApiOk;
}

ApiResult ExecuteApplication(const PlatformCallContext& context, const std::wstring& sellerNick,
                             const std::wstring& text, CloudPrintApplyResponse& response,
                             ManualResetEvent* cancel)
{
    JsonItemRef json;
    const ApiResult code = Execute(context, sellerNick, text, json, cancel);
    if (code != kApiOk) {
        // Copied at once, since the shared text belongs to whichever call failed last.
        response.message = g_WaybillErrorText.Get();
        return code;
    }
    if (ReadCloudPrintApplyAnswer(json, response) != kApiOk)
        return Refuse(kApiCancelled, kEmptyWaybillAnswerText);
    // Reached only when the application's answer could be read, so an unreadable one is not
    // counted.
    CountShopApiCall(context, sellerNick, TopApiCounter::ItemImg, cancel);
    return kApiOk;
}

} // namespace

ApiResult SyncWaybillSubscriptions(const std::wstring& sellerNick,
                                   const PlatformCallContext& context)
{
    // Opened before anything is sent: without a database the rows could not be kept and the
    // request would be wasted.
    CUserDB* db = OpenTradeDB(context);
    if (db == nullptr)
        return Refuse(kApiError, kWaybillRowsNotStoredText);
    JsonItemRef json;
    const ApiResult code = Execute(
        context, sellerNick, BuildWaybillIiSearchRequest(sellerNick, *context.credentials), json);
    if (code != kApiOk)
        return code;
    // StoreRows passes the rows alone, so the lambda supplies the seller whose rows are replaced.
    return StoreRows(*db, ReadWaybillSubscriptionRows(json), [&](const auto& rows) {
        return BuildReplaceWaybillSubscriptionsSql(sellerNick, rows);
    });
}

ApiResult SyncCloudPrintStdTemplates(bool onlyWhenEmpty, const PlatformCallContext& context)
{
    CUserDB* db = OpenTradeDB(context);
    if (db == nullptr)
        return Refuse(kApiError, kWaybillRowsNotStoredText);
    // Looks for the same type=1 rows that BuildReplaceStdTemplatesSql writes. One is enough to
    // skip the request, so a refresh needs onlyWhenEmpty false.
    if (onlyWhenEmpty &&
        db->GetTable("select 1 from cainiao_cloudprint_templates where type=1 limit 1;").numRows() >
            0)
        return kApiOk;
    JsonItemRef json;
    // The nick is empty because the request runs under the program's credential and not a shop's;
    // no shop's call counter is raised either.
    const ApiResult code =
        Execute(context, L"", BuildCloudPrintStdTemplatesGetRequest(*context.credentials), json);
    if (code != kApiOk)
        return code;
    return StoreRows(*db, ReadStdTemplateRows(json), &BuildReplaceStdTemplatesSql);
}

ApiResult ApplyCloudPrintWaybills(const std::wstring& sellerNick,
                                  const CloudPrintApplyRequest& request,
                                  CloudPrintApplyResponse& response,
                                  const PlatformCallContext& context, ManualResetEvent* cancel,
                                  const WaybillApplyGuard& beforeSend)
{
    std::wstring applyJson;
    // applyJson receives the document that goes into the request, so the guard sees what would be
    // sent.
    const std::wstring text =
        BuildWaybillIiGetRequest(sellerNick, request, false, *context.credentials, &applyJson);
    // The guard must run before the exchange: if the answer is lost, the JSON it saved is what
    // ReapplyCloudPrintWaybills needs to learn the numbers. It is skipped when the text is empty,
    // as there is no application to save.
    if (!text.empty() && beforeSend && !beforeSend(applyJson)) {
        response.message = kWaybillRequestNotSavedText;
        return Refuse(kApiError, kWaybillRequestNotSavedText);
    }
    return ExecuteApplication(context, sellerNick, text, response, cancel);
}

ApiResult ReapplyCloudPrintWaybills(const std::wstring& sellerNick, const std::wstring& applyJson,
                                    CloudPrintApplyResponse& response,
                                    const PlatformCallContext& context)
{
    // No guard is asked, as the JSON was saved earlier, and without a cancel event the exchange
    // runs to its end.
    return ExecuteApplication(
        context, sellerNick,
        BuildSavedWaybillIiGetRequest(sellerNick, applyJson, *context.credentials), response,
        nullptr);
}

ApiResult CancelWaybillNumber(const std::wstring& sellerNick, const std::wstring& cpCode,
                              const std::wstring& waybillCode, const PlatformCallContext& context,
                              ManualResetEvent* cancel)
{
    JsonItemRef json;
    const ApiResult code =
        Execute(context, sellerNick,
                BuildWaybillIiCancelRequest(sellerNick, cpCode, waybillCode, *context.credentials),
                json, cancel);
    if (code != kApiOk)
        return code;
    // Stands before the check of the result because the platform has answered even if it did not
    // cancel.
    CountShopApiCall(context, sellerNick, TopApiCounter::ItemImg, cancel);
    if (JsonGetStringAEx(json, "cancel_result", kJsonUnlimitedDepth) != "true")
        return Refuse(kApiBadAnswer, kWaybillCancelNotConfirmedText);
    return kApiOk;
}

ApiResult JudgeReachableBatch(const std::wstring& sellerNick, const ReachableJudgeQuery& query,
                              std::wstring& reason, const PlatformCallContext& context,
                              ManualResetEvent* cancel)
{
    JsonItemRef json;
    const std::wstring text = BuildReachableBatchJudgeRequest(
        sellerNick, query, context.programName, *context.credentials);
    // Whatever the failure code, the company passes as reachable and reason is left untouched; the
    // failure shows only in g_WaybillErrorText.
    if (Execute(context, sellerNick, text, json, cancel) != kApiOk)
        return kReachable;
    return ReadReachableJudgeAnswer(json, reason, g_WaybillErrorText);
}
