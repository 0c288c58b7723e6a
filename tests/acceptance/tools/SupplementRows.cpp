// dax_supplement_rows <program folder> template <shop> [<printer>]: writes one
// e-waybill template ("验收圆通", id 7) of the shop, complete once it names a
// printer, into the folder's trade database (created when missing, with the
// key of the folder's daxClient.ini) before the program starts.
// dax_supplement_rows <program folder> packages: prints the stored packages,
// one "waybill<TAB>receiver<TAB>order number<TAB>memo<TAB>batch code<TAB>removed flag"
// line each in id order (the flag is 1 for a removed package).
// dax_supplement_rows <program folder> package_oids: prints the sub-orders
// stored in packages, one "package id<TAB>waybill<TAB>trade<TAB>sub-order"
// line each in package order.
// Exit code 2 when the database cannot be opened or written.

#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "tests/acceptance/tools/ProgramFolder.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    const std::string mode = argc >= 3 ? argv[2] : "";
    if (!((argc == 4 || argc == 5) && mode == "template") &&
        !(argc == 3 && (mode == "packages" || mode == "package_oids"))) {
        std::fprintf(stderr,
                     "usage: dax_supplement_rows <program folder> template <shop> [<printer>] | "
                     "packages | package_oids\n");
        return 1;
    }
    UseProgramFolder(argv[1]);
    CUserTradeDB db;
    if (!db.OpenOnce(L"tbtrade", 1))
        return 2;
    if (mode == "template") {
        const std::string sql =
            "insert into custom_express_print_templates(id,state,name,position,seller_nick,"
            "user_id,logistics_name,cp_code,template_url,printer_name,shipp_address_province,"
            "shipp_address_city,shipp_address_detail,branch_name,sender_name,sender_mobile) "
            "values(7,1,'验收圆通',1,'" +
            std::string(argv[3]) + "','77','圆通','YTO','http://tpl/1','" +
            std::string(argc == 5 ? argv[4] : "") +
            "','浙江省','杭州市','文一路2号','西湖网点','王五','13900000000');";
        return db.ExecInsert(sql.c_str()) > 0 ? 0 : 2;
    }
    if (mode == "package_oids") {
        CppSQLite3Query rows =
            db.ExecQuery("select p.id,p.waybill_code,o.tid,o.oid from package_oid o join "
                         "packageinfo p on p.id=o.package_id order by p.id,o.id;");
        for (; !rows.eof(); rows.nextRow())
            std::printf("%s\t%s\t%s\t%s\n", rows.getStringField(0), rows.getStringField(1),
                        rows.getStringField(2), rows.getStringField(3));
        return 0;
    }
    CppSQLite3Query rows = db.ExecQuery(
        "select p.waybill_code,p.receiver_name,p.tid,p.package_memo,b.code,p.dbflag from "
        "packageinfo p left join batchpackage b on b.id=p.batch_id order by p.id;");
    for (; !rows.eof(); rows.nextRow())
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", rows.getStringField(0), rows.getStringField(1),
                    rows.getStringField(2), rows.getStringField(3), rows.getStringField(4),
                    rows.getStringField(5));
    return 0;
}
