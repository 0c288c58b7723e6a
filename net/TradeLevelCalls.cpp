/*
 * Carries out platform calls on one known trade and lets an answer count only once it has been
 * checked against what was asked. Each public call builds its signed text, sends it through
 * RunTradeRequest and reads the parsed answer. The three memo calls share RunMemoRequest; the
 * receiver calls also write virtual numbers to the trade database. Outputs are written after the
 * checks, so a failed or refused call leaves the caller's values alone. Request failures and
 * refusals leave their text in the shared g_TradeErrorText.
 */
#include "net/TradeLevelCalls.h"

#include "common/CalendarDays.h"
#include "common/JsonReadHelpers.h"
#include "common/StringHelpers.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/UserDB.h"
#include "net/AnswerValues.h"
#include "net/SecurityEvents.h"
#include "net/TradeLevelRequests.h"

namespace {

// The one way to the platform for the calls below. It fixes the error text and takes the client
// from the context, so a caller's own context also redirects the sending.
ApiResult RunTradeRequest(const std::wstring& nick, const std::wstring& text,
                          ManualResetEvent* cancel, JsonItemRef& answer,
                          const PlatformCallContext& context)
{
    return ExecuteTopRequest(g_TradeErrorText, nick, text, cancel, answer, *context.top);
}

// Sets the text and gives the code in one step, so that a rejected answer looks to the caller like
// any other failure with a text in g_TradeErrorText.
ApiResult Refuse(const wchar_t* reason)
{
    g_TradeErrorText.Set(reason);
    return kApiBadAnswer;
}

// Whether the member `key` of the object is there and reads as `expected`.
bool MemberIs(const cJSON* object, const char* key, const std::wstring& expected)
{
    const cJSON* member = cJSON_GetObjectItemCaseSensitive(object, key);
    // The member is compared in its text form, and a missing one is a mismatch even when the
    // expected text is empty.
    return member != nullptr && JsonItemToString(member) == expected;
}

// A memo call: on success the answer's `member` text goes to `value` and the
// shop's update usage is counted. The callers write the memo locally on
// success, so only an answer naming the asked trade with its change time
// counts: the envelope alone or another trade is no confirmation.
ApiResult RunMemoRequest(const std::wstring& nick, const std::wstring& tid,
                         const std::wstring& text, ManualResetEvent* cancel, const char* member,
                         std::wstring& value, const PlatformCallContext& context)
{
    JsonItemRef answer;
    const ApiResult result = RunTradeRequest(nick, text, cancel, answer, context);
    if (result != kApiOk)
        return result;
    // The search has no depth limit, so the name of the envelope around "trade" does not matter.
    const cJSON* trade = JsonFindItem(answer, "trade", false, kJsonUnlimitedDepth);
    // cJSON_IsObject is false for null too, so an answer without "trade" takes the same refusal as
    // one for another trade.
    if (!cJSON_IsObject(trade) || !MemberIs(trade, "tid", tid))
        return Refuse(L"返回结果中没有所修改的订单");
    const cJSON* time = cJSON_GetObjectItemCaseSensitive(trade, member);
    // The type test has to come first: valuestring may be read only when the member is a string.
    // It also covers a missing member, for which time is null.
    if (!cJSON_IsString(time) || !IsExactDateTimeText(time->valuestring))
        return Refuse(L"返回的订单修改时间不可读");
    // Written after both checks, so a refusal keeps the caller's old time; the usage count below
    // likewise covers confirmed changes only.
    value = Utf8ToWide(time->valuestring);
    CountShopApiCall(context, nick, TopApiCounter::UpdateApi, cancel);
    return kApiOk;
}

// The receiver_list element decrypted for this order. Its oaid must be the
// one asked, and its tid too where it names one: the first element of an
// answer may be another buyer, who would be printed and stored under this
// trade.
const cJSON* OwnReceiver(const cJSON* receivers, const std::wstring& tid, const std::wstring& oaid)
{
    // The list may be the array itself or an object that wraps it as "receiver". A null receivers
    // falls through both cJSON calls as null and ends in the array test below, so the caller need
    // not check it.
    const cJSON* list = cJSON_IsArray(receivers)
                            ? receivers
                            : cJSON_GetObjectItemCaseSensitive(receivers, "receiver");
    if (!cJSON_IsArray(list))
        return nullptr;
    for (const cJSON* element = list->child; element != nullptr; element = element->next) {
        if (!cJSON_IsObject(element) || !MemberIs(element, "oaid", oaid))
            continue;
        // A foreign tid skips the element instead of ending the search. With the oaid asked in two
        // elements, the first naming another trade and the second naming none, the second is
        // returned.
        if (cJSON_GetObjectItemCaseSensitive(element, "tid") == nullptr ||
            MemberIs(element, "tid", tid))
            return element;
    }
    return nullptr;
}

} // namespace

