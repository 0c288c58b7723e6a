/*
 * Joins the usable package ids into one comma list and puts that same list into both statements,
 * so the detail and the total cover the same packages. Ids "12", "", "a7" and "30" give "12,30".
 */
#include "goods/ExpressSummaryStatements.h"

#include <algorithm>

ExpressSummaryStatements BuildExpressSummaryStatements(const std::vector<std::wstring>& packageIds)
{
    std::wstring ids;
    for (const std::wstring& id : packageIds) {
        // The empty test is needed because all_of is true for an empty range.
        if (id.empty() ||
            !std::all_of(id.begin(), id.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
            continue;
        if (!ids.empty())
            ids += L',';
        ids += id;
    }
    if (ids.empty())
        return {};
    return {L"select expressname,cp_code,count(waybill_code) from packageinfo where id in (" + ids +
                L") group by cp_code;",
            L"select count(waybill_code) from packageinfo where id in (" + ids + L");"};
}
