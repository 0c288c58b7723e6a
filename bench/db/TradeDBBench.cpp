// The trade database's two costly paths, on the encrypted file:
//   build/bench/db/dax_tradedb_bench
// 1. One download page (80 trades with 3 sub-orders each) built as one text
//    and run in one transaction, beside the same rows through prepared
//    statements in one transaction; prints the throughput ratio.
// 2. Opening a trade database of 200,000 trades and 600,000 sub-orders,
//    whose opening marks every row unchanged: once when every row is
//    unchanged already, once when every row was added since the last opening.

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "bench/TradeRowInserts.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/OrderStatements.h"
#include "db/TradeStatements.h"
#include "db/UserTradeDB.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using daxbench::BindOrder;
using daxbench::BindTrade;
using daxbench::kOrderInsert;
using daxbench::kTradeInsert;
using daxbench::PreparedInsert;
using daxbench::TypicalOrder;
using daxbench::TypicalTrade;

// MakePage appends the sub-orders trade by trade, so trade t owns orders[t * 3] to orders[t * 3 +
// 2]; both page benchmarks index by that rule. One page is 80 * (1 + 3) = 320 rows.
constexpr int kPageTrades = 80;
constexpr int kOrdersPerTrade = 3;
constexpr int kLargeTrades = 200000;

// The first call creates the folder and makes it the database root; later calls only return the
// path. OpenTradeDB calls it before it asks for DatabaseRootFolder().
fs::path BenchFolder()
{
    static const fs::path folder = [] {
        auto dir = daxbench::ProcessTempFolder("dax-tradedb-bench");
        SetDatabaseRootFolder(dir);
        return dir;
    }();
    return folder;
}

struct Page {
    std::vector<TradeRecord> trades;
    std::vector<CTBOrderItem> orders;
};

// Trade numbers run from firstTid to firstTid + 79, and each sub-order number is the trade number
// times ten plus 0, 1 or 2. Sub-order numbers therefore stay unique as long as a trade has no more
// than ten of them.
Page MakePage(long long firstTid)
{
    Page page;
    for (int t = 0; t < kPageTrades; ++t) {
        const long long tid = firstTid + t;
        page.trades.push_back(TypicalTrade(tid));
        for (int o = 0; o < kOrdersPerTrade; ++o)
            page.orders.push_back(TypicalOrder(tid, tid * 10 + o));
    }
    return page;
}

// Empties the folder before opening, so rows of an earlier run cannot collide with the new ones.
// No database may still be open in that folder.
void OpenTradeDB(CUserTradeDB& db, const wchar_t* folder)
{
    BenchFolder();
    fs::remove_all(DatabaseRootFolder() / folder);
    db.Open(folder, 1);
}

