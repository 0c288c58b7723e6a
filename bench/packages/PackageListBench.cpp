// The package workspace's lists on the encrypted trade database, on a real
// display:
//   xvfb-run -a build/bench/packages/dax_package_lists_bench
// - the package list loading a search of 50,000 packages, from the load
//   request to the final populate (counter: the longest time one dispatch
//   round kept the UI thread busy), against the same statement stepped by raw
//   sqlite3 calls reading every column;
// - the batch list's statement over 2,000 batches with 20,000 and with
//   200,000 packages: the live-package count per batch must not scan every
//   package;
// - the memo replace of 5,000 ticked packages through the list, from the
//   call until the cells show the stored memos (counter: the longest time
//   the memo's own calls kept the UI thread), against the same updates as one prepared statement in
//   one transaction in raw sqlite3.

#include "bench/BenchFolder.h"
#include "bench/RatioReporter.h"
#include "bench/WxBench.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "packages/PackageListQueries.h"
#include "packages/PackageListRows.h"
#include "packages/ui/PackageReportFrame.h"
#include "packages/ui/PackageReportView.h"
#include "trades/ui/ListWindowServices.h"
#include "ui/DReportDBViewBase.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>
#include <thread>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kListPackages = 50000;
// Shared by every database, so 50,000 packages make 25 per batch, 20,000 make 10 and 200,000 make
// 100.
constexpr int kBatches = 2000;
constexpr int kMemoPackages = 5000;

// Returns the insert for one package. The id is woven into the codes and numbers to keep them
// distinct: id 12 gets package code P202406180012, waybill 784512 and order 4000000012. Buyers
// repeat every 997 ids. The memo is stored empty.
std::wstring PackageInsert(int id, int batch)
{
    const std::wstring n = std::to_wstring(id);
    return L"insert into packageinfo(id,dbflag,type,batch_id,packagecode,cp_code,waybill_code,"
           L"expressname,cainiao_username,buyer_nick,seller_nick,user_id,receiver_name,"
           L"receiver_state,receiver_address,receiver_mobile,receiver_town,receiver_city,"
           L"receiver_district,tidcount,tid,tidex,oidcount,oids,buyer_messages,titles,nums,"
           L"goods_num,sku_property_names,outer_iids,is_consign,consign_time,is_express_print,"
           L"express_print_time,express_facesheet_templatename,express_facesheet_templateid,"
           L"is_invoice_print,invoice_print_time,package_memo,package_ex) values(" +
           n + L",0,0," + std::to_wstring(batch) + L",'P2024061800" + n + L"','ZTO','7845" + n +
           L"','中通快递','某某旗舰店','t**" + std::to_wstring(id % 997) +
           L"','某某旗舰店','2200','张*','浙江省','文一西路 ** 号','138****5678','','杭州市',"
           L"'西湖区',1,'40000000" +
           n + L"','[{\"tid\":\"40000000" + n + L"\",\"oids\":[{\"oid\":\"40000000" + n +
           L"1\"}]}]',2,'40000000" + n + L"1,40000000" + n +
           L"2','请尽快发货,谢谢!','夏季新款纯棉短袖T恤男士宽松,休闲裤','1,1',2,'颜色分类:白色;"
           L"尺码:XL','TX-1,TX-2',0,'',0,'','中通一联单',7,0,'','','');";
}

// Owns the open databases, keyed by their package count. The benchmarks share them, and main
// closes them after the last run.
std::map<int, std::unique_ptr<CUserTradeDB>>& Databases()
{
    static std::map<int, std::unique_ptr<CUserTradeDB>> databases;
    return databases;
}

// Used both to create a database and to delete its folder at the end, so the two places cannot
// drift apart.
std::filesystem::path FolderOf(int packages)
{
    return daxbench::ProcessTempFolder("dax-package-lists-bench-" + std::to_string(packages));
}

