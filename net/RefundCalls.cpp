/*
 * Lists refund applications and agrees to single ones through ExecuteTopRequest, with
 * g_RefundErrorText as the shared error text. DownloadRefundApplications turns one page into
 * records; RefundsAgree later takes such a record and uses its id and its fee text. The fee stays
 * text until that moment, when RefundFeeInFen converts it.
 */
#include "net/RefundCalls.h"

#include "common/JsonReadHelpers.h"
#include "common/TimeTexts.h"
#include "net/AnswerValues.h"
#include "net/RefundAmount.h"

CCallErrorText g_RefundErrorText;

ApiResult RefundsApplyGetPage(const std::wstring& nick, const RefundQuery& query,
                              ManualResetEvent* stop, JsonItemRef& answer, CTaobaoClient& client,
                              const CCredentialList& list)
{
    return ExecuteTopRequest(g_RefundErrorText, nick,
                             BuildRefundsApplyGetRequest(nick, query, list), stop, answer, client);
}

ApiResult DownloadRefundApplications(const std::wstring& nick, const RefundQuery& query,
                                     ManualResetEvent* stop,
                                     std::vector<std::unique_ptr<RefundApplicationRecord>>& records,
                                     CTaobaoClient& client, const CCredentialList& list)
{
    JsonItemRef answer;
    const ApiResult result = RefundsApplyGetPage(nick, query, stop, answer, client, list);
    // A failed call leaves records as it was.
    if (result != kApiOk)
        return result;
    const cJSON* refunds = JsonFindItem(answer, "refund", false, kJsonUnlimitedDepth);
    if (refunds == nullptr)
        return kApiOk;
    // Walks cJSON's linked list of elements. Records are appended, so those of earlier pages stay
    // in the vector.
    for (cJSON* element = refunds->child; element != nullptr; element = element->next) {
        // The element is part of the answer's tree, which ends with this function; the record
        // keeps its own strings.
        const JsonItemRef item(element, false);
        auto record = std::make_unique<RefundApplicationRecord>();
        record->refund_id = AnswerText(item, "refund_id");
        record->tid = AnswerText(item, "tid");
        record->total_fee = AnswerText(item, "total_fee");
        // The brackets are written in every case: nick "anna" without an open uid becomes
        // "anna[]".
        record->buyer =
            AnswerText(item, "buyer_nick") + L"[" + AnswerText(item, "buyer_open_uid") + L"]";
        record->seller_nick = AnswerText(item, "seller_nick");
        record->created = AnswerText(item, "created");
        record->status = AnswerText(item, "status");
        record->refund_fee = AnswerText(item, "refund_fee");
        record->title = AnswerText(item, "title");
        records.push_back(std::move(record));
    }
    return kApiOk;
}

ApiResult RefundsAgree(const std::wstring& nick, const RefundApplicationRecord& record,
                       ManualResetEvent* stop, CTaobaoClient& client, const CCredentialList& list)
{
    // Converted before anything is sent, so an unreadable amount can never reach the platform.
    const std::optional<int64_t> fen = RefundFeeInFen(record.refund_fee);
    if (!fen) {
        // The message quotes the amount and says that it could not be recognised and the refund
        // was not agreed.
        g_RefundErrorText.Set(L"退款金额\"" + record.refund_fee + L"\"无法识别,未同意退款");
        return kApiCancelled;
    }
    // Four fields joined by bars. Refund id 123 with a fee of "12.50" gives "123|1250|", then the
    // current time, then "|onsale".
    const std::wstring refundInfos = record.refund_id + L"|" + std::to_wstring(*fen) + L"|" +
                                     std::to_wstring(CurrentTime()) + L"|onsale";
    JsonItemRef answer;
    const ApiResult result =
        ExecuteTopRequest(g_RefundErrorText, nick,
                          BuildRefundsAgreeRequest(nick, refundInfos, list), stop, answer, client);
    if (result != kApiOk)
        return result;
    const cJSON* mapping =
        JsonFindItem(answer, "refund_mapping_result", false, kJsonUnlimitedDepth);
    // The call went through but names no outcome. Callers must tell this kApiOk from
    // kRefundAgreed, the only value that confirms the refund.
    if (mapping == nullptr || mapping->child == nullptr)
        return kApiOk;
    // The request named one refund, so the first element is the one that matters.
    const JsonItemRef first(mapping->child, false);
    const JsonItemRef succ(JsonFindItem(first, "succ", true, kJsonUnlimitedDepth), false);
    // Anything but the text "true" counts as not agreed.
    return JsonItemToString(succ.Get()) == L"true" ? kRefundAgreed : kApiCancelled;
}
