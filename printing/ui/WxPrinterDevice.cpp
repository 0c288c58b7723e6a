/*
 * Prints each document as one wxPrinter run of a single page. StartDocument checks the queue and
 * clears the kept page, PrintPage only stores a copy, and EndDocument starts the run, in which
 * CPagePrintout replays that copy on the printer's DC. The calls must come in this order, and a
 * second PrintPage before EndDocument replaces the first page.
 */
#include "printing/ui/WxPrinterDevice.h"

#include "common/Log.h"

#include <wx/print.h>

namespace {

// The one page of a document, replayed on the printer's DC.
class CPagePrintout final : public wxPrintout {
public:
    // Painter and page are held by reference and must outlive the run; EndDocument passes the
    // device's own members.
    CPagePrintout(const std::wstring& title, CPrintDcPainter& painter, const CPrintPage& page)
        : wxPrintout(wxString(title.c_str(), title.size())), m_painter(painter), m_page(page)
    {
    }
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override
    {
        *minPage = *maxPage = *pageFrom = *pageTo = 1;
    }
    bool OnPrintPage(int page) override
    {
        wxDC* dc = GetDC();
        // Returning false makes wxWidgets cancel the print job.
        if (dc == nullptr || page != 1)
            return false;
        m_painter.Replay(*dc, m_page, true);
        return true;
    }

private:
    CPrintDcPainter& m_painter;
    const CPrintPage& m_page;
};

} // namespace

wxPrintData PrintDataFor(const PrinterSetup& setup)
{
    wxPrintData data;
    data.SetPrinterName(wxString(setup.printerName.c_str(), setup.printerName.size()));
    // wxPrintData takes a positive quality as dots per inch; its named quality levels are
    // negative.
    data.SetQuality(setup.ppiY);
    if (setup.userPaper) {
        // With no named paper the size set next is the one that counts.
        data.SetPaperId(wxPAPER_NONE);
        // The set-up holds tenths of a millimetre and wxPrintData takes whole ones: 2100 by 2970
        // becomes 210 by 297, and 1005 is cut to 100.
        data.SetPaperSize(wxSize(setup.paperWidth / 10, setup.paperHeight / 10));
        data.SetOrientation(wxPORTRAIT);
    }
    return data;
}

CWxPrinterDevice::CWxPrinterDevice(const PrinterSetup& setup, const CPrinterLookup& lookup)
    : m_ppi{setup.ppiX, setup.ppiY}, m_printerName(setup.printerName), m_lookup(lookup),
      m_printData(PrintDataFor(setup)), m_painter(m_ppi)
{
}

bool CWxPrinterDevice::StartDocument(const std::wstring& name)
{
    // Looked up for every document, so a queue stopped in the middle of a job is noticed at the
    // next one.
    const auto printer = m_lookup.FindPrinter(m_printerName);
    // A stopped queue would hold the document unprinted while the note is
    // marked printed: it is asked again until it runs.
    if (!printer || !printer->acceptingJobs || printer->stopped)
        return false;
    m_documentName = name;
    m_page.Clear();
    return true;
}

void CWxPrinterDevice::PrintPage(const CPrintPage& page)
{
    m_page = page;
}

bool CWxPrinterDevice::EndDocument()
{
    wxPrintDialogData dialogData(m_printData);
    // wxPrinter copies the dialog data, so the page range has to be set before it is constructed.
    dialogData.SetMinPage(1);
    dialogData.SetMaxPage(1);
    wxPrinter printer(&dialogData);
    CPagePrintout printout(m_documentName, m_painter, m_page);
    // The false suppresses the print dialog, as the printer is already chosen.
    if (printer.Print(nullptr, &printout, false))
        return true;
    LogError("printing to %ls failed (%d)", m_printerName.c_str(),
             static_cast<int>(wxPrinter::GetLastError()));
    return false;
}
