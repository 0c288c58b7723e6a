// dax_stored_templates <program folder>: prints the e-waybill templates of the
// folder's trade database in list order, one "name<TAB>state<TAB>separator<TAB>
// missing items" line each (the required items without a value, by caption,
// joined by "、"), reading them through the program's own database layer with the
// key of the folder's daxClient.ini. Exit code 2 when the database cannot be
// opened.

#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "printing/ExpressPrintTemplate.h"
#include "printing/ExpressTemplateList.h"
#include "tests/acceptance/tools/ProgramFolder.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dax_stored_templates <program folder>\n");
        return 1;
    }
    UseProgramFolder(argv[1]);
    CUserTradeDB db;
    std::vector<ExpressTemplateListRow> rows;
    if (!db.OpenOnce(L"tbtrade", 1) || !LoadExpressTemplateList(db, rows))
        return 2;
    for (const ExpressTemplateListRow& row : rows) {
        _tag_ExpressPrintTemplate record;
        if (LoadExpressPrintTemplate(db, row.id, record) != 1)
            continue;
        std::wstring missing;
        for (const std::wstring& item : MissingExpressTemplateItems(record))
            missing += (missing.empty() ? L"" : L"、") + item;
        std::printf("%s\t%d\t%s\t%s\n", WideToUtf8A(record.name).c_str(), record.state,
                    WideToUtf8A(record.print_splitchar).c_str(), WideToUtf8A(missing).c_str());
    }
    return 0;
}
