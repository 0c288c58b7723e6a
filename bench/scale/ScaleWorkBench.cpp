// The work whose cost must follow the size of the work, not of the
// database: on a seller's year (1,000,000 trades) beside the same work on a
// smaller database, and each beside raw SQLite doing the same work on the
// same file:
//   - one download page: 80 new trades with 3 sub-orders each, every trade
//     looked up first, then written in one transaction as the download's
//     page writer writes them (program), or by prepared inserts (raw);
//     against the same page into an empty database (within 1.5x);
//   - exporting the newest 50,000 sub-orders to CSV with all 28 fields by
//     the export job (program), or one prepared select per sub-order
//     written with fprintf (raw); against a 50,000-trade year (within 1.5x).
//   nice build/bench/scale/dax_scale_work_bench

#include "bench/RatioReporter.h"
#include "bench/TradeRowInserts.h"
#include "bench/scale/ScaleWorkCopy.h"
#include "goods/CsvExportJob.h"
#include "trades/TradePageWriter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Also the stride between pages in NewPage, so two pages of a run share no trade number.
constexpr int kPageTrades = 80;
// The 50,000-trade year averages 3 sub-orders per trade, about 150,000, so both year sizes can
// supply this many and the export does equal work on each.
constexpr int kExportOrders = 50000;
constexpr const char* kRun = "scale-work";

// The values travel as benchmark argument 0 and reappear in the benchmark names, so kLarge shows
// as "size:2". main builds its lookup names from the same enumerators.
enum Size { kEmpty, kSmall, kLarge };

// Opens the database of a size on first use and keeps it for the whole process. The program and
// raw cases of one size therefore share a database, and pages written by one case are still there
// for the next; kEmpty holds no trades only before its first page.
CUserTradeDB& DB(Size size)
{
    static std::map<Size, std::unique_ptr<CUserTradeDB>> dbs;
    // A reference to the map's slot, which operator[] creates as a null pointer on first use, so
    // assigning to db below also stores the database for later calls.
    std::unique_ptr<CUserTradeDB>& db = dbs[size];
    if (!db) {
        if (size == kEmpty) {
            daxbench::ScaleRunFolder(kRun);
            db = std::make_unique<CUserTradeDB>();
            db->Open(L"empty", 1);
        } else {
            db = daxbench::OpenScaleCopy(
                kRun, size == kLarge ? daxbench::SellerYear() : daxbench::ScaledYear(50000),
                size == kLarge ? L"large" : L"small");
        }
    }
    return *db;
}

/// A page of new trades after every stored one; `page` numbers the pages of a run.
std::vector<std::pair<TradeRecord, OrderItemList>> NewPage(int page)
{
    std::vector<std::pair<TradeRecord, OrderItemList>> rows;
    for (int t = 0; t < kPageTrades; ++t) {
        // Trade numbers lie 8 apart, leaving room for the sub-order numbers tid + 1 to tid + 3.
        // Page 1 starts at 3900000000000000640 with sub-orders ending in 641 to 643, its next
        // trade ends in 648, and page 2 starts at the number ending in 1280. The leading 39 also
        // keeps these rows out of NewestOids.
        const long long tid = 3900000000000000000LL + (page * kPageTrades + t) * 8LL;
        TradeRecord trade;
        trade.tid = std::to_wstring(tid);
        // The shops take turns, 20 trades each per page, rather than following the shares of the
        // stored year.
        trade.seller_nick = daxbench::ScaleShops()[t % 4];
        trade.status = L"WAIT_SELLER_SEND_GOODS";
        trade.created = L"2025-12-31 20:00:00";
        trade.pay_time = L"2025-12-31 20:01:00";
        trade.modified = L"2025-12-31 20:01:00";
        trade.receiver_name = L"王**";
        trade.receiver_state = L"浙江省";
        trade.receiver_city = L"杭州市";
        trade.receiver_address = L"**西路 100 号";
        trade.receiver_mobile = L"*******5678";
        trade.encrypt_receiver_address = L"1Zx9YQbGk3kL0aNqhR2yUcVwTfJmPpEoSsDdIiOoAaBb";
        trade.titles = L"夏季新款纯棉短袖T恤男士宽松,休闲裤,帆布鞋";
        trade.payment = L"207.90";
        trade.ordernum = 3;
        OrderItemList orders;
        for (int o = 0; o < 3; ++o) {
            auto order = std::make_unique<CTBOrderItem>();
            order->tid = trade.tid;
            order->oid = std::to_wstring(tid + 1 + o);
            order->seller_nick = trade.seller_nick;
            order->status = trade.status;
            order->refund_status = L"NO_REFUND";
            order->title = L"夏季新款纯棉短袖T恤男士宽松";
            order->sku_properties_name = L"颜色分类:白色;尺码:XL";
            order->price = L"49.00";
            order->num = 1;
            order->modified = trade.modified;
            orders.push_back(std::move(order));
        }
        rows.emplace_back(std::move(trade), std::move(orders));
    }
    return rows;
}

