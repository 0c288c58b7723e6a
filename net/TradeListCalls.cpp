/*
 * Asks the platform for a shop's sold trades, by creation time or by modification time, and turns
 * the JSON answers into rows. The public count and page functions just pick a TradeList kind;
 * Count and Page do the work. BuildListRequest signs the query, ExecuteTopRequest sends it, and
 * ReadAnswerCount or ReadTradeListPage reads the answer. A page is read into local rows first and
 * reaches the caller's vector once it is accepted. All calls share g_TradeErrorText, so a
 * failure's text has to be read before the next call.
 */
#include "net/TradeListCalls.h"

#include "common/JsonReadHelpers.h"
#include "common/StringHelpers.h"
#include "net/AnswerNumber.h"
#include "net/ProtectedValue.h"
#include "net/RequestParamsEx.h"
#include "net/SecurityEvents.h"
#include "net/TradeFieldValues.h"

// Passed to ExecuteTopRequest for failed exchanges, and set directly by Count and Page when an
// answer arrived but cannot be used.
CCallErrorText g_TradeErrorText;

namespace {

constexpr const wchar_t* kUnreadableTotalText = L"返回的订单总数不是数字";
constexpr const wchar_t* kNextWithoutTradesText = L"返回的订单页没有订单却说还有下一页";

} // namespace

namespace {

// Selects the method name and the names of the window parameters; Sold alone also brings
// buyer_nick, rate_status and the payment field.
enum class TradeList { Sold, Increment };

// Both lists take the same query type, and a value the chosen list does not support is dropped
// silently: an Increment query with buyer_nick set is not narrowed by it.
std::wstring BuildListRequest(TradeList kind, const std::wstring& nick, const TradeListQuery& query,
                              const CCredentialList& list)
{
    const bool sold = kind == TradeList::Sold;
    CTOPRequestParams params;
    // When Init refuses, the result is the empty text and no parameter is set.
    if (!params.Init(kCredentialTradeShop, nick,
                     sold ? L"taobao.trades.sold.get" : L"taobao.trades.sold.increment.get", list))
        return {};
    params.SetParam(L"fields", query.fields);
    params.SetParam(L"status", query.status);
    // One window, two meanings: start and end bound the creation time for Sold and the
    // modification time for Increment.
    params.SetParam(sold ? L"start_created" : L"start_modified", query.start);
    params.SetParam(sold ? L"end_created" : L"end_modified", query.end);
    if (sold)
        params.SetParam(L"buyer_nick", query.buyer_nick);
    params.SetParam(L"type", query.type);
    if (sold)
        params.SetParam(L"rate_status", query.rate_status);
    params.SetParam(L"use_has_next", query.use_has_next);
    params.SetPositiveParam(L"page_size", query.page_size);
    params.SetPositiveParam(L"page_no", query.page_no);
    // The signature covers the parameters, so a new one has to be set before this call.
    return params.SignedText();
}

ApiResult Count(TradeList kind, const std::wstring& nick, const TradeListQuery& query,
                ManualResetEvent* cancel, int32_t& count, const PlatformCallContext& context)
{
    JsonItemRef answer;
    const ApiResult result = ExecuteTopRequest(
        g_TradeErrorText, nick, BuildListRequest(kind, nick, query, *context.credentials), cancel,
        answer, *context.top);
    if (result != kApiOk) {
        count = 0;
        return result;
    }
    // Counted as soon as the platform has answered, so a call whose total turns out unreadable
    // still counts.
    CountShopApiCall(context, nick, TopApiCounter::Picture, cancel);
    // Drops whatever the caller's variable held before the total is read into it.
    count = 0;
    // A count that does not read would end the window as empty and move the
    // stored download time past trades never listed.
    if (!ReadAnswerCount(JsonFindItem(answer, "total_results", true, kJsonUnlimitedDepth), count)) {
        g_TradeErrorText.Set(kUnreadableTotalText);
        return kApiBadAnswer;
    }
    return kApiOk;
}

ApiResult Page(TradeList kind, const std::wstring& nick, const TradeListQuery& query,
               ManualResetEvent* cancel, TradeListRows& rows, int32_t& lastPage,
               const PlatformCallContext& context)
{
    JsonItemRef answer;
    const ApiResult result = ExecuteTopRequest(
        g_TradeErrorText, nick, BuildListRequest(kind, nick, query, *context.credentials), cancel,
        answer, *context.top);
    if (result != kApiOk)
        return result;
    // Locals take the page so that a rejected one leaves the caller's rows and lastPage as they
    // were.
    TradeListRows read;
    int32_t readLast = 1;
    const std::wstring tids =
        ReadTradeListPage(nick, answer, query.fields, kind == TradeList::Sold, read, readLast);
    // "More follow" with nothing on this page cannot be told from a page lost
    // on the way: the window is not complete.
    if (readLast == 0 && read.empty()) {
        // An empty page without "has_next" does not come here: it gives readLast 1 and is accepted
        // as the end of a window with no trades left.
        g_TradeErrorText.Set(kNextWithoutTradesText);
        return kApiBadAnswer;
    }
    lastPage = readLast;
    // Appends instead of replacing, so a caller can gather several pages in one vector; with 40
    // rows held and 40 read it ends with 80.
    for (auto& row : read)
        rows.push_back(std::move(row));
    if (!tids.empty())
        ReportBatchOrderLog(nick, tids);
    // Unlike in Count, this comes after the answer was checked, so a rejected page is not counted.
    CountShopApiCall(context, nick, TopApiCounter::Picture, cancel);
    return kApiOk;
}

} // namespace

