// dax_write_readback_csv <folder>: writes the order-line export of one
// sub-order with awkward values ("lines.csv", fields oid, title, num,
// buyer_nick, sales attributes split) and a sales summary ("summary.csv")
// into the folder, for an independent CSV reader to check cell by cell
// (readback_csv.py). Exit code 1 when a file cannot be written.

#include "db/DatabaseFolders.h"
#include "db/OrderStatements.h"
#include "db/UserTradeDB.h"
#include "goods/CsvExportJob.h"
#include "goods/SummaryCsvExport.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dax_write_readback_csv <folder>\n");
        return 1;
    }
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    SetDatabaseRootFolder(folder);
    CUserTradeDB db;
    if (db.Open(L"tbtrade", 1) != 1)
        return 1;
    CTBOrderItem order;
    order.oid = L"4000000000000000001";
    order.tid = L"3000000000000000001";
    order.title = L"15\"屏\t笔记本\r\n第二行 \U0001F600";
    order.num = 2;
    order.buyer_nick = L"张三,李四;王五";
    order.sku_properties_name = L"颜色:\"红\";尺码:XL";
    if (InsertOrder(db, L"", order) != 1)
        return 1;

    CsvExportRequest request;
    request.path = folder / "lines.csv";
    request.fieldIds = {0, 2, 4, 10, 27};
    request.headerNames = {L"子订单", L"标题\\t副标题", L"数量", L"买家", L"属性"};
    request.keys = {order.oid};
    CStopEvent stop;
    if (RunCsvExport(request, OrderLineRowWriter(db), stop, {}) != CsvExportResult::Done)
        return 1;

    std::vector<std::unique_ptr<CDReportRecordBase>> records, footers;
    records.push_back(std::make_unique<CSummaryReportRecord>(L"15\"屏\t笔记本", L"600000000001",
                                                             3, 12.5, 2, 37.5, 0, -1));
    footers.push_back(
        std::make_unique<CSummaryReportRecord>(L"总计", L"", 3, 0, 2, 37.5, 0, -1));
    return WriteSummaryCsv(folder / "summary.csv", SummaryKind::Sales, records, footers) ? 0 : 1;
}
