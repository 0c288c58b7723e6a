#pragma once

// CDownloadTradesDlg (dialog 360): downloads the trades of one shop or of
// all shops in a chosen status and creation range. The button starts a job
// on the dialog's worker (CTradeDownloader::RunRange) and, pressed again,
// asks it to stop. Running state: 0 idle, 1 running, 2 stop requested; the
// UI thread moves it 0->1->2, the end of the job back to 0.
//
// Threads: the controls are read on the UI thread when the job is started;
// the worker and the HTTP pool only queue log lines and progress, which the
// UI thread adds in bursts. Closing sets the stop event and joins the worker
// before any control goes.

#include "common/DoorbellQueue.h"
#include "common/OutputJob.h"
#include "common/WorkThread.h"
#include "net/PlatformCallContext.h"
#include "trades/DownloadRangeChoices.h"
#include "trades/TradeDownloader.h"
#include "ui/GaugeProgress.h"
#include "ui/ResizeDialog.h"
#include "ui/WindowCall.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>

class CDownloadTradesDlg : public CResizeDialog, public CWorkThread {
public:
    static constexpr int kDialogId = 360;
    static constexpr int kShopBoxId = 1007;
    static constexpr int kStatusBoxId = 1274;
    static constexpr int kFirstPresetId = 1275; ///< 1275-1282, in RangePreset order
    static constexpr int kStartDateId = 1283;
    static constexpr int kStartTimeId = 1284;
    static constexpr int kEndDateId = 1285;
    static constexpr int kEndTimeId = 1286;
    static constexpr int kProgressBarId = 1287;
    static constexpr int kStartStopId = 1288;
    static constexpr int kLogId = 1289;

    using ShopSource = std::function<std::vector<std::wstring>()>;

    /// shops: the active trade shops, asked when the dialog opens and again
    /// when "全部" is downloaded.
    explicit CDownloadTradesDlg(
        wxWindow* parent, const PlatformCallContext& context = DefaultPlatformCallContext(),
        PlatformClock now = PlatformNow, ShopSource shops = [] { return ActiveTradeShopNicks(); });
    ~CDownloadTradesDlg() override;

    /// Button 1288.
    void OnStartStop();
    int RunningState() const { return m_state.load(); }

    // What tests look at.
    wxChoice* ShopBox() const { return m_shopBox; }
    wxChoice* StatusBox() const { return m_statusBox; }
    wxRadioButton* PresetRadio(RangePreset preset) const
    {
        return m_presets[static_cast<int>(preset)];
    }
    wxDatePickerCtrl* StartDate() const { return m_startDate; }
    wxTimePickerCtrl* StartTime() const { return m_startTime; }
    wxDatePickerCtrl* EndDate() const { return m_endDate; }
    wxTimePickerCtrl* EndTime() const { return m_endTime; }
    wxGauge* ProgressBar() const { return m_progressBar; }
    wxButton* StartStopButton() const { return m_startStop; }
    wxTextCtrl* LogText() const { return m_log; }

protected:
    void OnInitDialog() override;
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

private:
    // The job's input, taken from the controls when it is started.
    struct Request {
        std::vector<std::wstring> shops;
        TradeListQuery query;
    };
    class Sink : public IJobSink {
    public:
        explicit Sink(CDownloadTradesDlg& dialog) : m_dialog(dialog) {}
        void Log(LogSeverity severity, std::wstring text) override;
        void SetStatus(int, std::wstring) override {}

    private:
        CDownloadTradesDlg& m_dialog;
    };

    void CreateControls();
    Request ReadRequest() const;
    std::wstring PickedTime(wxDatePickerCtrl* date, wxTimePickerCtrl* time) const;
    void AppendLine(std::wstring text);
    void DrainLog();
    void OnJobEnded();
    void StopJob();

    const PlatformCallContext& m_context;
    PlatformClock m_now;
    ShopSource m_shopSource;
    WindowLinkPtr m_link;
    ManualResetEvent m_stop;
    std::atomic<int> m_state{0};
    bool m_allShops = false;
    Request m_request; // written by the UI thread before the job is posted
    CDoorbellQueue<std::wstring> m_pending;
    Sink m_sink{*this};

    wxChoice* m_shopBox = nullptr;
    wxChoice* m_statusBox = nullptr;
    wxRadioButton* m_presets[kRangePresetCount] = {};
    wxDatePickerCtrl* m_startDate = nullptr;
    wxTimePickerCtrl* m_startTime = nullptr;
    wxDatePickerCtrl* m_endDate = nullptr;
    wxTimePickerCtrl* m_endTime = nullptr;
    wxGauge* m_progressBar = nullptr;
    wxButton* m_startStop = nullptr;
    wxTextCtrl* m_log = nullptr;
    std::unique_ptr<CGaugeProgress> m_progress;
    std::unique_ptr<CTradeDownloader> m_downloader;
};
