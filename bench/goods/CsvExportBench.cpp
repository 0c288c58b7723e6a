// Exporting 50,000 sub-orders with all 28 fields from the encrypted trade
// database, beside the sqlite3 shell writing the same columns and rows as CSV
// from an unencrypted copy, in one run; prints shell time / export time.
//   build/bench/goods/dax_csvexport_bench   (needs the sqlite3 shell on PATH)

#include "bench/RatioReporter.h"
#include "bench/SqliteShellCsv.h"
#include "bench/TradeDBWithPlainCopy.h"
#include "goods/CsvExportJob.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace {

// Must stay a multiple of 500, as Fill writes whole blocks of 500 rows: 50,100 would insert
// 50,500, more than the keys list.
constexpr int kOrders = 50000;
// These 27 names serve the create, insert and select texts alike, and Row() must give its values
// in the same order. The shell's query adds sku_properties_name once more to reach the 28 columns
// of the export.
constexpr char kColumns[] =
    "oid,tid,title,price,num,num_iid,outer_sku_id,sku_properties_name,item_meal_name,payment,"
    "buyer_nick,pic_path,seller_nick,tradeinfo,waybill_code,cp_code,status,refund_status,"
    "outer_iid,cid,item_meal_id,sku_id,order_from,total_fee,discount_fee,adjust_fee,refund_id";

// Every row has its own oid, while i / 3 gives three neighbours one tid: rows 6, 7 and 8 all
// belong to trade number 2. The quotes in the title and the commas in tradeinfo make both writers
// quote fields. The texts go into SQL unescaped, so they must not contain an apostrophe.
std::string Row(int i)
{
    const std::string oid = std::to_string(4000000000000000000LL + i);
    const std::string tid = std::to_string(3000000000000000000LL + i / 3);
    return "('" + oid + "','" + tid +
           "','夏季新款纯棉短袖T恤男士宽松 \"潮牌\"','49.00',1,'600000000001','SKU-" +
           std::to_string(i) +
           "','颜色分类:白色;尺码:XL','','49.00','t**3','https://img.example.com/i1/O1CN01ab.jpg',"
           "'某某旗舰店','张三,138****5678,浙江省 杭州市 西湖区 文一西路 100 号','SF1234567890"
           "','SF','WAIT_SELLER_SEND_GOODS','NO_REFUND','A-100','50010850','','5000000000001',"
           "'WAP,WAP','49.00','0.00','0.00','')";
}

// Without createTable the target must already have a tradeorder table with these columns. All 100
// insert statements share one transaction, which saves a commit for each block.
void Fill(sqlite3* db, bool createTable)
{
    if (createTable)
        sqlite3_exec(db, (std::string("create table tradeorder(") + kColumns + ");").c_str(),
                     nullptr, nullptr, nullptr);
    sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr);
    for (int start = 0; start < kOrders; start += 500) {
        std::string sql = std::string("insert into tradeorder(") + kColumns + ") values";
        for (int i = start; i < start + 500; ++i)
            sql += (i > start ? "," : "") + Row(i);
        sqlite3_exec(db, (sql + ";").c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr);
}

struct Fixture : daxbench::TradeDBWithPlainCopy {
    std::vector<std::wstring> keys;

    // The base class is constructed first, so the callback must not touch keys, which does not
    // exist yet at that point.
    Fixture()
        : TradeDBWithPlainCopy("dax-csv-bench", [](sqlite3* target, sqlite3* program) {
              Fill(target, program != nullptr);
          })
    {
        // Repeats the oid formula of Row(), in insertion order; a different base number here would
        // ask for rows that do not exist. The largest value still fits a signed 64-bit integer.
        for (int i = 0; i < kOrders; ++i)
            keys.push_back(std::to_wstring(4000000000000000000LL + i));
    }
};

Fixture& Data()
{
    // Built by whichever benchmark asks first and shared by both, ahead of their timed loops.
    static Fixture fixture;
    return fixture;
}

void BM_ExportOrderLines(benchmark::State& state)
{
    Fixture& data = Data();
    CsvExportRequest request;
    request.path = data.folder / "export.csv";
    // Requests the field ids 0 to 27 in order, under the headers f0 to f27.
    for (int i = 0; i < 28; ++i) {
        request.fieldIds.push_back(i);
        request.headerNames.push_back(L"f" + std::to_wstring(i));
    }
    request.keys = data.keys;
    CStopEvent stop;
    const CsvRowWriter writeRow = OrderLineRowWriter(data.db);
    for (auto _ : state) {
        if (RunCsvExport(request, writeRow, stop, {}) != CsvExportResult::Done)
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
// Wall time is needed for a fair comparison, since the shell's work is done in another process and
// would be absent from this one's CPU time. UseRealTime also adds "/real_time" to the name that
// main() looks up.
BENCHMARK(BM_ExportOrderLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SqliteShellCsv(benchmark::State& state)
{
    Fixture& data = Data();
    // Ordering by rowid gives the rows in the order Fill inserted them, which is also the order of
    // the keys in the export request.
    daxbench::RunSqliteShellCsv(state, data.plain,
                                std::string("select ") + kColumns +
                                    ",sku_properties_name from tradeorder order by rowid;",
                                data.folder / "shell.csv", kOrders);
}
BENCHMARK(BM_SqliteShellCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    // A value above 1 means that the export was faster: 300 ms for the shell and 200 ms for the
    // export give 1.50.
    daxbench::PrintRatio(reporter, "shell time / export time",
                         "BM_SqliteShellCsv/iterations:3/real_time",
                         "BM_ExportOrderLines/iterations:3/real_time", "at least 0.50");
    return 0;
}
