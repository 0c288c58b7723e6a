// A log list of 100,000 lines as an output dialog fills it: adding, the
// first paint, resizing (every line measured again) and scrolling.
#include "ui/MarkupListCtrl.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

namespace {

// Both the fill loop and the wrap in BM_Scroll use this count, so the rows that are scrolled to
// exist.
constexpr int kLines = 100000;

std::wstring LogLine(int i)
{
    std::wstring text = L"订单 " + std::to_wstring(3000000000LL + i) + L" 发货成功，运单号 SF" +
                        std::to_wstring(1000000 + i) + L"，物流公司 顺丰速运";
    // Two text styles are mixed in the list: i = 20 gives the large bold red failure line, i = 21
    // to 29 the plain one.
    if (i % 10 == 0)
        return L"<Border><StackPanel><TextBlock TextWrapping='Wrap' FontSize='16' Background='Red' "
               L"FontWeight='Bold'>" +
               text + L" 失败：session 过期</TextBlock></StackPanel></Border>";
    return L"<Border><StackPanel><TextBlock TextWrapping='Wrap'>" + text +
           L"</TextBlock></StackPanel></Border>";
}

// Counts the items drawn, to show that a paint draws the visible ones only.
class CountingList : public CMarkupListCtrl {
public:
    using CMarkupListCtrl::CMarkupListCtrl;
    // Mutable because OnDrawItem is const. The class never zeroes it; a benchmark that wants one
    // paint's count has to do so.
    mutable int drawn = 0;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override
    {
        ++drawn;
        CMarkupListCtrl::OnDrawItem(dc, rect, n);
    }
};

void Pump()
{
    // A fixed number of rounds, at least 10 ms of sleep in all, which waits for no particular
    // event. Passing true lets a nested yield return quietly.
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
}

struct ListWindow {
    ListWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "log", wxDefaultPosition, wxSize(800, 600));
        list = new CountingList(frame, 1022, wxPoint(0, 0), wxSize(780, 560));
        frame->Show();
        Pump();
    }
    ~ListWindow()
    {
        // wx deletes a top-level window later, from its idle handling, so the pump must follow.
        // The list is the frame's child and goes with it.
        frame->Destroy();
        Pump();
    }
    void Fill()
    {
        for (int i = 0; i < kLines; ++i)
            list->AddMarkupString(LogLine(i));
    }
    void Paint()
    {
        // Refresh only marks the area as stale; Update paints it before returning, which keeps the
        // drawing inside the timed part.
        list->Refresh();
        list->Update();
    }
    wxFrame* frame;
    CountingList* list;
};

void BM_AddLines(benchmark::State& state)
{
    for (auto _ : state) {
        // Window creation and destruction lie inside the timed loop, so they are part of the
        // result.
        ListWindow window;
        window.Fill();
        benchmark::DoNotOptimize(window.list->GetCount());
    }
}

void BM_FirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // On the heap, so that reset() can tear the window down while the timer is paused.
        auto window = std::make_unique<ListWindow>();
        window->Fill();
        Pump();
        // Showing and pumping may have drawn items already; from here the count belongs to the
        // timed paint alone.
        window->list->drawn = 0;
        state.ResumeTiming();
        window->Paint();
        state.PauseTiming();
        state.counters["items_drawn"] = window->list->drawn;
        window.reset();
        state.ResumeTiming();
    }
}

void BM_Resize(benchmark::State& state)
{
    ListWindow window;
    window.Fill();
    window.Paint();
    int width = 780;
    for (auto _ : state) {
        // Alternates 780, 420, 780, so that each iteration really changes the width.
        width = width == 780 ? 420 : 780;
        window.list->SetSize(width, 560);
        Pump();
        window.Paint();
    }
    state.counters["items_drawn"] = window.list->drawn;
}

void BM_Scroll(benchmark::State& state)
{
    ListWindow window;
    window.Fill();
    window.Paint();
    size_t row = 0;
    for (auto _ : state) {
        // Steps 997 rows ahead: 997, 1994 and so on up to 49850 after the 50 registered
        // iterations.
        row = (row + 997) % kLines;
        window.list->ScrollToRow(row);
        window.Paint();
    }
}

} // namespace

BENCHMARK(BM_AddLines)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Resize)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_Scroll)->Unit(benchmark::kMillisecond)->Iterations(50);
