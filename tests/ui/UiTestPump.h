#pragma once

// Event pumping for window tests: the GUI test main runs no event loop.

#include <chrono>
#include <functional>
#include <memory>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

namespace daxtest {

/// Dispatches events until done() or the time-out; returns done().
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    std::unique_ptr<wxGUIEventLoop> own;
    std::unique_ptr<wxEventLoopActivator> activator;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) {
        own = std::make_unique<wxGUIEventLoop>();
        activator = std::make_unique<wxEventLoopActivator>(own.get());
        loop = own.get();
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < end) {
        wxTheApp->ProcessPendingEvents();
        if (done())
            break;
        loop->DispatchTimeout(5);
    }
    return done();
}

/// Runs step every few milliseconds while a modal dialog runs; step returns
/// true when it is finished with the dialog.
class CModalDriver {
public:
    explicit CModalDriver(std::function<bool()> step) : m_step(std::move(step))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!m_done && m_step())
                m_done = true;
        });
        m_timer.Start(5);
    }
    ~CModalDriver() { m_timer.Stop(); }
    bool Done() const { return m_done; }

private:
    std::function<bool()> m_step;
    wxTimer m_timer;
    bool m_done = false;
};

} // namespace daxtest