// 2,000 batches built on 2024-06-18, the packages spread evenly over them;
// one database of its own folder per package count.
CUserTradeDB& PackagesDB(int packages)
{
    // A count asked for the first time gets an empty entry, which is filled below; later calls
    // return the database already built. A std::map never moves its entries, so this reference
    // stays valid as others are added.
    std::unique_ptr<CUserTradeDB>& db = Databases()[packages];
    if (db)
        return *db;
    // Set again before each new database, because Open takes its folder from here.
    SetDatabaseRootFolder(FolderOf(packages));
    db = std::make_unique<CUserTradeDB>();
    if (db->Open(L"tbtrade", 1) != 1)
        throw std::runtime_error("the trade database cannot be opened");
    std::wstring text = L"begin transaction;";
    // The hours run from 10 to 19, so every batch falls within the day that AllOfTheDay searches.
    for (int b = 1; b <= kBatches; ++b)
        text += L"insert into batchpackage(id,dbflag,name,created,desc,oidcount,goodsnum,"
                L"packagecount,expressname,express_facesheet_templatename,express_print_time,"
                L"invoice_facesheet_templatename,invoice_print_time,consign_time) values(" +
                std::to_wstring(b) + L",0,'批次" + std::to_wstring(b) + L"','2024-06-18 " +
                std::to_wstring(10 + b % 10) +
                L":00:00','<TextBlock>共25个包裹</TextBlock>',50,"
                L"50,25,'中通快递','中通一联单','','','','');";
    text += L"commit;";
    if (db->ExecDMLWide(text) < 0)
        throw std::runtime_error("the batches cannot be written");
    // Works in blocks of 1,000 ids, each its own transaction, which keeps a single SQL text from
    // growing to 200,000 inserts. The inner test on the count cuts off the last block when it is
    // not full.
    for (int first = 1; first <= packages; first += 1000) {
        std::string chunk = "begin transaction;";
        for (int id = first; id < first + 1000 && id <= packages; ++id)
            chunk += WideToUtf8A(PackageInsert(id, 1 + (id - 1) % kBatches));
        chunk += "commit;";
        if (db->ExecDML(chunk) < 0)
            throw std::runtime_error("the packages cannot be written");
    }
    return *db;
}

// A search over the whole day on which the batches were built. Callers pass a page size equal to
// the rows they expect, so the first page holds everything. View 0 is used for packages and view 1
// for batches.
PackageSearchParam AllOfTheDay(int view, int pageSize)
{
    PackageSearchParam search;
    search.view = view;
    search.timeColumn = 1;
    search.timeFrom = L"2024-06-18 00:00:00";
    search.timeTo = L"2024-06-18 23:59:59";
    search.sortOrder = 0;
    search.pageNo = 1;
    search.pageSize = pageSize;
    return search;
}