// Arg 0: size, 1: raw.
void BM_DownloadPage(benchmark::State& state)
{
    const Size size = static_cast<Size>(state.range(0));
    const bool raw = state.range(1) != 0;
    CUserTradeDB& db = DB(size);
    // Static, because the benchmark library may call this function several times per case while it
    // settles the iteration count. A page number used twice on one database would bring back
    // stored trades, and the NotStored check would fail.
    static int pages = 0;
    const std::wstring stamp = L"2025-12-31 20:02:00";
    for (auto _ : state) {
        // Building the page's rows is kept out of the measured time; both ways of writing start
        // from the same kind of page.
        state.PauseTiming();
        auto page = NewPage(++pages);
        state.ResumeTiming();
        bool ok = true;
        if (raw) {
            // The raw path uses the connection's handle directly, so it holds the database's
            // statement lock from preparing the inserts until after the commit.
            std::lock_guard lock(db.StatementLock());
            // Both inserts are prepared once per page and reused for its 80 trades and 240
            // sub-orders, so preparing them is part of the measured time. This path looks no trade
            // up first, so the program / raw ratio includes the cost of the program's lookups.
            daxbench::PreparedInsert trades(db.handle(), daxbench::kTradeInsert.c_str());
            daxbench::PreparedInsert orders(db.handle(), daxbench::kOrderInsert.c_str());
            // Without an open transaction SQLite would commit after each of the 320 inserts, and
            // the commits would dominate the time.
            ok = sqlite3_exec(db.handle(), "begin;", nullptr, nullptr, nullptr) == SQLITE_OK;
            for (auto& [trade, items] : page) {
                ok &= BindTrade(trades, trade, stamp, 3);
                for (const auto& order : items)
                    ok &= BindOrder(orders, *order, stamp, 3);
            }
            ok &= sqlite3_exec(db.handle(), "commit;", nullptr, nullptr, nullptr) == SQLITE_OK;
        } else {
            std::wstring text;
            for (auto& [trade, items] : page) {
                // The lookups for the whole page run before anything of it is written: the loop
                // only gathers SQL text, which then goes to the database in one transaction.
                const TradeChange change =
                    db.CheckTradeChanged(trade.tid, trade.modified, trade.status);
                ok &= change == TradeChange::NotStored;
                text += CTradePageWriter::TradeWriteSql(change, trade.tid, trade, items);
            }
            ok &= CTradePageWriter::WriteInTransaction(db, text);
        }
        if (!ok)
            state.SkipWithError("the page was not stored");
    }
}
// The minimum time becomes the "/min_time:2.000" suffix of the names main looks up, so the two
// must change together.
BENCHMARK(BM_DownloadPage)
    ->ArgNames({"size", "raw"})
    ->Args({kEmpty, 0})
    ->Args({kLarge, 0})
    ->Args({kEmpty, 1})
    ->Args({kLarge, 1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

/// The newest sub-orders' ids, newest first.
std::vector<std::wstring> NewestOids(CUserTradeDB& db)
{
    // The prefix 38 leaves out the 39... sub-orders that BM_DownloadPage has already added to the
    // large database; otherwise the two sizes would export different kinds of rows.
    CppSQLite3Table table = db.GetTable("select oid from tradeorder where oid like '38%' order by "
                                        "id desc limit " +
                                        std::to_string(kExportOrders) + ";");
    std::vector<std::wstring> oids;
    for (int r = 0; r < table.numRows(); ++r) {
        table.setRow(r);
        oids.push_back(Utf8ToWide(table.getStringField(0)));
    }
    return oids;
}

// The ids are read once, before the timed loop, so only the export itself is measured. Each
// iteration writes the same file again.
void BM_ExportOrders(benchmark::State& state)
{
    const Size size = static_cast<Size>(state.range(0));
    CUserTradeDB& db = DB(size);
    const std::vector<std::wstring> oids = NewestOids(db);
    if (oids.size() != size_t(kExportOrders)) {
        state.SkipWithError("too few sub-orders");
        return;
    }
    const fs::path file = daxbench::ScaleRunFolder(kRun) / "export.csv";
    for (auto _ : state) {
        if (state.range(1) == 0) {
            CsvExportRequest request;
            request.path = file;
            for (int i = 0; i < 28; ++i) {
                request.fieldIds.push_back(i);
                request.headerNames.push_back(L"f" + std::to_wstring(i));
            }
            request.keys = oids;
            CStopEvent stop;
            if (RunCsvExport(request, OrderLineRowWriter(db), stop, {}) != CsvExportResult::Done)
                state.SkipWithError("export failed");
        } else {
            std::lock_guard lock(db.StatementLock());
            sqlite3_stmt* select = nullptr;
            // One statement serves the 50,000 lookups of an iteration, with a new id bound each
            // time.
            sqlite3_prepare_v2(db.handle(), "select * from tradeorder where oid=?", -1, &select,
                               nullptr);
            FILE* out = std::fopen(file.c_str(), "w");
            const int columns = sqlite3_column_count(select);
            for (const std::wstring& oid : oids) {
                const std::string key = WideToUtf8A(oid);
                sqlite3_bind_text(select, 1, key.c_str(), static_cast<int>(key.size()),
                                  SQLITE_TRANSIENT);
                while (sqlite3_step(select) == SQLITE_ROW)
                    for (int c = 0; c < columns; ++c) {
                        const unsigned char* text = sqlite3_column_text(select, c);
                        // The separator comes before the value: column 0 starts a new line and
                        // later columns start with a comma. A NULL column gives a null pointer,
                        // which %s must not receive, so it is written as an empty quoted field.
                        std::fprintf(out, c ? ",\"%s\"" : "\n\"%s\"",
                                     text ? reinterpret_cast<const char*>(text) : "");
                    }
                // SQLite refuses to bind a new value to a statement that has been stepped and not
                // reset, so the next id depends on this.
                sqlite3_reset(select);
            }
            std::fclose(out);
            sqlite3_finalize(select);
        }
    }
}
// The fixed count gives the "/iterations:3" suffix that main's lookup names repeat.
BENCHMARK(BM_ExportOrders)
    ->ArgNames({"size", "raw"})
    ->Args({kSmall, 0})
    ->Args({kLarge, 0})
    ->Args({kSmall, 1})
    ->Args({kLarge, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    // Rebuilds the name the library gives a case from its ArgNames and suffix, such as
    // "BM_DownloadPage/size:2/raw:0/min_time:2.000".
    const auto name = [](const char* bench, int size, int raw, const char* tail) {
        return std::string(bench) + "/size:" + std::to_string(size) +
               "/raw:" + std::to_string(raw) + tail;
    };
    // Compares the large database with the small or empty one for each way of working. The raw
    // figures show how much of the growth comes from SQLite itself.
    for (int raw : {0, 1}) {
        std::printf("%s:\n", raw ? "raw SQLite" : "program");
        daxbench::PrintRatio(reporter, "  download page, 1,000,000 trades / empty",
                             name("BM_DownloadPage", kLarge, raw, "/min_time:2.000"),
                             name("BM_DownloadPage", kEmpty, raw, "/min_time:2.000"),
                             "at most 1.5");
        daxbench::PrintRatio(reporter, "  export of 50,000 sub-orders, 1,000,000 / 50,000 trades",
                             name("BM_ExportOrders", kLarge, raw, "/iterations:3"),
                             name("BM_ExportOrders", kSmall, raw, "/iterations:3"), "at most 1.5");
    }
    // Here the database stays the same and the way of working changes, giving the cost of the
    // program's layer over plain SQLite.
    for (int size : {kEmpty, kLarge})
        daxbench::PrintRatio(reporter,
                             size == kEmpty ? "download page into empty, program / raw"
                                            : "download page into 1,000,000, program / raw",
                             name("BM_DownloadPage", size, 0, "/min_time:2.000"),
                             name("BM_DownloadPage", size, 1, "/min_time:2.000"), "");
    for (int size : {kSmall, kLarge})
        daxbench::PrintRatio(reporter,
                             size == kSmall ? "export from 50,000, program / raw"
                                            : "export from 1,000,000, program / raw",
                             name("BM_ExportOrders", size, 0, "/iterations:3"),
                             name("BM_ExportOrders", size, 1, "/iterations:3"), "");
    // The databases live in a static map until the process exits, so they are closed here, before
    // their folder is removed. DB opens a size that no benchmark used, for instance when a filter
    // left it out.
    for (Size size : {kEmpty, kSmall, kLarge})
        DB(size).close();
    fs::remove_all(daxbench::ScaleRunFolder(kRun));
    return 0;
}
