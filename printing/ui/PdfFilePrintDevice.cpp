#include "printing/ui/PdfFilePrintDevice.h"

#include "common/Log.h"
#include "common/PrivateFiles.h"

#include <cairo-pdf.h>
#include <fcntl.h>
#include <unistd.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

namespace {

cairo_status_t WriteAll(void* closure, const unsigned char* data, unsigned int length)
{
    const int fd = *static_cast<int*>(closure);
    while (length > 0) {
        const ssize_t written = ::write(fd, data, length);
        if (written <= 0)
            return CAIRO_STATUS_WRITE_ERROR;
        data += written;
        length -= static_cast<unsigned int>(written);
    }
    return CAIRO_STATUS_SUCCESS;
}

// Tenths of a millimetre to PDF points.
double Points(int tenthsMm)
{
    return tenthsMm * 72.0 / 254.0;
}

} // namespace

CPdfFilePrintDevice::CPdfFilePrintDevice(const PrinterSetup& setup, const std::string& utf8Path)
    : m_ppi{setup.ppiX, setup.ppiY}, m_painter(m_ppi)
{
    m_fd = OpenPrivateFile(utf8Path, O_WRONLY | O_TRUNC);
    if (m_fd < 0) {
        LogError("print to file: %s cannot be created", utf8Path.c_str());
        return;
    }
    const bool user = setup.userPaper && setup.paperWidth > 0 && setup.paperHeight > 0;
    m_surface = cairo_pdf_surface_create_for_stream(WriteAll, &m_fd,
                                                    user ? Points(setup.paperWidth) : 595.0,
                                                    user ? Points(setup.paperHeight) : 842.0);
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
}

CPdfFilePrintDevice::~CPdfFilePrintDevice()
{
    if (m_surface != nullptr) {
        cairo_surface_finish(m_surface);
        if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
            LogError("print to file: the PDF could not be written");
        cairo_surface_destroy(m_surface);
    }
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CPdfFilePrintDevice::StartDocument(const std::wstring&)
{
    m_page.Clear();
    return IsOpen();
}

bool CPdfFilePrintDevice::EndDocument()
{
    if (!IsOpen())
        return false;
    cairo_t* cr = cairo_create(m_surface);
    cairo_scale(cr, 72.0 / m_ppi.x, 72.0 / m_ppi.y);
    {
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
        m_painter.Replay(dc, m_page, false);
    }
    cairo_show_page(cr);
    const bool written = cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
                         cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    return written;
}
