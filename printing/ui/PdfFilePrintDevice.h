#pragma once

// A PDF file as the print engine's printer: every document adds its page to
// one file, drawn by the same painter as a printer's pages (cairo's PDF
// surface under a wxGCDC, one device unit one pixel of the job's
// resolution), on the job's paper or A4. The file is created 0600 and
// complete once the device is destroyed. UI thread only.

#include "printing/PrintDevice.h"
#include "printing/PrintHost.h"
#include "printing/PrintPage.h"
#include "printing/ui/PrintDcPainter.h"

#include <string>

typedef struct _cairo_surface cairo_surface_t;

class CPdfFilePrintDevice final : public CPrintDevice {
public:
    /// utf8Path: the output file, replaced when it exists.
    CPdfFilePrintDevice(const PrinterSetup& setup, const std::string& utf8Path);
    ~CPdfFilePrintDevice() override;

    /// False when the file could not be created.
    bool IsOpen() const { return m_surface != nullptr; }

    PrintResolution Resolution() const override { return m_ppi; }
    int CharWidth(int font, wchar_t c) override { return m_painter.CharWidth(font, c); }
    int LineHeight(int font) override { return m_painter.LineHeight(font); }
    bool LoadPicture(const std::wstring& path) override { return m_painter.LoadPicture(path); }
    bool StartDocument(const std::wstring& name) override;
    void PrintPage(const CPrintPage& page) override { m_page = page; }
    /// Draws the page into the file; false when writing failed.
    bool EndDocument() override;

private:
    PrintResolution m_ppi;
    CPrintDcPainter m_painter;
    CPrintPage m_page;
    int m_fd = -1;
    cairo_surface_t* m_surface = nullptr;
};
