#pragma once

// The system's printers as the print engine needs them: does a named printer
// exist and take jobs, at which resolution, and which is the default. The
// program's lookup asks CUPS (CupsPrinterLookup); tests give a fake.

#include <optional>
#include <string>
#include <vector>

struct PrinterInfo {
    std::wstring name;
    bool acceptingJobs = false;
    /// Dots per inch the printer reports; 0 when it reports none.
    int ppiX = 0;
    int ppiY = 0;
    /// Stopped (paused) by its owner: it takes jobs but prints none.
    bool stopped = false;
};

class CPrinterLookup {
public:
    virtual ~CPrinterLookup() = default;
    /// The named printer; empty when there is none of that name.
    virtual std::optional<PrinterInfo> FindPrinter(const std::wstring& name) const = 0;
    /// The system's default printer; empty when there is none.
    virtual std::optional<PrinterInfo> DefaultPrinter() const = 0;
    /// Every printer, for choosing one in a template's settings.
    virtual std::vector<PrinterInfo> ListPrinters() const = 0;
};
