/*
 * Builds the SQL text of the goods report and of the sub-order list behind its export. Both
 * statements take their joins and conditions from FromAndCondition, so with the same filter they
 * select from the same sub-orders. GoodsReportLookBackSeconds gives the span for a caller that
 * works out filter.since; nothing here reads a clock or runs a statement.
 */
#include "goods/GoodsReportQuery.h"

#include "common/SqlLiteral.h"

namespace {

constexpr const wchar_t* kJoin =
    L" from tradeorder a left outer join sub_title b on a.num_iid=b.num_iid";
constexpr const wchar_t* kWaiting = L"a.status='WAIT_SELLER_SEND_GOODS'";
// This tests for a row in sub_title, not for its text: an item stored with an empty short title
// counts as having one.
constexpr const wchar_t* kWithoutShortTitle = L"a.num_iid not in (select num_iid from sub_title)";

std::wstring QuotedList(const std::vector<std::wstring>& values)
{
    std::wstring list;
    for (const std::wstring& value : values) {
        if (!list.empty())
            list += L',';
        AppendSqlQuoted(list, value);
    }
    return list;
}

// The from-clause, the navigation item's condition and the shops.
std::wstring FromAndCondition(const GoodsReportFilter& filter)
{
    std::wstring sql = kJoin;
    switch (filter.item) {
    case GoodsReportItem::Waiting:
        sql += L" where ";
        sql += kWaiting;
        break;
    case GoodsReportItem::LastSevenDays:
    case GoodsReportItem::LastHalfMonth:
    case GoodsReportItem::LastMonth:
        // Sub-orders have no sale time of their own: their trade's counts.
        sql += L" where a.tid in (select tid from trade where created>=";
        AppendSqlQuoted(sql, filter.since);
        sql += L")";
        break;
    case GoodsReportItem::All:
        // A condition that holds for every row, so that the shop condition below can start with
        // "and" for each item.
        sql += L" where 1=1";
        break;
    case GoodsReportItem::WithoutShortTitle:
        sql += L" where ";
        sql += kWithoutShortTitle;
        break;
    default:
        sql += L" where ";
        sql += kWithoutShortTitle;
        sql += L" and ";
        sql += kWaiting;
        break;
    }
    // Without nicks this reads "in ()", which SQLite accepts and which matches no row.
    sql += L" and a.seller_nick in (" + QuotedList(filter.nicks) + L")";
    return sql;
}

} // namespace

int GoodsReportLookBackSeconds(int item)
{
    switch (item) {
    case GoodsReportItem::LastSevenDays:
        // 7 days of 86400 seconds; the half month is 15 days and the month 30, whatever the
        // calendar says.
        return 604800;
    case GoodsReportItem::LastHalfMonth:
        return 1296000;
    case GoodsReportItem::LastMonth:
        return 2592000;
    default:
        return 0;
    }
}

std::wstring BuildGoodsReportStatement(const GoodsReportFilter& filter, int pageSize)
{
    // ReadGoodsReportRow reads these columns by position, so a change of order must be made there
    // too. Only the two sums cover the whole group; the other columns come from one row of it.
    return L"select a.num_iid,a.title,a.price,sum(a.num),sum(a.payment),a.outer_iid,a.pic_path,"
           L"b.sub_title " +
           FromAndCondition(filter) + L" group by a.num_iid order by a.dbcreated desc limit " +
           std::to_wstring(pageSize) + L";";
}

std::wstring BuildGoodsOrderOidStatement(const GoodsReportFilter& filter,
                                         const std::vector<std::wstring>& numIids)
{
    if (numIids.empty())
        return {};
    return L"select a.oid" + FromAndCondition(filter) + L" and a.num_iid in (" +
           QuotedList(numIids) + L") order by a.dbcreated desc;";
}
