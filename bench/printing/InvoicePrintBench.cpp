// 1,000 delivery notes printed through CInvoiceBatchPrintDlg (rows loaded,
// each package read, its goods list built, its note drawn on the bitmap
// back-end and the package marked) with the longest time the UI thread was
// kept from its events; then how soon a pause stops the run. Under Xvfb:
//   xvfb-run -a build/bench/printing/dax_invoice_print_bench

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "bench/WxBench.h"
#include "bench/printing/BenchPrinterLookup.h"
#include "bench/printing/UiThreadPrintBench.h"
#include "common/Log.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "printing/ui/InvoiceBatchPrintDlg.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <log4cpp/Priority.hh>
#include <wx/timer.h>

namespace {

namespace fs = std::filesystem;

// Serves both as the number of packages inserted and as the row the dialog must have reached for a
// run to count as complete.
constexpr int kNotes = 1000;

// Prepares what a print run reads: a template row, its XML file and the packages with their
// sub-orders. It is built once and shared, so rows changed by one benchmark are still changed for
// the next.
struct World {
    World() : folder(daxbench::ProcessTempFolder("dax-invoice-print-bench"))
    {
        g_Logger.setPriority(log4cpp::Priority::WARN);
        SetDatabaseRootFolder(folder);
        db.Open(L"tbtrade", 1);
        db.ExecDML("insert into custom_invoice_print_templates2(id,state,name,page_width,"
                   "page_height,printer_name,client_left,client_top,printpic) "
                   "values(1,1,'发货单',100,150,'Label',0,0,0);");
        // The stream below doesn't create folders, so the directory has to exist first.
        fs::create_directories(folder / "SystemTemplates");
        // The stream is a temporary, closed at the end of this statement, so the XML is complete
        // on disk before any dialog opens. The number in the file name is the id of the template
        // row inserted above.
        std::ofstream(folder / "SystemTemplates" / "invoice_printtemplate_1.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>"
            << daxbench::ElementItem(1, "package_code", 1, "包裹号", 300)
            << daxbench::ElementItem(2, "waybill_code", 1, "", 1300)
            << daxbench::ElementItem(3, "receiver_full", 0, "收货信息", 2300)
            << daxbench::ElementItem(4, "goodslist", 2, "宝贝列表", 3300)
            << daxbench::ElementItem(5, "g_localtime", 0, "", 4300)
            << daxbench::ElementItem(6, "const_rect", 4, "", 100) << "</elements>";
        db.ExecDML("begin;");
        for (int i = 1; i <= kNotes; ++i) {
            // Package 7 gets tid 5000007 and, in the loop below, the oids 5000007-1 to 5000007-3.
            const std::string id = std::to_string(i), tid = std::to_string(5000000 + i);
            db.ExecDML("insert into packageinfo(id,dbflag,packagecode,waybill_code,receiver_name,"
                       "receiver_state,receiver_city,receiver_address,tid,oidcount,titles,"
                       "num_iids,nums) values(" +
                       id + ",0,'P" + id + "','YT" + id + "','张三','浙江省','杭州市','文一路','" +
                       tid + "',3,'衬衫,裤子,帽子','N1,N2,N3','1,2,1');");
            for (int n = 1; n <= 3; ++n)
                db.ExecDML("insert into package_oid(dbflag,package_id,oid,tid) values(0," + id +
                           ",'" + tid + "-" + std::to_string(n) + "','" + tid + "');");
        }
        db.ExecDML("commit;");
    }
    ~World() { fs::remove_all(folder); }

    fs::path folder;
    CUserTradeDB db;
};

World& SharedWorld()
{
    static World world;
    return world;
}

void BM_InvoiceDialogOf1000(benchmark::State& state)
{
    World& world = SharedWorld();
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A run marks the packages it prints, so the flag is cleared with the clock paused and
        // each iteration starts from the same unmarked rows.
        world.db.ExecDML("update packageinfo set is_invoice_print=0;");
        state.ResumeTiming();
        // The host and the lookup are declared before the dialog, which receives their addresses.
        // Locals are destroyed in reverse order, so both outlive it.
        daxbench::BenchHost host;
        daxbench::BenchPrinterLookup lookup;
        CInvoiceBatchPrintDlg dialog(world.db, 1, L"", nullptr, &host, &lookup);
        dialog.SetProgramFolder(world.folder.wstring() + L"/");
        // The link needs the finished dialog, so it can be set only after construction, and it
        // must be in place before ShowModal starts the run.
        host.link = CWindowLink::Create(&dialog);
        daxbench::GapProbe probe;
        // ShowModal runs its own event loop and returns when the dialog closes. An OK result alone
        // isn't enough: the next row must also stand at 1,000.
        if (dialog.ShowModal() != wxID_OK || dialog.GetNextRow() != kNotes)
            state.SkipWithError("the notes did not print");
        longest = std::max(longest, probe.LongestMs());
    }
    state.counters["longest_ui_block_ms"] = longest;
}
BENCHMARK(BM_InvoiceDialogOf1000)->Unit(benchmark::kMillisecond)->Iterations(2);

// A pause asked for once the run is going: the notes printed after it.
void BM_PauseStopsBeforeTheNextNote(benchmark::State& state)
{
    World& world = SharedWorld();
    int overrun = 0;
    for (auto _ : state) {
        daxbench::BenchHost host;
        daxbench::BenchPrinterLookup lookup;
        CInvoiceBatchPrintDlg dialog(world.db, 1, L"", nullptr, &host, &lookup);
        dialog.SetProgramFolder(world.folder.wstring() + L"/");
        host.link = CWindowLink::Create(&dialog);
        // -1 means that no pause has been asked for yet. The timer handler uses it to tell its two
        // phases apart.
        int atPause = -1;
        wxTimer timer;
        // Runs on the UI thread from the dialog's event loop. Once 50 rows are done it notes the
        // position and asks for the pause, and after the job has finished it measures how far
        // printing went on and closes the dialog. A pause asked for at row 52 with the job ending
        // at row 53 gives 1.
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (atPause < 0 && dialog.GetNextRow() >= 50) {
                atPause = dialog.GetNextRow();
                dialog.OnPause();
            } else if (atPause >= 0 && dialog.GetJobsFinished() == 1) {
                overrun = std::max(overrun, dialog.GetNextRow() - atPause);
                dialog.OnCancel();
            }
        });
        // Started before ShowModal, which blocks until the handler cancels the dialog.
        timer.Start(2);
        dialog.ShowModal();
        timer.Stop();
    }
    // The largest overrun of the three iterations, since the maximum is kept across them.
    state.counters["notes_after_pause"] = overrun;
}
BENCHMARK(BM_PauseStopsBeforeTheNextNote)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Declared before the benchmarks run, because the dialogs need a started toolkit. If it did
    // not start, main returns 1 without running any of them.
    daxbench::WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
