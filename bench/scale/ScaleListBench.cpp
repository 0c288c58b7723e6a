// The trade list's first page (2,000 trades) on a seller's year, for the
// searches a seller runs most: waiting to ship, one shop in one month, a
// receiver's phone number (a stored custom query of one row) and a stored
// custom query of status, title word and provinces; and a search that
// every trade meets (the bad input: the page limit must hold). For each,
// side by side:
//   - program: the list's statement read as the view reads it (the
//     connection's read-only table, every row into a row object);
//   - raw_same: the same statement by raw sqlite3 calls;
//   - raw_best: the same rows by a rewritten statement (sub-orders by tid
//     instead of a join, the page straight from the trade table), raw calls;
//   - former: the list's former statement (every matching id first, only the
//     outer select ordered and paged), raw calls.
// Afterwards each statement's query plan (a full scan of trade or
// tradeorder is flagged) and whether program and best give the same trades.
// Then the whole year listed (a page as large as the year): every row read
// into the trade list's record and added to a grid, populated; counters: the
// rows, the memory each listed row keeps (goal: at most 2 KB) and the time.
//   nice build/bench/scale/dax_scale_list_bench

#include "bench/RatioReporter.h"
#include "bench/scale/ScaleWorkCopy.h"
#include "bench/trades/ListBenchDB.h"
#include "common/AppUserList.h"
#include "common/ReportGridCore.h"
#include "common/SqlLiteral.h"
#include "db/SearchParamFromShortcut.h"
#include "search/AdvanceSearchShortcutStore.h"
#include "search/ConditionItemsXml.h"
#include "search/ConditionSql.h"
#include "tests/trades/EveryMatchFirstStatement.h"
#include "trades/ListQueryBuilders.h"
#include "trades/ListRowReaders.h"
#include "trades/TradeListColumns.h"
#include "trades/TradeReportRecord.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <set>

