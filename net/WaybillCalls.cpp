#include "net/WaybillCalls.h"

#include "db/UserDB.h"
#include "net/CloudPrintApplyJson.h"
#include "net/ReachableJudge.h"
#include "net/WaybillRequests.h"
#include "net/WaybillStoredRows.h"

CCallErrorText g_WaybillErrorText;

namespace {

ApiResult Execute(const PlatformCallContext& context, const std::wstring& nick,
                  const std::wstring& text, JsonItemRef& json, ManualResetEvent* cancel = nullptr)
{
    return ExecuteTopRequest(g_WaybillErrorText, nick, text, cancel, json, *context.top);
}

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
    if (!rows)
        return Refuse(kApiBadAnswer, kEmptyWaybillAnswerText);
    if (db.ExecDMLWide(buildSql(*rows)) < 0)
        return Refuse(kApiError, kWaybillRowsNotStoredText);
    return kApiOk;
}

} // namespace

ApiResult SyncWaybillSubscriptions(const std::wstring& sellerNick,
                                   const PlatformCallContext& context)
{
    CUserDB* db = OpenTradeDB(context);
    if (db == nullptr)
        return Refuse(kApiError, kWaybillRowsNotStoredText);
    JsonItemRef json;
    const ApiResult code = Execute(
        context, sellerNick, BuildWaybillIiSearchRequest(sellerNick, *context.credentials), json);
    if (code != kApiOk)
        return code;
    return StoreRows(*db, ReadWaybillSubscriptionRows(json), [&](const auto& rows) {
        return BuildReplaceWaybillSubscriptionsSql(sellerNick, rows);
    });
}

ApiResult SyncCloudPrintStdTemplates(bool onlyWhenEmpty, const PlatformCallContext& context)
{
    CUserDB* db = OpenTradeDB(context);
    if (db == nullptr)
        return Refuse(kApiError, kWaybillRowsNotStoredText);
    if (onlyWhenEmpty &&
        db->GetTable("select 1 from cainiao_cloudprint_templates where type=1 limit 1;").numRows() >
            0)
        return kApiOk;
    JsonItemRef json;
    const ApiResult code =
        Execute(context, L"", BuildCloudPrintStdTemplatesGetRequest(*context.credentials), json);
    if (code != kApiOk)
        return code;
    return StoreRows(*db, ReadStdTemplateRows(json), &BuildReplaceStdTemplatesSql);
}

ApiResult ApplyCloudPrintWaybills(const std::wstring& sellerNick,
                                  const CloudPrintApplyRequest& request,
                                  CloudPrintApplyResponse& response,
                                  const PlatformCallContext& context, ManualResetEvent* cancel)
{
    JsonItemRef json;
    const ApiResult code = Execute(
        context, sellerNick,
        BuildWaybillIiGetRequest(sellerNick, request, false, *context.credentials), json, cancel);
    if (code != kApiOk) {
        response.message = g_WaybillErrorText.Get();
        return code;
    }
    if (ReadCloudPrintApplyAnswer(json, response) != kApiOk)
        return Refuse(kApiCancelled, kEmptyWaybillAnswerText);
    CountShopApiCall(context, sellerNick, TopApiCounter::ItemImg, cancel);
    return kApiOk;
}

ApiResult JudgeReachableBatch(const std::wstring& sellerNick, const ReachableJudgeQuery& query,
                              std::wstring& reason, const PlatformCallContext& context,
                              ManualResetEvent* cancel)
{
    JsonItemRef json;
    const std::wstring text = BuildReachableBatchJudgeRequest(
        sellerNick, query, context.programName, *context.credentials);
    if (Execute(context, sellerNick, text, json, cancel) != kApiOk)
        return kReachable;
    return ReadReachableJudgeAnswer(json, reason, g_WaybillErrorText);
}
