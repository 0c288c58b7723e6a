// How a seller's year grows, at 10,000, 100,000 and 1,000,000 trades (or the
// sizes of DAX_SCALE_SIZES, comma-separated): the opening of the trade
// database (a fifth of the trades changed since the last opening), the first
// page (2,000 rows, newest first, a search every row meets) of each list read
// as its window reads it, and the whole trade list loaded into its window
// (the page size the seller types: every trade): the time to its first rows
// and to all of them, the resident memory the load added (in all and per
// row) and the longest time the UI thread was held at once while it loaded.
// Each figure is min/median/max of DAX_SCALE_ROUNDS rounds (default 3);
// DAX_SCALE_WINDOW_ROUNDS (default: the same) sets the window's rounds, and
// sizes above DAX_SCALE_WINDOW_MAX trades (default: none) leave out the
// window, whose rows may not fit a shared machine's memory.
//   nice xvfb-run -a build/bench/scale/dax_scale_growth_bench
//   DAX_SCALE_SIZES=10000,100000 nice xvfb-run -a build/bench/scale/dax_scale_growth_bench
//   DAX_SCALE_SIZES=1000000 DAX_SCALE_WINDOW_ROUNDS=1 nice xvfb-run -a build/bench/scale/...

#include "bench/WxBench.h"
#include "bench/scale/ScaleWorkCopy.h"
#include "packages/PackageListQueries.h"
#include "trades/ListQueryBuilders.h"
#include "trades/ui/ListWindowServices.h"
#include "trades/ui/TradeReportFrame.h"
#include "ui/DReportDBViewBase.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <sstream>
#include <wx/evtloop.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPage = 2000;

int EnvInt(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value && std::atoi(value) > 0 ? std::atoi(value) : fallback;
}

std::vector<int> Sizes()
{
    std::vector<int> sizes;
    std::stringstream list(std::getenv("DAX_SCALE_SIZES") ? std::getenv("DAX_SCALE_SIZES")
                                                          : "10000,100000,1000000");
    for (std::string size; std::getline(list, size, ',');)
        if (std::atoi(size.c_str()) > 0)
            sizes.push_back(std::atoi(size.c_str()));
    return sizes;
}

/// Min, median and max of the rounds' figures.
struct Spread {
    std::vector<double> values;
    std::string Text(const char* format) const
    {
        if (values.empty())
            return "-";
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        char text[96];
        const std::string f = std::string(format) + "/" + format + "/" + format;
        std::snprintf(text, sizeof text, f.c_str(), sorted.front(), sorted[sorted.size() / 2],
                      sorted.back());
        return text;
    }
};

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

/// A fresh copy of the cached year opened as the program opens it; the
/// opening's time into `openMs`.
std::unique_ptr<CUserTradeDB> OpenFreshCopy(const fs::path& cached, double& openMs)
{
    const fs::path target = daxbench::ScaleRunFolder("scale-growth") / "tbtrade" / "tborder2.db";
    fs::remove_all(target.parent_path());
    fs::create_directories(target.parent_path());
    fs::copy_file(cached, target);
    auto db = std::make_unique<CUserTradeDB>();
    const auto start = Clock::now();
    if (db->Open(L"tbtrade", 1) != 1)
        throw std::runtime_error("the copy of the seller's year cannot be opened");
    openMs = MsSince(start);
    return db;
}

struct ListPage {
    const char* name;
    std::wstring statement;
};

std::vector<ListPage> FirstPages()
{
    TradeSearchParam trades;
    trades.pageNo = 1;
    trades.pageSize = kPage;
    PrintExpressSearchParam grouped;
    grouped.pageNo = 1;
    grouped.pageSize = kPage;
    PackageSearchParam packages;
    packages.timeColumn = 1;
    packages.pageNo = 1;
    packages.pageSize = kPage;
    return {{"trades", BuildTradeListStatement(trades)},
            {"sub-orders", BuildOrderListStatement(trades)},
            {"grouped", BuildGroupOrderListStatement(grouped)},
            {"packages", BuildPackageListStatement(packages)},
            {"batches", BuildBatchListStatement(packages)}};
}

/// The figures of the whole trade list loaded into its window.
struct WindowLoad {
    Spread loadMs, firstRowsMs, residentMb, bytesPerRow, longestBlockMs;
};

