// Opening a seller's year (1,000,000 trades, 3,000,000 sub-orders, 200,000
// packages, 2,000,000 log rows) as the program opens its trade database:
// schema check, the download-state reset, the migrations. Each case beside
// raw SQLite opening and keying the same copy and running only the reset's
// own updates:
//   - 200,000 trades (and their sub-orders) changed since the last opening;
//   - nothing changed;
//   - every row changed (run with --every-row; it writes a second cached file).
// Then the file's size against an unencrypted copy vacuumed from it.
//   nice build/bench/scale/dax_scale_open_bench [--every-row]
// The cached year lives in build/bench-cache (or $DAX_BENCH_CACHE); each
// iteration works on a fresh copy of it beside the cache.

#include "bench/RatioReporter.h"
#include "bench/scale/ScaleTradeDB.h"
#include "db/CipherVfs.h"
#include "db/DatabaseFolders.h"
#include "db/DatabaseKey.h"
#include "db/UserTradeDB.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

bool g_everyRow = false;

fs::path WorkFolder()
{
    static const fs::path folder = [] {
        const fs::path dir =
            daxbench::ScaleCacheFolder() / ("open-work-" + std::to_string(getpid()));
        fs::create_directories(dir);
        SetDatabaseRootFolder(dir);
        return dir;
    }();
    return folder;
}

void Report(long long done, long long total)
{
    std::fprintf(stderr, "\rwriting the seller's year: %lld / %lld trades", done, total);
    if (done == total)
        std::fprintf(stderr, "\n");
}

daxbench::ScaleShape ShapeOf(bool everyRow)
{
    daxbench::ScaleShape shape = daxbench::SellerYear();
    if (everyRow)
        shape.changedTrades = shape.trades;
    return shape;
}

const fs::path& CachedYear(bool everyRow)
{
    static fs::path files[2];
    fs::path& file = files[everyRow];
    if (file.empty()) {
        const auto start = Clock::now();
        file = daxbench::CachedScaleTradeDB(ShapeOf(everyRow), Report);
        std::fprintf(stderr, "cached year %s ready after %.1f s\n", file.c_str(),
                     std::chrono::duration<double>(Clock::now() - start).count());
    }
    return file;
}

/// A fresh copy of the cached year as "<work>/tbtrade/tborder2.db".
fs::path FreshCopy(bool everyRow)
{
    const fs::path folder = WorkFolder() / "tbtrade";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "tborder2.db";
    fs::copy_file(CachedYear(everyRow), file);
    return file;
}

void OpenProgram(benchmark::State& state)
{
    CUserTradeDB db;
    if (db.Open(L"tbtrade", 1) != 1)
        state.SkipWithError("the program's opening failed");
}

/// Raw SQLite's share of an opening: open, key, reset the states.
void OpenRaw(benchmark::State& state, const fs::path& file)
{
    sqlite3* db = nullptr;
    RegisterCipherVfs();
    bool ok =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, kCipherVfsName) == SQLITE_OK;
    const std::string key = DatabaseKey();
    ok = ok && CipherKeyDatabase(db, "main", key.data(), static_cast<int>(key.size())) == SQLITE_OK;
    ok = ok && sqlite3_exec(db,
                            "begin;update trade set dbstate=1 where dbstate<>1;"
                            "update tradeorder set dbstate=1 where dbstate<>1;commit;",
                            nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    if (!ok)
        state.SkipWithError("the raw opening failed");
}

// Arg 0: the program, 1: raw SQLite. Each iteration opens a fresh copy.
void BM_OpenChanged(benchmark::State& state)
{
    const bool everyRow = state.range(1) != 0;
    if (everyRow && !g_everyRow) {
        state.SkipWithError("run with --every-row");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = FreshCopy(everyRow);
        state.ResumeTiming();
        if (state.range(0) == 0)
            OpenProgram(state);
        else
            OpenRaw(state, file);
    }
}
BENCHMARK(BM_OpenChanged)
    ->ArgNames({"raw", "every_row"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The second opening of a copy: nothing changed since the first.
void BM_OpenUnchanged(benchmark::State& state)
{
    const fs::path file = FreshCopy(false);
    {
        CUserTradeDB first;
        first.Open(L"tbtrade", 1);
    }
    for (auto _ : state) {
        if (state.range(0) == 0)
            OpenProgram(state);
        else
            OpenRaw(state, file);
    }
}
BENCHMARK(BM_OpenUnchanged)
    ->ArgName("raw")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// The opened year's size against an unencrypted copy vacuumed from it.
void PrintSizeRatio()
{
    const fs::path file = FreshCopy(false);
    {
        CUserTradeDB db;
        db.Open(L"tbtrade", 1);
    }
    const fs::path plain = WorkFolder() / "plain.db";
    fs::remove(plain);
    CppSQLite3DB db;
    db.open(file.c_str());
    db.key(DatabaseKey());
    db.execDML(("vacuum into '" + plain.string() + "';").c_str());
    db.close();
    char head[16] = {};
    if (FILE* f = std::fopen(plain.c_str(), "rb")) {
        std::fread(head, 1, sizeof head, f);
        std::fclose(f);
    }
    const double ours = static_cast<double>(fs::file_size(file));
    const double vacuumed = static_cast<double>(fs::file_size(plain));
    std::printf("file %.0f MB, unencrypted vacuumed copy %.0f MB%s: ratio %.3f (at most 1.10)\n",
                ours / 1048576, vacuumed / 1048576,
                std::memcmp(head, "SQLite format 3", 15) == 0 ? "" : " (NOT plaintext)",
                ours / vacuumed);
    fs::remove(plain);
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--every-row") == 0) {
            g_everyRow = true;
            std::memmove(argv + i, argv + i + 1, sizeof(char*) * (argc - i));
            --argc;
            break;
        }
    WorkFolder();
    CachedYear(false);
    if (g_everyRow)
        CachedYear(true);
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    for (const char* every : {"0", "1"}) {
        const std::string ours =
            "BM_OpenChanged/raw:0/every_row:" + std::string(every) + "/iterations:2";
        const std::string raw =
            "BM_OpenChanged/raw:1/every_row:" + std::string(every) + "/iterations:2";
        if (reporter.Seconds(ours) > 0)
            std::printf("opening, %s changed: %.2f s (under 3 s for 200,000 trades)\n",
                        *every == '0' ? "200,000 trades" : "every row", reporter.Seconds(ours));
        daxbench::PrintRatio(reporter, "  program / raw", ours, raw, "near 1");
    }
    if (reporter.Seconds("BM_OpenUnchanged/raw:0/iterations:3") > 0)
        std::printf("opening, nothing changed: %.2f s\n",
                    reporter.Seconds("BM_OpenUnchanged/raw:0/iterations:3"));
    daxbench::PrintRatio(reporter, "  program / raw, nothing changed",
                         "BM_OpenUnchanged/raw:0/iterations:3",
                         "BM_OpenUnchanged/raw:1/iterations:3", "near 1");
    PrintSizeRatio();
    fs::remove_all(WorkFolder());
    return 0;
}
