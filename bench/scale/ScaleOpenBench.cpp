// Opening a seller's year (1,000,000 trades, 3,000,000 sub-orders, 200,000
// packages, 2,000,000 log rows) as the program opens its trade database:
// schema check, the download-state reset, the migrations. Each case beside
// raw SQLite opening and keying the same copy and running only the reset's
// own updates:
//   - 200,000 trades (and their sub-orders) changed since the last opening;
//   - nothing changed;
//   - every row changed (run with --every-row; it writes a second cached file).
// Then the start as the seller sees it: the opening and the trade list's
// first page (every trade, newest first, 100 rows), against raw SQLite
// doing the old reset in one transaction and reading the same page; each
// round on a fresh copy, min / median / max of the rounds, and when the
// opening's background work was done, with the longest wait for the
// connection meanwhile, against raw SQLite doing that work alone in short
// transactions (its longest one). Then a condition on the states asked
// right after the opening, which has the rest of that work done first.
// Then the file's size against an unencrypted copy vacuumed from it.
//   nice build/bench/scale/dax_scale_open_bench [--every-row]
// The cached year lives in build/bench-cache (or $DAX_BENCH_CACHE); each
// iteration works on a fresh copy of it beside the cache.

#include "bench/RatioReporter.h"
#include "bench/scale/ScaleTradeDB.h"
#include "common/TextConversion.h"
#include "db/CipherVfs.h"
#include "db/DatabaseFolders.h"
#include "db/DatabaseKey.h"
#include "db/UserTradeDB.h"
#include "tests/db/StoredChangedRows.h"
#include "trades/ListQueryBuilders.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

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
    // On the disk before the clock starts: a file the seller opens was not
    // written a moment ago, and the opening's first sync would flush the copy.
    if (const int fd = open(file.c_str(), O_RDONLY); fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return file;
}

void OpenProgram(benchmark::State& state)
{
    CUserTradeDB db;
    if (db.Open(L"tbtrade", 1) != 1)
        state.SkipWithError("the program's opening failed");
}

/// Raw SQLite opening and keying the file. False when a step failed; `db`
/// is to be closed either way.
bool OpenRawKeyed(const fs::path& file, sqlite3*& db)
{
    RegisterCipherVfs();
    const bool ok =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, kCipherVfsName) == SQLITE_OK;
    const std::string key = DatabaseKey();
    return ok &&
           CipherKeyDatabase(db, "main", key.data(), static_cast<int>(key.size())) == SQLITE_OK;
}

/// Raw SQLite's share of an opening: open, key, reset the states in one
/// transaction. False when a step failed; `db` is to be closed either way.
bool OpenAndResetRaw(const fs::path& file, sqlite3*& db)
{
    return OpenRawKeyed(file, db) &&
           sqlite3_exec(db,
                        "begin;update trade set dbstate=1 where dbstate<>1;"
                        "update tradeorder set dbstate=1 where dbstate<>1;commit;",
                        nullptr, nullptr, nullptr) == SQLITE_OK;
}

