#include "printing/CupsPdfJob.h"

#include "common/TextConversion.h"

#include <cups/cups.h>

namespace {

// Tenths of a millimetre as CUPS writes millimetres: "100", "100.5".
std::string Millimetres(int tenths)
{
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        text += "." + std::to_string(tenths % 10);
    return text;
}

// IPP's successful statuses include the ignored or substituted attributes.
bool Succeeded(ipp_status_t status)
{
    return static_cast<int>(status) < 0x0100;
}

} // namespace

std::string CupsCustomMedia(const PrinterSetup& setup)
{
    if (!setup.userPaper || setup.paperWidth <= 0 || setup.paperHeight <= 0)
        return {};
    return "Custom." + Millimetres(setup.paperWidth) + "x" + Millimetres(setup.paperHeight) + "mm";
}

int SubmitCupsPdfJob(const PrinterSetup& setup, const std::wstring& title, std::string_view pdf,
                     std::string& error)
{
    const std::string queue = WideToUtf8A(setup.printerName);
    const std::string jobTitle = WideToUtf8A(title);
    cups_option_t* options = nullptr;
    int optionCount = 0;
    const std::string media = CupsCustomMedia(setup);
    if (!media.empty())
        optionCount = cupsAddOption("media", media.c_str(), optionCount, &options);
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), jobTitle.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (job == 0) {
        error = cupsLastErrorString();
        return 0;
    }
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, jobTitle.c_str(), CUPS_FORMAT_PDF,
                          1) == HTTP_STATUS_CONTINUE) {
        const bool written =
            cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data(), pdf.size()) == HTTP_STATUS_CONTINUE;
        // Finishing reads the queue's answer, also after a failed write.
        if (Succeeded(cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str())) && written)
            return job;
    }
    error = cupsLastErrorString();
    // A job without its pages would wait in the queue for good.
    cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.c_str(), job, 0);
    return 0;
}
