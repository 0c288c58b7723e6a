// 1,000 exchange sheets printed through CExchangeBatchPrintDlg (rows loaded,
// the job on the dialog's worker, every row marked) on the bitmap back-end,
// next to the engine's PrintJob over the same sheets on a worker with the
// same device, the UI thread only drawing, the two taking turns. Both report
// the longest time the UI thread was kept from its events. Under Xvfb:
//   xvfb-run -a build/bench/printing/dax_exchange_print_bench

#include "bench/BenchFolder.h"
#include "bench/WxBench.h"
#include "bench/printing/BenchPrinterLookup.h"
#include "bench/printing/UiThreadPrintBench.h"
#include "common/Log.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "printing/ui/BitmapPrintDevice.h"
#include "printing/ui/ExchangeBatchPrintDlg.h"
#include "printing/ui/WindowThreadPrintDevice.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <log4cpp/Priority.hh>
#include <numeric>
#include <thread>
#include <vector>
#include <wx/frame.h>
#include <wx/timer.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSheets = 1000;

struct World {
    World() : folder(daxbench::ProcessTempFolder("dax-exchange-print-bench"))
    {
        g_Logger.setPriority(log4cpp::Priority::WARN);
        SetDatabaseRootFolder(folder);
        db.Open(L"tbtrade", 1);
        db.ExecDML("insert into custom_exchange_print_templates(id,state,name,page_width,"
                   "page_height,printer_name,client_left,client_top,printpic) "
                   "values(1,1,'顺丰',100,150,'Label',0,0,0);");
        fs::create_directories(folder / "SystemTemplates");
        std::ofstream file(folder / "SystemTemplates" / "exchange_printtemplate_1.xml");
        file << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>"
             << daxbench::ElementItem(1, "waybill_code", 1, "waybill_code", 300);
        const char* fields[] = {"receiver_name", "receiver_mobile", "receiver_full",
                                "g_seller_name", "g_seller_mobile", "g_seller_address",
                                "g_localtime",   "goodslist",       "receiver_phone"};
        int id = 2;
        for (const char* field : fields)
            file << daxbench::ElementItem(id, field, 0, id % 2 ? "" : "标题",
                                          1300 + (id - 2) * 1000),
                ++id;
        file << daxbench::ElementItem(id, "const_rect", 4, "", 100) << "</elements>";
        for (int i = 1; i <= kSheets; ++i) {
            auto sheet = std::make_unique<_tag_ExchangePrintTemplateFieldContent>();
            sheet->sequence = i;
            sheet->waybill_code = L"SF" + std::to_wstring(1400000000000LL + i);
            sheet->receiver_name = L"张三" + std::to_wstring(i);
            sheet->receiver_mobile = L"13800138000";
            sheet->receiver_state = L"浙江省";
            sheet->receiver_city = L"杭州市";
            sheet->receiver_district = L"西湖区";
            sheet->receiver_address = L"文三路 90 号东部软件园 3 幢 502 室";
            sheet->g_seller_name = L"小店";
            sheet->g_seller_mobile = L"13900000000";
            sheet->g_seller_address = L"广东省深圳市南山区科技园 1 号";
            sheets.push_back(std::move(sheet));
        }
    }
    ~World() { fs::remove_all(folder); }

    fs::path folder;
    CUserTradeDB db;
    CExchangeSheetList sheets;
};

World& SharedWorld()
{
    static World world;
    return world;
}

using BenchLookup = daxbench::BenchPrinterLookup;

// The engine alone over the same sheets and elements.
using daxbench::BenchHost;
using daxbench::GapProbe;

class EngineAlone final : public CBatchPrint {
public:
    EngineAlone(CPrintHost& host, const CPrinterLookup& lookup, const CExchangeSheetList& sheets)
        : CBatchPrint(host, lookup), m_sheets(sheets)
    {
        SetProgramFolder(SharedWorld().folder.wstring() + L"/");
        SetTemplateName(L"exchange_printtemplate_1");
        SetPrinterName(L"Label");
        SetPaper(100, 150, nullptr);
    }

protected:
    int FetchNextRecord() override
    {
        if (m_next >= m_sheets.size())
            return 0;
        CopyExchangeSheetForPrint(*m_sheets[m_next++], m_current);
        return 1;
    }
    void OnRecordPrinted(int) override {}
    int FillElementValues(CPrintElementList& elements) override
    {
        FillExchangeElementValues(elements, m_current);
        return 1;
    }

private:
    const CExchangeSheetList& m_sheets;
    size_t m_next = 0;
    _tag_ExchangePrintTemplateFieldContent m_current;
};

