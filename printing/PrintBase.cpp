/*
 * Settles on a printer, then opens a device on it for each job. BeginPrinting calls ChoosePrinter
 * only while no printer is held; once one is, the printer name is not consulted again. The paper
 * is applied to a per-job copy of the held setup, which the host turns into the device that
 * EndPrinting closes.
 */
#include "printing/PrintBase.h"

#include "printing/PrintDevice.h"
#include "printing/PrintToFile.h"

std::optional<PrinterSetup> GetPrinterDevice(const CPrinterLookup& lookup,
                                             const std::wstring& printerName, int fallbackPpi)
{
    if (IsPrintToFile(printerName))
        return PrinterSetup{printerName, fallbackPpi, fallbackPpi};
    const auto printer = lookup.FindPrinter(printerName);
    if (!printer || !printer->acceptingJobs)
        return std::nullopt;
    PrinterSetup setup;
    setup.printerName = printer->name;
    // Each axis falls back separately: a queue reporting 300 by 0 with a fallback of 203 gives 300
    // by 203.
    setup.ppiX = printer->ppiX > 0 ? printer->ppiX : fallbackPpi;
    setup.ppiY = printer->ppiY > 0 ? printer->ppiY : fallbackPpi;
    return setup;
}

CPrintBase::CPrintBase(CPrintHost& host, const CPrinterLookup& lookup)
    : m_host(host), m_lookup(lookup)
{
}

CPrintBase::~CPrintBase()
{
    EndPrinting();
}

// True with m_heldPrinter still empty means "use the system default", which BeginPrinting
// resolves; false means the user declined that as well.
bool CPrintBase::ChoosePrinter()
{
    bool fromDialog = false;
    for (;;) {
        if (!m_printerName.empty()) {
            if (auto setup = GetPrinterDevice(m_lookup, m_printerName, m_fallbackPpi)) {
                m_heldPrinter = std::move(setup);
                // Reported only after the lookup accepted the picked printer, so a pick that fails
                // is never announced.
                if (fromDialog)
                    OnPrinterChosen(m_printerName);
                return true;
            }
            if (!m_host.AskYesNo(kPrinterFailedQuestion))
                return m_host.AskYesNo(kDefaultPrinterQuestion);
        }
        const auto chosen = m_host.ShowPrintDialog();
        if (!chosen || chosen->empty())
            return true;
        // The pick replaces the name and goes round the loop again, so it passes the same check as
        // a configured printer.
        m_printerName = *chosen;
        fromDialog = true;
    }
}

bool CPrintBase::BeginPrinting()
{
    // Closes a device left from an earlier job before another is created.
    EndPrinting();
    if (!m_heldPrinter && !ChoosePrinter())
        return false;
    if (!m_heldPrinter) {
        // Held like a chosen printer: Resume and Reprint ask nothing again.
        // Without a CUPS queue the system's default is its file target.
        const auto printer = m_lookup.DefaultPrinter();
        m_heldPrinter =
            printer ? PrinterSetup{printer->name, printer->ppiX > 0 ? printer->ppiX : m_fallbackPpi,
                                   printer->ppiY > 0 ? printer->ppiY : m_fallbackPpi}
                    : *GetPrinterDevice(m_lookup, kPrintToFilePrinter, m_fallbackPpi);
    }
    // A copy, so this job's paper does not stick to the held printer.
    std::optional<PrinterSetup> setup = m_heldPrinter;
    if (m_paperWidth > 0 && m_paperHeight > 0) {
        setup->userPaper = true;
        setup->paperWidth = m_paperWidth;
        setup->paperHeight = m_paperHeight;
    }
    m_device = m_host.CreateDevice(*setup);
    return m_device != nullptr;
}

void CPrintBase::EndPrinting()
{
    m_device.reset();
}
