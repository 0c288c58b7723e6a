// The package detail view's pages: a package of 5 trades x 10 sub-orders
// with 200 log rows, read and built as a selection ("包裹信息") or a switch to
// "操作日志" does on the UI thread (the browser's own load not included).
//   build/bench/packages/dax_package_info_bench

#include "bench/BenchFolder.h"
#include "common/Log.h"
#include "db/DatabaseFolders.h"
#include "db/OrderStatements.h"
#include "db/TradeStatements.h"
#include "db/UserTradeDB.h"
#include "packages/PackageInfoPages.h"

#include <benchmark/benchmark.h>
#include <log4cpp/Priority.hh>

namespace {

struct World {
    // Writes 5 trades, 50 sub-orders and 200 log rows, and fills the package record and its trade
    // map in memory. The root folder is set before the database is opened by name.
    World() : folder(daxbench::ProcessTempFolder("dax-package-info-bench"))
    {
        SetDatabaseRootFolder(folder);
        db.Open(L"tbtrade", 1);
        g_Logger.setPriority(log4cpp::Priority::WARN);
        CTidOidMap map;
        // One transaction around all the inserts; without it SQLite would commit each of them
        // separately and the setup would take far longer.
        db.ExecDML("begin;");
        for (int t = 0; t < 5; ++t) {
            TradeRecord trade;
            trade.tid = L"T" + std::to_wstring(t);
            trade.created = L"2024-05-01 08:00:00";
            trade.pay_time = L"2024-05-01 08:01:00";
            InsertTrade(db, L"", trade);
            for (int o = 0; o < 10; ++o) {
                CTBOrderItem order;
                order.tid = trade.tid;
                // Ids run from T0-0 to T4-9. The page benchmark searches for the last one.
                order.oid = trade.tid + L"-" + std::to_wstring(o);
                // The angle brackets give the page builder characters that have a meaning of their
                // own in HTML.
                order.title = L"宝贝标题 <" + order.oid + L"> 夏季新款";
                order.sku_properties_name = L"颜色分类:红色;尺码:XL";
                order.price = L"99.00";
                order.num = 1;
                order.status = L"WAIT_SELLER_SEND_GOODS";
                order.refund_status = L"NO_REFUND";
                InsertOrder(db, L"", order);
                map.AddOid(trade.tid, order.oid);
            }
        }
        package.id = 1;
        package.packagecode = L"P1";
        package.receiver_name = L"张三";
        package.receiver_address = L"文三路90号东部软件园";
        package.buyer_messages = L"请尽快发货，谢谢！";
        // The map is filled from its JSON text rather than copied from the one collected above.
        trades.FromJson(map.ToJson());
        // The types cycle from 0 to 7, which gives 25 rows of each. All rows belong to package 1,
        // the one BM_OperLogPage200 asks for.
        for (int i = 0; i < 200; ++i)
            db.ExecDML("insert into oper_log(packageid,opertype,desc,created) values "
                       "('1'," +
                       std::to_string(i % 8) + ",'面单号ZT" + std::to_string(i) +
                       "','2024-05-01 09:00:00');");
        db.ExecDML("commit;");
    }
    ~World() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    CUserTradeDB db;
    PackageBatchRecord package;
    CTidOidMap trades;
};

World& TheWorld()
{
    // Built at the first call, before the timed loop of whichever benchmark runs first. Both only
    // read from it, so they can share it.
    static World world;
    return world;
}

void BM_PackagePage5x10(benchmark::State& state)
{
    World& world = TheWorld();
    // The page builder gets its trades through this function, so the database reads are part of
    // the measured time.
    const TradeLoader load = [&](const std::wstring& tid) {
        return world.db.LoadTradeWithOrders(tid);
    };
    for (auto _ : state) {
        std::wstring page = BuildPackagePage(world.package, world.trades, load, {});
        // T4-9 is the last sub-order of the last trade. A page without it would be timed for less
        // work, so the run stops there.
        if (page.find(L"tradeID=T4-9") == std::wstring::npos) {
            state.SkipWithError("the trades were not read");
            break;
        }
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_PackagePage5x10)->Unit(benchmark::kMillisecond);

void BM_OperLogPage200(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        // New for each pass, so no rows of an earlier pass can reach the page.
        std::vector<PackageOperLogRow> rows;
        LoadPackageOperLogRows(world.db, L"1", rows);
        std::wstring page = BuildPackageOperLogPage(rows);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_OperLogPage200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