struct Timed {
    std::vector<double> seconds; ///< one per round
    double longestBlockMs = 0;

    double Mean() const
    {
        return std::accumulate(seconds.begin(), seconds.end(), 0.0) / seconds.size();
    }
    double Median() const
    {
        std::vector<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        const size_t half = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[half] : (sorted[half - 1] + sorted[half]) / 2;
    }
};

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One print of every sheet through the dialog, from its construction until
// ShowModal returns; false when the sheets did not all print.
bool PrintThroughDialog(World& world, Timed& timed)
{
    const auto start = Clock::now();
    BenchHost host;
    BenchLookup lookup;
    CExchangeBatchPrintDlg dialog(world.db, &world.sheets, 1, nullptr, &host, &lookup);
    dialog.SetProgramFolder(world.folder.wstring() + L"/");
    host.link = CWindowLink::Create(&dialog);
    GapProbe probe;
    const bool printed = dialog.ShowModal() == wxID_OK && dialog.GetNextRow() == kSheets;
    timed.seconds.push_back(SecondsSince(start));
    timed.longestBlockMs = std::max(timed.longestBlockMs, probe.LongestMs());
    return printed;
}

// The engine's job over the same sheets on a worker, the UI thread drawing.
void PrintThroughEngine(World& world, Timed& timed)
{
    const auto start = Clock::now();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    BenchHost host;
    host.link = CWindowLink::Create(frame);
    BenchLookup lookup;
    EngineAlone engine(host, lookup, world.sheets);
    // The UI thread waits in an event loop as the dialog's does, measured by
    // the same probe.
    wxGUIEventLoop loop;
    GapProbe probe;
    std::thread worker([&] {
        if (engine.BeginPrinting()) {
            engine.CancelEvent().Reset();
            engine.PrintJob();
            engine.EndPrinting();
        }
        wxTheApp->CallAfter([&loop] { loop.Exit(); });
    });
    loop.Run();
    worker.join();
    timed.seconds.push_back(SecondsSince(start));
    timed.longestBlockMs = std::max(timed.longestBlockMs, probe.LongestMs());
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}

double g_ratioOfMedians = 0;
double g_ratioOfMeans = 0;

// The machine's speed drifts under other work, so the two sides take turns:
// ten rounds each, every other round the engine first; the medians keep a
// round that another process slowed from deciding the ratio. A round of each
// before them pays for the toolkit's first window and fonts, which the
// program has paid for by the time it prints.
void BM_DialogBesideEngineOf1000(benchmark::State& state)
{
    constexpr int kRounds = 10;
    World& world = SharedWorld();
    {
        Timed warmUp;
        PrintThroughDialog(world, warmUp);
        PrintThroughEngine(world, warmUp);
    }
    for (auto _ : state) {
        Timed dialog;
        Timed engine;
        for (int round = 0; round < kRounds; ++round) {
            if (round % 2 == 1)
                PrintThroughEngine(world, engine);
            if (!PrintThroughDialog(world, dialog))
                state.SkipWithError("the sheets did not print");
            if (round % 2 == 0)
                PrintThroughEngine(world, engine);
        }
        g_ratioOfMedians = engine.Median() / dialog.Median();
        g_ratioOfMeans = engine.Mean() / dialog.Mean();
        state.counters["dialog_median_ms"] = 1000 * dialog.Median();
        state.counters["engine_median_ms"] = 1000 * engine.Median();
        state.counters["dialog_mean_ms"] = 1000 * dialog.Mean();
        state.counters["engine_mean_ms"] = 1000 * engine.Mean();
        state.counters["dialog_longest_ui_block_ms"] = dialog.longestBlockMs;
        state.counters["engine_longest_ui_block_ms"] = engine.longestBlockMs;
    }
}
BENCHMARK(BM_DialogBesideEngineOf1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (g_ratioOfMedians > 0)
        std::printf("engine alone / exchange dialog = %.2f, medians (means %.2f; target >= 0.8)\n",
                    g_ratioOfMedians, g_ratioOfMeans);
    benchmark::Shutdown();
    return 0;
}
