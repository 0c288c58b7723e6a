#pragma once

// Crossing from a worker thread to a window. Every worker that talks to a
// window uses these two primitives:
//   SendToWindow  runs a call on the UI thread and waits for it (the old
//                 synchronous send); the wait also ends when the given stop
//                 event is set or the window is gone;
//   PostToWindow  queues a call and returns at once (the old posted message).
// Calls travel through the application object's queue, in order, and check on
// the UI thread that their window still exists (wxWeakRef), so a call queued
// for a destroyed window is dropped. Payloads are plain values and
// std::wstring, copied into the call; convert to wxString on the UI thread.
//
// Window notifications keep their numbers (common/WindowMessages.h): a window
// Binds DAX_EVT_WINDOW_MESSAGE and answers the numbers it knows.

#include "common/StopEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <wx/event.h>
#include <wx/weakref.h>
#include <wx/window.h>

/// A window's address for other threads. Create it on the UI thread (the
/// window does, in its constructor); copies may travel to any thread, but only
/// the UI thread looks at the window behind it.
class CWindowLink {
public:
    static std::shared_ptr<const CWindowLink> Create(wxWindow* window);
    /// The window, or null once it is destroyed. UI thread only.
    wxWindow* Get() const { return m_window.get(); }

private:
    explicit CWindowLink(wxWindow* window) : m_window(window) {}
    wxWeakRef<wxWindow> m_window;
};
using WindowLinkPtr = std::shared_ptr<const CWindowLink>;

/// Runs call with the window on the UI thread and waits for its result. On the
/// UI thread it runs at once. Empty when the window is gone, when there is no
/// application object, or when stop was set before the call ran (the call may
/// still run later: it owns copies of everything it uses).
std::optional<long> SendToWindow(const WindowLinkPtr& link, std::function<long(wxWindow&)> call,
                                 const CStopEvent* stop);

/// Queues call for the window's UI thread without waiting (from the UI thread
/// too: it then runs after the current event).
void PostToWindow(const WindowLinkPtr& link, std::function<void(wxWindow&)> call);

/// A numbered notification for a window, with the program's parameters.
class CWindowMessageEvent : public wxEvent {
public:
    CWindowMessageEvent(unsigned message = 0, std::uintptr_t wParam = 0, std::intptr_t lParam = 0,
                        std::wstring text = {});
    wxEvent* Clone() const override { return new CWindowMessageEvent(*this); }

    unsigned Message() const { return m_message; }
    std::uintptr_t WParam() const { return m_wParam; }
    std::intptr_t LParam() const { return m_lParam; }
    const std::wstring& Text() const { return m_text; }
    void SetResult(long result) { m_result = result; }
    long Result() const { return m_result; }

private:
    unsigned m_message;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
    std::wstring m_text;
    long m_result = 0;
};

wxDECLARE_EVENT(DAX_EVT_WINDOW_MESSAGE, CWindowMessageEvent);

/// Delivers a notification to a window on the UI thread; returns its result.
long DeliverWindowMessage(wxWindow& window, CWindowMessageEvent& message);

/// SendToWindow of a numbered notification.
std::optional<long> SendWindowMessage(const WindowLinkPtr& link, unsigned message,
                                      std::uintptr_t wParam, std::intptr_t lParam,
                                      std::wstring text, const CStopEvent* stop);
/// PostToWindow of a numbered notification.
void PostWindowMessage(const WindowLinkPtr& link, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam, std::wstring text = {});

/// Lets CWorkThread::Stop on the UI thread keep dispatching window events, so
/// a worker blocked in SendToWindow can finish. Idempotent; UI thread.
void InstallUiStopPump();
