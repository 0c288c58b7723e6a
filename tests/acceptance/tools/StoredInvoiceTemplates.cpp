// dax_stored_invoice_templates <program folder> [order|printers]: prints the
// delivery-note templates of the folder's trade database in list order, one
// "name<TAB>state" line each; with "order", the print ids of the goods-text
// order instead, one a line; with "printers", each template's printer. Reads through the program's
// own database layer with the key of the folder's daxClient.ini. Exit code 2 when the database
// cannot be opened.

#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "printing/InvoicePrintTemplate.h"
#include "printing/PrintItemOrder.h"
#include "tests/acceptance/tools/ProgramFolder.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool printers = argc == 3 && std::strcmp(argv[2], "printers") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !printers && std::strcmp(argv[2], "order") != 0)) {
        std::fprintf(stderr,
                     "usage: dax_stored_invoice_templates <program folder> [order|printers]\n");
        return 1;
    }
    UseProgramFolder(argv[1]);
    CUserTradeDB db;
    if (!db.OpenOnce(L"tbtrade", 1))
        return 2;
    if (argc == 3 && !printers) {
        for (int id : LoadPrintItemOrder(db))
            std::printf("%d\n", id);
        return 0;
    }
    std::vector<InvoiceTemplateListRow> rows;
    if (!LoadInvoiceTemplateList(db, rows))
        return 2;
    for (const InvoiceTemplateListRow& row : rows) {
        _tag_InvoicePrintTemplate record;
        if (!LoadInvoicePrintTemplate(db, row.id, record))
            continue;
        if (printers)
            std::printf("%s\n", WideToUtf8A(record.printer_name).c_str());
        else
            std::printf("%s\t%d\n", WideToUtf8A(record.name).c_str(), record.state);
    }
    return 0;
}
