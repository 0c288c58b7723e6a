// The supplementary-order import of 1,000 receivers on a real display (Xvfb):
//   xvfb-run -a build/bench/shipping/dax_supplement_import_bench
// Loading the file against its 1,000 address-parser calls alone, and the
// waybill run against its 2,000 waybill-service calls (reachability and
// application) plus 1,000 two-row commits alone, side by side at the
// loopback relay; each dialog run also reports the longest time one round
// of the UI thread's events took. Own main(): wx must be running first.

#include "bench/RatioReporter.h"
#include "bench/WxBench.h"
#include "bench/shipping/LoopbackConsignmentWorld.h"
#include "common/TimeTexts.h"
#include "db/UserDB.h"
#include "net/DaxAddress.h"
#include "net/ReachableJudge.h"
#include "net/WaybillCalls.h"
#include "packages/PackageBatchRows.h"
#include "packages/PackageStore.h"
#include "shipping/SupplementWaybill.h"
#include "shipping/ui/WaybillImportAddressTxtDlg.h"
#include "tests/fakes/SupplementRelayAnswers.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;
using Dlg = CWaybillImportAddressTxtDlg;
// Sets the length of the receivers file as well as the loops of the two baselines, so each ratio
// compares equal amounts of work.
constexpr int kRows = 1000;
// Must equal the id in the template row that World inserts, and the 7 written into the baseline's
// batch row.
constexpr int kTemplateId = 7;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The base constructor has already opened the database and started the relay, so this one can add
// what the import needs: the address client, the answers for its calls, a print template and the
// receivers file.
struct World : daxbench::LoopbackConsignmentWorld {
    World() : LoopbackConsignmentWorld("dax-supplement-bench")
    {
        dax.SetServerUrls(relay.Url("/dax/rest"), relay.Url("/dax/rest"));
        context.dax = &dax;
        daxfake::ServeSupplementOrders(relay);
        if (db.ExecInsert("insert into custom_express_print_templates(id,state,name,position,"
                          "seller_nick,user_id,logistics_name,cp_code,template_url,"
                          "printer_name,shipp_address_province,sender_name) values(7,1,'圆通',"
                          "1,'店铺','99','圆通','YTO','http://tpl/1','打印机','浙江省','王五');") <=
            0)
            std::abort();
        // Binary mode keeps the line ends exactly as written. The stream closes when the
        // constructor returns, so the file is complete before a dialog opens it.
        std::ofstream file(folder / "receivers.txt", std::ios::binary);
        // Rows differ in the house number alone: row 12 ends in 文三路12号. The parser baseline builds
        // the same text without the line end.
        for (int row = 0; row < kRows; ++row)
            file << "张三|13800000000||浙江省|杭州市|西湖区|文三路" << row << "号\r\n";
    }

    CDaxHttpClient dax;
};

// Benchmarks call this ahead of their loops, which keeps the setup out of the measured time.
World& TheWorld()
{
    static World* world = new World; // outlives queued calls, as the program's clients do
    return *world;
}

// Longest UI rounds over the iterations of the load and of the run, kept outside the benchmark so
// that main can print them beside the ratios.
double g_loadUiMs = 0, g_runUiMs = 0;

// Parses the rows one after another on the calling thread, with no dialog or event loop. A result
// of 0 counts as success.
void BM_ParseCallsAlone(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state)
        for (int row = 0; row < kRows; ++row) {
            DaxAddress address;
            if (ParseAddressByDax(L"张三|13800000000||浙江省|杭州市|西湖区|文三路" +
                                      std::to_wstring(row) + L"号",
                                  address, world.dax, world.list) != 0)
                state.SkipWithError("parse failed");
        }
}
// Real time is needed because the thread mostly waits for the relay, which CPU time would leave
// out.
BENCHMARK(BM_ParseCallsAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The floor for the waybill run: for each row two service calls, then one transaction holding a
// batch row and a package row.
void BM_WaybillCallsAndCommitsAlone(benchmark::State& state)
{
    World& world = TheWorld();
    _tag_ExpressPrintTemplate templ;
    LoadExpressPrintTemplate(world.db, kTemplateId, templ);
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            std::wstring reason;
            ReachableJudgeQuery query;
            query.cp_code = templ.cp_code;
            CloudPrintApplyRequest request;
            // One order per request, so the answer's first item belongs to this row.
            request.trade_order_infos.resize(1);
            CloudPrintApplyResponse response;
            // The application is sent after a reachable verdict, so a good row makes two calls and
            // 1,000 rows make 2,000.
            if (JudgeReachableBatch(templ.seller_nick, query, reason, world.context) !=
                    kReachable ||
                ApplyCloudPrintWaybills(templ.seller_nick, request, response, world.context) !=
                    kApiOk)
                state.SkipWithError("waybill call failed");
            CPackageInfo package;
            package.waybill_code = response.items.front().waybill_code;
            // Held from begin to commit, so that no other thread taking this lock can slip a
            // statement into the open transaction. It is released at the end of each row.
            std::lock_guard guard(world.db.StatementLock());
            world.db.ExecDML("begin transaction;");
            package.batch_id =
                InsertBatchRow(world.db, {FormatNowStamp(), FormatNowStamp(), FormatNow(), 1, 1, 1,
                                          L"圆通", 7, L"圆通"});
            // Comes after the batch insert because the package row carries the batch id which that
            // insert returned.
            world.db.ExecInsertWide(BuildPackageInsertSql(package, L"e30=", L"", L"", {}));
            world.db.ExecDML("commit;");
        }
        // Clearing the tables is not part of the floor; it lets each iteration insert into empty
        // ones.
        state.PauseTiming();
        world.db.ExecDML("delete from packageinfo;delete from batchpackage;");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WaybillCallsAndCommitsAlone)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// With argument 0 it times the file load. With argument 1 the load becomes untimed preparation and
