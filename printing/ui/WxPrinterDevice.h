#pragma once

// A real printer through wxPrinter: each document is one print run of a
// one-page printout (GTK has a printer DC only inside a run), with the kept
// printer name, user paper in millimetres, portrait, and the printer's own
// resolution as the print quality so that barcode modules are whole dots.
// UI thread only; a worker reaches it through CWindowThreadPrintDevice.

#include "printing/PrintDevice.h"
#include "printing/PrintHost.h"
#include "printing/PrintPage.h"
#include "printing/PrinterLookup.h"
#include "printing/ui/PrintDcPainter.h"

#include <wx/cmndata.h>

/// The print settings of a printer set-up.
wxPrintData PrintDataFor(const PrinterSetup& setup);

class CWxPrinterDevice final : public CPrintDevice {
public:
    CWxPrinterDevice(const PrinterSetup& setup, const CPrinterLookup& lookup);

    PrintResolution Resolution() const override { return m_ppi; }
    int CharWidth(int font, wchar_t c) override { return m_painter.CharWidth(font, c); }
    int LineHeight(int font) override { return m_painter.LineHeight(font); }
    bool LoadPicture(const std::wstring& path) override { return m_painter.LoadPicture(path); }
    /// False while the printer is missing, does not take jobs or is stopped.
    bool StartDocument(const std::wstring& name) override;
    void PrintPage(const CPrintPage& page) override;
    /// Runs the print; false when it failed.
    bool EndDocument() override;

private:
    PrintResolution m_ppi;
    std::wstring m_printerName;
    const CPrinterLookup& m_lookup;
    wxPrintData m_printData;
    CPrintDcPainter m_painter;
    std::wstring m_documentName;
    CPrintPage m_page;
};
