#pragma once

// CPrinterLookup over the CUPS destinations: a printer takes jobs unless its
// "printer-is-accepting-jobs" option says "false" (CUPS leaves the option
// out for destinations that do not tell, and then means yes); it is stopped
// when "printer-state" is 5; its resolution is the destination's default
// "printer-resolution". Any thread.

#include "printing/PrinterLookup.h"

#include <cups/cups.h>

/// The name and state a destination's options give (no resolution).
PrinterInfo PrinterStateOf(const cups_dest_t& dest);

class CCupsPrinterLookup final : public CPrinterLookup {
public:
    std::optional<PrinterInfo> FindPrinter(const std::wstring& name) const override;
    std::optional<PrinterInfo> DefaultPrinter() const override;
    std::vector<PrinterInfo> ListPrinters() const override;
};
