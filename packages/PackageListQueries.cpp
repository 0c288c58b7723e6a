#include "packages/PackageListQueries.h"

#include "common/SqlLiteral.h"

const wchar_t* const kPackageListSelectColumns =
    L"a.id,a.type,a.batch_id,a.packagecode,a.cp_code,a.waybill_code,a.expressname,"
    L"a.cainiao_username,a.cainiao_userid,a.buyer_nick,a.seller_nick,a.user_id,a.receiver_name,"
    L"a.receiver_state,a.receiver_address,a.receiver_mobile,a.receiver_phone,a.receiver_town,"
    L"a.receiver_city,a.receiver_district,a.tidcount,a.tid,a.tidex,a.oidcount,a.oids,"
    L"a.seller_flags,a.buyer_messages,a.seller_memos,a.num_iids,a.titles,a.pic_paths,a.nums,"
    L"a.goods_num,a.sku_property_names,a.outer_iids,a.is_express_print,a.express_print_time,"
    L"a.express_facesheet_templatename,a.express_facesheet_templateid,a.express_printer_name,"
    L"a.is_invoice_print,a.invoice_print_time,a.invoice_facesheet_templatename,"
    L"a.invoice_facesheet_templateid,a.invoice_printer_name,b.name,b.created,a.package_memo,"
    L"a.package_ex";

const wchar_t* const kBatchListSelectColumns =
    L"a.id,a.name,a.created,a.desc,a.oidcount,a.goodsnum,a.packagecount,a.expressname,"
    L"a.express_facesheet_templatename,a.express_print_time,a.invoice_facesheet_templatename,"
    L"a.invoice_print_time,(select count(id) from packageinfo b where b.batch_id=a.id and "
    L"b.dbflag=0) as package_count";

namespace {

void AppendExpressName(std::wstring& sql, const std::wstring& name)
{
    if (name.empty())
        return;
    sql += L" and a.expressname=";
    AppendSqlQuoted(sql, name);
}

// Condition texts of the values 1 and 2 of a state code (3 and 4 for the
// delivery note); other values add nothing.
void AppendState(std::wstring& sql, int state, int yes, const wchar_t* yesText,
                 const wchar_t* noText)
{
    if (state == yes)
        sql += yesText;
    else if (state == yes + 1)
        sql += noText;
}

const wchar_t* TimeColumn(int timeColumn, const wchar_t* batchCreated)
{
    switch (timeColumn) {
    case 1:
        return batchCreated;
    case 4:
        return L"a.express_print_time";
    case 5:
        return L"a.invoice_print_time";
    case 6:
        return L"a.consign_time";
    default:
        return nullptr;
    }
}

// Each bound that is given; no column, no bounds.
void AppendTimeBounds(std::wstring& sql, const wchar_t* column, const PackageSearchParam& search)
{
    if (column)
        AppendSqlTimeRange(sql, column, search.timeFrom, search.timeTo);
}

// The rows before the page: none on page 1 (and page 0).
long long RowsBeforePage(const PackageSearchParam& search)
{
    return search.pageNo > 1 ? (long long)(search.pageNo - 1) * (long long)search.pageSize : 0;
}

// The keys a page-first statement picks: those of the page and the rows
// before it (a page size below 1 is passed on as it stands).
long long PageKeys(const PackageSearchParam& search)
{
    return search.pageSize > 0 ? search.pageSize + RowsBeforePage(search) : search.pageSize;
}

void AppendPage(std::wstring& sql, const PackageSearchParam& search)
{
    sql += L" limit " + std::to_wstring(search.pageSize);
    if (search.pageNo > 1)
        sql += L" offset " + std::to_wstring(RowsBeforePage(search));
}

// The package conditions, from the express name to the time bounds.
void AppendPackageFilters(std::wstring& sql, const wchar_t* column,
                          const PackageSearchParam& search)
{
    AppendExpressName(sql, search.expressName);
    AppendState(sql, search.consignState, 1, L" and a.is_consign=1", L" and a.is_consign=0");
    AppendState(sql, search.waybillPrintState, 1, L" and a.is_express_print=1",
                L" and a.is_express_print=0");
    AppendState(sql, search.invoicePrintState, 3, L" and a.is_invoice_print=1",
                L" and a.is_invoice_print=0");
    if (!search.receiverStates.empty())
        sql += L" and a.receiver_state in (" + search.receiverStates + L")";
    AppendTimeBounds(sql, column, search);
}

// Ordered by the batch's creation, the left join would read and sort every
// package first. The page's keys come instead from the packages of batches
// in the order of the batch time index and, unless a time bound leaves them
// out, from the packages without a batch row (whose time is null) in id
// order, each part cut at the rows up to the page's end; the outer select
// orders only those.
void AppendBatchTimePageKeys(std::wstring& sql, const PackageSearchParam& search)
{
    const wchar_t* direction = search.sortOrder == 0 ? L" desc" : L" asc";
    const std::wstring limit = L" limit " + std::to_wstring(PageKeys(search));
    sql += L" and a.id in (select id from (select a.id from batchpackage b cross join "
           L"packageinfo a on a.batch_id=b.id where a.dbflag=0";
    AppendPackageFilters(sql, L"b.created", search);
    sql += std::wstring(L" order by b.created") + direction + L",a.id" + direction + limit + L")";
    if (search.timeFrom.empty() && search.timeTo.empty()) {
        sql += L" union all select id from (select a.id from packageinfo a left outer join "
               L"batchpackage b on a.batch_id=b.id where a.dbflag=0 and b.id is null";
        AppendPackageFilters(sql, L"b.created", search);
        sql += std::wstring(L" order by a.id") + direction + limit + L")";
    }
    sql += L")";
}

} // namespace

