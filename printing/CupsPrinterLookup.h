#pragma once

// CPrinterLookup over the CUPS destinations: a printer takes jobs when its
// "printer-is-accepting-jobs" option says so; its resolution is the
// destination's default "printer-resolution". Any thread.

#include "printing/PrinterLookup.h"

class CCupsPrinterLookup final : public CPrinterLookup {
public:
    std::optional<PrinterInfo> FindPrinter(const std::wstring& name) const override;
    std::optional<PrinterInfo> DefaultPrinter() const override;
    std::vector<PrinterInfo> ListPrinters() const override;
};
