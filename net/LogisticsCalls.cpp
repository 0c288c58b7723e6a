/*
 * Runs each send as a request text, an Execute and a Confirm, and keeps the local table of
 * logistics companies filled. Send joins these steps for most senders; the send with
 * identification codes runs them itself, because a second request may come between Execute and
 * Confirm. The trade database supplies the sub-order ids for that send and receives the companies.
 * Reasons for a failure go to the shared g_LogisticsErrorText, while the returned code tells the
 * caller whether the goods count as sent.
 */
#include "net/LogisticsCalls.h"

#include "common/JsonReadHelpers.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "db/SqlText.h"
#include "db/UserDB.h"
#include "net/LogisticsCompanyRows.h"
#include "net/LogisticsRequests.h"

#include <algorithm>

CCallErrorText g_LogisticsErrorText;

namespace {

constexpr const wchar_t* kCompaniesNotStoredText = L"保存物流公司失败";
constexpr const wchar_t* kNoCompaniesText = L"服务器返回物流公司为空";
constexpr const wchar_t* kNotConfirmedText = L"平台未确认发货";

ApiResult Execute(const PlatformCallContext& context, const std::wstring& nick,
                  const std::wstring& text, ManualResetEvent* stop, JsonItemRef& json)
{
    return ExecuteTopRequest(g_LogisticsErrorText, nick, text, stop, json, *context.top);
}

// The member that confirms a send: the ascp calls answer a "result" with
// "success", the older dummy send a "shipping" with "is_success".
constexpr const char* kAscpConfirmation = "success";
constexpr const char* kShippingConfirmation = "is_success";

// Steps after an answered call: the confirmation decides the result, and the
// call is counted whether or not it confirmed. An unconfirmed answer gets its
// own reason, so the caller does not show one an earlier call left.
ApiResult Confirm(const PlatformCallContext& context, const std::wstring& nick,
                  const JsonItemRef& json, ManualResetEvent* stop,
                  const char* confirmation = kAscpConfirmation)
{
    // The search has no depth limit, so the member is found inside whatever objects wrap the
    // answer. Any text other than "true" counts as unconfirmed.
    const bool sent = JsonGetStringAEx(json, confirmation, kJsonUnlimitedDepth) == "true";
    if (!sent)
        g_LogisticsErrorText.Set(kNotConfirmedText);
    CountShopApiCall(context, nick, TopApiCounter::AddApi, stop);
    return sent ? kLogisticsSent : kApiCancelled;
}

ApiResult Send(const PlatformCallContext& context, const std::wstring& nick,
               const std::wstring& text, ManualResetEvent* stop,
               const char* confirmation = kAscpConfirmation)
{
    JsonItemRef json;
    const ApiResult code = Execute(context, nick, text, stop, json);
    // kApiOk from Execute only means that an answer came. Confirm then replaces it by
    // kLogisticsSent or kApiCancelled, so callers of the senders test for kLogisticsSent and not
    // for kApiOk.
    return code != kApiOk ? code : Confirm(context, nick, json, stop, confirmation);
}

// Takes apart the list WaitingSubOrderList joined. The caller passes it only when it is not empty,
// since an empty text would give one empty id.
std::vector<std::wstring> SplitSubOrderList(const std::wstring& list)
{
    std::vector<std::wstring> oids;
    // A missing comma is clamped to the end of the text, and the following step to size + 1 ends
    // the loop. For "11,22" at runs 0, 3, 6: the ids are "11" and "22", and 6 is past the size of
    // 5.
    for (size_t at = 0; at <= list.size();) {
        const size_t comma = std::min(list.find(L',', at), list.size());
        oids.push_back(list.substr(at, comma - at));
        at = comma + 1;
    }
    return oids;
}

// A send without its waybill number or company would mark the trade shipped
// with nothing the buyer can track: the platform is not asked.
bool RefusedWithoutWaybill(const std::wstring& outSid, const std::wstring& companyCode)
{
    // The waybill is tested first, so its reason is shown when both are missing. Trimming serves
    // this test only: a number of blanks is refused, but an accepted one goes into the request as
    // the caller gave it.
    const wchar_t* missing = TrimWhiteSpace(outSid).empty()        ? kEmptyWaybillText
                             : TrimWhiteSpace(companyCode).empty() ? kNoCompanyText
                                                                   : nullptr;
    if (missing != nullptr)
        g_LogisticsErrorText.Set(missing);
    return missing != nullptr;
}

} // namespace