std::wstring BuildPackageQueryCondition(const PackageSearchParam& search)
{
    std::wstring sql;
    sql.reserve(256 + search.receiverStates.size());
    const wchar_t* column = TimeColumn(search.timeColumn, L"b.created");
    if (search.timeColumn == 1 && (search.sortOrder == 0 || search.sortOrder == 1))
        AppendBatchTimePageKeys(sql, search);
    else
        AppendPackageFilters(sql, column, search);
    if (column && search.sortOrder == 0)
        sql += std::wstring(L" order by ") + column + L" desc,a.id desc";
    else if (column && search.sortOrder == 1)
        sql += std::wstring(L" order by ") + column + L" asc,a.id asc";
    AppendPage(sql, search);
    return sql;
}

std::wstring BuildPackageListStatement(const PackageSearchParam& search)
{
    return std::wstring(L"select ") + kPackageListSelectColumns +
           L" from packageinfo a left outer join batchpackage b on a.batch_id=b.id where "
           L"a.dbflag=0" +
           BuildPackageQueryCondition(search) + L";";
}

namespace {

void AppendBatchFilters(std::wstring& sql, const wchar_t* column, const PackageSearchParam& search)
{
    AppendExpressName(sql, search.expressName);
    AppendState(sql, search.consignState, 1, L" and a.consign_time<>''", L" and a.consign_time=''");
    AppendState(sql, search.waybillPrintState, 1, L" and a.express_print_time<>''",
                L" and a.express_print_time=''");
    AppendState(sql, search.invoicePrintState, 3, L" and a.invoice_print_time<>''",
                L" and a.invoice_print_time=''");
    AppendTimeBounds(sql, column, search);
}

} // namespace

// Ordered, the batch list picks its page's keys first: sorted whole, every
// batch's live packages would be counted before the first row. Batches of
// one time are listed by id, in the list's direction.
std::wstring BuildBatchQueryCondition(const PackageSearchParam& search)
{
    std::wstring sql;
    sql.reserve(512);
    const wchar_t* column = TimeColumn(search.timeColumn, L"a.created");
    if (!column || (search.sortOrder != 0 && search.sortOrder != 1)) {
        AppendBatchFilters(sql, column, search);
        AppendPage(sql, search);
        return sql;
    }
    const std::wstring order = std::wstring(L" order by ") + column +
                               (search.sortOrder == 0 ? L" desc,a.id desc" : L" asc,a.id asc");
    sql += L" and a.id in (select a.id from batchpackage a where a.dbflag=0";
    AppendBatchFilters(sql, column, search);
    sql += order + L" limit " + std::to_wstring(PageKeys(search)) + L")" + order;
    AppendPage(sql, search);
    return sql;
}

std::wstring BuildBatchListStatement(const PackageSearchParam& search)
{
    return std::wstring(L"select ") + kBatchListSelectColumns +
           L" from batchpackage a where a.dbflag=0" + BuildBatchQueryCondition(search) + L";";
}

std::wstring BuildBatchDetailStatement(int batchId)
{
    return std::wstring(L"select ") + kBatchListSelectColumns +
           L" from batchpackage a where a.id=" + std::to_wstring(batchId) + L";";
}
