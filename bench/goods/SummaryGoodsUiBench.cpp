// How long the UI thread is kept busy at a time (the longest dispatch round)
// while 50,000 sub-orders of the encrypted trade database are exported to
// CSV from the export dialog (28 fields), while a summary of them opens
// (one group per sub-order, with the totals footer) and while the goods
// report loads 50,000 items (thumbnails only for rows drawn). On a real
// display (Xvfb); own main(): wx must run before the benchmarks.
//   xvfb-run -a build/bench/goods/dax_goods_report_ui_bench
// Target: longest_ui_block_ms below 100 for each.

#include "bench/BenchFolder.h"
#include "bench/WxBench.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "goods/ui/ExportCSVDlg.h"
#include "goods/ui/GoodsReportFrame.h"
#include "goods/ui/SummaryReportFrame.h"
#include "trades/OrderSummaryStatements.h"
#include "ui/DReportDBViewBase.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kOrders = 50000;

// The trade database the three benchmarks share. folder is initialised before the constructor body
// runs, so it can be set as the root ahead of Open.
struct Fixture {
    fs::path folder = daxbench::ProcessTempFolder("dax-goods-report-bench");
    CUserTradeDB db;
    std::vector<std::wstring> oids;

    Fixture()
    {
        SetDatabaseRootFolder(folder);
        if (db.Open(L"tbtrade", 1) != 1)
            throw std::runtime_error("the trade database cannot be opened");
        sqlite3_exec(db.handle(), "begin;", nullptr, nullptr, nullptr);
        for (int start = 0; start < kOrders; start += 500) {
            std::string sql = "insert into tradeorder(oid,tid,title,price,num,num_iid,sku_id,"
                              "outer_iid,outer_sku_id,sku_properties_name,payment,discount_fee,"
                              "adjust_fee,status,seller_nick,pic_path,dbcreated) values";
            // Every oid and SKU is unique, while i / 3 puts three sub-orders into one trade: rows
            // 0, 1 and 2 share a tid, and the last trade has only two, 49998 and 49999.
            for (int i = start; i < start + 500; ++i) {
                const std::string n = std::to_string(i);
                sql += std::string(i > start ? "," : "") + "('" +
                       std::to_string(4000000000000000000LL + i) + "','" +
                       std::to_string(3000000000000000000LL + i / 3) +
                       "','夏季新款纯棉短袖T恤男士宽松" + n + "','49.00',1,'" +
                       std::to_string(600000000000LL + i) + "','SKU" + n + "','A-" + n + "','AS-" +
                       n +
                       "','颜色分类:白色;尺码:XL','49.00','1.00','0.00','WAIT_SELLER_SEND_GOODS',"
                       "'某某旗舰店','/nonexistent/pic" +
                       n + ".jpg','2026-06-18 20:01:02')";
            }
            sqlite3_exec(db.handle(), (sql + ";").c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(db.handle(), "commit;", nullptr, nullptr, nullptr);
        // Must use the same formula as the oid in the insert, as these keys select the rows to
        // export and to sum up.
        for (int i = 0; i < kOrders; ++i)
            oids.push_back(std::to_wstring(4000000000000000000LL + i));
    }
    ~Fixture()
    {
        // The database has to let go of its files before the folder is removed.
        db.close();
        fs::remove_all(folder);
    }
};

// Built when the first benchmark asks for it and kept until the process ends, so filling 50,000
// rows happens once and before any timed loop.
Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

// Runs a fixed 20 rounds, each waiting at most 1 ms for an event, to get window creation, painting
// or deletion out of the way while timing is paused. The given loop must be the active one.
void Settle(wxGUIEventLoop& loop)
{
    for (int i = 0; i < 20; ++i) {
        wxTheApp->ProcessPendingEvents();
        loop.DispatchTimeout(1);
    }
}

double Ms(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Drives the export dialog as a user would: all fields ticked, a path entered, start pressed. It
// then measures the longest single stretch the UI thread was busy, not the length of the export.
void BM_ExportDialogUiBlock(benchmark::State& state)
{
    Fixture& data = Data();
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new CExportOrderCSVDlg(nullptr, &data.db);
        dialog->SetKeys(data.oids);
        bool finished = false;
        // Replaces the message box, which would wait for a click nobody makes. It answers wxOK at
        // once, and being called is the sign that the export has ended. finished is captured by
        // reference, so the dialog must be gone before the iteration ends.
        dialog->SetMessageFunction([&](const wxString&, const wxString&, long) {
            finished = true;
            return wxOK;
        });
        dialog->Show();
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        Settle(loop);
        dialog->CheckAll();
        dialog->PathBox()->SetValue((data.folder / "export.csv").wstring());
        state.ResumeTiming();

        auto start = Clock::now();
        // The start handler runs on the UI thread, so its own duration is taken before the
        // dispatch rounds are added to the comparison.
        dialog->OnStart();
        Clock::duration longest = Clock::now() - start;
        // The message alone is not enough: the dialog may still be winding up its job, and it is
        // destroyed right after this, so the state must be Idle too.
        longest = std::max(longest, daxbench::DispatchUntil(loop, [&] {
                               return finished && dialog->GetJobState() == CExportCSVDlg::Idle;
                           }));

        state.PauseTiming();
        longestMs = std::max(longestMs, Ms(longest));
        dialog->Destroy();
        // The destroyed dialog is deleted by these rounds, while the loop is still active and the
        // clock stopped.
        Settle(loop);
        state.ResumeTiming();
    }
    state.counters["longest_ui_block_ms"] = longestMs;
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_ExportDialogUiBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Measures opening the summary window, from creating the frame to the footer. Building the key
// list of 50,000 oids and the two statements happens once before the loop and is not counted.
void BM_SummaryOpenUiBlock(benchmark::State& state)
{
    Fixture& data = Data();
    const std::wstring keys = BuildSummaryKeyList(data.oids);
    // Each row has its own SKU, so grouping by it yields 50,000 groups, the row count awaited
    // below.
    const std::wstring detail = BuildOrderSummaryStatement(OrderSummaryCommand::BySkuId, keys);
    const std::wstring totals = BuildOrderSummaryTotalsStatement(keys);
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CDReportDBViewBase::SharedRowCounter() = 0;
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        state.ResumeTiming();

        auto start = Clock::now();
        auto* frame = new CSummaryReportFrame(detail, totals);
        frame->CreateWindow(&data.db);
        frame->Show();
        Clock::duration longest = Clock::now() - start;
        // The grid is fetched only after CreateWindow and Show, once the window exists.
        CDReportCtrlBase& grid = frame->GetView()->GetReportCtrl();
        // Detail rows and totals come from separate statements, so the wait covers the full row
        // count, the hidden progress bar and the footer; leaving out the footer could end the
        // measurement before the totals are shown.
        longest = std::max(longest, daxbench::DispatchUntil(loop, [&] {
                               return grid.GetCore().GetRows().size() == size_t(kOrders) &&
                                      !frame->GetView()->GetProgressBar()->IsShown() &&
                                      grid.IsFooterRowsShown();
                           }));

        state.PauseTiming();
        longestMs = std::max(longestMs, Ms(longest));
        frame->Destroy();
        Settle(loop);
        state.ResumeTiming();
    }
    state.counters["longest_ui_block_ms"] = longestMs;
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_SummaryOpenUiBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// Loads the goods report through replaced services, so that it reads the fixture instead of the
// program's own database, shops and settings.
void BM_GoodsReportLoadUiBlock(benchmark::State& state)
{
    Fixture& data = Data();
    GoodsReportServices services = DefaultGoodsReportServices();
    services.tradeDB = [&] { return static_cast<CUserDB*>(&data.db); };
    // The nick equals the seller_nick of every fixture row.
    services.shopNicks = [] { return std::vector<std::wstring>{L"某某旗舰店"}; };
    // A page holds all 50,000 rows; with a smaller one the list would never reach kOrders and the
    // wait below would not end.
    services.pageSize = [] { return 50000; };
    SetGoodsReportServices(services);
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CDReportDBViewBase::SharedRowCounter() = 0;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 900));
        auto* report = new CGoodsReportFrame;
        report->CreateFrame(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(report, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        Settle(loop);
        state.ResumeTiming();

        auto start = Clock::now();
        report->QueryGoods(5);
        Clock::duration longest = Clock::now() - start;
        const auto& rows = report->GetView()->GetReportCtrl().GetCore().GetRows();
        // rows is a reference to the report's own list, so each check sees its current size.
        longest = std::max(longest, daxbench::DispatchUntil(loop, [&] {
                               return rows.size() == size_t(kOrders) &&
                                      !report->GetView()->GetProgressBar()->IsShown();
                           }));

        state.PauseTiming();
        longestMs = std::max(longestMs, Ms(longest));
        frame->Destroy();
        Settle(loop);
        state.ResumeTiming();
    }
    // Puts the defaults back, so that nothing run later reaches the fixture through these lambdas.
    SetGoodsReportServices(DefaultGoodsReportServices());
    state.counters["longest_ui_block_ms"] = longestMs;
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_GoodsReportLoadUiBlock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return daxbench::RunBenchmarksInWxApp(argc, argv);
}
