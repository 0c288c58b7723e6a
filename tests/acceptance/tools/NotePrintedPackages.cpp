// dax_note_printed_packages <program folder>: prints the waybill numbers of
// the packages of the folder's trade database whose delivery note is marked
// printed, one a line in id order. Reads through the program's own database
// layer with the key of the folder's daxClient.ini. Exit code 2 when the
// database cannot be opened.

#include "db/QueryRows.h"
#include "db/UserTradeDB.h"
#include "tests/acceptance/tools/ProgramFolder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dax_note_printed_packages <program folder>\n");
        return 1;
    }
    UseProgramFolder(argv[1]);
    CUserTradeDB db;
    if (!db.OpenOnce(L"tbtrade", 1))
        return 2;
    const int rows =
        ForEachRow(db, L"select waybill_code from packageinfo where is_invoice_print=1 order by id",
                   "note-printed packages", [](const CppSQLite3Query& query, int) {
                       std::printf("%s\n", query.getStringField(0));
                   });
    return rows < 0 ? 2 : 0;
}
