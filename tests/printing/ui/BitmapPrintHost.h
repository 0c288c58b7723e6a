#pragma once

// Printer services for window tests of the print engine: a lookup that
// finds every printer at one resolution, and a host that opens a bitmap of
// the paper (on the UI thread when given a window link, for jobs on a
// worker) and decodes the Code 128 barcodes of every page it draws.

#include "printing/PrintHost.h"
#include "printing/PrinterLookup.h"
#include "printing/ui/BitmapPrintDevice.h"
#include "printing/ui/WindowThreadPrintDevice.h"
#include "tests/printing/ZbarDecode.h"
#include "ui/WindowCall.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <wx/image.h>

namespace daxtest {

inline std::vector<uint8_t> Grey(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.ConvertToImage();
    const unsigned char* rgb = image.GetData();
    std::vector<uint8_t> grey(static_cast<size_t>(image.GetWidth()) * image.GetHeight());
    for (size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<uint8_t>((rgb[3 * i] + rgb[3 * i + 1] + rgb[3 * i + 2]) / 3);
    return grey;
}

class OneLookup final : public CPrinterLookup {
public:
    std::optional<PrinterInfo> FindPrinter(const std::wstring& name) const override
    {
        return PrinterInfo{name, true, ppi, ppi};
    }
    std::optional<PrinterInfo> DefaultPrinter() const override { return FindPrinter(L"Label"); }
    std::vector<PrinterInfo> ListPrinters() const override { return {*DefaultPrinter()}; }
    int ppi = 203;
};

// Opens a bitmap of the paper; decodes every page as it is drawn. With a
// window link the device is used from a worker through the UI thread.
class BitmapHost final : public CPrintHost {
public:
    bool AskYesNo(const std::wstring&) override { return false; }
    std::optional<std::wstring> ShowPrintDialog() override { return std::nullopt; }
    std::unique_ptr<CPrintDevice> CreateDevice(const PrinterSetup& setup) override
    {
        lastSetup = setup;
        const int width = setup.paperWidth * setup.ppiX / 254;
        const int height = setup.paperHeight * setup.ppiY / 254;
        auto make = [=, this] {
            auto device = std::make_shared<CBitmapPrintDevice>(
                PrintResolution{setup.ppiX, setup.ppiY}, width, height);
            device->SetPageCallback([this](const wxBitmap& page) {
                scanned.push_back(
                    daxtest::DecodeCode128(Grey(page), page.GetWidth(), page.GetHeight()));
                std::sort(scanned.back().begin(), scanned.back().end());
                lastPage = page.ConvertToImage();
                if (afterPage)
                    afterPage();
            });
            return device;
        };
        if (!link)
            return std::make_unique<CBitmapDeviceRef>(make(), documentSpan);
        std::shared_ptr<CPrintDevice> device;
        SendToWindow(
            link,
            [&](wxWindow&) {
                device = std::make_shared<CBitmapDeviceRef>(make(), documentSpan);
                return 1L;
            },
            nullptr);
        return std::make_unique<CWindowThreadPrintDevice>(device, link, nullptr);
    }

    WindowLinkPtr link;
    /// The printer and paper of the last device opened.
    PrinterSetup lastSetup;
    /// The devices' document span: one page per document unless set.
    std::chrono::milliseconds documentSpan{};
    /// Runs on the UI thread after each page is scanned.
    std::function<void()> afterPage;
    std::vector<std::vector<std::string>> scanned;
    wxImage lastPage;

private:
    // Owns a shared device as the engine expects a unique one, with the
    // host's document span.
    class CBitmapDeviceRef final : public CPrintDevice {
    public:
        CBitmapDeviceRef(std::shared_ptr<CBitmapPrintDevice> d, std::chrono::milliseconds span)
            : m_d(std::move(d)), m_span(span)
        {
        }
        std::chrono::milliseconds DocumentSpan() const override { return m_span; }
        PrintResolution Resolution() const override { return m_d->Resolution(); }
        int CharWidth(int f, wchar_t c) override { return m_d->CharWidth(f, c); }
        int LineHeight(int f) override { return m_d->LineHeight(f); }
        bool LoadPicture(const std::wstring& p) override { return m_d->LoadPicture(p); }
        bool StartDocument(const std::wstring& n) override { return m_d->StartDocument(n); }
        void PrintPage(const CPrintPage& p) override { m_d->PrintPage(p); }
        bool EndDocument() override { return m_d->EndDocument(); }

    private:
        std::shared_ptr<CBitmapPrintDevice> m_d;
        std::chrono::milliseconds m_span;
    };
};

} // namespace daxtest
