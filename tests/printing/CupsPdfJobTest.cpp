/*
 * Checks how a printer setup becomes a CUPS media name and what a failed job submission reports.
 */
#include "printing/CupsPdfJob.h"

#include <cups/cups.h>
#include <gtest/gtest.h>

TEST(CupsPdfJobTest, UserPaperGoesAsCustomMediaInMillimetres)
{
    const struct {
        PrinterSetup setup;
        // Sizes are tenths of a millimetre, so 765 gives 76.5 and 1000 gives 100 without a
        // decimal. Empty means no custom media.
        std::string media;
        const char* note;
    } cases[] = {
        {{L"DaxPDF", 203, 203, true, 1000, 1500}, "Custom.100x150mm", "a delivery note"},
        {{L"DaxPDF", 203, 203, true, 765, 1205}, "Custom.76.5x120.5mm", "tenths stay"},
        {{L"DaxPDF", 203, 203, false, 1000, 1500}, "", "the printer's own paper"},
        {{L"DaxPDF", 203, 203, true, 0, 1500}, "", "no width: the printer's paper"},
        {{L"DaxPDF", 203, 203, true, 1000, -1}, "", "no height: the printer's paper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(CupsCustomMedia(c.setup), c.media);
    }
}

TEST(CupsPdfJobTest, WithoutAPrintServerNoJobIsMadeAndTheReasonIsKept)
{
    // A socket that does not exist makes the connection fail whether or not CUPS runs here.
    cupsSetServer("/nonexistent/cups.sock");
    std::string error;
    EXPECT_EQ(SubmitCupsPdfJob({L"DaxPDF", 203, 203}, L"发货单", "%PDF-1.5\n", error), 0);
    EXPECT_FALSE(error.empty());
    // NULL brings back the default server for later tests.
    cupsSetServer(nullptr);
}
