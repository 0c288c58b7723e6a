#pragma once

// The print benchmarks' printers: every name is a printer that takes jobs at
// 203 dots per inch, the default one is "Label".

#include "printing/PrinterLookup.h"

namespace daxbench {

class BenchPrinterLookup final : public CPrinterLookup {
public:
    static constexpr int kPpi = 203;

    std::optional<PrinterInfo> FindPrinter(const std::wstring& name) const override
    {
        return PrinterInfo{name, true, kPpi, kPpi};
    }
    std::optional<PrinterInfo> DefaultPrinter() const override { return FindPrinter(L"Label"); }
    std::vector<PrinterInfo> ListPrinters() const override { return {*DefaultPrinter()}; }
};

} // namespace daxbench