ApiResult LogisticsOfflineSend(const std::wstring& sellerNick, const std::wstring& tid,
                               const wchar_t* subTid, const std::wstring& outSid,
                               const std::wstring& companyCode, ManualResetEvent* stop,
                               const PlatformCallContext& context)
{
    if (RefusedWithoutWaybill(outSid, companyCode))
        return kApiError;
    return Send(context, sellerNick,
                BuildLogisticsOfflineSendRequest(sellerNick, tid, subTid, outSid, companyCode,
                                                 nullptr, *context.credentials),
                stop);
}

ApiResult LogisticsOfflineSendWithIdentCodes(const std::wstring& sellerNick,
                                             const std::wstring& tid, const std::wstring& outSid,
                                             const std::wstring& companyCode,
                                             ManualResetEvent* stop,
                                             const PlatformCallContext& context)
{
    if (RefusedWithoutWaybill(outSid, companyCode))
        return kApiError;
    // Read once and used for both requests, so the repeat names the same sub-orders as the first
    // try even if the database changes in between.
    const std::wstring subTid = WaitingSubOrderList(tid, context);
    const wchar_t* listed = subTid.empty() ? nullptr : subTid.c_str();
    JsonItemRef json;
    ApiResult code =
        Execute(context, sellerNick,
                BuildLogisticsOfflineSendRequest(sellerNick, tid, listed, outSid, companyCode,
                                                 nullptr, *context.credentials),
                stop, json);
    // Only this refusal leads to a second request. Other failures keep their code and fall through
    // to the return below.
    if (code == kApiConsignRefused) {
        // The codes must cover what the request sends: the listed sub-orders, or the stored ones
        // when the whole trade goes.
        const std::wstring feature = BuildIdentCodeFeature(
            tid, subTid.empty() ? LoadTradeOids(tid, context) : SplitSubOrderList(subTid));
        // Drops the refused answer, so that Confirm can only read what the second request brought.
        json = JsonItemRef();
        code =
            Execute(context, sellerNick,
                    BuildLogisticsOfflineSendRequest(sellerNick, tid, listed, outSid, companyCode,
                                                     feature.c_str(), *context.credentials),
                    stop, json);
    }
    // Confirm runs at most once, on the answer of the last request made.
    return code != kApiOk ? code : Confirm(context, sellerNick, json, stop);
}

ApiResult LogisticsDummySend(const std::wstring& sellerNick, const std::wstring& tid,
                             ManualResetEvent* stop, const PlatformCallContext& context)
{
    // No waybill check here, as the request carries neither number nor company. The confirming
    // member must be named: with the default one this answer would be read as unconfirmed.
    return Send(context, sellerNick,
                BuildLogisticsDummySendRequest(sellerNick, tid, *context.credentials), stop,
                kShippingConfirmation);
}

ApiResult LogisticsSellerSend(const std::wstring& sellerNick, const std::wstring& tid,
                              const std::wstring& deliveryMobile, const std::wstring& deliveryName,
                              const std::wstring& feature, ManualResetEvent* stop,
                              const PlatformCallContext& context)
{
    // The courier's mobile and name take the place of a waybill, so RefusedWithoutWaybill does not
    // apply.
    return Send(context, sellerNick,
                BuildLogisticsSellerSendRequest(sellerNick, tid, deliveryMobile, deliveryName,
                                                feature, *context.credentials),
                stop);
}

