// The gift list loading 20,000 parcels from the encrypted gift database (the
// default search, as the workspace opens), and a lookup of 10,000 waybill
// numbers, from the load request to the last row shown, on a real display
// (Xvfb). Own main(): wx must be running before the benchmark.
// Counters: the time to the first rows shown, the request itself (building
// the statement; for the default search also creating the list's windows)
// and the longest time one dispatch round of the load kept the UI thread
// busy.

#include "bench/BenchFolder.h"
#include "bench/WxBench.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/GiftDB.h"
#include "db/GiftPackageStatements.h"
#include "goods/ui/GiftReportFrame.h"
#include "goods/ui/GiftReportServices.h"
#include "ui/DReportDBViewBase.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/sizer.h>

namespace {

using Clock = std::chrono::steady_clock;

// Must be a multiple of 1,000, the size of a filling block, and at least twice kLookedUp, because
// the lookup takes every second waybill number.
constexpr int kParcels = 20000;
constexpr int kLookedUp = 10000;

// Used for both filling and looking up, so the two always agree: Waybill(5) is YT7000000000005.
std::wstring Waybill(int i)
{
    return L"YT" + std::to_wstring(7000000000000LL + i);
}

const std::filesystem::path& BenchFolder()
{
    static const std::filesystem::path folder = daxbench::ProcessTempFolder("dax-giftlist-bench");
    return folder;
}

// Opens and fills the database on the first call. A failed attempt is remembered in the static
// flag, so later calls throw again instead of trying once more on a half-filled database.
CGiftDB& GiftDB()
{
    static CGiftDB db;
    static const bool filled = [] {
        // Has to come before Open, which is given only a folder name.
        SetDatabaseRootFolder(BenchFolder());
        if (db.Open(L"tbgift", 102) != 1)
            return false;
        const wchar_t* states[] = {L"SUCCESSED", L"SUCCESSED", L"SUCCESSED", L"FAILED", L"NONE"};
        const wchar_t* provinces[] = {L"浙江省", L"北京", L"广东省", L"上海", L"四川省"};
        // Writes 20 transactions of 1,000 parcels; a negative result from one of them ends the
        // filling.
        for (int first = 0; first < kParcels; first += 1000) {
            std::string text = "begin;";
            for (int i = first; i < first + 1000; ++i) {
                GiftPackageRow row;
                row.express_code = L"YTO";
                // The remainders spread the values evenly: parcel 8 gets goods G1, price 158 and
                // entry 3 of both lists, so it is a failed one. Of all parcels, 12,000 succeeded,
                // 4,000 failed and 4,000 are at NONE.
                row.goods_code = L"G" + std::to_wstring(i % 7);
                row.express_name = L"圆通速递";
                row.goods_name = L"精美礼品" + std::to_wstring(i % 7);
                row.price = 150 + i % 300;
                row.seller_nick = L"某某旗舰店";
                row.buyer_nick = L"买家" + std::to_wstring(i);
                row.tids = std::to_wstring(3000000000000000000LL + i);
                row.receiver_city = L"杭州市";
                row.receiver_detail = L"文一西路" + std::to_wstring(i) + L"号";
                row.receiver_district = L"西湖区";
                row.receiver_provice = provinces[i % 5];
                row.receiver_town = L"蒋村街道";
                row.receiver_mobile = L"138" + std::to_wstring(10000000 + i);
                row.receiver_name = L"张三" + std::to_wstring(i);
                row.cp_code = L"YTO";
                row.waybill_code = Waybill(i);
                row.consign_status = states[i % 5];
                row.consign_time = L"2026-06-18 20:01:02";
                row.memo = L"发货成功";
                row.created = L"2026-06-18 19:00:00";
                text += WideToUtf8A(BuildGiftPackageInsertSql(L"", row)) + ";";
            }
            text += "commit;";
            if (db.ExecDML(text) < 0)
                return false;
        }
        return true;
    }();
    if (!filled)
        throw std::runtime_error("the gift database could not be filled");
    return db;
}

// Builds a quoted list without a trailing comma: 'YT7000000000000','YT7000000000002' and so on.
// Taking every second number spreads the 10,000 hits over the whole table.
GiftSearchParam Lookup()
{
    GiftSearchParam search = DefaultGiftSearchParam(50000);
    search.lookupKind = GiftLookupKind::Waybills;
    for (int i = 0; i < kLookedUp; ++i)
        search.lookupList += (i ? L",'" : L"'") + Waybill(i * 2) + L"'";
    return search;
}

// Opens the list on the default search; then loads `search` (when given) and
// measures from the request to the last of `rows` shown.
void RunListLoad(benchmark::State& state, const GiftSearchParam* search, size_t rows)
{
    // The list reaches the database through these services, so they are set before any list is
    // created. main() puts the defaults back at the end.
    GiftListServices services = DefaultGiftListServices();
    services.giftDB = [] { return static_cast<CUserDB*>(&GiftDB()); };
    SetGiftListServices(services);
    // Fills the database now; otherwise the first request would do it inside the measured time.
    GiftDB();
    double longestMs = 0;
    double firstRowsMs = 0;
    double requestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The counter is shared and would carry its value into the next iteration; zeroing it
        // gives each one the same start.
        CDReportDBViewBase::SharedRowCounter() = 0;
        auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 900));
        wxGUIEventLoop loop;
        wxEventLoopActivator activator(&loop);
        auto* list = new CGiftReportFrame;
        // Without a search of its own, creating the frame is the load
        // measured: it starts the default search.
        if (search)
            list->CreateFrame(frame, wxID_ANY);
        state.ResumeTiming();

        auto start = Clock::now();
        // Keeps the moment of the request, as start is reused for every dispatch round below.
        const auto requested = start;
        if (search)
            list->LoadRows(*search);
        else
            list->CreateFrame(frame, wxID_ANY);
        const Clock::duration request = Clock::now() - start;
        Clock::duration longest{};
        state.PauseTiming();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        state.ResumeTiming();
        // A reference to the live rows, so each pass of the loop sees the current size.
        const auto& shown = list->GetReportCtrl()->GetCore().GetRows();
        Clock::duration firstRows{};
        // The rows may all be there while the progress bar still shows, so both have to be
        // settled. There is no time limit: the argument rows must be exactly the number the load
        // delivers, or the loop does not end.
        while (shown.size() != rows || list->GetView()->GetProgressBar()->IsShown()) {
            start = Clock::now();
            wxTheApp->ProcessPendingEvents();
            // Waits up to about a millisecond when no event is there, so even an idle round can
            // count as that long in the longest block.
            loop.DispatchTimeout(1);
            longest = std::max(longest, Clock::now() - start);
            // A zero duration stands for "no rows seen yet", so the time is taken only once, after
            // the first round that leaves rows in the list.
            if (firstRows == Clock::duration{} && !shown.empty())
                firstRows = Clock::now() - requested;
        }

        state.PauseTiming();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(longest).count());
        requestMs = std::max(requestMs, std::chrono::duration<double, std::milli>(request).count());
        firstRowsMs =
            std::max(firstRowsMs, std::chrono::duration<double, std::milli>(firstRows).count());
        // wxWidgets delays the deletion of a frame until idle time. The rounds and ProcessIdle
        // carry it out here, untimed and while this loop is still active, so the old list does not
        // burden the next iteration.
        frame->Destroy();
        for (int i = 0; i < 5; ++i)
            loop.DispatchTimeout(1);
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    state.counters["first_rows_ms"] = firstRowsMs;
    state.counters["longest_ui_block_ms"] = longestMs;
    state.counters["request_ms"] = requestMs;
    state.SetItemsProcessed(state.iterations() * int64_t(rows));
}

void BM_GiftListDefaultSearch(benchmark::State& state)
{
    // The null search makes creating the frame the measured load, and the default search is
    // expected to show every parcel.
    RunListLoad(state, nullptr, kParcels);
}
BENCHMARK(BM_GiftListDefaultSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_GiftListWaybillLookup(benchmark::State& state)
{
    const GiftSearchParam search = Lookup();
    RunListLoad(state, &search, kLookedUp);
}
BENCHMARK(BM_GiftListWaybillLookup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Runs after the benchmarks, when no further list needs the bench database or its folder.
    return daxbench::RunBenchmarksInWxApp(argc, argv, [] {
        SetGiftListServices(DefaultGiftListServices());
        std::filesystem::remove_all(BenchFolder());
    });
}