std::wstring ReadTradeListPage(const std::wstring& nick, const JsonItemRef& answer,
                               const std::wstring& fields, bool withPayment, TradeListRows& rows,
                               int32_t& lastPage)
{
    // A field the query did not name keeps the default of a new TradeListRow, which tells nothing
    // about the trade itself.
    const FieldListTest listed(fields, false);
    // 0 means another page follows. An answer without "has_next" gives 1, so paging stops instead
    // of running on.
    lastPage = TrueFlag(JsonGetString(answer, "has_next")) ? 0 : 1;

    std::wstring tids;
    const cJSON* trades = JsonFindItem(answer, "trade", false, kJsonUnlimitedDepth);
    // The elements are nodes of the answer's own tree, so answer must stay alive during the walk.
    // A missing list gives no rows and is not an error here; Page decides what that means.
    for (cJSON* element = trades != nullptr ? trades->child : nullptr; element != nullptr;
         element = element->next) {
        const JsonItemRef trade(element, false);
        // Takes the key twice, narrow for the JSON lookup and wide for the field list; both must
        // spell the same name. The lookup depth is held to 1, whereas the trade list itself is
        // searched for at unlimited depth.
        const auto member = [&](std::wstring& field, const char* key, const wchar_t* name) {
            if (listed.Names(name))
                field = JsonGetStringEx(trade, key, 1);
        };
        auto row = std::make_unique<TradeListRow>();
        member(row->tid, "tid", L"tid");
        member(row->modified, "modified", L"modified");
        member(row->created, "created", L"created");
        member(row->status, "status", L"status");
        // buyer_nick governs both members: a query naming only buyer_open_uid leaves that one
        // unread. The nick arrives protected and is decrypted for the shop given by nick.
        if (listed.Names(L"buyer_nick")) {
            row->buyer_nick = DecryptProtectedValue(JsonGetStringEx(trade, "buyer_nick", 1),
                                                    kProtectedNick, nick);
            row->buyer_open_uid = JsonGetStringEx(trade, "buyer_open_uid", 1);
        }
        if (withPayment)
            member(row->payment, "payment", L"payment");
        // Each id brings its own comma and the last one is removed after the loop: 11 and 12 build
        // "11,12," and return "11,12".
        tids += row->tid + L",";
        rows.push_back(std::move(row));
    }
    // With no rows the text is empty, and pop_back on an empty string is undefined behaviour.
    if (!tids.empty())
        tids.pop_back();
    return tids;
}

std::wstring BuildTradesSoldGetRequest(const std::wstring& nick, const TradeListQuery& query,
                                       const CCredentialList& list)
{
    return BuildListRequest(TradeList::Sold, nick, query, list);
}

std::wstring BuildTradesSoldIncrementGetRequest(const std::wstring& nick,
                                                const TradeListQuery& query,
                                                const CCredentialList& list)
{
    return BuildListRequest(TradeList::Increment, nick, query, list);
}

ApiResult TradesSoldGetCount(const std::wstring& nick, const TradeListQuery& query,
                             ManualResetEvent* cancel, int32_t& count,
                             const PlatformCallContext& context)
{
    return Count(TradeList::Sold, nick, query, cancel, count, context);
}

ApiResult TradesSoldIncrementGetCount(const std::wstring& nick, const TradeListQuery& query,
                                      ManualResetEvent* cancel, int32_t& count,
                                      const PlatformCallContext& context)
{
    return Count(TradeList::Increment, nick, query, cancel, count, context);
}

ApiResult TradesSoldGetPage(const std::wstring& nick, const TradeListQuery& query,
                            ManualResetEvent* cancel, TradeListRows& rows, int32_t& lastPage,
                            const PlatformCallContext& context)
{
    return Page(TradeList::Sold, nick, query, cancel, rows, lastPage, context);
}

ApiResult TradesSoldIncrementGetPage(const std::wstring& nick, const TradeListQuery& query,
                                     ManualResetEvent* cancel, TradeListRows& rows,
                                     int32_t& lastPage, const PlatformCallContext& context)
{
    return Page(TradeList::Increment, nick, query, cancel, rows, lastPage, context);
}
