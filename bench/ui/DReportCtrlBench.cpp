// The grid window with 50,000 records of 60 columns: populating, painting a
// screenful at the top, middle and end, and scrolling by a page; and adding,
// populating and painting them against a virtual wxListCtrl over the same
// texts, side by side (time ratio: grid / list, at most 1). Both take the
// texts as read rows, made once before the rounds, and keep their own copy.
#include "bench/AlternatedRounds.h"
#include "bench/ReportBenchRecords.h"
#include "ui/DReportCtrlBase.h"
#include "ui/DReportRows.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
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
    /// Lean records, as the lists keep their rows, or records of whole items.
    void Fill(bool lean = true) { daxbench::FillRecords(grid->GetCore(), lean); }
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
    state.SetLabel(state.range(0) ? "lean records" : "records of whole items");
    daxbench::AllRecordTexts(); // read before the rounds
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<GridWindow>();
        state.ResumeTiming();
        window->Fill(state.range(0) != 0);
        window->grid->Populate();
        window->Paint();
        state.PauseTiming();
        window.reset(); // freeing the records is not part of it
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridAddPopulateAndPaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: a virtual list control drawing the same texts, kept as the
// rows' strings, on the same frame size.
class VirtualTextList : public wxListCtrl {
public:
    explicit VirtualTextList(wxWindow* parent)
        : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_VIRTUAL)
    {
        long column = 0;
        for (const std::wstring& caption : daxbench::ColumnCaptions())
            InsertColumn(column++, wxString(caption), wxLIST_FORMAT_LEFT, 90);
    }
    void Fill()
    {
        m_rows.reserve(daxbench::kRecordCount);
        for (const std::vector<std::wstring>& texts : daxbench::AllRecordTexts().texts)
            m_rows.push_back(texts);
        SetItemCount(long(m_rows.size()));
    }

private:
    wxString OnGetItemText(long item, long column) const override
    {
        ++textsAsked;
        return wxString(m_rows[size_t(item)][size_t(column)]);
    }
    std::vector<std::vector<std::wstring>> m_rows;

public:
    mutable long textsAsked = 0;
};

struct ListWindow {
    ListWindow()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(1400, 900));
        list = new VirtualTextList(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(list, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        Pump();
    }
    ~ListWindow()
    {
        frame->Destroy();
        Pump();
    }
    wxFrame* frame;
    VirtualTextList* list;
};

void BM_GridAgainstVirtualList(benchmark::State& state)
{
    const int rounds = int(state.range(0));
    daxbench::AllRecordTexts(); // read before the rounds
    for (auto _ : state) {
        state.PauseTiming();
        // Windows are made before and destroyed after the rounds: not measured.
        std::vector<std::unique_ptr<GridWindow>> grids;
        std::vector<std::unique_ptr<ListWindow>> lists;
        for (int round = 0; round < rounds; ++round) {
            grids.push_back(std::make_unique<GridWindow>());
            lists.push_back(std::make_unique<ListWindow>());
        }
        size_t nextGrid = 0;
        size_t nextList = 0;
        daxbench::AlternatedRounds side;
        side.Run(
            rounds,
            [&] {
                GridWindow& window = *grids[nextGrid++];
                window.Fill();
                window.grid->Populate();
                wxTheApp->ProcessIdle();
                window.Paint();
                return window.grid->GetCore().GetRows().size() == size_t(daxbench::kRecordCount);
            },
            [&] {
                ListWindow& window = *lists[nextList++];
                window.list->Fill();
                // The generic list lays its rows out when idle, then paints.
                wxTheApp->ProcessIdle();
                window.list->Refresh();
                window.list->Update();
                return window.list->textsAsked > 0;
            });
        side.Report(state, "grid_over_list", daxbench::AlternatedRounds::Ratio::kTime);
        grids.clear();
        lists.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GridAgainstVirtualList)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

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
