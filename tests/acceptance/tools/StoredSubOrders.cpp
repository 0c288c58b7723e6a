// dax_stored_sub_orders <program folder>: prints the sub-orders of the
// folder's trade database (with the key of its daxClient.ini), one
// "trade<TAB>sub-order<TAB>status<TAB>waybill<TAB>company code<TAB>company"
// line each, by trade and sub-order. Exit code 2 when the database cannot
// be opened.

#include "db/UserTradeDB.h"
#include "tests/acceptance/tools/ProgramFolder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dax_stored_sub_orders <program folder>\n");
        return 1;
    }
    UseProgramFolder(argv[1]);
    CUserTradeDB db;
    if (!db.OpenOnce(L"tbtrade", 1))
        return 2;
    CppSQLite3Query rows =
        db.ExecQuery("select tid,oid,status,ifnull(waybill_code,''),ifnull(cp_code,''),"
                     "ifnull(logistics_company,'') from tradeorder order by tid,oid;");
    for (; !rows.eof(); rows.nextRow())
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", rows.getStringField(0), rows.getStringField(1),
                    rows.getStringField(2), rows.getStringField(3), rows.getStringField(4),
                    rows.getStringField(5));
    return 0;
}
