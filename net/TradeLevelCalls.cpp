#include "net/TradeLevelCalls.h"

#include "common/JsonReadHelpers.h"
#include "common/StringHelpers.h"
#include "common/TimeTexts.h"
#include "db/UserDB.h"
#include "net/AnswerValues.h"
#include "net/SecurityEvents.h"
#include "net/TradeLevelRequests.h"

namespace {

ApiResult RunTradeRequest(const std::wstring& nick, const std::wstring& text,
                          ManualResetEvent* cancel, JsonItemRef& answer,
                          const PlatformCallContext& context)
{
    return ExecuteTopRequest(g_TradeErrorText, nick, text, cancel, answer, *context.top);
}

// A memo call: on success the answer's `member` text goes to `value` and the
// shop's update usage is counted.
ApiResult RunMemoRequest(const std::wstring& nick, const std::wstring& text,
                         ManualResetEvent* cancel, const char* member, std::wstring& value,
                         const PlatformCallContext& context)
{
    JsonItemRef answer;
    const ApiResult result = RunTradeRequest(nick, text, cancel, answer, context);
    if (result != kApiOk)
        return result;
    value = AnswerText(answer, member);
    CountShopApiCall(context, nick, TopApiCounter::UpdateApi, cancel);
    return kApiOk;
}

} // namespace

bool HasNumberExtension(const std::wstring& mobile)
{
    return mobile.size() > 1 && mobile.find(L'-', 1) != std::wstring::npos;
}

ApiResult TradeMemoUpdate(const std::wstring& nick, const std::wstring& tid,
                          const std::wstring& memo, int32_t flag, ManualResetEvent* cancel,
                          std::wstring& modified, const PlatformCallContext& context)
{
    return RunMemoRequest(nick,
                          BuildTradeMemoUpdateRequest(nick, tid, memo, flag, *context.credentials),
                          cancel, "modified", modified, context);
}

ApiResult TradeMemoAdd(const std::wstring& nick, const std::wstring& tid, const std::wstring& memo,
                       int32_t flag, const std::wstring& flagTag, const std::wstring& operatorName,
                       ManualResetEvent* cancel, std::wstring& created,
                       const PlatformCallContext& context)
{
    return RunMemoRequest(nick,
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
    ReportDecryptEvent(nick, tid, AnswerText(answer, "request_id"));

    const cJSON* receivers = JsonFindItem(answer, "receiver_list", false, kJsonUnlimitedDepth);
    if (receivers == nullptr || receivers->child == nullptr)
        return kApiOk;
    const JsonItemRef receiver(receivers->child, false);
    record.receiver_name = AnswerText(receiver, "name");
    const std::wstring mobile = AnswerText(receiver, "mobile");
    const bool isVirtual = EqualsNoCase(AnswerText(receiver, "privacy_protection"), L"true");
    record.receiver_mobile = isVirtual ? mobile + kVirtualNumberMarker : mobile;
    record.receiver_address = AnswerText(receiver, "address_detail");
    record.receiver_phone = AnswerText(receiver, "phone");
    if (isVirtual) {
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
    TradeRecord receiver;
    const ApiResult result = OaidDecryptToRecord(nick, tid, oaid, receiver, context, cancel);
    if (result != kApiOk)
        return result;
    std::wstring mobile = receiver.receiver_mobile;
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
    if (extension == nullptr)
        return 0;
    const JsonItemRef holder(extension, false);
    secretNo = AnswerText(holder, "secret_no");
    expireTime = AnswerText(holder, "expire_time");
    if (CUserDB* db = OpenTradeDB(context))
        db->UpsertVirtualMobile(nick, tid, oaid, kSceneSecretExtend, secretNo, kSecretExtendDays,
                                expireTime);
    return kSecretExtended;
}