/// One load of the whole trade list into its window, its figures added to `load`.
void LoadWholeList(CUserTradeDB& db, int trades, WindowLoad& load)
{
    SetListWindowServices(ListWindowServicesOn(db));
    const int live = db.execScalar("select count(*) from trade where dbflag=0;");
    TradeSearchParam search;
    search.pageNo = 1;
    search.pageSize = trades;
    const wxString nothingFound = wxString::FromUTF8("没有找到符合条件的订单");
    wxFrame* top = nullptr;
    auto* frame = daxbench::ShowInTopWindow<CTradeReportFrame>(top);
    wxGUIEventLoop loop;
    wxEventLoopActivator activator(&loop);
    const auto settled = Clock::now() + std::chrono::milliseconds(500);
    daxbench::DispatchUntil(loop, [&] { return Clock::now() >= settled; });
    CDReportCtrlBase& grid = frame->GetView()->GetReportCtrl();
    const long before = ResidentKb();
    const auto start = Clock::now();
    double firstRows = -1;
    // The request itself runs on the UI thread too: its time is one block.
    frame->LoadRows(search);
    const double requestMs = MsSince(start);
    const auto longest = daxbench::DispatchUntil(loop, [&] {
        const auto& core = grid.GetCore();
        if (firstRows < 0 && !core.GetRows().empty())
            firstRows = MsSince(start);
        return core.GetRecords().size() == size_t(live) && core.GetRows().size() == size_t(live) &&
               grid.GetEmptyGridText() == nothingFound;
    });
    load.loadMs.values.push_back(MsSince(start));
    load.firstRowsMs.values.push_back(firstRows);
    load.longestBlockMs.values.push_back(
        std::max(requestMs, std::chrono::duration<double, std::milli>(longest).count()));
    const double added = double(ResidentKb() - before) * 1024;
    load.residentMb.values.push_back(added / (1024 * 1024));
    load.bytesPerRow.values.push_back(added / live);
    top->Destroy();
    for (int i = 0; i < 5; ++i)
        loop.DispatchTimeout(1);
    wxTheApp->ProcessIdle();
    // The rows' memory goes back to the system, so the next round's load
    // adds it again instead of reusing it.
    malloc_trim(0);
    SetListWindowServices(DefaultListWindowServices());
}

void MeasureSize(int trades, int rounds, int windowRounds, int windowMax)
{
    const daxbench::ScaleShape shape = daxbench::ScaledYear(trades);
    const fs::path cached = daxbench::CachedScaleTradeDB(shape, daxbench::ReportScaleProgress);
    Spread opening;
    std::unique_ptr<CUserTradeDB> db;
    for (int round = 0; round < rounds; ++round) {
        if (db)
            db->close();
        double ms = 0;
        db = OpenFreshCopy(cached, ms);
        opening.values.push_back(ms);
    }
    std::printf("%d trades: opening (%d changed) %s ms\n", trades, shape.changedTrades,
                opening.Text("%.0f").c_str());
    for (const ListPage& page : FirstPages()) {
        Spread ms;
        int rows = 0;
        for (int round = 0; round < rounds; ++round) {
            const auto start = Clock::now();
            CppSQLite3Table table = db->GetReadOnlyTableWide(page.statement);
            rows = table.numRows();
            ms.values.push_back(MsSince(start));
        }
        std::printf("%d trades: first page of %s (%d rows) %s ms\n", trades, page.name, rows,
                    ms.Text("%.1f").c_str());
    }
    {
        // The floor of the window's first rows: its statement read alone,
        // up to its first chunk of rows.
        TradeSearchParam whole;
        whole.pageNo = 1;
        whole.pageSize = trades;
        const std::wstring statement = BuildTradeListStatement(whole);
        Spread ms;
        for (int round = 0; round < rounds; ++round) {
            const auto start = Clock::now();
            db->ReadOnlyTableChunksWide(statement, 1024, [](CppSQLite3Table&) { return false; });
            ms.values.push_back(MsSince(start));
        }
        std::printf("%d trades: the whole trade list's statement, its first 1024 rows %s ms\n",
                    trades, ms.Text("%.0f").c_str());
    }
    if (trades > windowMax) {
        std::printf("%d trades: whole trade list in the window: left out (DAX_SCALE_WINDOW_MAX)\n",
                    trades);
    } else {
        WindowLoad load;
        for (int round = 0; round < windowRounds; ++round)
            LoadWholeList(*db, trades, load);
        std::printf("%d trades: whole trade list in the window (%d rounds): first rows %s ms, "
                    "all rows %s ms, resident memory added %s MB, %s bytes per row, "
                    "longest UI block %s ms\n",
                    trades, windowRounds, load.firstRowsMs.Text("%.0f").c_str(),
                    load.loadMs.Text("%.0f").c_str(), load.residentMb.Text("%.0f").c_str(),
                    load.bytesPerRow.Text("%.0f").c_str(),
                    load.longestBlockMs.Text("%.1f").c_str());
    }
    db->close();
    fs::remove_all(daxbench::ScaleRunFolder("scale-growth") / "tbtrade");
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    daxbench::WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    const int rounds = EnvInt("DAX_SCALE_ROUNDS", 3);
    const int windowRounds = EnvInt("DAX_SCALE_WINDOW_ROUNDS", rounds);
    const int windowMax = EnvInt("DAX_SCALE_WINDOW_MAX", 1 << 30);
    std::printf("figures: min/median/max of %d rounds\n", rounds);
    try {
        for (int trades : Sizes())
            MeasureSize(trades, rounds, windowRounds, windowMax);
    } catch (const CppSQLite3Exception& error) {
        std::fprintf(stderr, "%s\n", error.errorMessage());
        return 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    fs::remove_all(DatabaseRootFolder());
    return 0;
}
