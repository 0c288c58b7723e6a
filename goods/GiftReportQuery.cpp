/*
 * Builds the SQL text that lists gift parcels, either by search conditions with paging or by a
 * list of waybill or order numbers. BuildGiftListStatement picks one of the two tails and appends
 * it to a shared select. Both tails start with " and", so they need the "where 1=1" in front of
 * them. Lists from the caller pass through RequoteSqlLiteralList, which takes them apart and
 * quotes each item anew.
 */
#include "goods/GiftReportQuery.h"

#include "common/SqlLiteral.h"

// The spelling receiver_provice is repeated in the province condition and in the lookup order
// below; all three must change together.
const wchar_t* const kGiftReportSelectList =
    L"id,express_code,goods_code,express_name,goods_name,price,seller_nick,buyer_nick,tids,"
    L"receiver_city,receiver_detail,receiver_district,receiver_provice,receiver_town,"
    L"receiver_mobile,receiver_name,receiver_phone,cp_code,waybill_code,print_data,"
    L"consign_status,consign_time,memo,created,modified,dbcreated,dbmodified";

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

std::wstring_view Trim(std::wstring_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The value of a piece that is exactly one literal ('...' with inner
// apostrophes doubled); false for anything else.
bool LiteralValue(std::wstring_view piece, std::wstring& value)
{
    // The length check keeps a single apostrophe from counting as both the opening and the closing
    // one.
    if (piece.size() < 2 || piece.front() != L'\'' || piece.back() != L'\'')
        return false;
    value.clear();
    for (size_t i = 1; i + 1 < piece.size(); ++i) {
        if (piece[i] == L'\'') {
            // An inner apostrophe must be followed by a second one that is not the closing quote.
            // 'O''B' gives O'B, while 'a'' is rejected.
            if (i + 2 >= piece.size() || piece[i + 1] != L'\'')
                return false;
            ++i;
        }
        value += piece[i];
    }
    return true;
}

void AppendItem(std::wstring& out, std::wstring_view piece)
{
    piece = Trim(piece);
    // Blank pieces are dropped, so doubled or trailing commas add no item.
    if (piece.empty())
        return;
    std::wstring value;
    // Anything that is not one whole literal is taken as plain text, its apostrophes included, and
    // quoted as a single value.
    if (!LiteralValue(piece, value))
        value.assign(piece);
    if (!out.empty())
        out += L',';
    AppendSqlQuoted(out, value);
}

} // namespace

std::wstring RequoteSqlLiteralList(std::wstring_view list)
{
    std::wstring out;
    out.reserve(list.size() + 2);
    size_t start = 0;
    bool quoted = false;
    // Only commas outside quotes split: 'a,b',c has two items. After an unpaired apostrophe the
    // rest of the list stays one piece.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == L'\'')
            quoted = !quoted; // a doubled apostrophe toggles twice
        else if (list[i] == L',' && !quoted) {
            AppendItem(out, list.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last item has no comma after it. With a trailing comma start equals the list's size,
    // which substr accepts and returns as empty.
    AppendItem(out, list.substr(start));
    return out;
}

std::wstring BuildGiftQueryCondition(const GiftSearchParam& search)
{
    std::wstring tail;
    // Any other filter value adds no condition, so parcels with an unknown sending result show up
    // only then.
    if (search.consignStatus == GiftConsignFilter::Succeeded)
        tail += L" and consign_status='SUCCESSED'";
    else if (search.consignStatus == GiftConsignFilter::Failed)
        tail += L" and consign_status='FAILED'";
    if (!search.goodsCode.empty()) {
        tail += L" and goods_code=";
        AppendSqlQuoted(tail, search.goodsCode);
    }
    // The express chosen in the pane limits the rows as well.
    if (!search.expressCode.empty()) {
        tail += L" and express_code=";
        AppendSqlQuoted(tail, search.expressCode);
    }
    if (!search.provinces.empty())
        tail += L" and receiver_provice in (" + RequoteSqlLiteralList(search.provinces) + L")";
    // The same column serves the range and the sorting; the paging order relies on that to follow
    // the time index.
    const std::wstring column =
        search.timeBasis == GiftTimeBasis::OrderCreated ? L"created" : L"dbcreated";
    AppendSqlTimeRange(tail, column, search.start, search.end);
    // Parcels of one time by id in the list's direction, so that the time
    // index gives the page in order without sorting every match.
    if (search.sort == GiftSortOrder::Descending)
        tail += L" order by " + column + L" desc,id desc";
    else if (search.sort == GiftSortOrder::Ascending)
        tail += L" order by " + column + L" asc,id asc";
    // Sizes and pages below 1 fall back to the default size and page 1. Page 3 of 50 rows gives
    // limit 50 offset 100, calculated in 64 bits.
    const long long pageSize = search.pageSize >= 1 ? search.pageSize : kGiftSearchDefaultPageSize;
    const long long page = search.page >= 1 ? search.page : 1;
    tail += L" limit " + std::to_wstring(pageSize);
    if (page > 1)
        tail += L" offset " + std::to_wstring((page - 1) * pageSize);
    return tail + L";";
}

std::wstring BuildGiftLookupTail(const GiftSearchParam& search)
{
    const wchar_t* column = search.lookupKind == GiftLookupKind::Waybills ? L"waybill_code"
                            : search.lookupKind == GiftLookupKind::Orders ? L"tids"
                                                                          : nullptr;
    if (!column)
        return {};
    // A list without usable items leaves in(), which SQLite accepts and which matches no row.
    return L" and " + std::wstring(column) + L" in(" + RequoteSqlLiteralList(search.lookupList) +
           L") order by receiver_provice,created desc";
}

std::wstring BuildGiftListStatement(const GiftSearchParam& search)
{
    const bool lookup = search.lookupKind == GiftLookupKind::Waybills ||
                        search.lookupKind == GiftLookupKind::Orders;
    // A lookup ignores the search's time range, status, sorting and paging.
    return std::wstring(L"select ") + kGiftReportSelectList + L" from package where 1=1" +
           (lookup ? BuildGiftLookupTail(search) : BuildGiftQueryCondition(search));
}
