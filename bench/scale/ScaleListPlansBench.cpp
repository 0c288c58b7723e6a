// The first page (2,000 rows) of the other lists on a seller's year, ordered
// by each of their time columns: the sub-order list (beside its former join
// led by the sub-orders), the waybill workspace's grouped sub-order list, the
// package list (by batch creation beside its former statement) and the
// batch list (beside its former statement). Each statement is stepped by raw
// sqlite3 calls; afterwards its query plan, where a sort is flagged (the
// package and batch lists sort only their page's keys).
//   nice build/bench/scale/dax_scale_list_plans_bench
//   DAX_SCALE_TRADES=100000 nice build/bench/scale/dax_scale_list_plans_bench

#include "bench/scale/ScaleWorkCopy.h"
#include "bench/trades/ListBenchDB.h"
#include "common/TextConversion.h"
#include "packages/PackageListQueries.h"
#include "tests/packages/EveryPackageFirstStatement.h"
#include "trades/ListQueryBuilders.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <memory>

namespace {

constexpr int kPage = 2000;

struct Statement {
    std::string name;
    std::wstring sql;
};

CUserTradeDB& YearDB()
{
    static std::unique_ptr<CUserTradeDB> db =
        daxbench::OpenScaleCopy("scale-list-plans", daxbench::ChosenScaleYear(), L"tbtrade");
    return *db;
}

const std::vector<Statement>& Statements()
{
    static const std::vector<Statement> statements = [] {
        std::vector<Statement> list;
        for (int status : {0, 2}) {
            TradeSearchParam orders;
            orders.status = status;
            orders.pageNo = 1;
            orders.pageSize = kPage;
            list.push_back({"sub-orders, status " + std::to_string(status) + ", pay time",
                            BuildOrderListStatement(orders)});
            // The former join, led by the sub-orders, as the baseline.
            std::wstring former = BuildOrderListStatement(orders);
            former.replace(former.find(kOrderListFrom), std::wcslen(kOrderListFrom),
                           kGroupOrderListFrom);
            list.push_back({"sub-orders, status " + std::to_string(status) +
                                ", pay time, led by sub-orders (former)",
                            former});
        }
        for (int timeColumn : {0, 1, 3, 4, 5, 6}) {
            PrintExpressSearchParam grouped;
            grouped.timeColumn = timeColumn;
            grouped.pageNo = 1;
            grouped.pageSize = kPage;
            list.push_back({"grouped sub-orders, time " + std::to_string(timeColumn),
                            BuildGroupOrderListStatement(grouped)});
        }
        for (int timeColumn : {0, 1, 4, 5, 6}) {
            PackageSearchParam packages;
            packages.timeColumn = timeColumn;
            packages.pageNo = 1;
            packages.pageSize = kPage;
            list.push_back({"packages, time " + std::to_string(timeColumn),
                            BuildPackageListStatement(packages)});
            if (timeColumn == 1)
                list.push_back(
                    {"packages, time 1, every package sorted (former)",
                     daxtest::EveryPackageFirstStatement(BuildPackageListStatement(packages))});
        }
        for (int timeColumn : {1, 4}) {
            PackageSearchParam batches;
            batches.timeColumn = timeColumn;
            batches.sortOrder = 0;
            batches.pageNo = 1;
            batches.pageSize = kPage;
            const std::wstring statement = BuildBatchListStatement(batches);
            list.push_back({"batches, time " + std::to_string(timeColumn), statement});
            list.push_back(
                {"batches, time " + std::to_string(timeColumn) + ", every batch counted (former)",
                 daxtest::EveryBatchFirstStatement(statement)});
        }
        return list;
    }();
    return statements;
}

void BM_FirstPage(benchmark::State& state)
{
    const Statement& statement = Statements()[state.range(0)];
    const std::string sql = WideToUtf8A(statement.sql);
    state.SetLabel(statement.name);
    for (auto _ : state)
        benchmark::DoNotOptimize(daxbench::ReadRawStatement(YearDB(), sql));
}

void PrintPlan(CUserTradeDB& db, const Statement& statement)
{
    CppSQLite3Table plan = db.GetTable("explain query plan " + WideToUtf8A(statement.sql));
    std::printf("%s:\n", statement.name.c_str());
    for (int r = 0; r < plan.numRows(); ++r) {
        plan.setRow(r);
        const std::string detail = plan.getStringField(3);
        const bool sortsAll = detail.find("USE TEMP B-TREE FOR ORDER BY") != std::string::npos;
        std::printf("    %s%s\n", detail.c_str(), sortsAll ? "   <-- SORT" : "");
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    YearDB();
    for (size_t s = 0; s < Statements().size(); ++s)
        benchmark::RegisterBenchmark("BM_FirstPage", BM_FirstPage)
            ->Arg(static_cast<int>(s))
            ->Unit(benchmark::kMillisecond)
            ->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Statement& statement : Statements())
        PrintPlan(YearDB(), statement);
    YearDB().close();
    std::filesystem::remove_all(DatabaseRootFolder());
    return 0;
}
