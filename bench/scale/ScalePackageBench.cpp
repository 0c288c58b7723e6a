// Packing and shipping on a seller's year: 500 packages of one stored trade
// each built as one batch (reachability and e-waybill calls answered by the
// loopback relay, the countdown skipped), then the batch consigned by the
// package consignment job (offline sends answered by the relay), on the
// 1,000,000-trade year beside the same work on a 50,000-trade year (within
// 1.5x). The 500 newest unpacked trades of the first shop are set waiting
// to ship before each run, outside the timing.
//   nice build/bench/scale/dax_scale_package_bench

#include "bench/RatioReporter.h"
#include "bench/WaybillRelayPeers.h"
#include "bench/scale/ScaleWorkCopy.h"
#include "common/JobSink.h"
#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/TidOidMap.h"
#include "net/CredentialList.h"
#include "net/DaxHttpClient.h"
#include "net/TaobaoClient.h"
#include "packages/PackageBatchBuild.h"
#include "shipping/PackageConsignmentJob.h"
#include "tests/fakes/FakePlatformRelay.h"

#include <benchmark/benchmark.h>
#include <log4cpp/Priority.hh>
#include <map>
#include <regex>

namespace {

// Serves both as the row limit in NextPackages and as the success count the build must reach, so
// the first shop needs this many unpacked trades in every iteration.
constexpr int kPackages = 500;
// Names the folder for both database copies; main removes that folder by the same name, so the two
// uses must agree.
constexpr const char* kRun = "scale-package";

using Peers = daxbench::WaybillRelayPeers;

// The first shop owns the trades whose row number ends in 0 to 3: 400,000 of the large year and
// 20,000 of the small one.
const std::wstring& Shop()
{
    return daxbench::ScaleShops()[0];
}

Peers& SharedPeers()
{
    static auto* peers = new Peers(Shop()); // queued QIMEN sends may outlive the run
    return *peers;
}

// Opens each size on first use and keeps it until main closes it. The template row goes in only at
// that opening, so its id 1 is not inserted a second time when a later call returns the same
// database.
CUserTradeDB& DB(bool large)
{
    static std::map<bool, std::unique_ptr<CUserTradeDB>> dbs;
    std::unique_ptr<CUserTradeDB>& db = dbs[large];
    if (!db) {
        db = daxbench::OpenScaleCopy(kRun,
                                     large ? daxbench::SellerYear() : daxbench::ScaledYear(50000),
                                     large ? L"large" : L"small");
        // Id 1 and name 't' are what the benchmark passes to SetTemplate, and user id '99' is what
        // NextPackages writes into each package. Change them together.
        db->ExecDMLWide(L"insert into custom_express_print_templates(id,state,name,seller_nick,"
                        L"user_id,logistics_name,cp_code,template_url,print_trade_keys,"
                        L"print_splitchar,branch_name,shipp_address_detail,sender_mobile,"
                        L"sender_name,printer_name) values(1,1,'t'," +
                        SqlQuote(Shop()) +
                        L",'99','圆通','YTO','http://t',176,',','网点','文三路1号','138','王五',"
                        L"'打印机');");
    }
    return *db;
}

// Drops rows, progress and reports. The benchmark judges the build by the result of BuildBatch and
// the success count instead.
struct NullBuildSink : IPackageBuildSink {
    bool AddRow(CPackageInfo&, const PackageRowState&) override { return true; }
    void UpdateRow(size_t, const PackageRowState&) override {}
    void SetStatus(const std::wstring&) override {}
    void ShowReport(const std::wstring&) override {}
    void ShowProgress(int) override {}
    void StepProgress() override {}
    void HideProgress() override {}
    void LoadFinished(PackageLoadOutcome, const std::wstring&) override {}
};

// DoNotOptimize keeps the compiler from dropping the log text, so the cost of forming it stays in
// the measured time.
struct NullJobSink : IJobSink {
    void Log(LogSeverity, std::wstring text) override { benchmark::DoNotOptimize(text); }
    void SetStatus(int, std::wstring) override {}
};

/// The next 500 unpacked trades of the shop, newest first, made waiting to
/// ship without refund, as packages of one trade each.
void NextPackages(CUserTradeDB& db, CPackageInfoList& list)
{
    const std::wstring shop = SqlQuote(Shop());
    // One packed sub-order is enough to leave a trade out. Trades are inserted in order of
    // creation, so descending ids give the newest first.
    CppSQLite3Table trades = db.GetTableWide(
        L"select tid,buyer_nick,receiver_name,receiver_state,receiver_city,receiver_district,"
        L"receiver_address,receiver_mobile,encrypt_receiver_address from trade where "
        L"seller_nick=" +
        shop +
        L" and not exists(select 1 from tradeorder a where a.tid=trade.tid and "
        L"a.package_id>0) order by id desc limit " +
        std::to_wstring(kPackages) + L";");
    // The updates are gathered in one string and run after the loop in a single transaction: 500
    // trades give 1,000 updates but one commit.
    std::wstring reset = L"begin;";
    for (int r = 0; r < trades.numRows(); ++r) {
        trades.setRow(r);
        const std::wstring tid = Utf8ToWide(trades.getStringField(0));
        // The newest trades may be unpaid, closed or under refund, so the status is set on the
        // trade and on its sub-orders, and the refund state on the sub-orders.
        reset += L"update trade set status='WAIT_SELLER_SEND_GOODS' where tid=" + SqlQuote(tid) +
                 L";update tradeorder set status='WAIT_SELLER_SEND_GOODS',"
                 L"refund_status='NO_REFUND' where tid=" +
                 SqlQuote(tid) + L";";
        CPackageInfo& p = list.AddNew();
        CppSQLite3Table orders = db.GetTableWide(
            L"select oid,num,title,outer_iid,sku_properties_name,num_iid from tradeorder where "
            L"tid=" +
            SqlQuote(tid) + L";");
        CTidOidMap map;
        for (int o = 0; o < orders.numRows(); ++o) {
            orders.setRow(o);
            const std::wstring oid = Utf8ToWide(orders.getStringField(0));
            map.AddOid(tid, oid);
            // The six joined lists stay parallel, one position for each sub-order. Two sub-orders
            // with 1 and 2 pieces give nums "1,2", and the second entry of oids belongs to the 2.
            const wchar_t* comma = o ? L"," : L"";
            p.oids += comma + oid;
            p.nums += comma + Utf8ToWide(orders.getStringField(1));
            p.titles += comma + Utf8ToWide(orders.getStringField(2));
            p.outer_iids += comma + Utf8ToWide(orders.getStringField(3));
            p.sku_property_names += comma + Utf8ToWide(orders.getStringField(4));
            p.num_iids += comma + Utf8ToWide(orders.getStringField(5));
        }
        p.oidcount = orders.numRows();
        p.goods_num = orders.numRows();
        p.tid = tid;
        p.tidcount = 1;
        p.tidex = map.ToJson();
        p.seller_nick = Shop();
        p.user_id = L"99";
        p.buyer_nick = Utf8ToWide(trades.getStringField(1));
        p.receiver_name = Utf8ToWide(trades.getStringField(2));
        p.receiver_state = Utf8ToWide(trades.getStringField(3));
        p.receiver_city = Utf8ToWide(trades.getStringField(4));
        p.receiver_district = Utf8ToWide(trades.getStringField(5));
        p.receiver_address = Utf8ToWide(trades.getStringField(6));
        p.receiver_mobile = Utf8ToWide(trades.getStringField(7));
        p.encrypt_receiver_address = Utf8ToWide(trades.getStringField(8));
    }
    db.ExecDMLWide(reset + L"commit;");
}

void BM_BuildAndConsign500(benchmark::State& state)
{
    Peers& peers = SharedPeers();
    // Opened before the loop, so making the copy and adding the template are not timed.
    CUserTradeDB& db = DB(state.range(0) != 0);
    // Both sizes share the peers, so each run must point the context at its own database. The
    // captured reference stays valid after the run because the database is held in a static map.
    peers.context.tradeDB = [&db] { return static_cast<CUserDB*>(&db); };
    for (auto _ : state) {
        state.PauseTiming();
        CPackageInfoList list;
        NextPackages(db, list);
        state.ResumeTiming();
        CPackageBatchBuild build(list, db, peers.context);
        build.SetTemplate(1, L"t");
        build.Open();
        NullBuildSink buildSink;
        CStopEvent stop;
        build.LoadRows(buildSink, stop);
        // A partial batch counts as failure: 499 packages out of 500 end the run. Leaving the loop
        // here also keeps such a batch from being consigned.
        if (!build.BuildBatch(buildSink, stop, L"bench") || build.GetSuccessCount() != kPackages) {
            state.SkipWithError("the batch did not build");
            break;
        }
        NullJobSink jobSink;
        CPackageConsignmentJob job(jobSink, stop, nullptr, peers.context);
        // The condition limits the job to the batch just built, so BuildBatch must have finished
        // before the batch id is read.
        if (job.ConsignPackages(L"batch_id=" + build.GetBatchIdText()) != 1)
            state.SkipWithError("the batch was not consigned");
    }
}
// The argument name, the values and the iteration count become part of the benchmark names that
// main looks up. Two iterations take 1,000 trades from each database.
BENCHMARK(BM_BuildAndConsign500)
    ->ArgName("large")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    daxbench::RatioReporter reporter;
    daxbench::RunSpecifiedBenchmarks(argc, argv, reporter);
    // These names must match the registration above exactly. The large year comes first, as the
    // numerator of the ratio.
    daxbench::PrintRatio(reporter, "500 packages built and consigned, 1,000,000 / 50,000 trades",
                         "BM_BuildAndConsign500/large:1/iterations:2",
                         "BM_BuildAndConsign500/large:0/iterations:2", "at most 1.5");
    // Both databases are closed before the folder of the run is deleted.
    for (bool large : {false, true})
        DB(large).close();
    std::filesystem::remove_all(daxbench::ScaleRunFolder(kRun));
    return 0;
}
