#pragma once

// The window benchmarks of the template prints: a host whose bitmap device
// lives on the UI thread, as the program's printer device does, and a probe
// of how long the UI thread was kept from its events.

#include "printing/PrintHost.h"
#include "printing/ui/BitmapPrintDevice.h"
#include "printing/ui/WindowThreadPrintDevice.h"
#include "ui/WindowCall.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <wx/timer.h>

namespace daxbench {

/// One element of a template file: 9,000 × 900 hundredths of a millimetre at (500, top).
inline std::string ElementItem(int id, const std::string& field, int type, const std::string& name,
                               int top)
{
    return "<item><name>" + name + "</name><fieldname>" + field + "</fieldname><left>500</left>" +
           "<right>9500</right><top>" + std::to_string(top) + "</top><bottom>" +
           std::to_string(top + 900) + "</bottom><id>" + std::to_string(id) +
           "</id><fontsize>10</fontsize><type>" + std::to_string(type) + "</type></item>";
}

// A bitmap of the paper made on the UI thread and drawn there, as the
// program's printer device is.
class BenchHost final : public CPrintHost {
public:
    bool AskYesNo(const std::wstring&) override { return false; }
    std::optional<std::wstring> ShowPrintDialog() override { return std::nullopt; }
    std::unique_ptr<CPrintDevice> CreateDevice(const PrinterSetup& setup) override
    {
        std::shared_ptr<CPrintDevice> device;
        SendToWindow(
            link,
            [&](wxWindow&) {
                device = std::make_shared<CBitmapPrintDevice>(
                    PrintResolution{setup.ppiX, setup.ppiY}, setup.paperWidth * setup.ppiX / 254,
                    setup.paperHeight * setup.ppiY / 254);
                return 1L;
            },
            nullptr);
        return std::make_unique<CWindowThreadPrintDevice>(device, link, nullptr);
    }
    WindowLinkPtr link;
};

// The longest gap between the ticks of a 5 ms timer: how long the UI thread
// was kept from its events.
class GapProbe {
public:
    GapProbe()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            const auto now = std::chrono::steady_clock::now();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_last = std::chrono::steady_clock::now();
        m_timer.Start(5);
    }
    double LongestMs() const
    {
        return std::chrono::duration<double, std::milli>(m_longest).count();
    }

private:
    wxTimer m_timer;
    std::chrono::steady_clock::time_point m_last;
    std::chrono::steady_clock::duration m_longest{};
};

} // namespace daxbench
