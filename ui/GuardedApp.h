#pragma once

// The application's one exception boundary. An exception that leaves an
// event handler, a timer or a CallAfter reaches wx's main loop: it is logged
// with the event that was being handled, told to the seller in one box
// ("操作失败：" and its text), and the loop goes on. Databases keep what their
// last commit left. Workers catch their own exceptions; signals keep the
// crash report.

#include <functional>
#include <wx/app.h>

class CGuardedApp : public wxApp {
public:
    /// Shows the failure to the seller; a message box unless replaced.
    using FailureBox = std::function<void(const wxString& text)>;

    CGuardedApp();

    void SetFailureBox(FailureBox box) { m_failureBox = std::move(box); }

    /// Toolkit callbacks (clicks, timers) reach this through wx.
    bool OnExceptionInMainLoop() override;
    /// Queued events (CallAfter, posted events) leave wx's dispatch with
    /// their exception: each is reported here and the queue goes on.
    void ProcessPendingEvents() override;
    /// An exception that still reached the start-up or the end of the loop:
    /// logged and told instead of the toolkit's termination.
    void OnUnhandledException() override;
    int FilterEvent(wxEvent& event) override;

private:
    void Report();

    FailureBox m_failureBox;
    bool m_showingFailure = false;
};
