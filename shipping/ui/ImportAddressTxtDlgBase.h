#pragma once

// CImportAddressTxtDlgBase: imports receivers for supplementary orders. The
// user picks a text file of one receiver per line; job 258 (worker) sends
// each line to the address parser and lists the accepted receivers, which
// can be corrected in place; "开始补单" runs job 259, the derived dialog's
// task over the list (BeforeProcessRecords, ProcessRecords,
// AfterProcessRecords), after which the button reads "关闭" and ends the
// dialog with OK. The base has no task of its own.
//
// Threads: the widgets and the list's records belong to the UI thread. The
// worker reaches them only through calls run there (RunOnWindow, AppendLog,
// the records it adds), so a cell being edited is never read half-changed.
// The run state is shared atomically. Closing the dialog stops the worker
// and abandons a platform call in flight (CloseEvent); "停止" lets the
// current row finish.

#include "common/ManualResetEvent.h"
#include "shipping/AddressFileImport.h"
#include "ui/DReportDlgBase.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>
#include <wx/timer.h>

class CAddressReportCtrl;
class wxButton;
class wxStaticText;
class wxTextCtrl;

class CImportAddressTxtDlgBase : public CDReportDlgBase, private IAddressImportSink {
public:
    static constexpr int kDialogId = 368;
    static constexpr int kStartId = 1;
    static constexpr int kPathId = 1233;
    static constexpr int kImportId = 1320;
    static constexpr int kFormatNoteId = 1349;
    static constexpr int kLogId = 1327;

    enum RunState : int {
        kIdle = 1,
        kLoading = 2,
        kLoaded = 3,
        kRunning = 4,
        kFinished = 5,
        kReadyToClose = 6,
    };

    /// Shows a message box: the text and the wx icon flag (UI thread).
    using MessageFn = std::function<void(const std::wstring& text, long icon)>;
    /// The open-file dialog: the chosen path, empty when cancelled.
    using ChooseFileFn = std::function<std::wstring()>;

    explicit CImportAddressTxtDlgBase(wxWindow* parent);
    ~CImportAddressTxtDlgBase() override;

    void EndModal(int code) override;
    bool Destroy() override;

    /// Replace the message boxes, the open-file dialog and the parser (tests do).
    void SetMessageFunction(MessageFn show) { m_showMessage = std::move(show); }
    void SetChooseFileFunction(ChooseFileFn choose) { m_chooseFile = std::move(choose); }
    void SetAddressParser(AddressParseFn parse) { m_parse = std::move(parse); }

    int GetRunState() const { return m_runState.load(); }
    wxButton* StartButton() const { return m_start; }
    wxButton* ImportButton() const { return m_import; }
    wxTextCtrl* PathBox() const { return m_path; }
    wxTextCtrl* LogBox() const { return m_log; }
    CAddressReportCtrl* List() const { return m_list; }
    /// The list's records in list order (UI thread).
    std::vector<CImportAddressRecord*> Records() const;

    /// Appends text at the end of the log; from any thread. Lines arrive in
    /// order and show within a tenth of a second.
    virtual void AppendLog(const std::wstring& text);
    /// Shows the queued log text and list changes now (UI thread).
    void FlushLog();

    // Command handlers (UI thread).
    virtual void OnStartStop();
    void OnImportFile();

protected:
    void OnInitDialog() override;
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;

    /// The task's hooks, on the worker, in this order; empty here.
    virtual void BeforeProcessRecords() {}
    virtual void ProcessRecords() {}
    virtual void AfterProcessRecords() {}

    /// Worker: runs call on the UI thread and waits; false when the dialog closes.
    bool RunOnWindow(std::function<void(CImportAddressTxtDlgBase&)> call);
    /// Worker: a message box shown for the worker; it waits for the answer.
    void ShowBoxFromWorker(const std::wstring& text, long icon);
    void ShowBox(const std::wstring& text, long icon);
    /// UI thread: the list's cells changed; they are drawn with the next
    /// log lines, so a fast run does not redraw the list row by row.
    void RedrawListSoon();

    /// "停止" was pressed during the run.
    const ManualResetEvent& StopEvent() const { return m_stop; }
    /// The same, for a task's calls that end early when it is set.
    ManualResetEvent& StopEvent() { return m_stop; }
    /// Set when the dialog closes; the task's platform calls end with it.
    ManualResetEvent* CloseEvent() { return &m_close; }

private:
    bool AddRecord(std::unique_ptr<CImportAddressRecord> record) override;
    void LoadFile();
    void RunTask();
    void FinishRun();
    void ClearLog();
    /// The log text and list changes shown a moment later come in at once.
    void ScheduleRedraw();
    void Redraw();

    WindowLinkPtr m_link;
    MessageFn m_showMessage;
    ChooseFileFn m_chooseFile;
    AddressParseFn m_parse;
    std::wstring m_filePath; // UI thread while idle; the load job reads it
    std::atomic<int> m_runState{kIdle};
    ManualResetEvent m_stop;
    ManualResetEvent m_close;
    std::mutex m_logMutex;
    std::wstring m_pendingLog;  // log text not shown yet
    bool m_logDoorbell = false; // a redraw is queued
    bool m_listChanged = false;
    wxTimer m_redrawTimer;
    static constexpr int kRedrawDelayMs = 100;

    wxButton* m_start = nullptr;
    wxButton* m_import = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxStaticText* m_formatNote = nullptr;
    wxTextCtrl* m_log = nullptr;
    CAddressReportCtrl* m_list = nullptr;
};
