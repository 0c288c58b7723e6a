#pragma once

// Print pages as PDF: each page drawn by the print painter onto cairo's PDF
// surface under a wxGCDC (one device unit one pixel of the job's
// resolution), on the job's paper or A4, the bytes handed to a sink as cairo
// makes them. The PDF file target and the CUPS queues share it, so both get
// the same pages. UI thread only (wx drawing).

#include "printing/PrintHost.h"
#include "printing/PrintResolution.h"

#include <functional>
#include <string_view>

class CPrintDcPainter;
class CPrintPage;
typedef struct _cairo_surface cairo_surface_t;

class CPdfPageStream {
public:
    /// Takes the next bytes of the PDF; false when they cannot be written.
    using Sink = std::function<bool(std::string_view bytes)>;

    CPdfPageStream(const PrinterSetup& setup, Sink sink);
    CPdfPageStream(const CPdfPageStream&) = delete;
    CPdfPageStream& operator=(const CPdfPageStream&) = delete;
    /// Finishes the PDF unless Finish did.
    ~CPdfPageStream();

    /// Draws the page as the PDF's next one; false when writing failed.
    bool AddPage(CPrintDcPainter& painter, const CPrintPage& page);
    /// Writes the rest of the PDF (its fonts and index); false when writing
    /// failed now or before. Nothing can be added afterwards.
    bool Finish();

private:
    bool Healthy() const;

    PrintResolution m_ppi;
    Sink m_sink;
    cairo_surface_t* m_surface = nullptr;
    bool m_writeFailed = false;
};
