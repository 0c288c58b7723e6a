/*
 * Turns CUPS destinations into PrinterInfo values. Each lookup gets its destinations from CUPS,
 * passes them through Read, which adds the default resolution to the state from PrinterStateOf,
 * and frees them before it returns. The results hold converted copies, so they outlive the CUPS
 * memory.
 */
#include "printing/CupsPrinterLookup.h"

#include "common/TextConversion.h"

#include <cstring>

PrinterInfo PrinterStateOf(const cups_dest_t& dest)
{
    PrinterInfo info;
    info.name = Utf8ToWide(dest.name);
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
    info.acceptingJobs = accepting == nullptr || std::strcmp(accepting, "false") != 0;
    const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
    // A destination without this option counts as not stopped.
    info.stopped = state != nullptr && std::strcmp(state, "5") == 0;
    return info;
}

namespace {

// The destination's name, state and resolution; the destination stays the caller's.
PrinterInfo Read(cups_dest_t* dest)
{
    PrinterInfo info = PrinterStateOf(*dest);
    // Without details, or without a default of the resolution type, the resolution keeps
    // PrinterInfo's initial values.
    if (cups_dinfo_t* details = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        ipp_attribute_t* resolution =
            cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, details, "printer-resolution");
        if (resolution != nullptr && ippGetValueTag(resolution) == IPP_TAG_RESOLUTION) {
            ipp_res_t units = IPP_RES_PER_INCH;
            int y = 0;
            const int x = ippGetResolution(resolution, 0, &y, &units);
            // Dots per centimetre to dots per inch.
            const double scale = units == IPP_RES_PER_CM ? 2.54 : 1.0;
            // The added 0.5 rounds to the nearest whole number: 118 dots per centimetre are 299.72
            // per inch and become 300.
            info.ppiX = static_cast<int>(x * scale + 0.5);
            info.ppiY = static_cast<int>(y * scale + 0.5);
        }
        cupsFreeDestInfo(details);
    }
    return info;
}

// Takes over the destination and frees it; null, CUPS's answer for no match, becomes an empty
// result.
std::optional<PrinterInfo> Describe(cups_dest_t* dest)
{
    if (dest == nullptr)
        return std::nullopt;
    PrinterInfo info = Read(dest);
    cupsFreeDests(1, dest);
    return info;
}

} // namespace

std::optional<PrinterInfo> CCupsPrinterLookup::FindPrinter(const std::wstring& name) const
{
    // An empty name finds nothing rather than falling through to some printer.
    if (name.empty())
        return std::nullopt;
    return Describe(cupsGetNamedDest(CUPS_HTTP_DEFAULT, WideToUtf8A(name).c_str(), nullptr));
}

std::optional<PrinterInfo> CCupsPrinterLookup::DefaultPrinter() const
{
    // A null name asks CUPS for the default destination.
    return Describe(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr));
}

std::vector<PrinterInfo> CCupsPrinterLookup::ListPrinters() const
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    std::vector<PrinterInfo> printers;
    for (int i = 0; i < count; ++i)
        printers.push_back(Read(&dests[i]));
    // Frees the whole array at once, so the loop must not free single entries.
    cupsFreeDests(count, dests);
    return printers;
}
