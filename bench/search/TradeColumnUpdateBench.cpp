// Hiding 10,000 of 50,000 trades on the encrypted trade database:
//   build/bench/search/dax_search_bench
// the column update job's write (one bound statement per trade id in one
// transaction, under the database object's lock) beside the same updates
// as one prepared statement in one transaction with raw SQLite calls, each
// on a fresh copy of the same database; prints the throughput ratio.

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "search/TradeDBWrites.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kTrades = 50000;
// HiddenTids steps by five, so this must stay at or below kTrades / 5. With 10,000 the last offset
// is 49,995, still inside the 50,000 rows; a larger count would name ids that have no row.
constexpr int kHidden = 10000;

// The folder is made and set as the database root on the first call only; later calls just return
// the path.
fs::path BenchFolder()
{
    static const fs::path folder = [] {
        auto dir = daxbench::ProcessTempFolder("dax-search-bench");
        SetDatabaseRootFolder(dir);
        return dir;
    }();
    return folder;
}

// The 50,000 trades, built once; every fifth one is hidden.
const fs::path& BaseDatabase()
{
    static const fs::path file = [] {
        // Called for its effect: the database root must be set before Open and the returned path
        // make use of it.
        BenchFolder();
        CUserTradeDB db;
        db.Open(L"base", 1);
        // One transaction around all the inserts, since otherwise each of the 50,000 rows would be
        // committed on its own.
        db.ExecDML("begin;");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db.handle(),
                           "insert into trade(tid,seller_nick,buyer_nick,status,dbflag,removeflag)"
                           " values(?1,'某某旗舰店','买家[AAuid]','WAIT_SELLER_SEND_GOODS',0,0);",
                           -1, &insert, nullptr);
        for (int i = 0; i < kTrades; ++i) {
            const std::string tid = std::to_string(3000000000000000LL + i);
            // SQLite takes its own copy, because the string dies at the end of each pass.
            sqlite3_bind_text(insert, 1, tid.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        db.ExecDML("commit;");
        // Closed before the path is handed out, as OpenCopy copies this one file and nothing that
        // might lie beside it.
        db.close();
        return DatabaseRootFolder() / "base" / "tborder2.db";
    }();
    return file;
}

std::vector<std::wstring> HiddenTids()
{
    std::vector<std::wstring> tids;
    for (int i = 0; i < kHidden; ++i)
        tids.push_back(std::to_wstring(3000000000000000LL + i * 5));
    return tids;
}

// Gives each iteration trades that are not hidden yet. The object is reused, so the previous copy
// is closed before its folder is deleted. Both callers pause the timer around this.
void OpenCopy(CUserTradeDB& db, const wchar_t* folder)
{
    db.close();
    fs::remove_all(DatabaseRootFolder() / folder);
    fs::create_directories(DatabaseRootFolder() / folder);
    fs::copy_file(BaseDatabase(), DatabaseRootFolder() / folder / "tborder2.db");
    db.Open(folder, 1);
}

void BM_HideThroughJob(benchmark::State& state)
{
    const auto tids = HiddenTids();
    CUserTradeDB db;
    for (auto _ : state) {
        state.PauseTiming();
        OpenCopy(db, L"job");
        state.ResumeTiming();
        size_t shown = 0;
        if (!UpdateTradeColumn(db, kHideTradeAssignment, tids, [&](size_t done) { shown = done; }))
            state.SkipWithError("update failed");
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_HideThroughJob)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HideRawPrepared(benchmark::State& state)
{
    // The ids are narrowed before the loop, outside the timing. Copying character by character is
    // enough because they hold only digits.
    std::vector<std::string> tids;
    for (const auto& tid : HiddenTids())
        tids.emplace_back(tid.begin(), tid.end());
    CUserTradeDB db;
    for (auto _ : state) {
        state.PauseTiming();
        OpenCopy(db, L"raw");
        state.ResumeTiming();
        sqlite3* handle = db.handle();
        // Takes the write lock at once instead of at the first update.
        sqlite3_exec(handle, "begin immediate transaction;", nullptr, nullptr, nullptr);
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(handle, "update trade set dbflag=1 where tid=?1;", -1, &update, nullptr);
        for (const std::string& tid : tids) {
            sqlite3_bind_text(update, 1, tid.data(), static_cast<int>(tid.size()),
                              SQLITE_TRANSIENT);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        // Committed while the timer runs, so the cost of making the changes permanent counts.
        sqlite3_exec(handle, "commit;", nullptr, nullptr, nullptr);
    }
}
BENCHMARK(BM_HideRawPrepared)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    // The names carry the suffix that MinTime(2.0) adds, so a changed minimum time must be changed
    // here too.
    daxbench::PrintRatio(reporter, "column update job / raw prepared throughput",
                         "BM_HideRawPrepared/min_time:2.000", "BM_HideThroughJob/min_time:2.000",
                         "at least 0.50");
    fs::remove_all(BenchFolder());
    return 0;
}