void BM_PackageListLoad(benchmark::State& state)
{
    CUserTradeDB& db = PackagesDB(kListPackages);
    // The services are pointed at this database before any list window exists, and put back after
    // the loop.
    SetListWindowServices(ListWindowServicesOn(db));
    const wxString nothingFound = wxString::FromUTF8("没有找到符合条件的订单");
    const PackageSearchParam search = AllOfTheDay(0, kListPackages);
    double longestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CDReportDBViewBase::SharedRowCounter() = 0;
        auto* top = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 900));
        auto* frame = new CPackageReportFrame;
        frame->CreateFrame(top, wxID_ANY);
        top->SetSizer(new wxBoxSizer(wxVERTICAL));
        top->GetSizer()->Add(frame, 1, wxEXPAND);
        top->Show();
        top->Layout();
        // The benchmark does not run inside the application's main loop, so it needs an event loop
        // of its own, made active for as long as this pass lasts.
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        // Events are handled for 300 ms before the clock starts, so the first layout and painting
        // of the new window are not charged to the load.
        const auto settled = Clock::now() + std::chrono::milliseconds(300);
        daxbench::DispatchUntil(loop, [&] { return Clock::now() >= settled; });
        CDReportCtrlBase& grid = frame->GetView()->GetReportCtrl();
        state.ResumeTiming();

        const auto start = Clock::now();
        frame->LoadRows(search);
        const Clock::duration request = Clock::now() - start;
        // The load is over when all rows are in the grid and its empty-grid text has been set. The
        // call to LoadRows ran on the UI thread as well, so it competes for the longest block: a
        // request of 12 ms and rounds of 8 and 20 ms give 20.
        const Clock::duration longest =
            std::max(request, daxbench::DispatchUntil(loop, [&] {
                         return grid.GetCore().GetRows().size() == size_t(kListPackages) &&
                                grid.GetEmptyGridText() == nothingFound;
                     }));

        state.PauseTiming();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(longest).count());
        // Destroy on a top-level window only queues it for deletion. The dispatch rounds and the
        // idle call let that happen now, so the frames of earlier passes do not pile up.
        top->Destroy();
        for (int i = 0; i < 5; ++i)
            loop.DispatchTimeout(1);
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    SetListWindowServices(DefaultListWindowServices());
    state.counters["longest_ui_block_ms"] = longestMs;
    state.SetItemsProcessed(state.iterations() * kListPackages);
}
BENCHMARK(BM_PackageListLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PackageListRawRead(benchmark::State& state)
{
    CUserTradeDB& db = PackagesDB(kListPackages);
    const std::string text = WideToUtf8A(BuildPackageListStatement(AllOfTheDay(0, kListPackages)));
    size_t bytes = 0;
    for (auto _ : state) {
        // The statement below goes straight to the SQLite handle, so the database's lock is taken
        // here by hand and held until the statement is finalized.
        std::lock_guard lock(db.StatementLock());
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db.handle(), text.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            state.SkipWithError("statement does not compile");
            break;
        }
        const int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                // The text has to be fetched before the byte count: that call may convert the
                // value, and the count then refers to the converted text.
                sqlite3_column_text(statement, c);
                bytes += sqlite3_column_bytes(statement, c);
            }
        sqlite3_finalize(statement);
    }
    // The sum gives the reads a visible result.
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_PackageListRawRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The batch list's read as its view reads it: the statement, then every row.
void BM_BatchListRead(benchmark::State& state)
{
    CUserTradeDB& db = PackagesDB(int(state.range(0)));
    const std::wstring sql = BuildBatchListStatement(AllOfTheDay(1, kBatches));
    size_t rows = 0;
    for (auto _ : state) {
        // The statement runs anew in every pass, and each row is then turned into a
        // BatchPackageRow, so both costs are timed.
        CppSQLite3Table table = db.GetReadOnlyTableWide(sql);
        for (int r = 0; r < table.numRows(); ++r) {
            table.setRow(r);
            BatchPackageRow row;
            ReadBatchListRow(table, row);
            benchmark::DoNotOptimize(row.validPackageCount);
        }
        rows = size_t(table.numRows());
    }
    state.counters["rows"] = double(rows);
}
// Both sizes have the same 2,000 batches, so the result has equally many rows and only the
// packages per batch grow, from 10 to 100. Main compares the two times.
BENCHMARK(BM_BatchListRead)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The package list of the 5,000 packages in a shown frame, every row ticked.
struct TickedPackageList {
    // Opens the frame and handles events until every row is loaded, then selects all rows and
    // ticks the selection. Doing it earlier would miss rows that had not arrived.
    explicit TickedPackageList(CUserTradeDB& db)
    {
        SetListWindowServices(ListWindowServicesOn(db));
        top = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 900));
        frame = new CPackageReportFrame;
        frame->CreateFrame(top, wxID_ANY);
        top->SetSizer(new wxBoxSizer(wxVERTICAL));
        top->GetSizer()->Add(frame, 1, wxEXPAND);
        top->Show();
        top->Layout();
        frame->LoadRows(AllOfTheDay(0, kMemoPackages));
        CReportGridCore& grid = frame->GetView()->GetReportCtrl().GetCore();
        const wxString nothingFound = wxString::FromUTF8("没有找到符合条件的订单");
        daxbench::DispatchUntil(loop, [&] {
            return grid.GetRows().size() == size_t(kMemoPackages) &&
                   frame->GetView()->GetReportCtrl().GetEmptyGridText() == nothingFound;
        });
        // The tick command works on selected rows, so each one is added to the selection first.
        for (int i = 0; i < int(grid.GetRows().size()); ++i)
            grid.SelectRow(i, true);
        frame->RunContextCommand(ListMenuCommand::TickSelected);
    }
    ~TickedPackageList()
    {
        // The loop is still active here, since members are destroyed after this body, and so it
        // can carry out the queued deletion of the window.
        top->Destroy();
        for (int i = 0; i < 5; ++i)
            loop.DispatchTimeout(1);
        wxTheApp->ProcessIdle();
        SetListWindowServices(DefaultListWindowServices());
    }
    // Both are ready before the constructor's body runs, which dispatches events. The activator
    // comes second because it points to the loop and has to be destroyed before it.
    wxGUIEventLoop loop;
    wxEventLoopActivator activator{&loop};
    wxFrame* top = nullptr;
    CPackageReportFrame* frame = nullptr;
};

