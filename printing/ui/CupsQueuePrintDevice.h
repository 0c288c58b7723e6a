#pragma once

// A CUPS queue as the print engine's printer: the pages of a document are
// drawn into a PDF as they come (CPdfPageStream, the file target's drawing),
// and the finished PDF is one job of the queue, with the set-up's paper. A
// job costs the spooler far more than a page, so documents gather a span's
// worth of the batch's pages. UI thread only; a worker reaches it through
// CWindowThreadPrintDevice.

#include "printing/PrintHost.h"
#include "printing/PrinterLookup.h"
#include "printing/ui/PaintedPrintDevice.h"
#include "printing/ui/PdfPageStream.h"

#include <memory>
#include <string>

class CCupsQueuePrintDevice final : public CPaintedPrintDevice {
public:
    static constexpr std::chrono::milliseconds kDocumentSpan{500};

    CCupsQueuePrintDevice(const PrinterSetup& setup, const CPrinterLookup& lookup);
    /// A document never handed over leaves nothing in the queue.
    ~CCupsQueuePrintDevice() override;

    std::chrono::milliseconds DocumentSpan() const override { return kDocumentSpan; }
    /// False while the queue is missing, does not take jobs or is stopped.
    bool StartDocument(const std::wstring& name) override;
    void PrintPage(const CPrintPage& page) override;
    /// Hands the document to the queue as one job; false when the queue
    /// refused it or a page could not be drawn.
    bool EndDocument() override;

private:
    PrinterSetup m_setup;
    const CPrinterLookup& m_lookup;
    std::wstring m_documentName;
    std::string m_pdf;
    std::unique_ptr<CPdfPageStream> m_stream;
    bool m_drawn = true; ///< every page of the open document
};
