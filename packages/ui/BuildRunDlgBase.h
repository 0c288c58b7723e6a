#pragma once

// CBuildRunDlgBase: what the two builder dialogs on dialog 331 ("审核打印内容")
// share: the layout (status markup 1202, label 1203 and edit 1200, the grid
// 1205, button 1, progress bar 1222), the state word, the 30-second
// countdown that any key or mouse press in the dialog stops, the button's
// start / stop / close, and the status, report and progress calls of the
// builders' worker (IBuildRunSink). The derived dialog creates its grid,
// adds its rows and runs its builder's load (key 258) and build (key 259).
//
// Threads: the worker reaches the window only through SendToWindow (OnWindow)
// and PostToWindow; everything else is UI thread. Esc never closes the
// dialog; the close box ends it with wxID_CANCEL once the row in hand is done.

#include "packages/BuildRunSink.h"
#include "ui/DReportDlgBase.h"

#include <atomic>
#include <functional>
#include <memory>
#include <wx/eventfilter.h>
#include <wx/timer.h>

class CMarkupStatic;
class wxButton;
class wxTextCtrl;

class CBuildRunDlgBase : public CDReportDlgBase, public virtual IBuildRunSink {
public:
    static constexpr int kDialogId = 331;
    static constexpr int kButtonId = 1;
    static constexpr int kBatchNameId = 1200;
    static constexpr int kStatusId = 1202;
    static constexpr int kLabelId = 1203;
    static constexpr int kProgressId = 1222;
    static constexpr int kCountdownTimerId = 3200;
    static constexpr int kCountdownStart = 30;

    /// States of the run, written by both threads with exchanges.
    enum State { Created = 0, LoadPosted, Loading, Loaded, Building, Done };

    explicit CBuildRunDlgBase(wxWindow* parent);
    ~CBuildRunDlgBase() override;

    /// The countdown's tick period (1000 ms), for tests.
    void SetCountdownPeriod(int milliseconds) { m_countdownPeriod = milliseconds; }
    int GetState() const { return m_state.load(); }
    int GetCountdown() const { return m_countdown; }

    // Controls, for tests and the acceptance driver's accessibility names.
    wxButton* GetButton() const { return m_button; }
    wxTextCtrl* GetBatchNameEdit() const { return m_batchName; }
    CMarkupStatic* GetStatusStatic() const { return m_status; }
    const std::wstring& GetStatusMarkup() const { return m_statusMarkup; }

    /// One tick of timer 3200.
    void OnCountdownTick();
    /// Button 1: start building, stop it, or close with OK.
    void OnBnClickedOk();

    // IBuildRunSink, worker thread.
    void SetStatus(const std::wstring& markup) override;
    void ShowReport(const std::wstring& markup) override;
    void ShowProgress(int range) override;
    void StepProgress() override;
    void HideProgress() override;
    void LoadFinished(PackageLoadOutcome outcome, const std::wstring& summaryMarkup) override;

protected:
    /// Lays out the controls around the grid (a child of this dialog, made
    /// by the derived dialog), runs the base initialisation (which starts
    /// the worker) and installs the countdown's event filter.
    void CreateLayout(CDReportCtrl* grid);
    /// Resets the stop event and posts the load (key 258).
    void PostLoad();
    void ApplyStatus(const std::wstring& markup);
    /// Runs call on the UI thread and waits (given up when the dialog closes).
    void OnWindow(std::function<void(CBuildRunDlgBase&)> call);
    /// Redraws a changed row: the rows are rebuilt only when its preview line
    /// came or went, since that changes the row's height.
    static void RefreshRow(CDReportCtrl& grid, bool previewChanged);

    /// Worker: key 258.
    virtual void RunLoad() = 0;
    /// Worker: key 259; true closes the dialog with OK.
    virtual bool RunBuild() = 0;
    /// UI thread, before key 259 is posted.
    virtual void OnStartBuild() {}
    /// The report shown when every row loaded but there is nothing to build with.
    virtual std::wstring NoTemplateReport() const { return {}; }

    const CStopEvent& StopEvent() const { return m_stop; }
    /// Stops the timer and the worker (after the row in hand); derived
    /// destructors call it before the members their jobs use go.
    void StopRun();

private:
    /// Stops the countdown on any key or mouse press inside the dialog and
    /// swallows Esc there; other windows' events pass untouched.
    class CountdownFilter : public wxEventFilter {
    public:
        explicit CountdownFilter(CBuildRunDlgBase& dialog) : m_dialog(dialog) {}
        int FilterEvent(wxEvent& event) override;

    private:
        CBuildRunDlgBase& m_dialog;
    };

    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;
    void StartBuild();
    void PlaceProgressBar();
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);

    WindowLinkPtr m_link;
    std::atomic<int> m_state{Created};
    int m_countdown = kCountdownStart;
    int m_countdownPeriod = 1000;
    CStopEvent m_stop;
    wxTimer m_timer;
    std::unique_ptr<CountdownFilter> m_filter;
    wxButton* m_button = nullptr;
    wxTextCtrl* m_batchName = nullptr;
    CMarkupStatic* m_status = nullptr;
    CDReportCtrl* m_grid = nullptr;
    std::wstring m_statusMarkup;
};
