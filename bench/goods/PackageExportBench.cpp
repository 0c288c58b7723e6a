// Exporting 50,000 packages with all 26 fields from the encrypted trade
// database, beside the sqlite3 shell writing the package loaders' 55 columns
// (the export's join of packageinfo and batchpackage) as CSV from an
// unencrypted copy; five rounds, taking turns. speed_ratio is shell time /
// export time (at least 0.50).
//   build/bench/goods/dax_packageexport_bench   (needs the sqlite3 shell on PATH)

#include "bench/AlternatedRounds.h"
#include "bench/TradeDBWithPlainCopy.h"
#include "common/TextConversion.h"
#include "db/PackageStatements.h"
#include "goods/CsvExportJob.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kPackages = 50000;
constexpr int kBatches = 100;
constexpr char kPackageColumns[] =
    "id,dbflag,type,batch_id,packagecode,cp_code,waybill_code,expressname,cainiao_username,"
    "buyer_nick,seller_nick,receiver_name,receiver_state,receiver_city,receiver_district,"
    "receiver_town,receiver_address,receiver_mobile,receiver_phone,tidcount,tid,oidcount,oids,"
    "seller_flags,buyer_messages,seller_memos,titles,nums,goods_num,sku_property_names,"
    "outer_iids,express_print_time,consign_time";

// Builds one row in the order of kPackageColumns. The doubled quote in cainiao''s is SQL escaping
// for a single one, while the commas and double quotes in the address, titles and SKU names force
// a CSV writer to quote those fields. The batch is 1 + i % 100: package 99 goes to batch 100 and
// package 100 to batch 1, giving each batch 500 packages.
std::string PackageRow(int i)
{
    const std::string n = std::to_string(i);
    const std::string tid = std::to_string(3000000000000000000LL + i);
    return "(" + n + ",0,0," + std::to_string(1 + i % kBatches) + ",'P" + n + "','SF','SF" +
           std::to_string(1234567890000LL + i) +
           "','顺丰速运','cainiao''s','t**3','某某旗舰店','张三','浙江省','杭州市','西湖区',"
           "'文新街道','文一西路 100 号 \"东门\"','138****5678','0571-8888****',1,'" +
           tid + "',2,'" + tid + "1," + tid +
           "2','1','请尽快发货','送小礼品','夏季新款纯棉短袖T恤男士宽松,帆布鞋','1,1',2,"
           "'颜色分类:白色;尺码:XL,尺码:42','A-100,B-200','2024-03-07 10:00:00','')";
}

// Writes the same content into whichever database it is given; both tables must exist by then. One
// transaction around all inserts spares a disk sync per statement.
void Fill(sqlite3* db)
{
    sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr);
    for (int b = 1; b <= kBatches; ++b)
        sqlite3_exec(db,
                     ("insert into batchpackage(id,dbflag,code,name,created) values(" +
                      std::to_string(b) + ",0,'B" + std::to_string(b) + "','批次 " +
                      std::to_string(b) + "','2024-03-07 09:00:00');")
                         .c_str(),
                     nullptr, nullptr, nullptr);
    for (int start = 0; start < kPackages; start += 500) {
        std::string sql = std::string("insert into packageinfo(") + kPackageColumns + ") values";
        // There is no check against kPackages here, so the package count must stay a multiple of
        // 500. i + 1 makes the ids run from 1 to 50000, the range the export keys use.
        for (int i = start; i < start + 500; ++i)
            sql += (i > start ? "," : "") + PackageRow(i + 1);
        sqlite3_exec(db, (sql + ";").c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr);
}

// The plain copy gets the tables as the program created them.
void CopySchema(sqlite3* from, sqlite3* to)
{
    sqlite3_stmt* statement = nullptr;
    // Matching on tbl_name brings the tables' indexes along with the tables. The indexes SQLite
    // makes by itself have a null sql and are left out; they come back with the table's own
    // constraints.
    sqlite3_prepare_v2(from,
                       "select sql from sqlite_master where tbl_name in "
                       "('packageinfo','batchpackage') and sql is not null;",
                       -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW)
        sqlite3_exec(to, reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), nullptr,
                     nullptr, nullptr);
    sqlite3_finalize(statement);
}

struct Fixture : daxbench::TradeDBWithPlainCopy {
    std::vector<std::wstring> keys;

    // The callback is told by its second argument whether the target still lacks tables: with a
    // program handle it copies the schema first, without one it only fills.
    Fixture()
        : TradeDBWithPlainCopy("dax-package-export-bench", [](sqlite3* target, sqlite3* program) {
              if (program)
                  CopySchema(program, target);
              Fill(target);
          })
    {
        for (int i = 1; i <= kPackages; ++i)
            keys.push_back(std::to_wstring(i));
    }
};

void BM_PackageExportBesideShell(benchmark::State& state)
{
    Fixture data;
    CsvExportRequest request;
    request.path = data.folder / "export.csv";
    // Field ids 0 to 25 are paired by position with headers f0 to f25; the two lists must stay
    // equally long.
    for (int i = 0; i < 26; ++i) {
        request.fieldIds.push_back(i);
        request.headerNames.push_back(L"f" + std::to_wstring(i));
    }
    request.keys = data.keys;
    // Single quotes keep the SQL and the paths whole as shell arguments, which holds only while
    // none of them contains a single quote. The added order by relies on the select naming
    // packageinfo a.
    const std::string shell = "sqlite3 -csv '" + data.plain.string() + "' '" +
                              WideToUtf8A(GetPackageSelect()) + " order by a.id;' > '" +
                              (data.folder / "shell.csv").string() + "'";
    CStopEvent stop;
    for (auto _ : state) {
        daxbench::AlternatedRounds rounds;
        const bool ok = rounds.Run(
            5,
            [&] {
                // The row writer is made anew in each round, so its setup counts as export time.
                // Any result but Done fails the run, as does a non-zero exit status from the shell
                // below.
                return RunCsvExport(request, PackageRowWriter(data.db), stop, {}) ==
                       CsvExportResult::Done;
            },
            [&] { return std::system(shell.c_str()) == 0; });
        if (!ok)
            state.SkipWithError("the export or the shell failed");
        else
            rounds.Report(state, "speed_ratio", daxbench::AlternatedRounds::Ratio::kSpeed);
    }
    // A floor of 100 bytes per package, 5,000,000 in all, catches an export that reports success
    // but leaves rows or fields out.
    if (fs::file_size(request.path) < static_cast<uintmax_t>(kPackages) * 100)
        state.SkipWithError("the export wrote too little");
}
// Real time is needed because the shell works in a child process, whose processor time would not
// show in this thread's.
BENCHMARK(BM_PackageExportBesideShell)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
