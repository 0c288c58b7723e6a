// dax_write_readback_csv <folder>: writes the order-line export of one
// sub-order with awkward values ("lines.csv", fields oid, title, num,
// buyer_nick, sales attributes split), a sales summary ("summary.csv") and
// the gift export of one parcel with the default template ("gift.csv") into
// the folder, for an independent CSV reader to check cell by cell
// (readback_csv.py). Exit code 1 when a file cannot be written.

#include "db/DatabaseFolders.h"
#include "db/GiftDB.h"
#include "db/OrderStatements.h"
#include "db/UserTradeDB.h"
#include "goods/CsvExportJob.h"
#include "goods/GiftExportJob.h"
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
    records.push_back(std::make_unique<CSummaryReportRecord>(L"15\"屏\t笔记本", L"600000000001", 3,
                                                             12.5, 2, 37.5, 0, -1));
    footers.push_back(std::make_unique<CSummaryReportRecord>(L"总计", L"", 3, 0, 2, 37.5, 0, -1));
    if (!WriteSummaryCsv(folder / "summary.csv", SummaryKind::Sales, records, footers))
        return 1;

    CGiftDB gift;
    if (gift.Open(L"tbgift", 102) != 1 ||
        gift.ExecDML("insert into package(id,express_name,goods_name,price,seller_nick,"
                     "buyer_nick,tids,receiver_city,receiver_detail,receiver_provice,"
                     "receiver_mobile,receiver_name,cp_code,waybill_code,created,dbcreated) "
                     "values(7,'圆通','15\"屏\t笔记本\r\n第二行 \xF0\x9F\x98\x80',1250,'shop',"
                     "'张三,李四;王五','3000000000000000001','杭州','文一西路 \"100\" 号','浙江省',"
                     "'13800000000','李四','YTO','8000000000000001','2026-12-01 10:00:00',"
                     "'2026-12-02 11:00:00');") != 1)
        return 1;
    GiftExportRequest giftRequest;
    giftRequest.path = folder / "gift.csv";
    giftRequest.fields = DefaultGiftExportFields();
    giftRequest.ids = {L"7"};
    return RunGiftExport(giftRequest, gift, stop, {}) == CsvExportResult::Done ? 0 : 1;
}
