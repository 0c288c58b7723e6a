/*
 * Builds the SQL text that inserts a gift parcel and the text that later updates its shipping
 * state. Both work from tables that pair a column name with the row member holding its value. The
 * insert leaves the assembly to BuildInsertStatement, while the update is put together here, since
 * its choice of columns can depend on the values themselves.
 */
#include "db/GiftPackageStatements.h"

#include "db/RecordStatements.h"

namespace {

using Column = RecordColumn<GiftPackageRow>;
using G = GiftPackageRow;

constexpr Column Text(const wchar_t* name, std::wstring G::*field)
{
    return TextColumn<G>(name, field);
}

const Column kConsignColumns[] = {
    Text(L"consign_status", &G::consign_status),
    Text(L"consign_time", &G::consign_time),
    Text(L"memo", &G::memo),
};

// id is left out because SQLite assigns it, and dbcreated and dbmodified because the insert
// builder stamps them.
const Column kInsertColumns[] = {
    Text(L"express_code", &G::express_code),
    Text(L"goods_code", &G::goods_code),
    Text(L"express_name", &G::express_name),
    Text(L"goods_name", &G::goods_name),
    NumberColumn<G>(L"price", ColumnKind::Integer, &G::price),
    Text(L"seller_nick", &G::seller_nick),
    Text(L"buyer_nick", &G::buyer_nick),
    Text(L"tids", &G::tids),
    Text(L"receiver_city", &G::receiver_city),
    Text(L"receiver_detail", &G::receiver_detail),
    Text(L"receiver_district", &G::receiver_district),
    Text(L"receiver_provice", &G::receiver_provice),
    Text(L"receiver_town", &G::receiver_town),
    Text(L"receiver_mobile", &G::receiver_mobile),
    Text(L"receiver_name", &G::receiver_name),
    Text(L"receiver_phone", &G::receiver_phone),
    Text(L"cp_code", &G::cp_code),
    Text(L"waybill_code", &G::waybill_code),
    Text(L"print_data", &G::print_data),
    Text(L"consign_status", &G::consign_status),
    Text(L"consign_time", &G::consign_time),
    Text(L"memo", &G::memo),
    Text(L"created", &G::created),
    Text(L"modified", &G::modified),
};

} // namespace

std::wstring BuildGiftPackageConsignSql(std::wstring_view fieldList, const GiftPackageRow& row)
{
    // With an empty field list, id 7, consign_status "FAILED" and the other two texts empty, the
    // result is: update package set consign_status='FAILED',dbmodified='<stamp>' where id=7;
    std::wstring sql = L"update package set ";
    for (const Column& column : kConsignColumns) {
        const std::wstring& value = row.*column.text;
        // An empty list can therefore never blank a column. To clear memo, the caller has to name
        // it in the list.
        const bool included =
            fieldList.empty() ? !value.empty() : IsColumnSelected(fieldList, column.name);
        if (!included)
            continue;
        sql += column.name;
        sql += L'=';
        AppendSqlQuoted(sql, value);
        sql += L',';
    }
    // Each chosen column ends in a comma, and this assignment always follows, so the set list is
    // valid even when no column was chosen.
    sql += L"dbmodified=";
    AppendSqlQuoted(sql, PlatformStampNow());
    sql += L" where id=";
    AppendDecimal(sql, row.id);
    sql += L';';
    return sql;
}

std::wstring BuildGiftPackageInsertSql(std::wstring_view fieldList, const GiftPackageRow& row)
{
    // The last argument carries literal values for extra columns ahead of the stamps; a parcel has
    // none, so it is empty.
    return BuildInsertStatement<G>(L"package", kInsertColumns, fieldList, row,
                                   L"dbcreated,dbmodified", L"");
}
