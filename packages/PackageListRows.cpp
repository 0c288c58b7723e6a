/*
 * Copies the current row of a package-list or batch-list result into its row structure, field by
 * field and by column position. The numbers follow the order of kPackageListSelectColumns and
 * kBatchListSelectColumns, so inserting or moving a column there shifts every later index here.
 * The readers never move the table; the caller selects the row before each call.
 */
#include "packages/PackageListRows.h"

#include "trades/ListRowReaders.h"

// Needs a result with all 49 columns, indexes 0 to 48. Fields the select does not carry keep
// whatever the record held, so pass a fresh one.
void ReadPackageListRow(const CppSQLite3Table& table, PackageBatchRecord& row)
{
    row.id = table.getIntField(0);
    row.type = table.getIntField(1);
    row.batch_id = table.getIntField(2);
    row.packagecode = TextField(table, 3);
    row.cp_code = TextField(table, 4);
    row.waybill_code = TextField(table, 5);
    row.expressname = TextField(table, 6);
    row.cainiao_username = TextField(table, 7);
    row.cainiao_userid = TextField(table, 8);
    row.buyer_nick = TextField(table, 9);
    row.seller_nick = TextField(table, 10);
    row.user_id = TextField(table, 11);
    row.receiver_name = TextField(table, 12);
    row.receiver_state = TextField(table, 13);
    row.receiver_address = TextField(table, 14);
    row.receiver_mobile = TextField(table, 15);
    row.receiver_phone = TextField(table, 16);
    row.receiver_town = TextField(table, 17);
    row.receiver_city = TextField(table, 18);
    row.receiver_district = TextField(table, 19);
    row.tidcount = table.getIntField(20);
    row.tid = TextField(table, 21);
    row.tidex = TextField(table, 22);
    row.oidcount = table.getIntField(23);
    row.oids = TextField(table, 24);
    row.seller_flags = TextField(table, 25);
    row.buyer_messages = TextField(table, 26);
    row.seller_memos = TextField(table, 27);
    row.num_iids = TextField(table, 28);
    row.titles = TextField(table, 29);
    row.pic_paths = TextField(table, 30);
    row.nums = TextField(table, 31);
    row.goods_num = table.getIntField(32);
    row.sku_property_names = TextField(table, 33);
    row.outer_iids = TextField(table, 34);
    row.is_express_print = table.getIntField(35);
    row.express_print_time = TextField(table, 36);
    row.express_facesheet_templatename = TextField(table, 37);
    row.express_facesheet_templateid = table.getIntField(38);
    // Index 39 is skipped because it holds the express printer name; 44, the invoice printer name,
    // is left out likewise.
    row.is_invoice_print = table.getIntField(40);
    row.invoice_print_time = TextField(table, 41);
    row.invoice_facesheet_templatename = TextField(table, 42);
    row.invoice_facesheet_templateid = table.getIntField(43);
    // From the joined batch: a package without a batch row gives NULL here, hence an empty name
    // and time.
    row.batch_name = TextField(table, 45);
    row.batch_created = TextField(table, 46);
    row.package_memo = TextField(table, 47);
    row.package_ex = TextField(table, 48);
}

// The structure's order differs from the select's, so match indexes to the select list, not to the
// members.
void ReadBatchListRow(const CppSQLite3Table& table, BatchPackageRow& row)
{
    row.id = table.getIntField(0);
    row.name = TextField(table, 1);
    row.created = TextField(table, 2);
    row.desc = TextField(table, 3);
    row.orderCount = table.getIntField(4);
    row.goodsCount = table.getIntField(5);
    row.packageCount = table.getIntField(6);
    row.expressName = TextField(table, 7);
    row.expressTemplateName = TextField(table, 8);
    row.expressPrintTime = TextField(table, 9);
    row.invoiceTemplateName = TextField(table, 10);
    row.invoicePrintTime = TextField(table, 11);
    // Counted by the select's subquery over packages with dbflag=0, so it can differ from
    // packageCount, which is the number stored in the batch row.
    row.validPackageCount = table.getIntField(12);
}
