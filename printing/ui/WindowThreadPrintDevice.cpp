/*
 * Stands in for a print device on the worker's side. Send packs an operation into a call that gets
 * the real device on the window's thread, and gives back its number or the caller's failure value.
 * Values that a job may ask for at any time are read once in the constructor and answered without
 * a hand-off.
 */
#include "printing/ui/WindowThreadPrintDevice.h"

#include "printing/PrintPage.h"

// The device must not be null, as it is questioned at once. The reads go through m_device because
// the parameter has been moved from by then, which works only while m_device is declared before
// the values read from it.
CWindowThreadPrintDevice::CWindowThreadPrintDevice(std::shared_ptr<CPrintDevice> device,
                                                   WindowLinkPtr link, const CStopEvent* stop)
    : m_device(std::move(device)), m_link(std::move(link)), m_stop(stop),
      m_ppi(m_device->Resolution()), m_span(m_device->DocumentSpan()),
      m_finalAtJobEnd(m_device->DocumentsFinalAtJobEnd())
{
}

CWindowThreadPrintDevice::~CWindowThreadPrintDevice()
{
    PostToWindow(m_link, [device = std::move(m_device)](wxWindow&) mutable { device.reset(); });
}

long CWindowThreadPrintDevice::Send(std::function<long(CPrintDevice&)> call, long failed)
{
    // The call owns a reference to the device: it may run after a stop let
    // the worker go on.
    return SendToWindow(
               m_link,
               [device = m_device, call = std::move(call)](wxWindow&) { return call(*device); },
               m_stop)
        .value_or(failed);
}

int CWindowThreadPrintDevice::CharWidth(int font, wchar_t c)
{
    return static_cast<int>(Send([=](CPrintDevice& d) { return d.CharWidth(font, c); }, 0));
}

int CWindowThreadPrintDevice::LineHeight(int font)
{
    return static_cast<int>(Send([=](CPrintDevice& d) { return d.LineHeight(font); }, 0));
}

bool CWindowThreadPrintDevice::LoadPicture(const std::wstring& path)
{
    return Send([=](CPrintDevice& d) { return static_cast<long>(d.LoadPicture(path)); }, 0) != 0;
}

bool CWindowThreadPrintDevice::StartDocument(const std::wstring& name)
{
    return Send([=](CPrintDevice& d) { return static_cast<long>(d.StartDocument(name)); }, 0) != 0;
}

void CWindowThreadPrintDevice::PrintPage(const CPrintPage& page)
{
    // The page is copied into the call, which may still run after a stop has released the worker
    // and the caller's page is gone.
    Send(
        [page](CPrintDevice& d) {
            d.PrintPage(page);
            return 1L;
        },
        0);
}

bool CWindowThreadPrintDevice::EndDocument()
{
    return Send([](CPrintDevice& d) { return static_cast<long>(d.EndDocument()); }, 0) != 0;
}

bool CWindowThreadPrintDevice::EndJob()
{
    if (!m_finalAtJobEnd)
        return true;
    // A stop or a closed window gives 0 here, so the job's end is reported as failed.
    return Send([](CPrintDevice& d) { return static_cast<long>(d.EndJob()); }, 0) != 0;
}