void BM_PageAsOneText(benchmark::State& state)
{
    CUserTradeDB db;
    OpenTradeDB(db, L"page-text");
    // Declared outside the loop and moved on by 80 per page, so no iteration inserts a trade
    // twice. The library may call this function several times to reach the minimum time; starting
    // again at the same number works because each call opens an emptied database.
    long long nextTid = 4000000000000000LL;
    for (auto _ : state) {
        state.PauseTiming();
        Page page = MakePage(nextTid);
        nextTid += kPageTrades;
        state.ResumeTiming();

        // The pieces are joined once, straight into UTF-8: growing one wide
        // text statement by statement costs more than running it.
        std::vector<std::wstring> statements;
        // Room for all 320 statements, so the vector never moves its strings while the page is
        // built.
        statements.reserve(kPageTrades * (1 + kOrdersPerTrade));
        size_t length = 0;
        for (int t = 0; t < kPageTrades; ++t) {
            statements.push_back(BuildTradeInsertSql(L"", page.trades[t]));
            length += statements.back().size();
            for (int o = 0; o < kOrdersPerTrade; ++o) {
                statements.push_back(
                    PrepareOrderInsertSql(L"", page.orders[t * kOrdersPerTrade + o]));
                length += statements.back().size();
            }
        }
        std::string text;
        // The length counts wide characters, and a Chinese character takes three bytes in UTF-8,
        // so twice the length is an estimate for mixed text. The 64 covers the begin and commit
        // texts (25 bytes). A longer result still fits, at the price of a reallocation.
        text.reserve(length * 2 + 64);
        text += "begin transaction;";
        for (const std::wstring& statement : statements)
            text += WideToUtf8A(statement);
        text += "commit;";
        if (db.ExecDML(text) < 0)
            state.SkipWithError("page failed");
    }
    state.SetItemsProcessed(state.iterations() * kPageTrades * (1 + kOrdersPerTrade));
}
// The minimum time becomes part of the benchmark's name, "/min_time:2.000", by which main() looks
// up the result; change both together.
BENCHMARK(BM_PageAsOneText)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PagePrepared(benchmark::State& state)
{
    CUserTradeDB db;
    OpenTradeDB(db, L"page-prepared");
    // Prepared once, outside the timed loop, so only binding and running are measured. Being
    // declared after db, both statements are destroyed before the connection they belong to.
    PreparedInsert tradeInsert(db.handle(), kTradeInsert.c_str());
    PreparedInsert orderInsert(db.handle(), kOrderInsert.c_str());
    long long nextTid = 4000000000000000LL;
    const std::wstring stamp = L"2024-06-18 20:02:00";
    for (auto _ : state) {
        state.PauseTiming();
        Page page = MakePage(nextTid);
        nextTid += kPageTrades;
        state.ResumeTiming();

        bool ok = db.ExecDML("begin transaction;") >= 0;
        for (int t = 0; t < kPageTrades; ++t) {
            // With &= the right side runs even after a failure, so the commit below is reached in
            // every iteration. A short-circuiting && could skip it and leave the transaction open
            // for the next page's begin.
            ok &= BindTrade(tradeInsert, page.trades[t], stamp, 3);
            for (int o = 0; o < kOrdersPerTrade; ++o)
                ok &= BindOrder(orderInsert, page.orders[t * kOrdersPerTrade + o], stamp, 3);
        }
        ok &= db.ExecDML("commit;") >= 0;
        if (!ok)
            state.SkipWithError("page failed");
    }
    state.SetItemsProcessed(state.iterations() * kPageTrades * (1 + kOrdersPerTrade));
}
BENCHMARK(BM_PagePrepared)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Builds, once, a trade database whose every row is marked added; returns its file.
fs::path LargeTradeDBFile()
{
    // The static runs this lambda on the first call only. The statements and db go out of scope as
    // it returns, so the file is copied after this connection has ended.
    static const fs::path file = [] {
        CUserTradeDB db;
        OpenTradeDB(db, L"large-source");
        // Spares the waits for the disk while 800,000 rows are written. The setting belongs to
        // this connection and is not stored in the file, so the openings measured later do not
        // inherit it.
        db.ExecDML("PRAGMA synchronous=OFF;");
        PreparedInsert tradeInsert(db.handle(), kTradeInsert.c_str());
        PreparedInsert orderInsert(db.handle(), kOrderInsert.c_str());
        const std::wstring stamp = L"2024-06-18 20:02:00";
        const long long firstTid = 3000000000000000LL;
        for (int t = 0; t < kLargeTrades; ++t) {
            // Starts a new transaction every 10,000 trades: "begin;" at 0, "commit;begin;" at
            // 10,000 and so on to 190,000, with the commit after the loop closing the last. That
            // makes 20 transactions of 40,000 rows.
            if (t % 10000 == 0)
                db.ExecDML(t ? "commit;begin;" : "begin;");
            const long long tid = firstTid + t;
            BindTrade(tradeInsert, TypicalTrade(tid), stamp, 3);
            for (int o = 0; o < kOrdersPerTrade; ++o)
                BindOrder(orderInsert, TypicalOrder(tid, tid * 10 + o), stamp, 3);
        }
        db.ExecDML("commit;");
        return fs::path(db.GetFilePath());
    }();
    return file;
}

// A fresh copy of the large database in folder "large"; its states as built (3)
// or, with `reopened`, after one opening has marked every row unchanged.
void PrepareLargeCopy(bool reopened)
{
    const fs::path folder = DatabaseRootFolder() / "large";
    // copy_file fails when its target exists, and files SQLite left beside the old database must
    // not meet the new copy, so the whole folder goes.
    fs::remove_all(folder);
    fs::create_directories(folder);
    fs::copy_file(LargeTradeDBFile(), folder / "tborder2.db");
    if (reopened) {
        CUserTradeDB db;
        db.Open(L"large", 1);
    }
}

void BM_OpenLargeTradeDB(benchmark::State& state)
{
    const bool everyRowAdded = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Runs before every opening, because an opening resets the row states and so uses up the
        // "added" case. The first call also builds the source database, outside the timed part.
        PrepareLargeCopy(!everyRowAdded);
        state.ResumeTiming();
        CUserTradeDB db;
        if (db.Open(L"large", 1) != 1)
            state.SkipWithError("open failed");
        state.PauseTiming();
        // Proves that the opening did the work being timed: a trade still in state 3 would be
        // counted here. The query itself is not timed.
        if (db.execScalar("select count(*) from trade where dbstate<>1") != 0)
            state.SkipWithError("states not reset");
        state.ResumeTiming();
    }
    state.counters["file_MB"] =
        static_cast<double>(fs::file_size(LargeTradeDBFile())) / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenLargeTradeDB)
    ->ArgName("every_row_added")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

// Seconds() is asked for full benchmark names, including argument, iteration and minimum time
// suffixes. The limits are only printed; the exit code is 0 whether or not they are met.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double text = reporter.Seconds("BM_PageAsOneText/min_time:2.000");
    const double prepared = reporter.Seconds("BM_PagePrepared/min_time:2.000");
    // Throughput is the inverse of time, so the text's share of the prepared throughput is
    // prepared / text: 4 ms against 5 ms gives 0.80. The check also avoids a division by zero.
    if (text > 0 && prepared > 0)
        std::printf("page as one text / prepared throughput = %.2f (at least 0.50)\n",
                    prepared / text);
    for (const char* name : {"BM_OpenLargeTradeDB/every_row_added:0/iterations:3",
                             "BM_OpenLargeTradeDB/every_row_added:1/iterations:3"}) {
        const double seconds = reporter.Seconds(name);
        if (seconds > 0)
            std::printf("%s: %.2f s (limit 3.00)\n", name, seconds);
    }
    fs::remove_all(BenchFolder());
    return 0;
}