ApiResult LogisticsConsignResend(const std::wstring& sellerNick, const std::wstring& tid,
                                 const std::wstring& outSid, const std::wstring& companyCode,
                                 ManualResetEvent* stop, const PlatformCallContext& context)
{
    if (RefusedWithoutWaybill(outSid, companyCode))
        return kApiError;
    return Send(context, sellerNick,
                BuildLogisticsConsignResendRequest(sellerNick, tid, outSid, companyCode,
                                                   *context.credentials),
                stop);
}

std::vector<std::wstring> LoadTradeOids(const std::wstring& tid, const PlatformCallContext& context)
{
    std::vector<std::wstring> oids;
    // Without a database the list stays empty, and BuildIdentCodeFeature then falls back to the
    // trade id.
    CUserDB* db = OpenTradeDB(context);
    if (db == nullptr)
        return oids;
    CppSQLite3Table table =
        db->GetTableWide(L"select oid from tradeorder where tid=" + SqlQuote(tid) + L";");
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        oids.push_back(Utf8ToWide(table.getStringField(0, "")));
    }
    return oids;
}

std::wstring WaitingSubOrderList(const std::wstring& tid, const PlatformCallContext& context)
{
    CUserDB* db = OpenTradeDB(context);
    if (!db)
        return {};
    // The condition is a result column and not part of the where clause, because the rows that
    // fail it must still be counted below. A null refund_status counts as no refund; a row with a
    // null status does not count as waiting.
    CppSQLite3Table table = db->GetTableWide(
        L"select oid,status='WAIT_SELLER_SEND_GOODS' and coalesce(refund_status,'NO_REFUND') in "
        L"('NO_REFUND','CLOSED') from tradeorder where tid=" +
        SqlQuote(tid) + L" order by id;");
    std::vector<std::wstring> waiting;
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        if (table.getIntField(1, 0) == 1)
            waiting.push_back(Utf8ToWide(table.getStringField(0, "")));
    }
    // With three rows of which two wait, the two are listed. With three of three the list is not
    // needed, and with none of three there is nothing to list; both give the empty text, which
    // callers take as the whole trade.
    const bool whole = waiting.empty() || static_cast<int>(waiting.size()) == table.numRows();
    return whole ? std::wstring() : JoinWithQuotes(waiting, 0);
}

ApiResult SyncLogisticsCompanies(bool onlyIfMissing, const PlatformCallContext& context)
{
    // Opened before anything is asked, so no request is spent on a list that could not be stored.
    CUserDB* db = OpenTradeDB(context);
    if (db == nullptr) {
        g_LogisticsErrorText.Set(kCompaniesNotStoredText);
        return kApiError;
    }
    // The one "EMS" row stands for a filled table; the age or completeness of the other rows is
    // not looked at.
    if (onlyIfMissing &&
        db->GetTable("select name from logistics_companies where code='EMS';").numRows() > 0)
        return kApiOk;
    JsonItemRef json;
    // The list belongs to no shop, hence the empty nick and no CountShopApiCall afterwards.
    // Without a stop event the caller cannot cut the retry waits short.
    const ApiResult code =
        Execute(context, L"", BuildLogisticsCpGetRequest(*context.credentials), nullptr, json);
    if (code != kApiOk)
        return code;
    // The rows are complete before the table is touched, so an answer without them leaves the
    // stored companies in place.
    const auto rows = ReadLogisticsCompanyRows(json);
    if (!rows) {
        g_LogisticsErrorText.Set(kNoCompaniesText);
        return kApiBadAnswer;
    }
    if (db->ExecDMLWide(BuildReplaceLogisticsCompaniesSql(*rows)) < 0) {
        g_LogisticsErrorText.Set(kCompaniesNotStoredText);
        return kApiError;
    }
    return kApiOk;
}
