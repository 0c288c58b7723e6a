// A list view loading 50,000 trades from the encrypted trade database, from
// the load request to the final populate, on a real display (Xvfb):
//   xvfb-run -a build/bench/ui/dax_ui_bench --benchmark_filter=ListViewLoad
// Counters: the longest time one dispatch round kept the UI thread busy, the
// number of intermediate populates and the row after which the fifth came.

#include "bench/BenchFolder.h"
#include "bench/WxBench.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/TradeStatements.h"
#include "db/UserTradeDB.h"
#include "tests/support/ReportTestRecords.h"
#include "ui/DReportDBViewBase.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Has to be a multiple of 1000, because TradeDB inserts whole thousands: 50,500 would store 51,000
// rows, more than the load benchmark waits for.
constexpr int kTrades = 50000;

// The columns a trade list shows.
const wchar_t* const kListSql =
    L"select tid, seller_nick, buyer_nick, status, payment, post_fee, receiver_name, "
    L"receiver_state, receiver_city, receiver_district, receiver_address, receiver_mobile, "
    L"titles, buyer_message, created, pay_time from trade order by created desc";
// Must equal the number of columns selected in kListSql; ReadRow reads the fields by position up
// to this count.
constexpr int kListColumns = 16;

TradeRecord SampleTrade(int i)
{
    TradeRecord trade;
    // Unique for each i, while the buyers repeat after 997 trades and the amounts after 300.
    trade.tid = std::to_wstring(4000000000000000LL + i);
    trade.seller_nick = L"某某旗舰店";
    trade.buyer_nick = L"t**" + std::to_wstring(i % 997);
    trade.status = L"WAIT_SELLER_SEND_GOODS";
    trade.payment = std::to_wstring(50 + i % 300) + L".00";
    trade.post_fee = L"0.00";
    trade.receiver_name = L"张三";
    trade.receiver_state = L"浙江省";
    trade.receiver_city = L"杭州市";
    trade.receiver_district = L"西湖区";
    trade.receiver_address = L"文一西路 " + std::to_wstring(i % 500) + L" 号 3 幢 2 单元 501 室";
    trade.receiver_mobile = L"138****5678";
    trade.titles = L"夏季新款纯棉短袖T恤男士宽松,休闲裤,帆布鞋";
    trade.buyer_message = L"请尽快发货,谢谢!";
    // The minute runs from 10 to 59, so it always has two digits and the text sorts as a time.
    // With 50,000 trades, 1,000 share each of the 50 times.
    trade.created = L"2024-06-18 20:" + std::to_wstring(10 + i % 50) + L":02";
    trade.pay_time = trade.created;
    trade.modified = trade.created;
    trade.type = L"fixed";
    return trade;
}

// Fills the database on the first call and hands out the same one afterwards. The result is kept
// too: after a failed fill, later calls throw again without another attempt.
CUserTradeDB& TradeDB()
{
    static CUserTradeDB db;
    static bool filled = [] {
        auto dir = daxbench::ProcessTempFolder("dax-listview-bench");
        SetDatabaseRootFolder(dir);
        if (db.Open(L"listview", 1) != 1)
            return false;
        for (int first = 0; first < kTrades; first += 1000) {
            // One transaction for each 1,000 inserts, since SQLite would otherwise commit every
            // insert by itself.
            std::string text = "begin transaction;";
            for (int i = first; i < first + 1000; ++i) {
                TradeRecord trade = SampleTrade(i);
                text += WideToUtf8A(BuildTradeInsertSql(L"", trade));
            }
            text += "commit;";
            if (db.ExecDML(text) < 0)
                return false;
        }
        return true;
    }();
    if (!filled)
        throw std::runtime_error("the trade database could not be filled");
    return db;
}

// The texts keep the column order of kListSql, so index 0 is the tid.
struct TradeRow : CDReportRowData {
    std::vector<std::wstring> texts;
};

