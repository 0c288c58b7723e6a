/*
 * Gathers a document in memory as a PDF and submits it to the queue as a single job. StartDocument
 * opens the stream, PrintPage adds to it, and EndDocument finishes it and hands over the bytes.
 * m_drawn carries a failed page through to the end, so that an incomplete document is not
 * submitted.
 */
#include "printing/ui/CupsQueuePrintDevice.h"

#include "common/Log.h"
#include "printing/CupsPdfJob.h"

CCupsQueuePrintDevice::CCupsQueuePrintDevice(const PrinterSetup& setup,
                                             const CPrinterLookup& lookup)
    : CPaintedPrintDevice({setup.ppiX, setup.ppiY}), m_setup(setup), m_lookup(lookup)
{
}

CCupsQueuePrintDevice::~CCupsQueuePrintDevice() = default;

bool CCupsQueuePrintDevice::StartDocument(const std::wstring& name)
{
    const auto printer = m_lookup.FindPrinter(m_setup.printerName);
    // A stopped queue would hold the document unprinted while the note is
    // marked printed: it is asked again until it runs.
    if (!printer || !printer->acceptingJobs || printer->stopped)
        return false;
    m_documentName = name;
    m_pdf.clear();
    m_drawn = true;
    // The callback appends to m_pdf, which is therefore cleared first; being declared before
    // m_stream, it also outlives the stream.
    m_stream = std::make_unique<CPdfPageStream>(m_setup, [this](std::string_view bytes) {
        m_pdf.append(bytes);
        return true;
    });
    return true;
}

void CCupsQueuePrintDevice::PrintPage(const CPrintPage& page)
{
    if (m_stream != nullptr && !m_stream->AddPage(m_painter, page))
        m_drawn = false;
}

bool CCupsQueuePrintDevice::EndDocument()
{
    if (m_stream == nullptr)
        return false;
    // Finish stands first so that it runs even after a failed page; the other way round, the &&
    // would skip it.
    const bool drawn = m_stream->Finish() && m_drawn;
    m_stream.reset();
    if (!drawn) {
        LogError("printing to %ls: the document could not be drawn", m_setup.printerName.c_str());
        return false;
    }
    std::string error;
    const int job = SubmitCupsPdfJob(m_setup, m_documentName, m_pdf, error);
    m_pdf.clear();
    if (job == 0)
        LogError("printing to %ls failed: %s", m_setup.printerName.c_str(), error.c_str());
    return job != 0;
}
