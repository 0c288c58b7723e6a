#pragma once

// CBuildPackageDlg ("审核打印内容", dialog 331): turns the packages prepared on
// the grouped-order list into one batch. It loads a row per package with its
// delivery check, counts down 30 seconds (any key or mouse press in the
// dialog stops the countdown), then builds: one e-waybill per package, each
// package stored whole, ending in an automatic close with OK or in the result
// report. The work is CPackageBatchBuild's, run on the dialog's worker (keys
// 258 load, 259 build); the worker reaches the window only through
// SendRecord and SendToWindow (progress steps are posted without waiting).
//
// The caller sets the template before ShowModal and reads the success count
// and the batch id afterwards. Esc never closes the dialog; the close box
// ends it with wxID_CANCEL once the package in hand is done.

#include "db/PackageInfoList.h"
#include "net/PlatformCallContext.h"
#include "packages/PackageBatchBuild.h"
#include "ui/DReportDlgBase.h"

#include <atomic>
#include <memory>
#include <wx/eventfilter.h>
#include <wx/timer.h>

class CMarkupStatic;
class CPackageReportCtrl;
class wxButton;
class wxTextCtrl;

class CBuildPackageDlg : public CDReportDlgBase, public IPackageBuildSink {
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

    CBuildPackageDlg(CPackageInfoList& packages, wxWindow* parent, CUserDB& db,
                     const PlatformCallContext& context = DefaultPlatformCallContext());
    ~CBuildPackageDlg() override;

    void SetTemplate(int id, const std::wstring& displayName);
    /// The countdown's tick period (1000 ms), for tests.
    void SetCountdownPeriod(int milliseconds) { m_countdownPeriod = milliseconds; }

    int GetSuccessCount() const { return m_build.GetSuccessCount(); }
    std::wstring GetBatchIdText() const { return m_build.GetBatchIdText(); }
    int GetState() const { return m_state.load(); }
    int GetCountdown() const { return m_countdown; }
    const CPackageBatchBuild& Run() const { return m_build; }

    // Controls, for tests and the acceptance driver's accessibility names.
    wxButton* GetButton() const { return m_button; }
    wxTextCtrl* GetBatchNameEdit() const { return m_batchName; }
    CMarkupStatic* GetStatusStatic() const { return m_status; }
    CPackageReportCtrl* GetPackageGrid() const { return m_packageGrid; }
    const std::wstring& GetStatusMarkup() const { return m_statusMarkup; }

    /// One tick of timer 3200.
    void OnCountdownTick();
    /// Button 1: start building, stop it, or close with OK.
    void OnBnClickedOk();

protected:
    void OnInitDialog() override;
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

    // IPackageBuildSink, worker thread.
    bool AddRow(CPackageInfo& package, const PackageRowState& state) override;
    void UpdateRow(size_t row, const PackageRowState& state) override;
    void SetStatus(const std::wstring& markup) override;
    void ShowReport(const std::wstring& markup) override;
    void ShowProgress(int range) override;
    void StepProgress() override;
    void HideProgress() override;
    void LoadFinished(PackageLoadOutcome outcome, const std::wstring& summaryMarkup) override;

private:
    /// Stops the countdown on any key or mouse press inside the dialog and
    /// swallows Esc there; other windows' events pass untouched.
    class CountdownFilter : public wxEventFilter {
    public:
        explicit CountdownFilter(CBuildPackageDlg& dialog) : m_dialog(dialog) {}
        int FilterEvent(wxEvent& event) override;

    private:
        CBuildPackageDlg& m_dialog;
    };

    void CreateReportCtrl();
    void StartBuild();
    void ApplyStatus(const std::wstring& markup);
    void PlaceProgressBar();
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    /// Runs call on the UI thread and waits (given up when the dialog closes).
    void OnWindow(std::function<void(CBuildPackageDlg&)> call);

    CPackageBatchBuild m_build;
    WindowLinkPtr m_link;
    std::atomic<int> m_state{Created};
    int m_countdown = kCountdownStart;
    int m_countdownPeriod = 1000;
    CStopEvent m_stop;
    std::wstring m_batchNameAtStart; ///< written before key 259 is posted
    wxTimer m_timer;
    std::unique_ptr<CountdownFilter> m_filter;
    wxButton* m_button = nullptr;
    wxTextCtrl* m_batchName = nullptr;
    CMarkupStatic* m_status = nullptr;
    CPackageReportCtrl* m_packageGrid = nullptr;
    std::wstring m_statusMarkup;
};
