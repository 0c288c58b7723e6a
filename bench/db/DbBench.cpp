// The page cipher's cost and the cost of running statements as text.
//   build/bench/db/dax_db_bench
// Prints each benchmark, then the two ratios: encrypted / plain time of the
// same workload, and text-batch / prepared-statement insert throughput.

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "db/SQLite3DBEx.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <sqlite3.h>
#include <string>

namespace fs = std::filesystem;

namespace {

// Must stay a multiple of kRowsPerTransaction, as the insert loop writes only whole transactions:
// 100 of 1000 rows.
constexpr int kRows = 100000;
constexpr int kRowsPerTransaction = 1000;
constexpr int kLookups = 10000;
constexpr int kBatchRows = 1000;

fs::path BenchFolder()
{
    static const fs::path folder = daxbench::ProcessTempFolder("dax-db-bench");
    return folder;
}

void OpenFresh(CSQLite3DBEx& db, const char* name, bool encrypted)
{
    const fs::path path = BenchFolder() / name;
    // Any file left by an earlier round goes before the open, as the callers' create table
    // statements expect an empty database. The key is set straight after opening, before any
    // statement touches the pages.
    fs::remove(path);
    db.open(path.string().c_str());
    if (encrypted)
        db.key("bench-passphrase-of-28-chars");
    else
        db.execDML("PRAGMA temp_store=MEMORY;");
}

std::string Key(int i)
{
    // 7919 shares no factor with 100,000, so the rows get 100,000 different keys in scattered
    // order: 1 gives key-7919 and 13 gives key-2947. The largest argument used, 129,987, gives a
    // product of 1,029,367,053, which still fits an int.
    return "key-" + std::to_string(i * 7919 % kRows);
}

// Inserts, scans and looks up; the same statements on either kind of file.
void Workload(CSQLite3DBEx& db)
{
    db.execDML("create table w(id integer primary key, k text, v text);"
               "create index w_k on w(k);");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db.handle(), "insert into w(k, v) values(?, ?);", -1, &insert, nullptr);
    const std::string value(40, 'v');
    for (int i = 0; i < kRows; i += kRowsPerTransaction) {
        db.execDML("begin;");
        for (int j = i; j < i + kRowsPerTransaction; ++j) {
            const std::string key = Key(j);
            // The key string dies at the end of this pass, so SQLite has to copy it. The value
            // outlives the statement and can be bound without a copy.
            sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(insert);
            // A statement must be reset before its parameters can be bound again.
            sqlite3_reset(insert);
        }
        db.execDML("commit;");
    }
    sqlite3_finalize(insert);

    // Reads the v of each row, so the scan has to go through the whole table.
    benchmark::DoNotOptimize(db.execScalar("select sum(length(v)) from w;"));

    sqlite3_stmt* lookup = nullptr;
    sqlite3_prepare_v2(db.handle(), "select v from w where k=?;", -1, &lookup, nullptr);
    for (int i = 0; i < kLookups; ++i) {
        // Arguments past 99,999 wrap round to existing keys, so each lookup finds exactly one row
        // through the index.
        const std::string key = Key(i * 13);
        sqlite3_bind_text(lookup, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(lookup) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(lookup, 0));
        sqlite3_reset(lookup);
    }
    sqlite3_finalize(lookup);
}

void BM_Workload(benchmark::State& state)
{
    const bool encrypted = state.range(0) != 0;
    for (auto _ : state) {
        // Creating, opening and keying the database are not timed. The object is destroyed at the
        // end of the loop body with the timer running again, so its destruction counts.
        state.PauseTiming();
        CSQLite3DBEx db;
        OpenFresh(db, encrypted ? "workload-encrypted.db" : "workload-plain.db", encrypted);
        state.ResumeTiming();
        Workload(db);
    }
}
// The argument and the fixed count become part of the name, as in "BM_Workload/0/iterations:3".
// main looks the results up by these names, so a change here must be made there too.
BENCHMARK(BM_Workload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_InsertTextBatch(benchmark::State& state)
{
    CSQLite3DBEx db;
    OpenFresh(db, "batch-text.db", true);
    db.ExecDML("create table b(id integer primary key, tid text, title text);");
    // The text is built once before the loop, so only running it is timed. Each iteration inserts
    // the same tids again, which the table accepts because only id is a key.
    std::string text = "begin transaction;";
    for (int i = 0; i < kBatchRows; ++i)
        text += "insert into b(tid, title) values('" + std::to_string(1000000 + i) +
                "', 'item title with some words');";
    text += "commit;";
    for (auto _ : state)
        benchmark::DoNotOptimize(db.ExecDML(text));
    state.SetItemsProcessed(state.iterations() * kBatchRows);
}
BENCHMARK(BM_InsertTextBatch)->Unit(benchmark::kMillisecond);

void BM_InsertPrepared(benchmark::State& state)
{
    CSQLite3DBEx db;
    OpenFresh(db, "batch-prepared.db", true);
    db.ExecDML("create table b(id integer primary key, tid text, title text);");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db.handle(), "insert into b(tid, title) values(?, ?);", -1, &insert,
                       nullptr);
    // Unlike the text batch, the tid strings are made inside the timed loop. The file is encrypted
    // and the rows are the same, so the two differ only in how the statements are run.
    for (auto _ : state) {
        db.ExecDML("begin transaction;");
        for (int i = 0; i < kBatchRows; ++i) {
            const std::string tid = std::to_string(1000000 + i);
            sqlite3_bind_text(insert, 1, tid.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, "item title with some words", -1, SQLITE_STATIC);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        db.ExecDML("commit;");
    }
    // Finalized while the database is still open, since SQLite can't fully close a connection that
    // has live statements.
    sqlite3_finalize(insert);
    state.SetItemsProcessed(state.iterations() * kBatchRows);
}
BENCHMARK(BM_InsertPrepared)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double plain = reporter.Seconds("BM_Workload/0/iterations:3");
    const double encrypted = reporter.Seconds("BM_Workload/1/iterations:3");
    const double text = reporter.Seconds("BM_InsertTextBatch");
    const double prepared = reporter.Seconds("BM_InsertPrepared");
    // A ratio is printed only if both times are above zero, which also keeps the division valid.
    if (plain > 0 && encrypted > 0)
        std::printf("cipher cost: encrypted / plain time = %.2f (limit 1.50)\n", encrypted / plain);
    // Both benchmarks insert 1000 rows per iteration, so the throughput ratio is the times turned
    // over: 10 ms for text and 6 ms for prepared give 0.60.
    if (text > 0 && prepared > 0)
        std::printf("text batch / prepared throughput = %.2f (at least 0.50)\n", prepared / text);
    // Comes last, when the benchmarks' local database objects are gone.
    fs::remove_all(BenchFolder());
    return 0;
}
