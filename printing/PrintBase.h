#pragma once

// Printer and page set-up of the print engine: which printer (asking the user
// when the named one is missing), the paper, the print offsets and the open
// printer device while a job runs. The chosen printer is kept, so later jobs
// of the same engine ask nothing. Runs on the print job's worker thread; the
// questions and the print dialog go through the print host.

#include "printing/PrintHost.h"
#include "printing/PrinterLookup.h"

#include <memory>
#include <optional>
#include <string>

class CPrintDevice;

/// The named printer, when it exists and takes jobs, with its resolution
/// (fallbackPpi when it reports none); the file target always exists.
std::optional<PrinterSetup> GetPrinterDevice(const CPrinterLookup& lookup,
                                             const std::wstring& printerName, int fallbackPpi);

class CPrintBase {
public:
    inline static const std::wstring kPrinterFailedQuestion =
        L"系统中指定的打印机连接失败，是否继续选择打印机？";
    inline static const std::wstring kDefaultPrinterQuestion = L"是否使用系统默认打印机打印？";

    CPrintBase(CPrintHost& host, const CPrinterLookup& lookup);
    CPrintBase(const CPrintBase&) = delete;
    CPrintBase& operator=(const CPrintBase&) = delete;
    virtual ~CPrintBase();

    /// Called after the user picked a printer in the print dialog.
    virtual void OnPrinterChosen(const std::wstring& printerName) {}

    /// Chooses the printer (once per engine), applies the paper and opens the
    /// device; false when nothing was opened.
    bool BeginPrinting();
    /// Closes the device; harmless when none is open.
    void EndPrinting();

    void SetPrinterName(const std::wstring& name) { m_printerName = name; }
    const std::wstring& GetPrinterName() const { return m_printerName; }
    /// Offsets in tenths of a millimetre, positive right and down.
    void SetPrintOffset(int x, int y)
    {
        m_offsetX = x;
        m_offsetY = y;
    }
    /// The resolution assumed for a printer that reports none.
    void SetFallbackResolution(int ppi) { m_fallbackPpi = ppi; }
    /// The printer kept from an earlier job, if any.
    const std::optional<PrinterSetup>& GetHeldPrinter() const { return m_heldPrinter; }

protected:
    CPrintDevice* Device() const { return m_device.get(); }

    /// Paper in tenths of a millimetre; A4 until set. Either ≤ 0 keeps the
    /// printer's paper.
    int m_paperWidth = 2100;
    int m_paperHeight = 2970;
    int m_offsetX = 0;
    int m_offsetY = 0;
    std::wstring m_backgroundPath;

private:
    bool ChoosePrinter();

    CPrintHost& m_host;
    const CPrinterLookup& m_lookup;
    std::wstring m_printerName;
    int m_fallbackPpi = 203;
    std::optional<PrinterSetup> m_heldPrinter;
    std::unique_ptr<CPrintDevice> m_device;
};
