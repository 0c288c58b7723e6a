// The first page (2,000 rows) of the other lists on a seller's year, ordered
// by each of their time columns: the sub-order list (beside its former
// statement, every match sorted), the waybill workspace's grouped sub-order list, the
// package list (by batch creation beside its former statement) and the
// batch list (beside its former statement); then every list under the
// common filters (one shop, one month, a status, a typed condition), for
// searches that match much and little. Each statement is stepped by raw
// sqlite3 calls; afterwards its query plan, where a sort is flagged (the
// trade, grouped, package and batch lists sort only their page's keys, after
// the sub-select that picks them).
//   nice build/bench/scale/dax_scale_list_plans_bench
//   DAX_SCALE_TRADES=100000 nice build/bench/scale/dax_scale_list_plans_bench

#include "bench/scale/ScaleWorkCopy.h"
#include "bench/trades/ListBenchDB.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "packages/PackageListQueries.h"
#include "tests/packages/EveryPackageFirstStatement.h"
#include "tests/trades/EverySubOrderMatchFirstStatement.h"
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

// The common filters of the lists, each over the whole year or a part of
// it: one shop, one month, a status, a typed condition, and their mixes.
// Searches that match much (every trade, one shop) and little (waiting to
// be paid, one shop in one month, a rare title word) alike.
void AddTradeListFilters(std::vector<Statement>& list)
{
    const std::wstring shop = SqlQuote(daxbench::ScaleShops()[1]);
    const auto add = [&list](const std::string& name, TradeSearchParam search) {
        search.pageNo = 1;
        search.pageSize = kPage;
        list.push_back({"trades, " + name, BuildTradeListStatement(search)});
        search.view = 1;
        list.push_back({"sub-orders, " + name, BuildOrderListStatement(search)});
    };
    TradeSearchParam search;
    add("everything", search);
    search.shops = shop;
    add("one shop", search);
    search.timeFrom = L"2025-06-01 00:00:00";
    search.timeTo = L"2025-06-30 23:59:59";
    add("one shop, one month", search);
    search.shops.clear();
    add("one month", search);
    search.timeFrom.clear();
    search.timeTo.clear();
    for (int status : {1, 2, 6}) {
        search.status = status;
        add("status " + std::to_string(status), search);
        search.shops = shop;
        add("status " + std::to_string(status) + ", one shop", search);
        search.shops.clear();
    }
    search.status = 2;
    search.refund = 2;
    add("waiting to ship, no refund", search);
    search = {};
    search.kind = int(kSearchKindCustomQuery);
    search.condition = L"b.receiver_state in ('浙江省','江苏省')";
    add("typed condition, provinces", search);
    search.condition = L"a.title like '%纯棉%' and b.seller_flag=0";
    add("typed condition, title word", search);
    search.timeColumn = 1;
    search.condition.clear();
    search.kind = 0;
    search.shops = shop;
    add("one shop, by creation", search);
}

void AddGroupedFilters(std::vector<Statement>& list)
{
    const std::wstring shop = SqlQuote(daxbench::ScaleShops()[1]);
    const auto add = [&list](const std::string& name, PrintExpressSearchParam search) {
        search.pageNo = 1;
        search.pageSize = kPage;
        list.push_back({"grouped sub-orders, " + name, BuildGroupOrderListStatement(search)});
    };
    PrintExpressSearchParam search;
    search.shops = shop;
    add("one shop", search);
    search.timeFrom = L"2025-06-01 00:00:00";
    search.timeTo = L"2025-06-30 23:59:59";
    add("one shop, one month", search);
    search = {};
    for (int status : {1, 2, 4, 6}) {
        search.status = status;
        add("status " + std::to_string(status), search);
    }
    search.pageNo = 1;
    search.pageSize = kPage;
    search.status = 2;
    list.push_back(
        {"grouped sub-orders, status 2, every match sorted (former)",
         daxtest::EverySubOrderMatchFirstStatement(BuildGroupOrderListStatement(search))});
    search.status = 2;
    search.shops = shop;
    search.printState = 2;
    add("status 2, one shop, waybill not printed", search);
    search.timeColumn = 4;
    add("status 2, one shop, waybill not printed, by print time", search);
    search = {};
    search.printState = 9;
    add("not in a package", search);
    search = {};
    search.kind = int(kSearchKindCustomQuery);
    search.condition = L"a.title like '%纯棉%'";
    add("typed condition, title word", search);
}

void AddPackageFilters(std::vector<Statement>& list)
{
    const auto add = [&list](const std::string& name, PackageSearchParam search) {
        search.pageNo = 1;
        search.pageSize = kPage;
        list.push_back({"packages, " + name, BuildPackageListStatement(search)});
        list.push_back({"batches, " + name, BuildBatchListStatement(search)});
    };
    PackageSearchParam search;
    search.timeColumn = 6;
    search.consignState = 2;
    add("not shipped, by consignment", search);
    search.consignState = 0;
    search.waybillPrintState = 1;
    search.timeColumn = 4;
    search.timeFrom = L"2025-06-01 00:00:00";
    search.timeTo = L"2025-06-30 23:59:59";
    add("waybill printed in one month, by print time", search);
    search = {};
    search.timeColumn = 1;
    search.expressName = L"圆通速递";
    add("the express company of every package, by batch creation", search);
    search.expressName = L"中通快递";
    add("an express company of no package, by batch creation", search);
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
            // The former statement, every match sorted, as the baseline.
            list.push_back(
                {"sub-orders, status " + std::to_string(status) +
                     ", pay time, every match sorted (former)",
                 daxtest::EverySubOrderMatchFirstStatement(BuildOrderListStatement(orders))});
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
        AddTradeListFilters(list);
        AddGroupedFilters(list);
        AddPackageFilters(list);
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
