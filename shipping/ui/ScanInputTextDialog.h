#pragma once

// CScanInputTextDialog: the scan window base. The user (or a barcode reader,
// which types the code and Enter) enters a text in input 1226; Enter queues
// it for the window's worker, which processes the texts one at a time in the
// order submitted (ProcessInput) and lists each outcome in the result grid.
// The input keeps the focus and stays usable while an item is processed, so
// scans queue up.
//
// The window runs its own modal loop with the other windows disabled rather
// than a toolkit-modal one: a toolkit grab would keep the action windows it
// opens meanwhile from being used.
//
// Threads: the controls belong to the UI thread. ProcessInput runs on the
// worker and reaches the window only through the IScanView calls, which wait
// for the UI thread (or the end of the window). The window owns its worker
// and joins it when its loop ends or it is destroyed.

#include "common/ManualResetEvent.h"
#include "common/WorkThread.h"
#include "shipping/ScanInput.h"
#include "ui/ResizeDialog.h"
#include "ui/WindowCall.h"

#include <atomic>
#include <string>
#include <wx/stattext.h>
#include <wx/textctrl.h>

class CDReportCtrl;
class CDStatusBar;
class wxGUIEventLoop;

class CScanInputTextDialog : public CResizeDialog, public CWorkThread, protected IScanView {
public:
    static constexpr int kInputId = 1226;
    static constexpr int kPromptId = 1227;
    static constexpr int kMessageId = 1235;
    static constexpr int kFrameId = 1238;
    static constexpr int kGridId = 1239;

    CScanInputTextDialog(wxWindow* parent, std::wstring title);
    ~CScanInputTextDialog() override;

    int ShowModal() override;
    void EndModal(int code) override;
    bool IsModal() const override;

    /// Enter in the input: checks the text and queues it for the worker.
    void SubmitInput();

    wxTextCtrl* Input() const { return m_input; }
    wxStaticText* Prompt() const { return m_prompt; }
    wxTextCtrl* MessageBox() const { return m_message; }
    CDReportCtrl* Grid() const { return m_grid; }
    CDStatusBar* StatusBar() const { return m_statusBar; }
    const CScanSubmitRule& SubmitRule() const { return m_rule; }
    /// Texts queued and not yet processed.
    int PendingCount() const { return m_pending.load(); }

protected:
    void OnInitDialog() override;
    /// Worker: processes one text; non-zero makes it the last processed text.
    virtual int ProcessInput(const std::wstring& text) { return 0; }
    /// Before OnInitDialog: the text left of the input.
    void SetPromptText(std::wstring text) { m_promptText = std::move(text); }

    // IScanView, from the worker.
    void ShowStatus(const std::wstring& text) override;
    void ShowMessage(const std::wstring& text) override;
    void AddResultRow(const ScanResultRow& row) override;

    const WindowLinkPtr& Link() const { return m_link; }
    /// Set once the window is ending: waits of the worker give up.
    const CStopEvent& Closing() const { return m_closing; }
    /// UI thread: what the message edit shows.
    void SetMessageText(const std::wstring& text);
    /// Drops the texts still queued and joins the worker; derived
    /// destructors call it before their members go.
    void EndWorker();

private:
    void DoWork(std::uintptr_t key, std::uint32_t bytes, void* overlapped) override;
    void OnCharHook(wxKeyEvent& event);

    std::wstring m_title;
    std::wstring m_promptText;
    CScanSubmitRule m_rule;
    WindowLinkPtr m_link;
    CStopEvent m_closing;
    std::atomic<int> m_pending{0};
    wxGUIEventLoop* m_loop = nullptr;
    wxStaticText* m_prompt = nullptr;
    wxTextCtrl* m_input = nullptr;
    wxTextCtrl* m_message = nullptr;
    wxWindow* m_frame = nullptr;
    CDReportCtrl* m_grid = nullptr;
    CDStatusBar* m_statusBar = nullptr;
};
