// Opening the condition editor on a large stored condition, measured on a
// real display (Xvfb): the time the UI thread is held from the dialog's
// creation until it is shown with every row, and closing it again.
// Own main(): wx must be running before the benchmarks.

#include "bench/WxBenchSession.h"
#include "search/ConditionItemsXml.h"
#include "search/ui/SearchOrderCustomParamDlg.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/treectrl.h>

namespace {

/// Rows: seller-nick check lists of all the nicks, value lists and numbers, in brackets of ten.
std::wstring StoredCondition(int rows, const std::vector<std::wstring>& nicks)
{
    CustomConditionItems items;
    for (int i = 0; i < rows; ++i) {
        const int relation = i == 0 ? kJoinerNone : kJoinerAnd;
        if (i % 10 == 0 && i + 9 < rows) {
            items.push_back({0, 0, kConditionBracketStart, kFieldBracketStart, relation, L"", {}});
            continue;
        }
        if (i % 10 == 9 && i >= 9) {
            items.push_back({0, 0, kConditionBracketEnd, kFieldBracketEnd, kJoinerNone, L"", {}});
            continue;
        }
        switch (i % 3) {
        case 0:
            items.push_back({0, 0, kConditionCheckList, 3, relation, L"包含", nicks});
            break;
        case 1:
            items.push_back({0, 0, kConditionEditList, 22, relation, L"包含", {L"急", L"快"}});
            break;
        default:
            items.push_back({0, 0, kConditionDigits, 10, relation, L">=", {L"2"}});
            break;
        }
    }
    return WriteConditionItems(items);
}

void PumpPending()
{
    wxGUIEventLoop loop;
    wxEventLoopActivator activator(&loop);
    wxTheApp->ProcessPendingEvents();
    while (loop.Pending())
        loop.Dispatch();
}

void BM_OpenStoredCondition(benchmark::State& state)
{
    std::vector<std::wstring> nicks;
    for (int i = 0; i < 100; ++i)
        nicks.push_back(L"店铺昵称" + std::to_wstring(i));
    const std::wstring xml = StoredCondition(static_cast<int>(state.range(0)), nicks);
    for (auto _ : state) {
        auto* dialog = new CSearchOrderCustomParamDlg(1, nullptr, nicks);
        dialog->SetXmlText(xml);
        dialog->Show();
        PumpPending();
        if (dialog->Grid()->GetCount() != static_cast<unsigned>(state.range(0)))
            state.SkipWithError("rows missing");
        state.PauseTiming();
        dialog->Destroy();
        PumpPending();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStoredCondition)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    daxbench::WxBenchSession wx(argc, argv);
    if (!wx.Started())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
