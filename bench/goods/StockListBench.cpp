// The stock list loading 20,000 goods on sale from the encrypted goods
// database, from the load request to the last row shown, on a real display
// (Xvfb). Own main(): wx must be running before the benchmark.
// Counter: the longest time one dispatch round kept the UI thread busy.

#include "bench/BenchFolder.h"
#include "bench/WxBenchSession.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/UserStockDB.h"
#include "goods/ui/StockReportFrame.h"
#include "ui/DReportDBViewBase.h"
#include "ui/WindowCall.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <stdexcept>
#include <string>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGoods = 20000;

// Fills the database on the first call and hands out the same one afterwards, so the three
// iterations load identical rows. The outcome is kept in a static too: after a failed fill, each
// further call throws without trying again.
CUserStockDB& GoodsDB()
{
    static CUserStockDB db;
    static const bool filled = [] {
        SetDatabaseRootFolder(daxbench::ProcessTempFolder("dax-stocklist-bench"));
        if (db.Open(L"stocklist", 2) != 1)
            return false;
        // Twenty batches of 1,000 goods, each sent as one text with its own transaction, so the
        // text stays bounded in size.
        for (int first = 0; first < kGoods; first += 1000) {
            std::string text = "begin;";
            for (int i = first; i < first + 1000; ++i) {
                ShortItemRecord item;
                item.banner = 32;
                item.num_iid = std::to_wstring(600000000000LL + i);
                item.title = L"夏季新款纯棉短袖T恤男士宽松休闲" + std::to_wstring(i);
                item.nick = L"某某旗舰店";
                item.cid = L"50000436";
                // Prices run from 10.00 to 309.00 and then repeat.
                item.price = std::to_wstring(10 + i % 300) + L".00";
                item.num = 120;
                item.sold_quantity = i % 77;
                item.modified = L"2026-06-18 20:01:02";
                item.outer_id = L"TS-2026-" + std::to_wstring(i);
                text += WideToUtf8A(BuildShortItemInsertSql(item));
            }
            text += "commit;";
            if (db.ExecDML(text) < 0)
                return false;
        }
        return true;
    }();
    if (!filled)
        throw std::runtime_error("the goods database could not be filled");
    return db;
}

void BM_StockListLoad(benchmark::State& state)
{
    GoodsSearchParam record;
    record.pane = StockPane::OnSale;
    record.kind = 1;
    record.database = &GoodsDB();
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The counter is shared between views, so it is put back to zero for every iteration to
        // start alike.
        CDReportDBViewBase::SharedRowCounter() = 0;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 900));
        auto* list = new CStockReportFrame;
        list->CreateFrame(frame, wxID_ANY);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        // Lets the new window appear and paint before the clock starts; otherwise that work would
        // be counted as part of the load.
        for (int i = 0; i < 20; ++i)
            loop.DispatchTimeout(1);
        state.ResumeTiming();

        auto start = Clock::now();
        list->LoadOnSaleGoods(record);
        // The call that starts the load runs on the UI thread as well, so it is the first
        // candidate for the longest block.
        Clock::duration longest = Clock::now() - start;
        // Held by reference so that the loop below sees the list grow.
        const auto& rows = list->GetReportCtrl()->GetCore().GetRows();
        // Both conditions are needed: the last row may be in the list while the progress bar still
        // shows that the load is being finished.
        while (rows.size() != size_t(kGoods) || list->GetView()->GetProgressBar()->IsShown()) {
            // The clock restarts for every round, so rounds of 12, 40 and 8 ms give 40, not their
            // sum. A round includes up to 1 ms of waiting for an event.
            start = Clock::now();
            wxTheApp->ProcessPendingEvents();
            loop.DispatchTimeout(1);
            longest = std::max(longest, Clock::now() - start);
        }

        state.PauseTiming();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(longest).count());
        // Destroy only queues a top-level window for deletion, which happens in idle processing.
        // The rounds and ProcessIdle below carry it out, so the old frame does not disturb the
        // next iteration.
        frame->Destroy();
        for (int i = 0; i < 5; ++i)
            loop.DispatchTimeout(1);
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    state.counters["longest_ui_block_ms"] = longestMs;
    state.SetItemsProcessed(state.iterations() * kGoods);
}
BENCHMARK(BM_StockListLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    // Comes after wx has started and before the first benchmark runs.
    InstallUiStopPump();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
