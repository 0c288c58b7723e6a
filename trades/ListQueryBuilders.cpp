#include "trades/ListQueryBuilders.h"

#include "common/SqlLiteral.h"
#include "trades/GroupOrderColumns.h"
#include "trades/OrderListColumns.h"
#include "trades/TradeListColumns.h"

const wchar_t* const kTradeListFrom =
    L" from trade c where c.id in(select distinct b.id from trade b left outer join tradeorder a "
    L"on a.tid=b.tid where 1=1";
namespace {
constexpr wchar_t kSubOrderListFrom[] =
    L" from tradeorder a left outer join trade b on a.tid=b.tid where b.dbflag=0";
}
const wchar_t* const kOrderListFrom = kSubOrderListFrom;
const wchar_t* const kGroupOrderListFrom = kSubOrderListFrom;

namespace {

// The conditions on order and item counts of the quick filters 2..5.
void AppendCountKind(std::wstring& sql, int kind)
{
    switch (kind) {
    case 2:
        sql += L" and b.ordernum=1";
        break;
    case 3:
        sql += L" and b.ordernum>1";
        break;
    case 4:
        sql += L" and b.num_count=1";
        break;
    case 5:
        sql += L" and b.num_count>1";
        break;
    default:
        break;
    }
}

// The quick filter of the kind, or the condition of an advanced search (a
// kind with one of the top bits set); an empty condition adds nothing.
void AppendKind(std::wstring& sql, int kind, const std::wstring& condition)
{
    AppendCountKind(sql, kind);
    if ((static_cast<uint32_t>(kind) & kSearchKindConditionMask) != 0 && !condition.empty())
        sql += L" and (" + condition + L")";
}

void AppendInList(std::wstring& sql, const wchar_t* column, const std::wstring& list)
{
    if (list.empty())
        return;
    sql += L" and ";
    sql += column;
    sql += L" in (";
    sql += list;
    sql += L")";
}

void AppendRefund(std::wstring& sql, int refund)
{
    if (refund == 1)
        sql += L" and (a.refund_status<>'NO_REFUND' and a.refund_status<>'CLOSED')";
    else if (refund == 2)
        sql += L" and (a.refund_status='NO_REFUND' or a.refund_status='CLOSED')";
}

void AppendFlag(std::wstring& sql, int flag)
{
    if (flag >= 1 && flag <= 5)
        sql += L" and b.seller_flag=" + std::to_wstring(flag);
    else if (flag == 100)
        sql += L" and b.seller_flag>0";
    else if (flag == 101)
        sql += L" and b.seller_flag=0";
}

void AppendBuyerMessage(std::wstring& sql, int buyerMessage)
{
    if (buyerMessage == 1)
        sql += L" and b.has_buyer_message=1";
    else if (buyerMessage == 2)
        sql += L" and b.has_buyer_message=0";
}

// The column name of the time filter, without its table alias.
const wchar_t* TimeColumn(int timeColumn)
{
    switch (timeColumn) {
    case 1:
        return L"created";
    case 3:
        return L"modified";
    case 6:
        return L"consign_time";
    default:
        return L"pay_time";
    }
}

// The rows before the page: none on page 1 (and page 0).
template <class Search> long long RowsBeforePage(const Search& search)
{
    return search.pageNo > 1 ? (long long)(search.pageNo - 1) * (long long)search.pageSize : 0;
}

// The ordering, the page and the final ";"; withOffset says whether the
// page number asks for an offset. A tie-break (the row's key, ascending in
// both orders) fixes the order of rows with one time.
template <class Search>
void AppendOrderAndPage(std::wstring& sql, const std::wstring& column, const Search& search,
                        bool withOffset, const wchar_t* tieBreak = nullptr)
{
    if (search.sortOrder == 0)
        sql += L" order by " + column + L" desc" +
               (tieBreak ? L"," + std::wstring(tieBreak) + L" asc" : L"");
    else if (search.sortOrder == 1)
        sql += L" order by " + column + L" asc" +
               (tieBreak ? L"," + std::wstring(tieBreak) + L" asc" : L"");
    sql += L" limit " + std::to_wstring(search.pageSize);
    if (withOffset)
        sql += L" offset " +
               std::to_wstring((long long)(search.pageNo - 1) * (long long)search.pageSize);
    sql += L";";
}

// The trade list's sub-select hands on only the keys of the page and of the
// rows before it, in the list's order, so that the trade index on the time
// column gives the first page without reading and sorting every match
// first (rows of one time are sorted among themselves only). Trades of one
// time are listed by ascending id in both orders, as the list showed them;
// unordered, the keys are the lowest ids.
void AppendPageKeys(std::wstring& sql, const std::wstring& column, const TradeSearchParam& search)
{
    if (search.sortOrder == 0)
        sql += L" order by " + column + L" desc,b.id asc";
    else if (search.sortOrder == 1)
        sql += L" order by " + column + L" asc,b.id asc";
    else
        sql += L" order by b.id asc";
    const long long keys =
        search.pageSize > 0 ? search.pageSize + RowsBeforePage(search) : search.pageSize;
    sql += L" limit " + std::to_wstring(keys);
}

const wchar_t* TradeStatusCondition(int status)
{
    switch (status) {
    case 1:
        return L" and a.status='WAIT_BUYER_PAY'";
    case 2:
        return L" and a.status='WAIT_SELLER_SEND_GOODS'";
    case 3:
        return L" and b.status='SELLER_CONSIGNED_PART'";
    case 4:
        return L" and a.status='WAIT_BUYER_CONFIRM_GOODS'";
    case 5:
        return L" and b.status='TRADE_BUYER_SIGNED'";
    case 6:
        return L" and b.status='TRADE_FINISHED'";
    case 7:
        return L" and b.status='TRADE_CLOSED'";
    case 8:
        return L" and b.status='TRADE_CLOSED_BY_TAOBAO'";
    case 9:
        return L" and b.status='TRADE_NO_CREATE_PAY'";
    case 10:
        return L" and b.status='WAIT_PRE_AUTH_CONFIRM'";
    case 11:
        return L" and b.status='PAY_PENDING'";
    // Either of two statuses; joined with "or" (with "||" the text compared
    // would be the concatenation of two truth values).
    case 12:
        return L" and (b.status='WAIT_BUYER_PAY' or b.status='TRADE_NO_CREATE_PAY')";
    case 13:
        return L" and (b.status='TRADE_CLOSED' or b.status='TRADE_CLOSED_BY_TAOBAO')";
    case 14:
        return L" and b.status='PAID_FORBID_CONSIGN'";
    default:
        return L"";
    }
}

// The sub-order statuses the sub-order lists search for; none for other values.
const wchar_t* OrderStatusName(int status)
{
    switch (status) {
    case 1:
        return L"WAIT_BUYER_PAY";
    case 2:
        return L"WAIT_SELLER_SEND_GOODS";
    case 4:
        return L"WAIT_BUYER_CONFIRM_GOODS";
    case 6:
        return L"TRADE_FINISHED";
    default:
        return nullptr;
    }
}

// The sub-order list tests only the sub-order's own status.
std::wstring OrderStatusCondition(int status)
{
    const wchar_t* name = OrderStatusName(status);
    return name ? L" and a.status='" + std::wstring(name) + L"'" : std::wstring();
}

const wchar_t* PrintStateCondition(int printState)
{
    switch (printState) {
    case 1:
        return L" and a.printexpress_flag=1";
    case 2:
        return L" and a.printexpress_flag=0";
    case 3:
        return L" and a.printinvoice_flag=1";
    case 4:
        return L" and a.printinvoice_flag=0";
    case 5:
        return L" and a.printexpress_flag=1 and a.printinvoice_flag=1";
    case 6:
        return L" and a.printexpress_flag=0 and a.printinvoice_flag=0";
    case 7:
        return L" and a.printexpress_flag=1 and a.printinvoice_flag=0";
    case 8:
        return L" and a.printexpress_flag=0 and a.printinvoice_flag=1";
    case 9:
        return L" and a.package_id=0";
    case 10:
        return L" and a.package_id>0";
    default:
        return L"";
    }
}

// The grouped-order list's time column, with its table alias.
const wchar_t* GroupOrderTimeColumn(int timeColumn)
{
    switch (timeColumn) {
    case 1:
        return L"b.created";
    case 3:
        return L"b.modified";
    case 4:
        return L"a.printexpress_time";
    case 5:
        return L"a.printinvoice_time";
    case 6:
        return L"a.consign_time";
    default:
        return L"b.pay_time";
    }
}

} // namespace

