// The grid window with 50,000 records of 60 columns: populating, painting a
// screenful at the top, middle and end, and scrolling by a page.
#include "bench/ReportBenchRecords.h"
#include "ui/DReportCtrlBase.h"
#include "ui/DReportRows.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

void Pump()
{
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

struct GridWindow {
    GridWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 900));
        grid = new CDReportCtrlBase;
        grid->Create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(grid, 1, wxEXPAND);
        frame->SetSizer(sizer);
        int item = grid->GetFirstDataItemIndex();
        for (const std::wstring& caption : daxbench::ColumnCaptions())
            grid->AddColumn(std::make_unique<CDReportColumn>(item++, caption, 90));
        frame->Show();
        Pump();
    }
    ~GridWindow()
    {
        frame->Destroy();
        Pump();
    }
    void Fill()
    {
        grid->GetCore().ReserveRecords(daxbench::kRecordCount);
        for (int i = 0; i < daxbench::kRecordCount; ++i)
            grid->AddRecord(std::make_unique<daxtest::TextRecord>(L"k" + std::to_wstring(i),
                                                                  daxbench::RecordTexts(i)));
    }
    void Paint()
    {
        grid->GetRowsWindow()->Refresh();
        grid->GetRowsWindow()->Update();
    }
    wxFrame* frame;
    CDReportCtrlBase* grid;
};

GridWindow& Shared()
{
    static GridWindow* window = [] {
        auto* w = new GridWindow;
        w->Fill();
        w->grid->Populate();
        return w;
    }();
    return *window;
}

void BM_GridAddPopulateAndPaint(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<GridWindow>();
        state.ResumeTiming();
        window->Fill();
        window->grid->Populate();
        window->Paint();
        state.PauseTiming();
        window.reset(); // freeing the records is not part of it
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridAddPopulateAndPaint)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintScreenful(benchmark::State& state)
{
    GridWindow& window = Shared();
    window.grid->SetTopRowIndex(int(state.range(0)));
    window.Paint();
    const auto& rows = window.grid->GetCore().GetRows();
    // "painted" counts the iterations whose paint really ran: it writes the
    // row number of the top row, cleared before each one.
    CDReportRecordBase* top = rows[window.grid->GetTopRowIndex()].record;
    int painted = 0;
    for (auto _ : state) {
        top->m_rowNumber.SetCaption(L"");
        window.Paint();
        painted += !top->m_rowNumber.GetCaption().empty();
    }
    state.counters["painted"] = painted;
    state.counters["top"] = window.grid->GetTopRowIndex();
    state.counters["rows_on_screen"] = double(window.grid->GetRowsWindow()->GetVisibleRowsEnd() -
                                              window.grid->GetRowsWindow()->GetVisibleRowsBegin());
}
BENCHMARK(BM_PaintScreenful)->Arg(0)->Arg(25000)->Arg(49900)->Unit(benchmark::kMicrosecond);

void BM_ScrollByPage(benchmark::State& state)
{
    GridWindow& window = Shared();
    CDReportRows* rows = window.grid->GetRowsWindow();
    window.grid->SetTopRowIndex(int(state.range(0)));
    window.Paint();
    const auto& list = window.grid->GetCore().GetRows();
    bool down = true;
    int painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int page = int(rows->GetVisibleRowsEnd() - rows->GetVisibleRowsBegin());
        int next = std::clamp(window.grid->GetTopRowIndex() + (down ? page - 1 : 1 - page), 0,
                              int(list.size()) - 1);
        list[next].record->m_rowNumber.SetCaption(L"");
        state.ResumeTiming();
        rows->ScrollRowPages(down ? 1 : -1);
        rows->Update();
        state.PauseTiming();
        painted += !list[next].record->m_rowNumber.GetCaption().empty();
        down = !down;
        state.ResumeTiming();
    }
    state.counters["painted"] = painted;
}
BENCHMARK(BM_ScrollByPage)->Arg(0)->Arg(25000)->Arg(49800)->Unit(benchmark::kMicrosecond);

} // namespace