void OpenRaw(benchmark::State& state, const fs::path& file)
{
    sqlite3* db = nullptr;
    const bool ok = OpenAndResetRaw(file, db);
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

constexpr int kFirstPageRows = 100;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

const std::wstring& FirstPageStatement()
{
    static const std::wstring sql = [] {
        TradeSearchParam everything;
        everything.pageNo = 1;
        everything.pageSize = kFirstPageRows;
        return BuildTradeListStatement(everything);
    }();
    return sql;
}

// Seconds of each round: [0] the program's start, [1] raw SQLite's, [2]
// the program's background work done, [3] the program's opening alone, [4]
// the longest wait for the connection while the work went on, [5] the
// background work from the opening's end to its own, [6] how many of the
// waits took longer than 0.1 s, [7] a condition on the states asked right
// after the opening, [8] raw SQLite's longest transaction of the reset in
// batches, [9] the longest commit of those transactions.
std::vector<double> g_rounds[10];

void StartProgram(benchmark::State& state)
{
    const auto start = Clock::now();
    CUserTradeDB db;
    if (db.Open(L"tbtrade", 1) != 1) {
        state.SkipWithError("the program's opening failed");
        return;
    }
    g_rounds[3].push_back(SecondsSince(start));
    int rows = 0;
    db.ReadOnlyTableChunksWide(FirstPageStatement(), kFirstPageRows, [&](CppSQLite3Table& page) {
        rows += page.numRows();
        return true;
    });
    g_rounds[0].push_back(SecondsSince(start));
    if (rows != kFirstPageRows)
        state.SkipWithError("the first page is short");
    // The worker goes on after the page: polled as the file shows it (the
    // rows written since the opening are none here), every 20 ms as a
    // window asks for the connection. A wait is until a one-row read has
    // its row: a writer on another connection holds it off in the file's
    // lock, not in the statement lock.
    state.PauseTiming();
    double longestWait = 0;
    int longWaits = 0;
    for (;;) {
        int changed = 0;
        {
            const auto asked = Clock::now();
            std::lock_guard guard(db.StatementLock());
            if (db.ExecQuery("select tid from trade where id=1;").eof())
                state.SkipWithError("the one-row read failed");
            const double waited = SecondsSince(asked);
            longestWait = std::max(longestWait, waited);
            longWaits += waited > 0.1;
            changed = daxtest::StoredChangedRows(db.handle());
        }
        if (changed <= 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    g_rounds[2].push_back(SecondsSince(start));
    g_rounds[4].push_back(longestWait);
    g_rounds[5].push_back(g_rounds[2].back() - g_rounds[3].back());
    g_rounds[6].push_back(longWaits);
    state.ResumeTiming();
}

/// Raw SQLite: open, key, the old reset in one transaction, the same page.
void StartRaw(benchmark::State& state, const fs::path& file)
{
    const auto start = Clock::now();
    sqlite3* db = nullptr;
    bool ok = OpenAndResetRaw(file, db);
    sqlite3_stmt* page = nullptr;
    const std::string sql = WideToUtf8A(FirstPageStatement());
    ok = ok && sqlite3_prepare_v2(db, sql.c_str(), -1, &page, nullptr) == SQLITE_OK;
    int rows = 0;
    while (ok && sqlite3_step(page) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(page); ++i)
            sqlite3_column_text(page, i);
        ++rows;
    }
    sqlite3_finalize(page);
    sqlite3_close(db);
    g_rounds[1].push_back(SecondsSince(start));
    if (!ok || rows != kFirstPageRows)
        state.SkipWithError("the raw start failed");
}

// Arg 0: the program, 1: raw SQLite. Each round starts on a fresh copy.
void BM_StartToFirstPage(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = FreshCopy(false);
        state.ResumeTiming();
        if (state.range(0) == 0)
            StartProgram(state);
        else
            StartRaw(state, file);
    }
}
BENCHMARK(BM_StartToFirstPage)
    ->ArgName("raw")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

/// The ids of `table`'s rows whose state is not 1, in order.
std::vector<long long> ChangedIds(sqlite3* db, const char* table)
{
    std::vector<long long> ids;
    sqlite3_stmt* statement = nullptr;
    const std::string sql =
        std::string("select id from ") + table + " where dbstate<>1 order by id;";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    return ids;
}

// Raw SQLite doing the background work alone, in transactions of the
// worker's first size: the longest of them is what a wait for a connection
// doing this work cannot go below on this disk (most of it the syncs of
// the commit). The longest commit is the same for a reader on another
// connection: the commit holds the file's lock from the journal's sync on.
void BM_RawResetInBatches(benchmark::State& state)
{
    constexpr size_t kRows = 2000;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path file = FreshCopy(false);
        state.ResumeTiming();
        sqlite3* db = nullptr;
        bool ok = OpenRawKeyed(file, db);
        double longest = 0;
        double longestCommit = 0;
        for (const char* table : {"trade", "tradeorder"}) {
            const std::vector<long long> ids =
                ok ? ChangedIds(db, table) : std::vector<long long>();
            for (size_t from = 0; ok && from < ids.size(); from += kRows) {
                std::string sql = std::string("begin;update ") + table +
                                  " set dbstate=1 where dbstate<>1 and id in(";
                for (size_t i = from; i < std::min(ids.size(), from + kRows); ++i)
                    sql += (i > from ? "," : "") + std::to_string(ids[i]);
                sql += ");";
                const auto start = Clock::now();
                ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
                const auto commit = Clock::now();
                ok = ok && sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr) == SQLITE_OK;
                longest = std::max(longest, SecondsSince(start));
                longestCommit = std::max(longestCommit, SecondsSince(commit));
            }
        }
        sqlite3_close(db);
        g_rounds[8].push_back(longest);
        g_rounds[9].push_back(longestCommit);
        if (!ok)
            state.SkipWithError("the raw reset failed");
    }
}
BENCHMARK(BM_RawResetInBatches)->Unit(benchmark::kMillisecond)->Iterations(3);

