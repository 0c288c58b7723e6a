// A batch of 500 packages (1-3 sub-orders each) built against the loopback
// relay with the countdown skipped, next to the same 500 reachability checks
// and 500 waybill applications made alone plus the same rows written with
// raw SQLite prepared statements, one transaction per package. The ratio
// alone / built shows what the builder costs beyond the calls and rows.

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "bench/WaybillRelayPeers.h"
#include "common/Log.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/TidOidMap.h"
#include "db/UserTradeDB.h"
#include "net/WaybillCalls.h"
#include "packages/PackageBatchBuild.h"
#include "packages/PackageOrderInput.h"
#include "tests/fakes/FakePlatformRelay.h"

#include <benchmark/benchmark.h>
#include <log4cpp/Priority.hh>
#include <regex>
#include <sqlite3.h>

namespace {

constexpr const wchar_t* kShop = L"店铺";
constexpr int kPackages = 500;

using Peers = daxbench::WaybillRelayPeers;

Peers& SharedPeers()
{
    static auto* peers = new Peers(kShop); // queued QIMEN sends may outlive the run
    return *peers;
}

// Adds 500 packages whose order numbers depend on the run: 4000000000000 + run * 10000 + i, so
// package 2 of run 1 gets 4000000010002. A run uses only 500 of its 10,000 numbers, so different
// runs never share an order.
void FillPackages(CPackageInfoList& list, int run)
{
    for (int i = 0; i < kPackages; ++i) {
        CPackageInfo& p = list.AddNew();
        const std::wstring tid = std::to_wstring(4000000000000LL + run * 10000 + i);
        CTidOidMap map;
        // The sub-order count cycles through 1, 2 and 3, which makes 999 sub-orders over the 500
        // packages.
        const int oids = 1 + i % 3;
        for (int k = 0; k < oids; ++k) {
            // The position is appended as one digit, so order 4000000000001 has the sub-orders
            // 40000000000010 and 40000000000011.
            const std::wstring oid = tid + std::to_wstring(k);
            map.AddOid(tid, oid);
            // These comma-joined lists run in parallel: entry k of each one belongs to sub-order
            // k. All of them must grow by one entry per pass.
            p.oids += (k ? L"," : L"") + oid;
            p.nums += k ? L",1" : L"1";
            p.titles += (k ? L"," : L"") + std::wstring(L"纯棉T恤 白色");
            p.outer_iids += (k ? L"," : L"") + std::wstring(L"HH-") + std::to_wstring(k);
            p.sku_property_names += k ? L",颜色:白色" : L"颜色:白色";
            p.num_iids += (k ? L"," : L"") + std::wstring(L"6000") + std::to_wstring(k);
        }
        p.oidcount = oids;
        p.goods_num = oids;
        p.tid = tid;
        p.tidcount = 1;
        // The order and its sub-orders as JSON. The raw benchmark parses this text again to find
        // the pairs it has to write.
        p.tidex = map.ToJson();
        p.seller_nick = kShop;
        p.user_id = L"99";
        p.receiver_name = L"李*";
        p.receiver_state = L"北京";
        p.receiver_city = L"北京市";
        p.receiver_district = L"朝阳区";
        p.receiver_address = L"建国路**号";
        p.receiver_mobile = L"139****0000";
        p.encrypt_receiver_address = L"OAID" + tid;
    }
}

struct Databases {
    Databases() : folder(daxbench::ProcessTempFolder("dax-packages-bench"))
    {
        // Set before either Open, since both databases are opened by name alone.
        SetDatabaseRootFolder(folder);
        // Each side writes into a database of its own, so neither has to work on tables already
        // filled by the other.
        built.Open(L"tbtrade", 1);
        raw.Open(L"rawtrade", 1);
        // Both get the same template as row 1. The builder reaches it through SetTemplate, the raw
        // side through LoadExpressPrintTemplate.
        for (CUserTradeDB* db : {&built, &raw})
            db->ExecDML("insert into custom_express_print_templates(id,state,name,seller_nick,"
                        "user_id,logistics_name,cp_code,template_url,print_trade_keys,"
                        "print_splitchar,branch_name,shipp_address_detail,sender_mobile,"
                        "sender_name,printer_name) values(1,1,'t','店铺','99','圆通','YTO',"
                        "'http://t',176,',','网点','文三路1号','138','王五','打印机');");
    }
    ~Databases() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    CUserTradeDB built;
    CUserTradeDB raw;
};

Databases& SharedDatabases()
{
    // Created at the first call and kept until the program ends, so the two benchmarks share one
    // root folder and the setup stays out of the timed loops.
    static Databases databases;
    return databases;
}

// Accepts every row and ignores the rest, so no display work enters the measurement.
class NullSink : public IPackageBuildSink {
public:
    bool AddRow(CPackageInfo&, const PackageRowState&) override { return true; }
    void UpdateRow(size_t, const PackageRowState&) override {}
    void SetStatus(const std::wstring&) override {}
    void ShowReport(const std::wstring&) override {}
    void ShowProgress(int) override {}
    void StepProgress() override {}
    void HideProgress() override {}
    void LoadFinished(PackageLoadOutcome, const std::wstring&) override {}
};

void BM_BuildBatchOf500(benchmark::State& state)
{
    Peers& peers = SharedPeers();
    Databases& dbs = SharedDatabases();
    // Lives outside the loop so that the three iterations use runs 0, 1 and 2. Repeating a run
    // would bring orders that already have a package.
    int run = 0;
    for (auto _ : state) {
        CPackageInfoList list;
        // Filling the list is timed, as it is in the raw benchmark, so it does not tilt the ratio.
        FillPackages(list, run++);
        CPackageBatchBuild build(list, dbs.built, peers.context);
        // The builder is driven in this order: template, open, load the rows, then build the
        // batch.
        build.SetTemplate(1, L"t");
        build.Open();
        NullSink sink;
        CStopEvent stop;
        build.LoadRows(sink, stop);
        // All 500 packages must succeed; a batch with failures would have made fewer calls and
        // rows and look faster than it is.
        if (!build.BuildBatch(sink, stop, L"bench") || build.GetSuccessCount() != kPackages)
            state.SkipWithError("the batch did not build");
    }
}
// The iteration count becomes part of the reported name, and main looks the result up by that
// name. Changing it here means changing it there.
BENCHMARK(BM_BuildBatchOf500)->Unit(benchmark::kMillisecond)->Iterations(3);

// The four statements of the raw side, compiled once and reused for every row. The connection must
// outlive this object, because its destructor finalizes them.
struct RawStatements {
    explicit RawStatements(sqlite3* db)
    {
        // The 13 placeholders stand for packagecode to goods_num in column order; the first three
        // columns are constants. The binding code in the benchmark counts on this order.
        sqlite3_prepare_v2(db,
                           "insert into packageinfo(dbflag,type,batch_id,packagecode,cp_code,"
                           "waybill_code,seller_nick,print_data,customarea_print_data,tid,tidex,"
                           "oidcount,oids,titles,nums,goods_num) values(0,0,1,?,?,?,?,?,?,?,?,?,?,"
                           "?,?,?)",
                           -1, &package, nullptr);
        sqlite3_prepare_v2(db,
                           "insert into package_oid(dbflag,package_id,oid,tid,batch_id) "
                           "values(0,?,?,?,1)",
                           -1, &link, nullptr);
        // Placeholder 5 is the sub-order to look for; the first four are the new values.
        sqlite3_prepare_v2(db,
                           "update tradeorder set waybill_code=?,cp_code=?,logistics_company=?,"
                           "package_id=? where oid=?",
                           -1, &order, nullptr);
        sqlite3_prepare_v2(db,
                           "insert into oper_log(tid,oid,packageid,opertype,desc,created) "
                           "values(?,?,'',4,?,'2026-01-01 00:00:00')",
                           -1, &log, nullptr);
    }
    ~RawStatements()
    {
        for (sqlite3_stmt* statement : {package, link, order, log})
            sqlite3_finalize(statement);
    }
    // They start as null, and finalizing a null statement does nothing, so the destructor works
    // for a statement that was never compiled.
    sqlite3_stmt* package = nullptr;
    sqlite3_stmt* link = nullptr;
    sqlite3_stmt* order = nullptr;
    sqlite3_stmt* log = nullptr;
};

void BindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Callers pass temporary strings that
    // are gone before the statement is stepped, so a bare pointer would dangle. The length is in
    // bytes, not characters.
    sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

void Step(sqlite3_stmt* statement)
{
    sqlite3_step(statement);
    // A statement must be reset before it can be bound again. Reset keeps the old values, so
    // callers bind every placeholder anew for each row.
    sqlite3_reset(statement);
}

void BM_CallsAndRawRowsOf500(benchmark::State& state)
{
    Peers& peers = SharedPeers();
    Databases& dbs = SharedDatabases();
    // The template is read once before the loop and is no part of the timing.
    _tag_ExpressPrintTemplate templ;
    LoadExpressPrintTemplate(dbs.raw, 1, templ);
    sqlite3* db = dbs.raw.handle();
    RawStatements statements(db);
    // Starts at 100, well clear of the builder's runs 0 to 2; the first order here is
    // 4000001000000.
    int run = 100;
    for (auto _ : state) {
        CPackageInfoList list;
        FillPackages(list, run++);
        // All 500 reachability checks go first, one call each, and only then the applications.
        // Their verdicts are not used; just the cost of the calls counts.
        for (const auto& package : list) {
            std::wstring reason;
            JudgeReachableBatch(kShop, BuildReachableJudgeQuery(templ, *package), reason,
                                peers.context);
        }
        // The part that comes from the template is built once for the 500 applications; only the
        // order list changes between them.
        CloudPrintApplyRequest request = BuildCloudPrintApplyRequest(templ);
        int objectId = 0;
        for (const auto& package : list) {
            CloudPrintTradeOrderInfo input;
            FillCloudPrintOrderInput(*package, input);
            input.object_id = std::to_wstring(objectId++);
            // Replaces the whole list, so each request carries exactly one package and not those
            // already sent.
            request.trade_order_infos.assign(1, input);
            CloudPrintApplyResponse response;
            // The items are checked for emptiness as well, because the first one is read right
            // below.
            if (ApplyCloudPrintWaybills(kShop, request, response, peers.context) != kApiOk ||
                response.items.empty()) {
                state.SkipWithError("an application failed");
                break;
            }
            const std::string waybill = WideToUtf8A(response.items[0].waybill_code);
            // The transaction opens after the platform has answered, so it never stays open across
            // a network call. Each package gets one of its own.
            sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
            sqlite3_stmt* p = statements.package;
            // Counts through the placeholders: 1 to 8 in the loop, 9 to 13 in the lines after it.
            int field = 1;
            // The order follows the insert's columns. The order number serves as package code too,
            // and the titles fill customarea_print_data.
            for (const std::wstring* text :
                 {&package->tid, &templ.cp_code, &response.items[0].waybill_code,
                  &package->seller_nick, &response.items[0].print_data, &package->titles,
                  &package->tid, &package->tidex})
                BindText(p, field++, WideToUtf8A(*text));
            sqlite3_bind_int(p, field++, package->oidcount);
            BindText(p, field++, WideToUtf8A(package->oids));
            BindText(p, field++, WideToUtf8A(package->titles));
            BindText(p, field++, WideToUtf8A(package->nums));
            sqlite3_bind_int(p, field++, package->goods_num);
            Step(p);
            // Read straight after the package insert: the link and log inserts below are on the
            // same connection and would replace the value.
            const int packageId = static_cast<int>(sqlite3_last_insert_rowid(db));
            CTidOidMap map;
            map.FromJson(package->tidex);
            std::vector<CPackageOid> pairs;
            map.ToPackageOidList(pairs);
            // Each sub-order costs three statements: a link row, an order update and a log row. A
            // package with two sub-orders therefore takes seven, counting its own insert.
            for (const CPackageOid& pair : pairs) {
                const std::string oid = WideToUtf8A(pair.oid), tid = WideToUtf8A(pair.tid);
                sqlite3_bind_int(statements.link, 1, packageId);
                BindText(statements.link, 2, oid);
                BindText(statements.link, 3, tid);
                Step(statements.link);
                BindText(statements.order, 1, waybill);
                BindText(statements.order, 2, "YTO");
                BindText(statements.order, 3, "圆通");
                sqlite3_bind_int(statements.order, 4, packageId);
                BindText(statements.order, 5, oid);
                Step(statements.order);
                BindText(statements.log, 1, tid);
                BindText(statements.log, 2, oid);
                BindText(statements.log, 3, waybill);
                Step(statements.log);
            }
            sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        }
    }
}
BENCHMARK(BM_CallsAndRawRowsOf500)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Handed to the run below so that the two times can be looked up by name afterwards.
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double built = reporter.Seconds("BM_BuildBatchOf500/iterations:3");
    const double alone = reporter.Seconds("BM_CallsAndRawRowsOf500/iterations:3");
    // Both times must be there before they are divided. Calls and rows of 0.8 s beside a built
    // batch of 1.0 s print 0.80.
    if (built > 0 && alone > 0)
        std::printf("calls and raw rows alone / built batch: %.2f (at least 0.7 expected)\n",
                    alone / built);
    benchmark::Shutdown();
    return 0;
}
