// The CUPS lookup on a machine that may have no CUPS at all.
#include "printing/CupsPrinterLookup.h"

#include <gtest/gtest.h>

TEST(CupsPrinterLookupTest, UnknownPrintersAreMissing)
{
    const CCupsPrinterLookup lookup;
    EXPECT_FALSE(lookup.FindPrinter(L"").has_value());
    EXPECT_FALSE(lookup.FindPrinter(L"dax-no-such-printer").has_value());
    // The list may be empty where no CUPS runs; only printers it does return are checked.
    for (const PrinterInfo& printer : lookup.ListPrinters())
        EXPECT_FALSE(printer.name.empty());
}

TEST(CupsPrinterLookupTest, TheStateComesFromTheDestinationsOptions)
{
    struct Case {
        // Missing options count as accepting and not stopped, so null in both columns gives true
        // and false. Of the states listed here only 5 reads as stopped; 3 and 4 do not.
        const char* accepting; // null: the option is left out
        const char* state;
        bool acceptingJobs;
        bool stopped;
    } cases[] = {
        {nullptr, nullptr, true, false}, {"true", "3", true, false},  {"false", "3", false, false},
        {"true", "5", true, true},       {nullptr, "4", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.accepting ? c.accepting : "(none)") + "/" +
                     (c.state ? c.state : "(none)"));
        cups_dest_t dest{};
        // The cast only satisfies the char* field. The name is a literal and must not be freed, so
        // just the options are released below.
        dest.name = const_cast<char*>("标签机 O'Neil");
        if (c.accepting)
            dest.num_options = cupsAddOption("printer-is-accepting-jobs", c.accepting,
                                             dest.num_options, &dest.options);
        if (c.state)
            dest.num_options =
                cupsAddOption("printer-state", c.state, dest.num_options, &dest.options);
        const PrinterInfo info = PrinterStateOf(dest);
        // The options are freed before the checks, so the result must hold its own values.
        cupsFreeOptions(dest.num_options, dest.options);
        EXPECT_EQ(info.name, L"标签机 O'Neil");
        EXPECT_EQ(info.acceptingJobs, c.acceptingJobs);
        EXPECT_EQ(info.stopped, c.stopped);
    }
}