// A statement that reads the states in its condition (a stored custom
// condition, the SQL window) has the rest of the work done on its own
// thread first: asked right after the opening, when nearly all is left.
void BM_StateConditionAfterOpening(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        FreshCopy(false);
        CUserTradeDB db;
        if (db.Open(L"tbtrade", 1) != 1) {
            state.SkipWithError("the program's opening failed");
            return;
        }
        state.ResumeTiming();
        const auto asked = Clock::now();
        CppSQLite3Table changed = db.GetTable("select count(*) from trade where dbstate=2;");
        g_rounds[7].push_back(SecondsSince(asked));
        if (changed.numRows() != 1)
            state.SkipWithError("the condition failed");
    }
}
BENCHMARK(BM_StateConditionAfterOpening)->Unit(benchmark::kMillisecond)->Iterations(3);

void PrintRounds(const char* label, std::vector<double> rounds, const char* goal)
{
    if (rounds.empty())
        return;
    std::sort(rounds.begin(), rounds.end());
    std::printf("%s: min %.2f s, median %.2f s, max %.2f s over %zu rounds%s\n", label,
                rounds.front(), rounds[rounds.size() / 2], rounds.back(), rounds.size(), goal);
}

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
    PrintRounds("start to the first page, 200,000 trades changed", g_rounds[0], " (under 3 s)");
    PrintRounds("  of it the opening", g_rounds[3], "");
    PrintRounds("  raw SQLite, the reset in one transaction and the same page", g_rounds[1], "");
    PrintRounds("  the opening's background work done", g_rounds[2], "");
    PrintRounds("  of it the background work itself", g_rounds[5], "");
    PrintRounds("  longest wait for the connection meanwhile", g_rounds[4], " (under 0.1 s)");
    if (!g_rounds[6].empty()) {
        std::sort(g_rounds[6].begin(), g_rounds[6].end());
        std::printf("  waits over 0.1 s: min %.0f, median %.0f, max %.0f a round\n",
                    g_rounds[6].front(), g_rounds[6][g_rounds[6].size() / 2], g_rounds[6].back());
    }
    PrintRounds("  raw SQLite, the same work in transactions of 2,000 rows: the longest",
                g_rounds[8], " (the disk's floor)");
    PrintRounds("  of them the longest commit", g_rounds[9],
                " (the floor for a reader on another connection)");
    if (!g_rounds[4].empty() && !g_rounds[8].empty()) {
        std::sort(g_rounds[4].begin(), g_rounds[4].end());
        std::sort(g_rounds[8].begin(), g_rounds[8].end());
        std::printf("  longest wait / raw longest transaction (medians) = %.2f (near 1)\n",
                    g_rounds[4][g_rounds[4].size() / 2] / g_rounds[8][g_rounds[8].size() / 2]);
    }
    PrintRounds("a condition on the states right after the opening", g_rounds[7],
                " (the rest of the work on its thread)");
    if (!g_rounds[0].empty() && !g_rounds[1].empty()) {
        std::sort(g_rounds[0].begin(), g_rounds[0].end());
        std::sort(g_rounds[1].begin(), g_rounds[1].end());
        std::printf("  program / raw (medians) = %.2f (at most 1)\n",
                    g_rounds[0][g_rounds[0].size() / 2] / g_rounds[1][g_rounds[1].size() / 2]);
    }
    PrintSizeRatio();
    fs::remove_all(WorkFolder());
    return 0;
}
