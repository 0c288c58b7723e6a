#include "trades/OrderSummaryStatements.h"

#include "common/SqlLiteral.h"

namespace {

constexpr const wchar_t* kSums =
    L"sum(num),CAST(price AS REAL), count(oid), sum(CAST(payment AS REAL)), "
    L"sum(CAST(discount_fee AS REAL)), sum(CAST(adjust_fee AS REAL)) from tradeorder where oid in "
    L"(";
constexpr const wchar_t* kSkuCaption = L"select (sku_properties_name || '-' || title) as caption ,";

} // namespace

std::wstring BuildSummaryKeyList(const std::vector<std::wstring>& keys)
{
    std::wstring list;
    for (const std::wstring& key : keys) {
        if (key.empty())
            continue;
        if (!list.empty())
            list += L',';
        AppendSqlQuoted(list, key);
    }
    return list;
}

std::wstring BuildOrderSummaryStatement(int command, const std::wstring& keyList)
{
    std::wstring head;
    const wchar_t* groupKey = nullptr;
    switch (command) {
    case OrderSummaryCommand::ByNumIid:
        head = L"select title,num_iid,";
        groupKey = L"num_iid";
        break;
    case OrderSummaryCommand::ByOuterIid:
        head = L"select title,outer_iid,";
        groupKey = L"outer_iid";
        break;
    case OrderSummaryCommand::BySkuId:
        head = std::wstring(kSkuCaption) + L"sku_id,";
        groupKey = L"sku_id";
        break;
    case OrderSummaryCommand::ByOuterSkuId:
        head = std::wstring(kSkuCaption) + L"outer_sku_id,";
        groupKey = L"outer_sku_id";
        break;
    default:
        return {};
    }
    return head + kSums + keyList + L") group by " + groupKey + L";";
}

std::wstring BuildOrderSummaryTotalsStatement(const std::wstring& keyList)
{
    return L"select sum(num),count(oid),sum(CAST(payment AS REAL)),sum(CAST(discount_fee AS "
           L"REAL)),sum(CAST(adjust_fee AS REAL)) from tradeorder where oid in (" +
           keyList + L");";
}