std::wstring BuildTradeQueryCondition(const TradeSearchParam& search)
{
    std::wstring sql;
    sql.reserve(256 + search.shops.size() + search.states.size() + search.condition.size());
    AppendKind(sql, search.kind, search.condition);
    AppendInList(sql, L"b.seller_nick", search.shops);
    sql += TradeStatusCondition(search.status);
    AppendRefund(sql, search.refund);
    AppendFlag(sql, search.flag);
    AppendInList(sql, L"b.receiver_state", search.states);
    AppendBuyerMessage(sql, search.buyerMessage);
    if (search.showHidden == 0)
        sql += L" and b.dbflag=0";
    const std::wstring column = TimeColumn(search.timeColumn);
    AppendSqlTimeRange(sql, L"b." + column, search.timeFrom, search.timeTo);
    AppendPageKeys(sql, L"b." + column, search);
    sql += L")";
    AppendOrderAndPage(sql, L"c." + column, search, search.pageNo > 1, L"c.id");
    return sql;
}

std::wstring BuildTradeListStatement(const TradeSearchParam& search)
{
    return std::wstring(L"select ") + kTradeListSelectColumns + kTradeListFrom +
           BuildTradeQueryCondition(search);
}

namespace {

// The grouped list's conditions, from the kind to the time bounds; the
// status condition as given.
std::wstring GroupOrderFilters(const PrintExpressSearchParam& search,
                               const std::wstring& statusCondition)
{
    std::wstring sql;
    sql.reserve(256 + search.shops.size() + search.states.size() + search.condition.size());
    AppendKind(sql, search.kind, search.condition);
    AppendInList(sql, L"a.seller_nick", search.shops);
    sql += statusCondition;
    sql += PrintStateCondition(search.printState);
    AppendRefund(sql, search.refund);
    AppendFlag(sql, search.flag);
    AppendInList(sql, L"b.receiver_state", search.states);
    AppendBuyerMessage(sql, search.buyerMessage);
    AppendSqlTimeRange(sql, GroupOrderTimeColumn(search.timeColumn), search.timeFrom,
                       search.timeTo);
    return sql;
}

// Whether the grouped list's time column is the trade's (else the sub-order's).
bool IsTradeTime(int timeColumn)
{
    return GroupOrderTimeColumn(timeColumn)[0] == L'b';
}

// Below this many sub-orders of a status, the page's keys come from the
// status index and are sorted (a few milliseconds per ten thousand); from
// it on, the time index gives them in order, since a walk in time order
// would pass through the whole year to find a rare status.
constexpr int kFewStatusOrders = 100000;

// The limit of a branch of the page's keys: `keys` when the status has
// fewer sub-orders than kFewStatusOrders (or, with `few` false, when it has
// that many), else 0, so that the other branch is not even read; counted
// along the status index up to that number only.
std::wstring StatusCountLimit(const wchar_t* status, bool few, long long keys)
{
    return L" limit (select case when count(*)" + std::wstring(few ? L"<" : L">=") +
           std::to_wstring(kFewStatusOrders) + L" then " + std::to_wstring(keys) +
           L" else 0 end from (select 1 from tradeorder where status='" + status + L"' limit " +
           std::to_wstring(kFewStatusOrders) + L"))";
}

// The keys of a sub-order list's page and of the rows before it, in the
// list's order. The joins are in a fixed order so that the time column's
// index leads: led by the sub-orders' status index or their shop, every
// matching sub-order was read and sorted before the first row.
template <class Search>
std::wstring SubOrderPageKeys(const Search& search, bool tradeTime,
                              std::wstring (*filters)(const Search&, const std::wstring&),
                              const std::wstring& order)
{
    const wchar_t* ordersFirst =
        L"select a.id from tradeorder a cross join trade b on a.tid=b.tid where b.dbflag=0";
    const wchar_t* timeLed =
        tradeTime ? L"select a.id from trade b cross join tradeorder a on a.tid=b.tid where "
                    L"b.dbflag=0"
                  : ordersFirst;
    const long long keys =
        search.pageSize > 0 ? search.pageSize + RowsBeforePage(search) : search.pageSize;
    const wchar_t* status = OrderStatusName(search.status);
    if (!status)
        return timeLed + filters(search, L"") + order + L" limit " + std::to_wstring(keys);
    // Led by the sub-orders, the status must not pick its index in the walk
    // in time order: "+" keeps the column out of every index.
    const std::wstring statusCondition = OrderStatusCondition(search.status);
    const std::wstring walkedStatus =
        tradeTime ? statusCondition : L" and +a.status='" + std::wstring(status) + L"'";
    return L"select id from (" + std::wstring(timeLed) + filters(search, walkedStatus) + order +
           StatusCountLimit(status, false, keys) + L") union all select id from (" + ordersFirst +
           filters(search, statusCondition) + order + StatusCountLimit(status, true, keys) + L")";
}

// A sub-order list's tail: unordered, its conditions; ordered, its page's
// keys, then the ordering of the page's rows. Sub-orders of one time (those
// of one trade, at least) by id: ascending after a trade's time, in the
// list's direction after a sub-order's own time, as its index holds them (a
// time most sub-orders share, such as an empty print time, is then not
// sorted whole).
template <class Search>
std::wstring SubOrderListTail(const Search& search, const std::wstring& column, bool tradeTime,
                              std::wstring (*filters)(const Search&, const std::wstring&),
                              bool withOffset)
{
    if (search.sortOrder != 0 && search.sortOrder != 1) {
        std::wstring sql = filters(search, OrderStatusCondition(search.status));
        AppendOrderAndPage(sql, column, search, withOffset);
        return sql;
    }
    const wchar_t* direction = search.sortOrder == 0 ? L" desc" : L" asc";
    const std::wstring order =
        L" order by " + column + direction + L",a.id" + (tradeTime ? L" asc" : direction);
    std::wstring sql =
        L" and a.id in (" + SubOrderPageKeys(search, tradeTime, filters, order) + L")" + order;
    sql += L" limit " + std::to_wstring(search.pageSize);
    if (withOffset)
        sql += L" offset " +
               std::to_wstring((long long)(search.pageNo - 1) * (long long)search.pageSize);
    sql += L";";
    return sql;
}

// The sub-order list's conditions: its trade's shop, flag, provinces and
// times, its own status and refund. It reads neither show-hidden nor the
// condition.
std::wstring OrderListFilters(const TradeSearchParam& search, const std::wstring& statusCondition)
{
    std::wstring sql;
    sql.reserve(256 + search.shops.size() + search.states.size());
    AppendCountKind(sql, search.kind);
    AppendInList(sql, L"b.seller_nick", search.shops);
    sql += statusCondition;
    AppendRefund(sql, search.refund);
    AppendFlag(sql, search.flag);
    AppendInList(sql, L"b.receiver_state", search.states);
    AppendBuyerMessage(sql, search.buyerMessage);
    AppendSqlTimeRange(sql, std::wstring(L"b.") + TimeColumn(search.timeColumn), search.timeFrom,
                       search.timeTo);
    return sql;
}

} // namespace

std::wstring BuildOrderQueryCondition(const TradeSearchParam& search)
{
    return SubOrderListTail(search, std::wstring(L"b.") + TimeColumn(search.timeColumn), true,
                            OrderListFilters, search.pageNo > 1);
}

std::wstring BuildOrderListStatement(const TradeSearchParam& search)
{
    return std::wstring(L"select ") + kOrderListSelectColumns + kOrderListFrom +
           BuildOrderQueryCondition(search);
}

std::wstring BuildGroupOrderQueryCondition(const PrintExpressSearchParam& search)
{
    // A page number is taken as unsigned here.
    return SubOrderListTail(search, GroupOrderTimeColumn(search.timeColumn),
                            IsTradeTime(search.timeColumn), GroupOrderFilters,
                            static_cast<unsigned>(search.pageNo) > 1u);
}

std::wstring BuildGroupOrderListStatement(const PrintExpressSearchParam& search)
{
    return std::wstring(L"select ") + kGroupOrderSelectColumns + kGroupOrderListFrom +
           BuildGroupOrderQueryCondition(search);
}
