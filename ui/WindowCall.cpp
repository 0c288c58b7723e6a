#include "ui/WindowCall.h"

#include "common/WorkThread.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>

wxDEFINE_EVENT(DAX_EVT_WINDOW_MESSAGE, CWindowMessageEvent);

std::shared_ptr<const CWindowLink> CWindowLink::Create(wxWindow* window)
{
    return std::shared_ptr<const CWindowLink>(new CWindowLink(window));
}

std::optional<long> SendToWindow(const WindowLinkPtr& link, std::function<long(wxWindow&)> call,
                                 const CStopEvent* stop)
{
    if (!link || !wxTheApp)
        return std::nullopt;
    if (wxThread::IsMain()) {
        wxWindow* window = link->Get();
        if (!window)
            return std::nullopt;
        return call(*window);
    }
    auto completion = std::make_shared<CCompletion>();
    // The call runs on the application object, not on the window: a window's
    // own queue is discarded with it, and the waiting worker would never hear.
    wxTheApp->CallAfter([link, call = std::move(call), completion] {
        if (wxWindow* window = link->Get())
            completion->Complete(call(*window));
        else
            completion->OnGone();
    });
    if (!completion->Wait(stop) || completion->Gone())
        return std::nullopt;
    return completion->Result();
}

void PostToWindow(const WindowLinkPtr& link, std::function<void(wxWindow&)> call)
{
    if (!link || !wxTheApp)
        return;
    wxTheApp->CallAfter([link, call = std::move(call)] {
        if (wxWindow* window = link->Get())
            call(*window);
    });
}

CWindowMessageEvent::CWindowMessageEvent(unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam, std::wstring text)
    : wxEvent(0, DAX_EVT_WINDOW_MESSAGE), m_message(message), m_wParam(wParam), m_lParam(lParam),
      m_text(std::move(text))
{
}

long DeliverWindowMessage(wxWindow& window, CWindowMessageEvent& message)
{
    window.GetEventHandler()->ProcessEvent(message);
    return message.Result();
}

std::optional<long> SendWindowMessage(const WindowLinkPtr& link, unsigned message,
                                      std::uintptr_t wParam, std::intptr_t lParam,
                                      std::wstring text, const CStopEvent* stop)
{
    return SendToWindow(
        link,
        [message, wParam, lParam, text = std::move(text)](wxWindow& window) {
            CWindowMessageEvent event(message, wParam, lParam, text);
            return DeliverWindowMessage(window, event);
        },
        stop);
}

void PostWindowMessage(const WindowLinkPtr& link, unsigned message, std::uintptr_t wParam,
                       std::intptr_t lParam, std::wstring text)
{
    PostToWindow(link, [message, wParam, lParam, text = std::move(text)](wxWindow& window) {
        CWindowMessageEvent event(message, wParam, lParam, text);
        DeliverWindowMessage(window, event);
    });
}

namespace {

class CUiStopPump : public IStopPump {
public:
    bool IsPumpThread() const override { return wxThread::IsMain() && wxTheApp; }

    void PumpUntil(const std::function<bool()>& done) override
    {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        // Outside any running loop (start-up, shut-down, tests) a loop of our
        // own dispatches the events.
        std::unique_ptr<wxGUIEventLoop> ownLoop;
        std::unique_ptr<wxEventLoopActivator> activator;
        if (!loop) {
            ownLoop = std::make_unique<wxGUIEventLoop>();
            activator = std::make_unique<wxEventLoopActivator>(ownLoop.get());
            loop = ownLoop.get();
        }
        while (!done()) {
            wxTheApp->ProcessPendingEvents();
            if (done())
                break;
            // The worker's end wakes the loop; the time-out is only a safety
            // net. When the loop was asked to quit it dispatches no more: the
            // caller then joins plainly, which is safe because the worker's
            // waits for windows end on the quit event Stop has set.
            if (loop->DispatchTimeout(100) < 0)
                break;
        }
    }

    void Wake() override { wxWakeUpIdle(); }
};

} // namespace

void InstallUiStopPump()
{
    static CUiStopPump pump;
    CWorkThread::SetStopPump(&pump);
}
