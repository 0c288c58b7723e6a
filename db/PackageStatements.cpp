/*
 * Ties the package select to the record it fills through a single column table. The same table
 * supplies the names in the select text and the field for each position in a returned row, so text
 * and reader cannot disagree about the order. A caller appends its own where clause to the select,
 * runs it, and passes each row to the reader.
 */
#include "db/PackageStatements.h"

#include "db/RecordStatements.h"

namespace {

using Column = RecordColumn<PackageBatchRecord>;

constexpr Column Text(const wchar_t* name, std::wstring PackageBatchRecord::*field)
{
    return TextColumn<PackageBatchRecord>(name, field);
}
constexpr Column Number(const wchar_t* name, int PackageBatchRecord::*field)
{
    return NumberColumn<PackageBatchRecord>(name, ColumnKind::Integer, field);
}
// With both member pointers null, ReadRecordRow stores nothing for the column, yet its place in
// the row still counts: a.dbflag at index 3 is skipped and a.packagecode is still read from index
// 4.
constexpr Column Unread(const wchar_t* name)
{
    return {name, ColumnKind::Text, nullptr, nullptr};
}

using R = PackageBatchRecord;

// An entry's position here is the column index it is read from, so a select that names its columns
// in another order would fill the wrong fields. The prefixes are needed because both joined tables
// have an id column.
const Column kPackageColumns[] = {
    Number(L"a.id", &R::id),
    Number(L"a.type", &R::type),
    Number(L"a.batch_id", &R::batch_id),
    Unread(L"a.dbflag"),
    Text(L"a.packagecode", &R::packagecode),
    Text(L"a.cp_code", &R::cp_code),
    Text(L"a.waybill_code", &R::waybill_code),
    Text(L"a.expressname", &R::expressname),
    Text(L"a.cainiao_username", &R::cainiao_username),
    Text(L"a.cainiao_userid", &R::cainiao_userid),
    Text(L"a.buyer_nick", &R::buyer_nick),
    Text(L"a.seller_nick", &R::seller_nick),
    Text(L"a.user_id", &R::user_id),
    Unread(L"a.print_data"),
    Unread(L"a.customarea_print_data"),
    Unread(L"a.parent_waybill_code"),
    Text(L"a.receiver_name", &R::receiver_name),
    Text(L"a.receiver_state", &R::receiver_state),
    Text(L"a.receiver_address", &R::receiver_address),
    Text(L"a.receiver_mobile", &R::receiver_mobile),
    Text(L"a.receiver_phone", &R::receiver_phone),
    Text(L"a.receiver_town", &R::receiver_town),
    Text(L"a.receiver_city", &R::receiver_city),
    Text(L"a.receiver_district", &R::receiver_district),
    Number(L"a.tidcount", &R::tidcount),
    Text(L"a.tid", &R::tid),
    Text(L"a.tidex", &R::tidex),
    Number(L"a.oidcount", &R::oidcount),
    Text(L"a.oids", &R::oids),
    Text(L"a.seller_flags", &R::seller_flags),
    Text(L"a.buyer_messages", &R::buyer_messages),
    Text(L"a.seller_memos", &R::seller_memos),
    Text(L"a.num_iids", &R::num_iids),
    Text(L"a.titles", &R::titles),
    Text(L"a.pic_paths", &R::pic_paths),
    Text(L"a.nums", &R::nums),
    Number(L"a.goods_num", &R::goods_num),
    Text(L"a.sku_property_names", &R::sku_property_names),
    Text(L"a.outer_iids", &R::outer_iids),
    Unread(L"a.is_consign"),
    Text(L"a.consign_time", &R::consign_time),
    Number(L"a.is_express_print", &R::is_express_print),
    Text(L"a.express_print_time", &R::express_print_time),
    Text(L"a.express_facesheet_templatename", &R::express_facesheet_templatename),
    Number(L"a.express_facesheet_templateid", &R::express_facesheet_templateid),
    Unread(L"a.express_printer_name"),
    Number(L"a.is_invoice_print", &R::is_invoice_print),
    Text(L"a.invoice_print_time", &R::invoice_print_time),
    Text(L"a.invoice_facesheet_templatename", &R::invoice_facesheet_templatename),
    Number(L"a.invoice_facesheet_templateid", &R::invoice_facesheet_templateid),
    Unread(L"a.invoice_printer_name"),
    Text(L"b.name", &R::batch_name),
    Text(L"b.created", &R::batch_created),
    Text(L"a.package_memo", &R::package_memo),
    Text(L"a.package_ex", &R::package_ex),
};
// Catches an entry added or dropped by accident, but not two entries that changed places.
static_assert(std::size(kPackageColumns) == 55);

} // namespace

const std::wstring& GetPackageColumnList()
{
    static const std::wstring list = JoinColumnNames<R>(kPackageColumns);
    return list;
}

const std::wstring& GetPackageSelect()
{
    // The outer join keeps a package whose batch_id matches no batch; its batch_name and
    // batch_created then read as "". The text ends in "b.id" with no space, so the clause appended
    // to it must begin with one.
    static const std::wstring select =
        L"select " + GetPackageColumnList() +
        L" from packageinfo a left outer join batchpackage b on a.batch_id=b.id";
    return select;
}

void ReadPackageRow(const CppSQLite3Query& query, PackageBatchRecord& record)
{
    // The record type is spelled out because a span parameter cannot be deduced from an array.
    ReadRecordRow<R>(query, kPackageColumns, record);
}
