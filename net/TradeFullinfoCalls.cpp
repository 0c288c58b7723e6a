/*
 * Asks the platform for one complete trade, either waiting for the answer or queuing the request
 * with a callback. Both ways send the same signed text with the same field list. The waiting call
 * then checks the answer, parses it into the record and orders, and last reports the access and
 * counts the call; the queued one leaves the parsing to its callback.
 */
#include "net/TradeFullinfoCalls.h"

#include "common/JsonReadHelpers.h"
#include "net/FullTradeCheck.h"
#include "net/RequestParamsEx.h"
#include "net/SecurityEvents.h"

// Adjacent literals join into one text, so each line but the last must end with its comma; without
// it "receiver_zip" and "receiver_mobile" would merge into one wrong name.
const wchar_t* const kTradeFullinfoFields =
    L"seller_nick,payment,post_fee,receiver_name,receiver_state,receiver_address,receiver_zip,"
    L"receiver_mobile,receiver_phone,receiver_country,receiver_town,receiver_city,"
    L"receiver_district,consign_time,received_payment,tid,status,type,promotion_details,"
    L"has_post_fee,total_fee,created,pay_time,modified,end_time,has_buyer_message,buyer_message,"
    L"seller_memo,seller_flag,buyer_nick,buyer_open_uid,step_trade_status,step_paid_fee,"
    L"mark_desc,trade_from,seller_rate,buyer_rate,trade_ex,orders,commission_fee,alipay_no";

std::wstring BuildTradeFullinfoGetRequest(const std::wstring& nick, const std::wstring& tid,
                                          const std::wstring& fields, const CCredentialList& list)
{
    CTOPRequestParams params;
    if (!params.Init(kCredentialTradeShop, nick, L"taobao.trade.fullinfo.get", list))
        return {};
    params.SetParam(L"include_oaid", L"true");
    params.SetParam(L"tid", tid);
    params.SetParam(L"fields", fields);
    // Signed last, because the signature has to cover the parameters set above.
    return params.SignedText();
}

ApiResult TradeFullinfoGet(const std::wstring& nick, const std::wstring& tid,
                           ManualResetEvent* cancel, TradeRecord& record, OrderItemList& orders,
                           const PlatformCallContext& context)
{
    JsonItemRef answer;
    const ApiResult result = ExecuteTopRequest(
        g_TradeErrorText, nick,
        BuildTradeFullinfoGetRequest(nick, tid, kTradeFullinfoFields, *context.credentials), cancel,
        answer, *context.top);
    if (result != kApiOk)
        return result;
    const JsonItemRef trade(JsonFindItem(answer, "trade", false, kJsonUnlimitedDepth), false);
    if (trade.Get() == nullptr)
        return kApiCancelled;
    std::wstring refusal = FullTradeRefusal(trade.Get(), tid);
    // The parser runs only when the check found nothing to refuse, so a refused answer never
    // reaches record or orders. Its result 0 is turned into a refusal as well, and both leave
    // through the same error path below.
    if (refusal.empty() && ParseFullTrade(nick, trade, L"", L"", record, orders) == 0)
        refusal = kOrderCountOutOfRange;
    if (!refusal.empty()) {
        g_TradeErrorText.Set(refusal);
        return kApiBadAnswer;
    }
    // Reached only with a parsed trade: a refused answer is neither reported nor counted.
    ReportOrderEvent(nick, tid);
    CountShopApiCall(context, nick, TopApiCounter::PropImg, cancel);
    return kApiOk;
}

ApiResult TradeFullinfoGetAsync(const std::wstring& nick, const std::wstring& tid,
                                ApiCallback callback, void* userData, ManualResetEvent* cancel,
                                const PlatformCallContext& context)
{
    const ApiResult result = SendTopRequestAsync(
        kTopKindPlatform,
        BuildTradeFullinfoGetRequest(nick, tid, kTradeFullinfoFields, *context.credentials),
        std::move(callback), userData, cancel, *context.top);
    // This covers the queuing alone. The client holds the reason, so it is copied to where
    // TradeFullinfoGet leaves its own failure texts.
    if (result != kApiOk)
        g_TradeErrorText.Set(context.top->LastErrorText());
    return result;
}