class TradeListView : public CDReportDBViewBase {
public:
    // Stopped here and not left to the base class: once this destructor has ended, virtual calls
    // no longer reach this class's ReadRow and AddRecordFromRow.
    ~TradeListView() override { StopLoader(); }
    size_t ShownRows() const { return GetReportCtrl().GetCore().GetRows().size(); }
    // The number of rows shown at each populate that AddRecordFromRow noticed, in order.
    std::vector<size_t> populatedAfter;

protected:
    void CreateColumns(int first) override
    {
        for (int c = 0; c < kListColumns; ++c)
            GetReportCtrl().AddColumn(
                std::make_unique<CDReportColumn>(first + c, L"字段" + std::to_wstring(c), 90));
    }
    std::unique_ptr<CDReportRowData> ReadRow(CppSQLite3Table& table) override
    {
        auto row = std::make_unique<TradeRow>();
        row->texts.reserve(kListColumns);
        for (int c = 0; c < kListColumns; ++c)
            row->texts.push_back(Utf8ToWide(table.getStringField(c)));
        return row;
    }
    void AddRecordFromRow(std::unique_ptr<CDReportRowData> data) override
    {
        // A populate is noticed by its effect: the shown count differs from the one seen at the
        // previous record. Counts of 0, 0, 200, 200, 500 at successive records leave 200 and 500
        // in the list. A populate after the last record is not noticed, so the final one stays
        // out.
        if (ShownRows() != m_shownBefore) {
            m_shownBefore = ShownRows();
            populatedAfter.push_back(m_shownBefore);
        }
        // The cast holds because ReadRow creates nothing but TradeRow.
        auto& row = static_cast<TradeRow&>(*data);
        // A copy, so that moving the key into the record leaves the first column's text intact.
        std::wstring key = row.texts[0];
        GetReportCtrl().AddRecord(
            std::make_unique<daxtest::LeanTextRecord>(std::move(key), row.texts));
    }

private:
    size_t m_shownBefore = 0;
};

// Each iteration opens a fresh frame and view with the timer paused, times one load until the grid
// is complete, and tears the window down with the timer paused again.
void BM_ListViewLoad(benchmark::State& state)
{
    CUserTradeDB& db = TradeDB();
    const wxString nothingFound = wxString::FromUTF8("没有找到符合条件的订单");
    double longestMs = 0;
    double populates = 0;
    double fifthPopulate = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The counter is static and outlives the view, so it is set back for each iteration to
        // start alike.
        CDReportDBViewBase::SharedRowCounter() = 0;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 900));
        auto* view = new TradeListView;
        view->Create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // No event loop is running at this point, so the iteration brings its own; the activator
        // makes it the active one until the scope ends.
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        // Works off the events of showing and laying out the frame, which would otherwise fall
        // into the timed load.
        for (int i = 0; i < 20; ++i)
            loop.DispatchTimeout(1);
        state.ResumeTiming();

        const auto start = Clock::now();
        view->LoadRecords(&db, kListSql, false);
        // LoadRecords runs on the UI thread before any dispatching, so its own duration counts as
        // a block as well.
        const Clock::duration request = Clock::now() - start;
        const Clock::duration longest =
            std::max(request, daxbench::DispatchUntil(loop, [&] {
                         // Both must hold. The empty-grid message serves as the sign of a finished
                         // load, even though the grid has rows by then.
                         return view->ShownRows() == size_t(kTrades) &&
                                view->GetReportCtrl().GetEmptyGridText() == nothingFound;
                     }));

        state.PauseTiming();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(longest).count());
        // Unlike the longest block, which is the maximum over the iterations, these two are
        // overwritten and report the last one.
        populates = double(view->populatedAfter.size());
        // Index 4 is the fifth populate; 0 stands for fewer than five.
        fifthPopulate = view->populatedAfter.size() >= 5 ? double(view->populatedAfter[4]) : 0;
        // Destroy only schedules the deletion. The rounds and the idle call carry it out while
        // this iteration's loop still exists.
        frame->Destroy();
        for (int i = 0; i < 5; ++i)
            loop.DispatchTimeout(1);
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    state.counters["longest_ui_block_ms"] = longestMs;
    state.counters["intermediate_populates"] = populates;
    state.counters["fifth_populate_after_row"] = fifthPopulate;
    state.SetItemsProcessed(state.iterations() * kTrades);
}
// Wall time, because the waiting and any work off the main thread would not show in that thread's
// CPU time.
BENCHMARK(BM_ListViewLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