void BM_PackageMemoReplace(benchmark::State& state)
{
    CUserTradeDB& db = PackagesDB(kMemoPackages);
    // Loaded and ticked once, outside the timed loop; all passes work on this one frame.
    TickedPackageList list(db);
    auto& view = static_cast<CPackageReportView&>(*list.frame->GetView());
    double longestMs = 0;
    int round = 0;
    for (auto _ : state) {
        // The round number makes the text differ in every pass, so no pass writes the memo that is
        // already stored.
        const std::wstring memo = L"加急，周五前发出 " + std::to_wstring(++round);
        // Minus one means no answer yet. The callback stores the number of failed memos, zero or
        // more, which ends the wait below. It writes to this local variable, so the pass must not
        // end before it has run.
        int failed = -1;
        const auto start = Clock::now();
        view.ReplacePackageMemo(memo, [&](int count) { failed = count; });
        Clock::duration longest = Clock::now() - start;
        // Until the cells show the memos: the writer posts that call. Only
        // posted calls run here, so the grid's own repaint afterwards (the
        // grid's benchmarks measure it) is not counted.
        while (failed < 0) {
            const auto round = Clock::now();
            wxTheApp->ProcessPendingEvents();
            longest = std::max(longest, Clock::now() - round);
            // The pause is part of the measured real time but not of the longest block, as the UI
            // thread is free meanwhile.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(longest).count());
        if (failed != 0) {
            state.SkipWithError("memos were not stored");
            break;
        }
    }
    state.counters["longest_ui_block_ms"] = longestMs;
    state.SetItemsProcessed(state.iterations() * kMemoPackages);
}
// Real time is used because this thread mostly waits for the writer, and its processor time would
// hide that.
BENCHMARK(BM_PackageMemoReplace)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_PackageMemoRawTransaction(benchmark::State& state)
{
    CUserTradeDB& db = PackagesDB(kMemoPackages);
    int round = 0;
    for (auto _ : state) {
        const std::string memo = WideToUtf8A(L"加急，周五前发出 " + std::to_wstring(++round));
        // Held for the whole pass, so no other user of this lock gets in between begin and commit.
        std::lock_guard lock(db.StatementLock());
        sqlite3_stmt* update = nullptr;
        sqlite3_exec(db.handle(), "begin immediate transaction;", nullptr, nullptr, nullptr);
        // Compiled once per pass and reused for all 5,000 rows; only the bound values change.
        sqlite3_prepare_v2(db.handle(), "update packageinfo set package_memo=? where id=?;", -1,
                           &update, nullptr);
        for (int id = kMemoPackages; id >= 1; --id) {
            const std::string key = std::to_string(id);
            sqlite3_bind_text(update, 1, memo.data(), int(memo.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(update, 2, key.data(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        if (sqlite3_exec(db.handle(), "commit;", nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kMemoPackages);
}
BENCHMARK(BM_PackageMemoRawTransaction)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // Goes first because it removes the benchmark options from the argument list, leaving only the
    // rest for the window session.
    benchmark::Initialize(&argc, argv);
    daxbench::WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    daxbench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The names have to match what the library builds from each registration, with its argument,
    // iteration count or minimum time and the real-time mark. Changing a registration means
    // changing its name here.
    const double load = reporter.Seconds("BM_PackageListLoad/iterations:3/real_time");
    const double raw = reporter.Seconds("BM_PackageListRawRead/min_time:2.000/real_time");
    // Throughput is the inverse of time, so the raw time is divided by the list's: 100 ms raw and
    // 250 ms for the load print 0.40. Pairs with a missing time are skipped.
    if (load > 0 && raw > 0)
        std::printf("package list: load to populate / raw statement throughput = %.2f (at least "
                    "0.25)\n",
                    raw / load);
    const double small = reporter.Seconds("BM_BatchListRead/20000/min_time:1.000");
    const double large = reporter.Seconds("BM_BatchListRead/200000/min_time:1.000");
    // This one is a plain ratio of times, large over small. Ten times the packages taking 12 ms
    // instead of 4 ms print 3.00, while a scan of every package would push it towards 10.
    if (small > 0 && large > 0)
        std::printf("batch list: 200,000 packages / 20,000 packages = %.2f (at most 4)\n",
                    large / small);
    const double memo = reporter.Seconds("BM_PackageMemoReplace/min_time:2.000/real_time");
    const double memoRaw =
        reporter.Seconds("BM_PackageMemoRawTransaction/min_time:2.000/real_time");
    // Again raw over list, so a higher figure is better: 20 ms raw and 25 ms through the list
    // print 0.80.
    if (memo > 0 && memoRaw > 0)
        std::printf("memo replace of 5,000 ticked packages / raw transaction = %.2f (at least "
                    "0.5)\n",
                    memoRaw / memo);
    // Each database is closed before its folder is deleted, so no file is removed while still
    // open. The benchmarks' frames are gone by now.
    for (auto& [packages, db] : Databases()) {
        db->close();
        std::filesystem::remove_all(FolderOf(packages));
    }
    return 0;
}
