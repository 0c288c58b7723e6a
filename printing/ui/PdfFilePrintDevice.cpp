/*
 * Owns the file descriptor and the page stream that writes to it, both from construction until
 * EndJob. Pages go through the stream straight to the file, and a failed one is noted in m_written
 * for EndDocument to report. Once EndJob has dropped the stream, IsOpen is false and later
 * documents are refused.
 */
#include "printing/ui/PdfFilePrintDevice.h"

#include "common/Log.h"
#include "common/PrivateFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    // A write may take only part: if 4096 of 10000 bytes go out, the next round offers the
    // remaining 5904. A signal before any byte was written just repeats the call.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

} // namespace

CPdfFilePrintDevice::CPdfFilePrintDevice(const PrinterSetup& setup, const std::string& utf8Path)
    : CPaintedPrintDevice({setup.ppiX, setup.ppiY})
{
    m_fd = OpenPrivateFile(utf8Path, O_WRONLY | O_TRUNC);
    if (m_fd < 0) {
        LogError("print to file: %s cannot be created", utf8Path.c_str());
        return;
    }
    m_pdf = std::make_unique<CPdfPageStream>(
        setup, [fd = m_fd](std::string_view bytes) { return WriteAll(fd, bytes); });
}

CPdfFilePrintDevice::~CPdfFilePrintDevice()
{
    if (m_fd >= 0)
        EndJob();
}

bool CPdfFilePrintDevice::EndJob()
{
    if (m_fd < 0)
        return false;
    // Finish still writes through the descriptor, so it comes before sync and close. Both of these
    // stand left of the && and thus run even after a failure.
    bool complete = m_pdf->Finish();
    m_pdf.reset();
    // A full disk may show only now: the seller must not take a file that
    // cannot be opened for printed notes.
    complete = ::fsync(m_fd) == 0 && complete;
    complete = ::close(m_fd) == 0 && complete;
    m_fd = -1;
    if (!complete)
        LogError("print to file: the PDF could not be written");
    return complete;
}

bool CPdfFilePrintDevice::StartDocument(const std::wstring&)
{
    m_written = true;
    return IsOpen();
}

void CPdfFilePrintDevice::PrintPage(const CPrintPage& page)
{
    if (IsOpen() && !m_pdf->AddPage(m_painter, page))
        m_written = false;
}

bool CPdfFilePrintDevice::EndDocument()
{
    return IsOpen() && m_written;
}
