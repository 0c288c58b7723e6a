/*
 * Builds the SQL of the goods summaries from fixed pieces, a key column and a ready key list.
 * Sub-order and trade summaries differ just in their first command number and in filtering by oid
 * or tid; both share the same statement builders.
 */
#include "trades/OrderSummaryStatements.h"

#include "common/SqlLiteral.h"

namespace {

// Ends in "where " so that the key column can follow directly. The price is not aggregated: SQLite
// takes it from one row of the group.
constexpr const wchar_t* kSums =
    L"sum(num),CAST(price AS REAL), count(oid), sum(CAST(payment AS REAL)), "
    L"sum(CAST(discount_fee AS REAL)), sum(CAST(adjust_fee AS REAL)) from tradeorder where ";
// Groupings by sku put the properties before the title, since one title can cover several skus.
constexpr const wchar_t* kSkuCaption = L"select (sku_properties_name || '-' || title) as caption ,";

// Grouping 0-3: by num_iid, outer_iid, sku_id, outer_sku_id.
std::wstring SummaryStatement(int grouping, const wchar_t* keyColumn, const std::wstring& keyList)
{
    // Indexed without a check; the public builders reject anything outside 0 to 3 first.
    static const wchar_t* const kGroupKeys[] = {L"num_iid", L"outer_iid", L"sku_id",
                                                L"outer_sku_id"};
    const wchar_t* groupKey = kGroupKeys[grouping];
    const std::wstring head = grouping < 2 ? std::wstring(L"select title,") : kSkuCaption;
    return head + groupKey + L"," + kSums + keyColumn + L" in (" + keyList + L") group by " +
           groupKey + L";";
}

std::wstring TotalsStatement(const wchar_t* keyColumn, const std::wstring& keyList)
{
    return std::wstring(L"select sum(num),count(oid),sum(CAST(payment AS REAL)),"
                        L"sum(CAST(discount_fee AS REAL)),sum(CAST(adjust_fee AS REAL)) from "
                        L"tradeorder where ") +
           keyColumn + L" in (" + keyList + L");";
}

} // namespace

std::wstring BuildSummaryKeyList(const std::vector<std::wstring>& keys)
{
    std::wstring list;
    for (const std::wstring& key : keys) {
        if (key.empty())
            continue;
        // Testing the list rather than the position avoids a leading comma when the first keys are
        // empty.
        if (!list.empty())
            list += L',';
        AppendSqlQuoted(list, key);
    }
    return list;
}

std::wstring BuildOrderSummaryStatement(int command, const std::wstring& keyList)
{
    // The command ids are consecutive, so the distance is the grouping: 32922 - 32920 = 2 groups
    // by sku_id.
    const int grouping = command - OrderSummaryCommand::ByNumIid;
    if (grouping < 0 || grouping > 3)
        return {};
    return SummaryStatement(grouping, L"oid", keyList);
}

std::wstring BuildOrderSummaryTotalsStatement(const std::wstring& keyList)
{
    return TotalsStatement(L"oid", keyList);
}

std::wstring BuildTradeSummaryStatement(int command, const std::wstring& keyList)
{
    const int grouping = command - TradeSummaryCommand::ByNumIid;
    if (grouping < 0 || grouping > 3)
        return {};
    return SummaryStatement(grouping, L"tid", keyList);
}

std::wstring BuildTradeSummaryTotalsStatement(const std::wstring& keyList)
{
    return TotalsStatement(L"tid", keyList);
}