namespace {

constexpr int kPage = 2000;
constexpr int kTradeCmdType = 3; // the trade list's custom-query pane

struct Search {
    const char* name;
    std::wstring program; ///< the list's own statement
    std::wstring best;    ///< the same trades, cheapest form found
};

CUserTradeDB& YearDB()
{
    static std::unique_ptr<CUserTradeDB> db =
        daxbench::OpenScaleCopy("scale-list", daxbench::ChosenScaleYear(), L"tbtrade");
    return *db;
}

std::wstring BestSelect(const std::wstring& where)
{
    return std::wstring(L"select ") + kTradeListSelectColumns + L" from trade c where " + where +
           L" order by c.pay_time desc limit " + std::to_wstring(kPage) + L";";
}

/// A custom query of the items, stored as the custom-query pane stores it,
/// and the search record a click on it gives.
TradeSearchParam StoredQuery(CUserTradeDB& db, const std::wstring& name,
                             const CustomConditionItems& items)
{
    const int id = InsertAdvanceSearchShortcut(db, kTradeCmdType, name, 1);
    AdvanceSearchShortcut shortcut = NewAdvanceSearchShortcut(id, name);
    shortcut.orderbyid = 1;
    shortcut.pagesize = kPage;
    shortcut.paramcontent = WriteConditionItems(items);
    shortcut.conditionsql = BuildConditionSql(items, static_cast<TimeValue>(std::time(nullptr)));
    TradeSearchParam param;
    if (id <= 0 || !SaveAdvanceSearchShortcut(db, shortcut) ||
        !MakeSearchParamFromTag(db, std::to_wstring(id), g_AppUserList, 0, param))
        throw std::runtime_error("the custom query cannot be stored");
    return param;
}

/// A phone number of a receiver of the year's first months (stored in the clear).
std::wstring SomeReceiverMobile(CUserTradeDB& db)
{
    CppSQLite3Table table =
        db.GetTable("select receiver_mobile from trade where id=" +
                    std::to_string(daxbench::ChosenScaleYear().trades / 10) + ";");
    if (table.numRows() != 1)
        throw std::runtime_error("no receiver found");
    return Utf8ToWide(table.getStringField(0));
}

const std::vector<Search>& Searches()
{
    static const std::vector<Search> searches = [] {
        CUserTradeDB& db = YearDB();
        g_AppUserList.Clear();
        for (const std::wstring& shop : daxbench::ScaleShops())
            g_AppUserList.AddAppUser(shop, shop, kAppTypeTradeShop, kAppUserActive, L"");
        std::wstring allShops;
        for (const std::wstring& shop : daxbench::ScaleShops())
            allShops += (allShops.empty() ? L"" : L",") + SqlQuote(shop);
        std::vector<Search> list;

        TradeSearchParam waiting;
        waiting.status = 2;
        waiting.refund = 2;
        waiting.pageNo = 1;
        waiting.pageSize = kPage;
        list.push_back({"waiting_to_ship", BuildTradeListStatement(waiting),
                        BestSelect(L"c.dbflag=0 and c.tid in (select a.tid from tradeorder a where "
                                   L"a.status='WAIT_SELLER_SEND_GOODS' and "
                                   L"(a.refund_status='NO_REFUND' or a.refund_status='CLOSED'))")});

        TradeSearchParam month;
        month.shops = SqlQuote(daxbench::ScaleShops()[1]);
        month.timeFrom = L"2025-06-01 00:00:00";
        month.timeTo = L"2025-06-30 23:59:59";
        month.pageNo = 1;
        month.pageSize = kPage;
        list.push_back({"shop_and_month", BuildTradeListStatement(month),
                        BestSelect(L"c.seller_nick in (" + month.shops +
                                   L") and c.dbflag=0 and c.pay_time>='2025-06-01 00:00:00' and "
                                   L"c.pay_time <= '2025-06-30 23:59:59'")});

        const std::wstring mobile = SomeReceiverMobile(db);
        const TradeSearchParam receiver = StoredQuery(
            db, L"收件人电话", {{0, 0, kConditionEditList, 17, kJoinerNone, L"包含", {mobile}}});
        list.push_back(
            {"receiver_phone", BuildTradeListStatement(receiver),
             BestSelect(L"c.seller_nick in (" + allShops +
                        L") and c.dbflag=0 and c.receiver_mobile in (" + SqlQuote(mobile) + L")")});

        const TradeSearchParam custom = StoredQuery(
            db, L"江浙纯棉待发货",
            {{0, 0, kConditionCheckList, 4, kJoinerNone, L"包含", {L"等待卖家发货"}},
             {0, 0, kConditionEditList, 6, kJoinerAnd, L"包含", {L"纯棉"}},
             {0, 0, kConditionEditList, 19, kJoinerAnd, L"包含", {L"浙江省", L"江苏省"}}});
        list.push_back(
            {"stored_custom_query", BuildTradeListStatement(custom),
             BestSelect(L"c.seller_nick in (" + allShops +
                        L") and c.dbflag=0 and c.receiver_state in ('浙江省','江苏省') and "
                        L"c.tid in (select a.tid from tradeorder a where "
                        L"a.status in ('WAIT_SELLER_SEND_GOODS') and (a.title like '%纯棉%'))")});

        // The bad input: a search every trade meets; the page limit holds.
        TradeSearchParam everything;
        everything.pageNo = 1;
        everything.pageSize = kPage;
        list.push_back(
            {"everything", BuildTradeListStatement(everything), BestSelect(L"c.dbflag=0")});
        return list;
    }();
    return searches;
}

void BM_List(benchmark::State& state)
{
    const Search& search = Searches()[state.range(0)];
    CUserTradeDB& db = YearDB();
    state.SetLabel(search.name);
    size_t rows = 0;
    for (auto _ : state) {
        switch (state.range(1)) {
        case 0: {
            CppSQLite3Table table = db.GetReadOnlyTableWide(search.program);
            for (int r = 0; r < table.numRows(); ++r) {
                table.setRow(r);
                auto row = std::make_unique<TradeRecord>();
                ReadTradeListRow(table, *row);
                benchmark::DoNotOptimize(row.get());
            }
            rows = size_t(table.numRows());
            break;
        }
        case 1:
            benchmark::DoNotOptimize(daxbench::ReadRawStatement(db, WideToUtf8A(search.program)));
            break;
        case 2:
            benchmark::DoNotOptimize(daxbench::ReadRawStatement(db, WideToUtf8A(search.best)));
            break;
        default:
            benchmark::DoNotOptimize(daxbench::ReadRawStatement(
                db, WideToUtf8A(daxtest::EveryMatchFirstStatement(search.program))));
            break;
        }
    }
    if (state.range(1) == 0)
        state.counters["rows"] = double(rows);
}
BENCHMARK(BM_List)
    ->ArgNames({"search", "way"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Bytes the allocator has handed out and not had back.
size_t AllocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_WholeYearListed(benchmark::State& state)
{
    CUserTradeDB& db = YearDB();
    TradeSearchParam everything;
    everything.pageNo = 1;
    everything.pageSize = daxbench::ChosenScaleYear().trades;
    const std::wstring sql = BuildTradeListStatement(everything);
    double bytesPerRow = 0;
    size_t rows = 0;
    for (auto _ : state) {
        auto grid = std::make_unique<CReportGridCore>();
        const size_t before = AllocatedBytes();
        {
            CppSQLite3Table table = db.GetReadOnlyTableWide(sql);
            grid->ReserveRecords(size_t(table.numRows()));
            for (int r = 0; r < table.numRows(); ++r) {
                table.setRow(r);
                TradeRecord row;
                ReadTradeListRow(table, row);
                auto record = std::make_unique<CTradeReportRecord>();
                record->FillFromRow(std::move(row));
                grid->AddRecord(std::move(record));
            }
        }
        grid->Populate();
        rows = grid->GetRows().size();
        bytesPerRow = rows ? double(AllocatedBytes() - before) / double(rows) : 0;
        state.PauseTiming(); // freeing the list is not part of it
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["bytes_per_row"] = bytesPerRow;
}
BENCHMARK(BM_WholeYearListed)->Unit(benchmark::kMillisecond)->Iterations(3);

std::vector<std::string> Tids(CUserTradeDB& db, const std::wstring& sql)
{
    CppSQLite3Table table = db.GetReadOnlyTableWide(sql);
    std::vector<std::string> tids;
    for (int r = 0; r < table.numRows(); ++r) {
        table.setRow(r);
        TradeRecord row;
        ReadTradeListRow(table, row);
        tids.push_back(WideToUtf8A(row.tid));
    }
    return tids;
}

void PrintPlan(CUserTradeDB& db, const std::wstring& sql)
{
    CppSQLite3Table plan = db.GetTable("explain query plan " + WideToUtf8A(sql));
    for (int r = 0; r < plan.numRows(); ++r) {
        plan.setRow(r);
        const std::string detail = plan.getStringField(3);
        // Aliases a (tradeorder), b and c (trade): "SCAN a" reads a whole table.
        const bool fullScan = detail.rfind("SCAN a", 0) == 0 || detail.rfind("SCAN b", 0) == 0 ||
                              detail.rfind("SCAN c", 0) == 0;
        // A sort of every match before the first row can be handed on.
        const bool sortsAll = detail.find("USE TEMP B-TREE FOR ORDER BY") != std::string::npos;
        std::printf("    %s%s%s\n", detail.c_str(), fullScan ? "   <-- FULL SCAN" : "",
                    sortsAll ? "   <-- SORT" : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Searches();
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    CUserTradeDB& db = YearDB();
    for (size_t s = 0; s < Searches().size(); ++s) {
        const Search& search = Searches()[s];
        const std::string prefix = "BM_List/search:" + std::to_string(s) + "/way:";
        const double program = reporter.Seconds(prefix + "0/min_time:1.000");
        const double same = reporter.Seconds(prefix + "1/min_time:1.000");
        const double best = reporter.Seconds(prefix + "2/min_time:1.000");
        const double former = reporter.Seconds(prefix + "3/min_time:1.000");
        // The best raw statement for the rows is the faster of the two.
        const double bestRaw = std::min(same > 0 ? same : best, best > 0 ? best : same);
        std::printf("%s: program %.1f ms, raw same %.1f ms, raw rewritten %.1f ms: "
                    "program / best raw %.2f (at most 2)\n",
                    search.name, program * 1000, same * 1000, best * 1000,
                    bestRaw > 0 ? program / bestRaw : 0.0);
        std::printf("  the former statement (every match first) %.1f ms: former / program %.1f\n",
                    former * 1000, program > 0 ? former / program : 0.0);
        std::vector<std::string> ours = Tids(db, search.program);
        std::vector<std::string> theirs = Tids(db, search.best);
        std::sort(ours.begin(), ours.end());
        std::sort(theirs.begin(), theirs.end());
        std::printf("  %zu trades, %s the best statement's\n", ours.size(),
                    ours == theirs ? "the same as" : "NOT the same as");
        std::printf("  plan of the program's statement:\n");
        PrintPlan(db, search.program);
        std::printf("  plan of the rewritten statement:\n");
        PrintPlan(db, search.best);
    }
    db.close();
    std::filesystem::remove_all(DatabaseRootFolder());
    return 0;
}
