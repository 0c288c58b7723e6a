/*
 * Lets cairo build a PDF and passes its bytes to the caller's sink. Pages are added one after
 * another on a single surface, and Finish writes what remains. Errors stick: after a refused write
 * or a cairo error, Healthy stays false and AddPage draws nothing more.
 */
#include "printing/ui/PdfPageStream.h"

#include "printing/PrintPage.h"
#include "printing/ui/PrintDcPainter.h"

#include <cairo-pdf.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

namespace {

cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length)
{
    const auto& sink = *static_cast<const CPdfPageStream::Sink*>(closure);
    return sink(std::string_view(reinterpret_cast<const char*>(data), length))
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

// Tenths of a millimetre to PDF points.
double Points(int tenthsMm)
{
    // An A4 width of 2100 tenths gives 2100 * 72 / 254, about 595 points.
    return tenthsMm * 72.0 / 254.0;
}

} // namespace

CPdfPageStream::CPdfPageStream(const PrinterSetup& setup, Sink sink)
    : m_ppi{setup.ppiX, setup.ppiY},
      // cairo 1.16 drops a write error of its finish (fonts, index), so the
      // sink's refusals are kept here as well.
      m_sink([this, sink = std::move(sink)](std::string_view bytes) {
          if (sink(bytes))
              return true;
          m_writeFailed = true;
          return false;
      })
{
    // The user's paper needs both sides above zero; otherwise the page is A4, 595 by 842 points.
    const bool user = setup.userPaper && setup.paperWidth > 0 && setup.paperHeight > 0;
    m_surface =
        cairo_pdf_surface_create_for_stream(Write, &m_sink, user ? Points(setup.paperWidth) : 595.0,
                                            user ? Points(setup.paperHeight) : 842.0);
}

CPdfPageStream::~CPdfPageStream()
{
    // Cairo may still write here, through a pointer to m_sink, so this must happen while the
    // members exist.
    Finish();
    cairo_surface_destroy(m_surface);
}

bool CPdfPageStream::Healthy() const
{
    return !m_writeFailed && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
}

bool CPdfPageStream::AddPage(CPrintDcPainter& painter, const CPrintPage& page)
{
    if (!Healthy())
        return false;
    cairo_t* cr = cairo_create(m_surface);
    // The page is laid out in pixels: at 600 ppi, 600 of them shrink to 72 points, one inch.
    cairo_scale(cr, 72.0 / m_ppi.x, 72.0 / m_ppi.y);
    {
        // The inner block destroys the DC, and with it any drawing it still holds, before the page
        // is closed.
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        painter.Replay(dc, page, false);
    }
    cairo_show_page(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    return drawn && Healthy();
}

bool CPdfPageStream::Finish()
{
    // Finishing twice is harmless to cairo, and the status stays.
    cairo_surface_finish(m_surface);
    return Healthy();
}
