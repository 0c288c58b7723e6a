// The scan window under a barcode reader (a window bench: run under Xvfb):
//   xvfb-run -a build/bench/shipping/dax_scan_window_bench
// 100 codes are typed 5 ms apart while each package's action window takes
// 200 ms to end. Every code must come out in the grid, in order, with
// "成功"; the counter "longest_ui_block_ms" is the longest the UI thread's
// events took (at most 100 ms).

#include "bench/WxBench.h"
#include "bench/shipping/LoopbackConsignmentWorld.h"
#include "common/ReportRecordItem.h"
#include "shipping/LogReportRecord.h"
#include "shipping/ui/ScanInputTextPackageDlg.h"
#include "ui/DReportCtrl.h"

#include <chrono>
#include <wx/dialog.h>
#include <wx/timer.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCodes = 100;

// An action window that ends with OK 200 ms after it is shown.
class SlowActionDlg : public wxDialog {
public:
    SlowActionDlg() : wxDialog(nullptr, wxID_ANY, L"动作"), m_timer(this)
    {
        Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
            event.Skip();
            if (event.IsShown())
                m_timer.StartOnce(200);
        });
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            SetReturnCode(wxID_OK);
            Hide();
        });
    }

private:
    wxTimer m_timer;
};

struct World : daxbench::LoopbackConsignmentWorld {
    World() : LoopbackConsignmentWorld("dax-scan-bench")
    {
        std::string sql = "begin transaction;";
        for (int i = 0; i < kCodes; ++i)
            sql += "insert into packageinfo(dbflag,type,batch_id,packagecode,waybill_code) "
                   "values(0,0,1,'P" +
                   std::to_string(i) + "','SC" + std::to_string(i) + "');";
        if (db.ExecDML(sql + "commit;") < 0)
            std::abort();
    }
};

void BM_ScansWhileActionsRun(benchmark::State& state)
{
    static World* world = new World;
    for (auto _ : state) {
        ScanWindowServices services;
        services.tradeDB = [] { return static_cast<CUserDB*>(&world->db); };
        services.makeConsignment = [](const std::wstring&) { return new SlowActionDlg; };
        auto* dialog = new CConsignmentScanInputTextDlg(nullptr, ScanCodeKind::WaybillCode,
                                                        std::move(services));
        dialog->Show();
        wxGUIEventLoop loop;
        int typed = 0;
        auto next = Clock::now();
        const auto longest = daxbench::DispatchUntil(loop, [&] {
            if (typed < kCodes && Clock::now() >= next) {
                dialog->Input()->SetValue(L"SC" + std::to_wstring(typed++));
                dialog->SubmitInput();
                next = Clock::now() + std::chrono::milliseconds(5);
            }
            return dialog->Grid()->GetCore().GetRecords().size() == size_t(kCodes);
        });
        const auto& records = dialog->Grid()->GetCore().GetRecords();
        for (int i = 0; i < kCodes; ++i) {
            const auto& row = static_cast<const CLogReportRecord&>(*records[i]);
            if (row.text.GetValue() != L"SC" + std::to_wstring(i) ||
                row.result.GetValue() != L"成功")
                state.SkipWithError("a scan was lost, failed or came out of order");
        }
        state.counters["longest_ui_block_ms"] =
            std::chrono::duration<double, std::milli>(longest).count();
        dialog->EndModal(wxID_CANCEL);
        dialog->Destroy();
        daxbench::DispatchUntil(loop, [] { return !wxTheApp->HasPendingEvents(); });
    }
}
BENCHMARK(BM_ScansWhileActionsRun)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    return daxbench::RunBenchmarksInWxApp(argc, argv);
}