// the waybill run is timed.
void BM_ImportDialog(benchmark::State& state)
{
    World& world = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new Dlg(nullptr, world.db, world.context);
        int boxes = 0;
        // Counts messages instead of showing them, since a modal box would wait for a click that
        // never comes. Any message later fails the benchmark.
        dialog->SetMessageFunction([&](const std::wstring&, long) { ++boxes; });
        dialog->SetChooseFileFunction([&] { return (world.folder / "receivers.txt").wstring(); });
        // Uses the same parser call, client and credentials as the baseline, so the ratio shows
        // what the dialog adds. The cancel event is passed on to the call.
        dialog->SetAddressParser(
            [&world](const std::wstring& text, DaxAddress& address, ManualResetEvent* cancel) {
                return ParseAddressByDax(text, address, world.dax, world.list, cancel);
            });
        dialog->SetChooseTemplateFunction(
            [](wxWindow*) { return std::optional<int>(kTemplateId); });
        dialog->Show();
        wxGUIEventLoop loop;
        // Makes this loop the active one for the iteration and restores the previous one when the
        // scope ends.
        wxEventLoopActivator activator(&loop);
        const bool load = state.range(0) == 0;
        if (!load) {
            // The run needs loaded rows, so the load is driven to kLoaded while the timer is still
            // paused.
            dialog->OnImportFile();
            daxbench::DispatchUntil(loop,
                                    [dialog] { return dialog->GetRunState() == Dlg::kLoaded; });
        }
        state.ResumeTiming();
        if (load) {
            dialog->OnImportFile();
            // DispatchUntil returns the longest round of events, not the total; the benchmark's
            // own timer measures the total.
            g_loadUiMs = std::max(g_loadUiMs, Milliseconds(daxbench::DispatchUntil(loop, [dialog] {
                                      return dialog->GetRunState() == Dlg::kLoaded;
                                  })));
        } else {
            dialog->OnStartStop();
            g_runUiMs = std::max(g_runUiMs, Milliseconds(daxbench::DispatchUntil(loop, [dialog] {
                                     return dialog->GetRunState() == Dlg::kReadyToClose;
                                 })));
        }
        state.PauseTiming();
        // A fast but incomplete import must not count: the rows must all be there without a
        // message, and a run must also have produced one new package id per row.
        if (dialog->Records().size() != size_t(kRows) || boxes != 0 ||
            (!load && dialog->new_package_ids.size() != size_t(kRows)))
            state.SkipWithError("rows not imported");
        dialog->Destroy();
        world.db.ExecDML("delete from packageinfo;delete from batchpackage;");
        state.ResumeTiming();
    }
    state.counters["longest_ui_block_ms"] = state.range(0) == 0 ? g_loadUiMs : g_runUiMs;
}
BENCHMARK(BM_ImportDialog)
    ->ArgName("run")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Comes before wx starts, because it removes the benchmark flags from argv, which wx would
    // otherwise be handed as well.
    benchmark::Initialize(&argc, argv);
    daxbench::WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The names include the argument, the iteration count and the real-time suffix, so they must
    // follow the registrations above.
    const double parse = reporter.Seconds("BM_ParseCallsAlone/iterations:3/real_time");
    const double load = reporter.Seconds("BM_ImportDialog/run:0/iterations:3/real_time");
    const double calls = reporter.Seconds("BM_WaybillCallsAndCommitsAlone/iterations:3/real_time");
    const double run = reporter.Seconds("BM_ImportDialog/run:1/iterations:3/real_time");
    // Both times must be positive: a benchmark left out by a filter gives no ratio, and there is
    // no division by zero.
    if (parse > 0 && load > 0)
        std::printf("import load / parser calls alone: %.2f (target <= 1.2), longest UI block "
                    "%.1f ms\n",
                    load / parse, g_loadUiMs);
    if (calls > 0 && run > 0)
        std::printf("import run / waybill calls + commits alone: %.2f (target <= 1.3), longest UI "
                    "block %.1f ms\n",
                    run / calls, g_runUiMs);
    return 0;
}