bool HasNumberExtension(const std::wstring& mobile)
{
    // The search starts at index 1, so a leading '-' does not count: "13800000000-1234" is true,
    // "-1234" and "13800000000" are false.
    return mobile.size() > 1 && mobile.find(L'-', 1) != std::wstring::npos;
}

ApiResult TradeMemoUpdate(const std::wstring& nick, const std::wstring& tid,
                          const std::wstring& memo, int32_t flag, ManualResetEvent* cancel,
                          std::wstring& modified, const PlatformCallContext& context)
{
    return RunMemoRequest(nick, tid,
                          BuildTradeMemoUpdateRequest(nick, tid, memo, flag, *context.credentials),
                          cancel, "modified", modified, context);
}

ApiResult TradeMemoReset(const std::wstring& nick, const std::wstring& tid,
                         ManualResetEvent* cancel, std::wstring& modified,
                         const PlatformCallContext& context)
{
    return RunMemoRequest(nick, tid, BuildTradeMemoResetRequest(nick, tid, *context.credentials),
                          cancel, "modified", modified, context);
}

ApiResult TradeMemoAdd(const std::wstring& nick, const std::wstring& tid, const std::wstring& memo,
                       int32_t flag, const std::wstring& flagTag, const std::wstring& operatorName,
                       ManualResetEvent* cancel, std::wstring& created,
                       const PlatformCallContext& context)
{
    // This method's answer gives the time as "created", where update and reset read "modified";
    // the checks and the counting are the same.
    return RunMemoRequest(nick, tid,
                          BuildTradeMemoAddRequest(nick, tid, memo, flag, flagTag, operatorName,
                                                   *context.credentials),
                          cancel, "created", created, context);
}

std::wstring GetSellerMemoHistory(const std::wstring& nick, const std::wstring& tid,
                                  const PlatformCallContext& context, ManualResetEvent* cancel)
{
    JsonItemRef answer;
    if (RunTradeRequest(nick, BuildSellerMemosGetRequest(nick, tid, *context.credentials), cancel,
                        answer, context) != kApiOk)
        return {};
    const cJSON* memos = JsonFindItem(answer, "order_seller_memo", false, kJsonUnlimitedDepth);
    if (memos == nullptr)
        return {};
    std::wstring history;
    // Follows the sibling links from the first child, which keeps the history in the answer's
    // order; an empty list leaves the text empty.
    for (cJSON* element = memos->child; element != nullptr; element = element->next) {
        // An entry missing a member takes it from the entries after it.
        const JsonItemRef entry(element, false);
        history += L"操作时间:";
        history += FormatUnixTimestampText(JsonGetString(entry, "timestamp").c_str());
        history += JsonGetString(entry, "memo");
        history += L"\r\n";
    }
    return history;
}

