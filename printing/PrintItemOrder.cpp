#include "printing/PrintItemOrder.h"

#include "db/QueryRows.h"
#include "db/UserDB.h"

std::vector<int> LoadPrintItemOrder(CUserDB& db)
{
    std::vector<int> order;
    const int rows = ForEachRow(
        db, L"select printid from print_custom_content_order order by id asc;", "print-item order",
        [&](const CppSQLite3Query& query, int) { order.push_back(query.getIntField(0)); });
    if (rows < 0)
        order.clear();
    return order;
}
