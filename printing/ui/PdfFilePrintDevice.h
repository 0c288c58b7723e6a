#pragma once

// A PDF file as the print engine's printer: every document adds its pages to
// one file, drawn as a CUPS queue's pages are (CPdfPageStream). The file is
// created 0600 and complete once the job ends (or the device is destroyed
// without that), so its documents count only then. UI thread only.

#include "printing/PrintHost.h"
#include "printing/ui/PaintedPrintDevice.h"
#include "printing/ui/PdfPageStream.h"

#include <memory>
#include <string>

class CPdfFilePrintDevice final : public CPaintedPrintDevice {
public:
    /// utf8Path: the output file, replaced when it exists.
    CPdfFilePrintDevice(const PrinterSetup& setup, const std::string& utf8Path);
    ~CPdfFilePrintDevice() override;

    /// False when the file could not be created.
    bool IsOpen() const { return m_pdf != nullptr; }

    bool StartDocument(const std::wstring& name) override;
    /// Draws the page into the file.
    void PrintPage(const CPrintPage& page) override;
    /// False when writing the document's pages failed.
    bool EndDocument() override;
    bool DocumentsFinalAtJobEnd() const override { return true; }
    /// Writes the end of the PDF, syncs and closes the file; false when any
    /// of it, or a page before, failed. Later documents are refused.
    bool EndJob() override;

private:
    int m_fd = -1;
    std::unique_ptr<CPdfPageStream> m_pdf;
    bool m_written = true; ///< the open document's pages so far
};
