/*
 * Tests a trade answer step by step and returns the text of the first failure, or an empty string
 * when none is found. Identity comes first, then the status and modification time, which must be
 * present, then the optional times, amounts and flag, and last the quantities of the sub-orders.
 * The helpers keep no state and only judge single values.
 */
#include "net/FullTradeCheck.h"

#include "common/CalendarDays.h"
#include "common/JsonReadHelpers.h"
#include "common/TextConversion.h"
#include "net/AnswerNumber.h"

#include <climits>
#include <cmath>
#include <string_view>

namespace {

// Looks at the object's own members only, so a status inside a sub-order cannot stand in for one
// the trade lacks.
const cJSON* DirectMember(const cJSON* trade, const char* key)
{
    return cJSON_GetObjectItemCaseSensitive(trade, key);
}

// Empty text fails, which makes IsAmount reject ".5", "5." and a lone "-".
bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool IsCount(const cJSON* item)
{
    // Only whether the count reads matters here; the value itself is dropped.
    int ignored = 0;
    return ReadAnswerCount(item, ignored);
}

// A money amount: digits with at most one decimal point, or a finite number.
bool IsAmount(const cJSON* item)
{
    if (cJSON_IsNumber(item) && !cJSON_IsRaw(item))
        return std::isfinite(item->valuedouble);
    if (!cJSON_IsString(item) && !cJSON_IsRaw(item))
        return false;
    std::string_view text = JsonItemToStringA(item);
    // One leading minus is allowed: "-12.50" becomes "12.50" and splits into "12" and "50".
    // "1.2.3" fails, because its second part "2.3" still holds a point.
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    const size_t point = text.find('.');
    if (point == std::string_view::npos)
        return AllDigits(text);
    return AllDigits(text.substr(0, point)) && AllDigits(text.substr(point + 1));
}

// A date-time text exactly as the platform and the tables write it.
bool IsDateTime(const cJSON* item)
{
    if (!cJSON_IsString(item))
        return false;
    return IsExactDateTimeText(item->valuestring);
}

// The platform sends an empty text for a value it does not have.
bool IsBlank(const cJSON* item)
{
    return cJSON_IsString(item) && item->valuestring[0] == '\0';
}

std::wstring Named(const char* key)
{
    return Utf8ToWide(key);
}

} // namespace

std::wstring FullTradeRefusal(const cJSON* trade, const std::wstring& tid)
{
    if (!cJSON_IsObject(trade))
        return L"返回的订单不是对象";
    const cJSON* own = DirectMember(trade, "tid");
    if (own == nullptr)
        return L"返回的订单没有订单号";
    const std::wstring answered = JsonItemToString(own);
    if (answered != tid)
        return L"返回的订单号" + answered + L"不是所请求的订单";
    const cJSON* status = DirectMember(trade, "status");
    if (!cJSON_IsString(status) || status->valuestring[0] == '\0')
        return L"返回的订单没有状态";
    // A missing member arrives as null and fails the string test, so this time is required, unlike
    // the four below.
    if (!IsDateTime(DirectMember(trade, "modified")))
        return L"返回的订单修改时间不可读";
    for (const char* key : {"created", "pay_time", "end_time", "consign_time"}) {
        const cJSON* time = DirectMember(trade, key);
        if (time != nullptr && !IsBlank(time) && !IsDateTime(time))
            return L"返回的订单字段" + Named(key) + L"不是时间";
    }
    for (const char* key : {"payment", "total_fee", "post_fee", "received_payment"}) {
        const cJSON* amount = DirectMember(trade, key);
        if (amount != nullptr && !IsBlank(amount) && !IsAmount(amount))
            return L"返回的订单字段" + Named(key) + L"不是金额";
    }
    const cJSON* flag = DirectMember(trade, "seller_flag");
    if (flag != nullptr && !IsCount(flag))
        return L"返回的订单字段seller_flag超出范围";
    // The list is sought without a depth limit. When there is none, the loop does not run and the
    // trade passes.
    const cJSON* orders = JsonFindItem(JsonItemRef(const_cast<cJSON*>(trade), false), "order",
                                       false, kJsonUnlimitedDepth);
    for (const cJSON* order = orders != nullptr ? orders->child : nullptr; order != nullptr;
         order = order->next) {
        const cJSON* num = DirectMember(order, "num");
        // Each quantity is tested alone, and a missing one is accepted. ParseFullTrade tests the
        // sum.
        if (num != nullptr && !IsCount(num))
            return kOrderCountOutOfRange;
    }
    return {};
}
