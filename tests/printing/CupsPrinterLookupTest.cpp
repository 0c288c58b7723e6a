// The CUPS lookup on a machine that may have no CUPS at all.
#include "printing/CupsPrinterLookup.h"

#include <gtest/gtest.h>

TEST(CupsPrinterLookupTest, UnknownPrintersAreMissing)
{
    const CCupsPrinterLookup lookup;
    EXPECT_FALSE(lookup.FindPrinter(L"").has_value());
    EXPECT_FALSE(lookup.FindPrinter(L"dax-no-such-printer").has_value());
    for (const PrinterInfo& printer : lookup.ListPrinters())
        EXPECT_FALSE(printer.name.empty());
}
