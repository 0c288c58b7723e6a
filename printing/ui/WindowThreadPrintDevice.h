#pragma once

// Lets a print job on a worker thread use a device that lives on the UI
// thread: every call runs there through SendToWindow while the worker waits
// (one page per hand-off). When the window is gone or the stop event is set,
// calls fail (no document starts, measurements are 0). Worker side only.

#include "common/StopEvent.h"
#include "printing/PrintDevice.h"
#include "ui/WindowCall.h"

#include <memory>

class CWindowThreadPrintDevice final : public CPrintDevice {
public:
    CWindowThreadPrintDevice(std::shared_ptr<CPrintDevice> device, WindowLinkPtr link,
                             const CStopEvent* stop);
    /// Lets the UI thread destroy the device.
    ~CWindowThreadPrintDevice() override;

    PrintResolution Resolution() const override { return m_ppi; }
    std::chrono::milliseconds DocumentSpan() const override { return m_span; }
    int CharWidth(int font, wchar_t c) override;
    int LineHeight(int font) override;
    bool LoadPicture(const std::wstring& path) override;
    bool StartDocument(const std::wstring& name) override;
    void PrintPage(const CPrintPage& page) override;
    bool EndDocument() override;
    bool DocumentsFinalAtJobEnd() const override { return m_finalAtJobEnd; }
    /// Runs on the UI thread only for a device that needs it, so a stop
    /// fails no other job's end.
    bool EndJob() override;

private:
    long Send(std::function<long(CPrintDevice&)> call, long failed);

    std::shared_ptr<CPrintDevice> m_device;
    WindowLinkPtr m_link;
    const CStopEvent* m_stop;
    PrintResolution m_ppi;
    std::chrono::milliseconds m_span;
    bool m_finalAtJobEnd;
};