ApiResult OaidDecryptToRecord(const std::wstring& nick, const std::wstring& tid,
                              const std::wstring& oaid, TradeRecord& record,
                              const PlatformCallContext& context, ManualResetEvent* cancel)
{
    JsonItemRef answer;
    const ApiResult result =
        RunTradeRequest(nick,
                        BuildOaidDecryptRequest(nick, oaid, tid, std::to_wstring(kOaidDecryptDays),
                                                *context.credentials),
                        cancel, answer, context);
    if (result != kApiOk)
        return result;
    // Reported as soon as the call has succeeded and before the receiver is checked, so a
    // decryption whose answer is refused below is reported as well.
    ReportDecryptEvent(nick, tid, AnswerText(answer, "request_id"));

    const cJSON* own =
        OwnReceiver(JsonFindItem(answer, "receiver_list", false, kJsonUnlimitedDepth), tid, oaid);
    if (own == nullptr)
        return Refuse(L"返回结果中没有该订单的收件人");
    // The element lies inside the answer's tree, so answer must stay alive while receiver is read.
    // The cast only meets the parameter type; the element is not changed here.
    const JsonItemRef receiver(const_cast<cJSON*>(own), false);
    const std::wstring name = AnswerText(receiver, "name");
    const std::wstring address = AnswerText(receiver, "address_detail");
    // A sheet without name and address reaches nobody.
    if (name.empty() && address.empty())
        return Refuse(L"返回的收件人姓名和地址为空");
    // The first write to the record comes after the last refusal, so kApiBadAnswer cannot leave it
    // half filled.
    record.receiver_name = name;
    const std::wstring mobile = AnswerText(receiver, "mobile");
    const bool isVirtual = EqualsNoCase(AnswerText(receiver, "privacy_protection"), L"true");
    // The marker goes into the record's text only. The database below gets the bare number, so
    // mobile must stay unmarked.
    record.receiver_mobile = isVirtual ? mobile + kVirtualNumberMarker : mobile;
    record.receiver_address = address;
    record.receiver_phone = AnswerText(receiver, "phone");
    if (isVirtual) {
        // Without a database only the storing is skipped: the record is already filled and the
        // call still succeeds.
        if (CUserDB* db = OpenTradeDB(context))
            db->UpsertVirtualMobile(nick, tid, oaid, kSceneOaidDecrypt, mobile, kOaidDecryptDays,
                                    L"");
    }
    return kApiOk;
}

ApiResult OaidDecrypt(const std::wstring& nick, const std::wstring& tid, const std::wstring& oaid,
                      const TradeRecord*, const wchar_t* firstText, const TradeRecord*,
                      std::vector<std::wstring>& receiverTexts, const PlatformCallContext& context,
                      ManualResetEvent* cancel)
{
    // A local record takes the decrypted fields, so receiverTexts is replaced in one step after
    // success. The storing of a virtual number has already happened inside this call.
    TradeRecord receiver;
    const ApiResult result = OaidDecryptToRecord(nick, tid, oaid, receiver, context, cancel);
    if (result != kApiOk)
        return result;
    std::wstring mobile = receiver.receiver_mobile;
    // OaidDecryptToRecord marks a number the platform flags as protected. One that merely has an
    // extension gets its marker here, and the ends_with test keeps a number that is both from
    // being marked twice: "13800000000-1234" gains one marker either way.
    if (HasNumberExtension(mobile) && !mobile.ends_with(kVirtualNumberMarker))
        mobile += kVirtualNumberMarker;
    receiverTexts = {firstText ? firstText : L"", receiver.receiver_name, receiver.receiver_address,
                     mobile, receiver.receiver_phone};
    return kApiOk;
}

ApiResult SecretExtend(const std::wstring& nick, const std::wstring& tid, const std::wstring& oaid,
                       const TradeRecord*, const TradeRecord*, std::wstring& secretNo,
                       std::wstring& expireTime, const PlatformCallContext& context,
                       ManualResetEvent* cancel)
{
    JsonItemRef answer;
    const ApiResult result = RunTradeRequest(
        nick,
        BuildSecretExtendRequest(nick, oaid, tid, std::to_wstring(kSecretExtendDays),
                                 *context.credentials),
        cancel, answer, context);
    if (result != kApiOk)
        return result;
    cJSON* extension = JsonFindItem(answer, "result", false, kJsonUnlimitedDepth);
    // The call itself went through, so this is not an error code: callers must compare with
    // kSecretExtended to know that the number was extended.
    if (extension == nullptr)
        return 0;
    const JsonItemRef holder(extension, false);
    // Stored over the number the buyer is reached by: an empty number or an
    // expiry that does not read is no extension.
    const std::wstring number = AnswerText(holder, "secret_no");
    const std::wstring expiry = AnswerText(holder, "expire_time");
    // An empty expiry is accepted and passed on as it is; only a text that is present must read as
    // a date and time. The number has no such exception, since an empty one would replace a
    // working number.
    if (number.empty() || (!expiry.empty() && !IsExactDateTimeText(WideToUtf8A(expiry))))
        return 0;
    // The outputs are set before the upsert because it reads the number and expiry from them.
    secretNo = number;
    expireTime = expiry;
    if (CUserDB* db = OpenTradeDB(context))
        db->UpsertVirtualMobile(nick, tid, oaid, kSceneSecretExtend, secretNo, kSecretExtendDays,
                                expireTime);
    return kSecretExtended;
}
