#pragma once

// A print device that draws each page into a bitmap of the paper at the job's
// resolution: for previews, tests and benchmarks. UI thread only.

#include "printing/PrintDevice.h"
#include "printing/ui/PrintDcPainter.h"

#include <functional>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

class CBitmapPrintDevice final : public CPrintDevice {
public:
    /// A white page of width × height pixels at ppi.
    CBitmapPrintDevice(PrintResolution ppi, int width, int height);

    PrintResolution Resolution() const override { return m_ppi; }
    int CharWidth(int font, wchar_t c) override { return m_painter.CharWidth(font, c); }
    int LineHeight(int font) override { return m_painter.LineHeight(font); }
    bool LoadPicture(const std::wstring& path) override { return m_painter.LoadPicture(path); }
    bool StartDocument(const std::wstring& name) override;
    void PrintPage(const CPrintPage& page) override;
    bool EndDocument() override;

    /// The last page drawn.
    const wxBitmap& Page() const { return m_bitmap; }
    int PagesPrinted() const { return m_pages; }
    /// Called with each page once it is drawn.
    void SetPageCallback(std::function<void(const wxBitmap&)> callback)
    {
        m_onPage = std::move(callback);
    }

private:
    std::function<void(const wxBitmap&)> m_onPage;
    PrintResolution m_ppi;
    CPrintDcPainter m_painter;
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    int m_pages = 0;
};
