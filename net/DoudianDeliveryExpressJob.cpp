/*
 * Checks stored orders one after another and writes what it finds to the job's log. For each order
 * id it looks up the shop in the trade table, asks Doudian through the peers' call and turns the
 * answer into one line per express company. A failure ends that order alone, and the loop goes on
 * with the next. The database and the network are reached through the peers, so the run itself
 * depends on neither.
 */
#include "net/DoudianDeliveryExpressJob.h"

#include "common/JsonReadHelpers.h"
#include "common/SqlLiteral.h"
#include "common/StopEvent.h"
#include "common/TextConversion.h"
#include "db/UserDB.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

namespace {

// A JSON boolean or a text that spells true in any case.
bool IsTrue(const cJSON* item)
{
    std::wstring text = JsonItemToString(item);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return text == L"true";
}

// A missing key gives null, which the callers pass on to JsonItemToString as it is.
const cJSON* Member(const cJSON* element, const char* key)
{
    return cJSON_GetObjectItemCaseSensitive(element, key);
}

} // namespace

std::optional<std::wstring> FindStoredTradeShop(CUserDB& db, const std::wstring& tid)
{
    // A failed statement leaves a query whose questions throw.
    CppSQLite3Query query =
        db.ExecQueryWide(L"select id,seller_nick from trade where tid=" + SqlQuote(tid) + L";");
    // No row means the trade is not stored. This must be asked before a field is read.
    if (query.eof())
        return std::nullopt;
    // Column 1 is seller_nick. A row with a null nick is still a stored trade, so it gives an
    // empty text and not nullopt.
    const char* nick = query.fieldValue(1);
    return nick ? Utf8ToWide(std::string_view(nick, std::strlen(nick))) : std::wstring();
}

std::vector<std::wstring> DeliveryExpressLines(const JsonItemRef& answer)
{
    std::vector<std::wstring> lines;
    const cJSON* list = JsonFindItem(answer, "express_info_list", false, 64);
    // The check also turns down null, so an answer without the list gives no lines.
    if (!cJSON_IsArray(list))
        return lines;
    // cJSON keeps an array as a linked list; following next avoids the walk from the head that
    // each indexed access would cost.
    for (const cJSON* element = list->child; element; element = element->next) {
        const bool deliverable = IsTrue(Member(element, "is_deliverable"));
        // An element with the express "sf" that is deliverable, subscribed and recommended becomes
        // "快递编码：sf  可达  已订购  推荐".
        std::wstring line = L"快递编码：" + JsonItemToString(Member(element, "express"));
        line += deliverable ? L"  可达" : L"  不可达";
        line += IsTrue(Member(element, "is_shop_eBill")) ? L"  已订购" : L"  未订购";
        if (IsTrue(Member(element, "is_recommended")))
            line += L"  推荐";
        if (!deliverable)
            line += JsonItemToString(Member(element, "undeliverable_reason"));
        lines.push_back(std::move(line));
    }
    return lines;
}

// The two signals work at different places: stop is looked at between orders, while cancel goes
// into the call, where it can end a retry wait.
int RunDoudianDeliveryExpressJob(const DoudianDeliveryExpressJob& job,
                                 const DeliveryExpressPeers& peers, IJobSink& sink,
                                 const CStopEvent& stop, ManualResetEvent* cancel)
{
    sink.Log(LogSeverity::Info, kDeliveryExpressStartLine);
    DoudianExpressQuery query{job.senderAddress, job.cpCode, {}};
    for (const std::wstring& tid : job.tids) {
        if (stop.IsSet()) {
            sink.Log(LogSeverity::Error, L"取消修改任务");
            break;
        }
        if (tid.empty())
            continue;
        std::optional<std::wstring> shop;
        try {
            shop = peers.findShop(tid);
        } catch (...) {
            // One unreadable trade does not end the check of the others.
            sink.Log(LogSeverity::Error, L"订单号：" + tid + L"  读取本地数据失败");
            continue;
        }
        if (!shop) {
            sink.Log(LogSeverity::Error, L"订单号：" + tid + L"  本地数据不存在");
            continue;
        }
        // Address and company stay the same for the whole run; just the id is replaced, so each
        // request asks about one order and its result can be logged under that id.
        query.orderIds = {tid};
        JsonItemRef json;
        // The error text is read right after the failed call, because it belongs to the last
        // failure and a later one would replace it.
        if (peers.call(*shop, query, cancel, json) != 0) {
            sink.Log(LogSeverity::Error,
                     L"订单号：" + tid + L"失败，错误原因：" + peers.lastError());
            continue;
        }
        sink.Log(LogSeverity::Info, L"订单号：" + tid + L"成功");
        for (std::wstring& line : DeliveryExpressLines(json))
            sink.Log(LogSeverity::Info, std::move(line));
    }
    // Stop is read again here, so a stop that arrives during the last order also gives the stopped
    // line, though the loop never logged a cancellation.
    const wchar_t* last = stop.IsSet() ? kDeliveryExpressStoppedLine : kDeliveryExpressDoneLine;
    sink.Log(LogSeverity::Info, last);
    sink.SetStatus(0, last);
    return 0;
}
