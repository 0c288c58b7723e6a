/*
 * Turns a template and a run of records into printer documents, one page per record. PrintJob
 * loads and shifts the elements once; PrintRecords then fetches a key, has the element texts
 * filled, builds the page and prints it. The keys of printed pages gather in a list until HandOver
 * ends the document and either reports them or parks them in m_heldForJobEnd, which PrintJob
 * reports after EndJob succeeds. Between records, an empty list means that no document is open.
 * The element texts are overwritten for each record, so a page must be built before the next fill.
 */
#include "printing/BatchPrint.h"

#include "common/Log.h"
#include "common/MainFrameCommands.h"
#include "common/TextConversion.h"
#include "printing/Code128.h"
#include "printing/MulDiv.h"
#include "printing/PrintDevice.h"
#include "printing/PrintFonts.h"
#include "printing/PrintPage.h"
#include "printing/PrintTextLayout.h"
#include "printing/QrCode.h"
#include "printing/TemplateElementFile.h"

#include <algorithm>
#include <utility>

bool BarcodeBytes(const std::wstring& text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(text.size());
    for (const wchar_t c : text) {
        if (static_cast<unsigned>(c) < 0x80) {
            bytes += static_cast<char>(c);
            continue;
        }
        const std::string converted = WideToAnsi(std::wstring_view(&c, 1));
        // A real "?" took the ASCII branch above, so one here is the converter's substitute for a
        // character the code page lacks.
        if (converted.size() != 1 || converted[0] == '?')
            return false;
        bytes += converted;
    }
    return true;
}

bool DrawPicture(CPrintPage& page, CPrintDevice& device, const std::wstring& path,
                 const PixelRect& rect)
{
    if (!device.LoadPicture(path))
        return false;
    page.Picture(rect, path);
    return true;
}

CBatchPrint::CBatchPrint(CPrintHost& host, const CPrinterLookup& lookup)
    : CPrintBase(host, lookup), m_documentName(kMainFrameTitle)
{
}

CBatchPrint::~CBatchPrint()
{
    EndPrinting();
    Clear();
}

void CBatchPrint::SetPaper(int widthMm, int heightMm, const wchar_t* backgroundPath)
{
    // Kept in tenths of a millimetre, like the offsets: 100 mm becomes 1000.
    m_paperWidth = widthMm * 10;
    m_paperHeight = heightMm * 10;
    if (backgroundPath != nullptr && *backgroundPath != 0)
        m_backgroundPath = backgroundPath;
}

void CBatchPrint::Warn(const _tag_PrintElement& element, const wchar_t* what)
{
    // The element's address is the key, so one that fails on every page warns once per job.
    if (!m_warned.insert(&element).second)
        return;
    m_jobWarnings.push_back(element.fieldname + L": " + what);
    g_Logger.warn("print template %ls, element %d (%ls): %ls", m_templateName.c_str(), element.id,
                  element.fieldname.c_str(), what);
}

void CBatchPrint::AddBarcode(CPrintPage& page, const _tag_PrintElement& element)
{
    std::string bytes;
    Code128Modules modules;
    if (!BarcodeBytes(element.text, bytes) || !Code128Encode(bytes, modules)) {
        Warn(element, L"barcode text cannot be encoded, barcode left out");
        return;
    }
    // Sizes of 7 and below would give no width at all.
    const int moduleWidth = std::max(1, element.fontsize - 7);
    // Size 9 gives modules two pixels wide, size 8 and below one pixel.
    DrawCode128(page, modules, element.left, element.top, element.bottom, moduleWidth);
}

void CBatchPrint::BuildPage(CPrintPage& page, CPrintTextLayout& layout)
{
    CPrintDevice& device = *Device();
    const PrintResolution ppi = device.Resolution();
    if (m_backgroundPath.size() > 3) {
        // Tenths of a millimetre times 10 are hundredths, 2540 to the inch: without an offset,
        // paper 100 mm wide at 203 ppi ends at 10000 * 203 / 2540, about pixel 799.
        const PixelRect paper{MulDiv(m_offsetX * 10, ppi.x, 2540),
                              MulDiv(m_offsetY * 10, ppi.y, 2540),
                              MulDiv((m_offsetX + m_paperWidth) * 10, ppi.x, 2540),
                              MulDiv((m_offsetY + m_paperHeight) * 10, ppi.y, 2540)};
        // The null key stands for the background in m_warned, as no element has that address.
        if (!DrawPicture(page, device, m_backgroundPath, paper) &&
            m_warned.insert(nullptr).second) {
            m_jobWarnings.push_back(L"background: picture cannot be loaded");
            g_Logger.warn("print template %ls: background picture %ls cannot be loaded",
                          m_templateName.c_str(), m_backgroundPath.c_str());
        }
    }
    for (const auto& holder : GetElements()) {
        const _tag_PrintElement& element = *holder;
        // These are device pixels with the offset already applied by PrintJob, while the
        // background above has to add it itself.
        const PixelRect rect{element.left, element.top, element.right, element.bottom};
        const int font = PrintFontIndex(element.fontsize);
        switch (element.type) {
        case kPrintElementField:
        case kPrintElementGoodsList:
        case kPrintElementConstString:
            layout.AddText(page, rect, font, element.text);
            break;
        case kPrintElementRectangle:
            page.FrameRect(rect);
            layout.AddText(page, rect, font, element.text);
            break;
        case kPrintElementBarcode:
            // A record without a value here is normal, so an empty text draws nothing and does not
            // warn.
            if (!element.text.empty())
                AddBarcode(page, element);
            break;
        case kPrintElementQrCode:
            if (!element.text.empty() && !DrawQrCode(page, WideToUtf8A(element.text), rect))
                Warn(element, L"QR code does not fit its box or text, QR code left out");
            break;
        case kPrintElementPicture:
            if (!DrawPicture(page, device, element.text, rect))
                Warn(element, L"picture cannot be loaded, picture left out");
            break;
        default: // Unknown kinds print nothing.
            break;
        }
    }
}

void CBatchPrint::SetRefused()
{
    m_errorText = L"打印机拒绝了打印文档：" + GetPrinterName();
}

bool CBatchPrint::HandOver(std::vector<int>& records)
{
    if (records.empty())
        return true;
    CPrintDevice& device = *Device();
    const bool taken = device.EndDocument();
    if (!taken) {
        // Reporting its records as printed would lose them.
        SetRefused();
        LogError("print template %ls: the printer refused a document of %zu records",
                 m_templateName.c_str(), records.size());
    } else if (device.DocumentsFinalAtJobEnd()) {
        // Appending keeps the fetch order across documents.
        m_heldForJobEnd.insert(m_heldForJobEnd.end(), records.begin(), records.end());
    } else {
        for (const int record : records)
            OnRecordPrinted(record);
    }
    // Emptied after a refusal too: the document is over either way, and its records must not be
    // handed over twice.
    records.clear();
    return taken;
}

bool CBatchPrint::PrintJob()
{
    m_jobWarnings.clear();
    // These addresses belong to the last job's elements; if kept, they could silence a new element
    // that happens to get the same address.
    m_warned.clear();
    m_errorText.clear();
    CPrintDevice* device = Device();
    if (device == nullptr)
        return false;
    const PrintResolution ppi = device->Resolution();
    Clear();
    if (LoadTemplateElementsByName(m_templateName, ppi.x, ppi.y, *this, ppi, m_programFolder) <=
        0) {
        m_errorText = m_templateName + L"获取打印元素为0，错误1";
        m_errorFlag = 1;
        return false;
    }
    // An offset of 254, one inch, at 300 ppi moves the elements by 2540 * 300 / 2540 = 300 pixels.
    const int dx = MulDiv(m_offsetX * 10, ppi.x, 2540);
    const int dy = MulDiv(m_offsetY * 10, ppi.y, 2540);
    if (dx != 0 || dy != 0)
        OffsetElements(dx, dy);

    m_heldForJobEnd.clear();
    const bool done = PrintRecords(*device);
    // Taken out of the member first, so that a failed end leaves no keys behind.
    const std::vector<int> held = std::exchange(m_heldForJobEnd, {});
    // A cancelled or refused job ends too: what was taken before still
    // counts once the output is complete.
    if (!device->EndJob()) {
        // A document refused earlier has already set the text, and that first reason stays.
        if (m_errorText.empty())
            SetRefused();
        LogError("print template %ls: the job's output could not be completed, %zu records "
                 "not reported printed",
                 m_templateName.c_str(), held.size());
        return false;
    }
    for (const int record : held)
        OnRecordPrinted(record);
    return done;
}

bool CBatchPrint::PrintRecords(CPrintDevice& device)
{
    if (m_cancel.IsSet())
        return false;
    CPrintTextLayout layout(device);
    CPrintPage page;
    const auto span = device.DocumentSpan();
    std::vector<int> drawn; // the records whose pages the open document holds
    std::chrono::steady_clock::time_point opened;
    // The job's first page goes alone, so that the seller holds the first
    // note (and sees the paper's fit) at once.
    bool first = true;
    for (;;) {
        const int record = FetchNextRecord();
        if (record == 0)
            return HandOver(drawn);
        // A skipped record opens no document, is not reported and does not use up the job's single
        // first page.
        if (FillElementValues(*this) > 0) {
            if (drawn.empty()) {
                // A device that does not take the document is asked again after each delay, until
                // it does or the cancel event ends the wait.
                while (!device.StartDocument(m_documentName)) {
                    if (m_cancel.Wait(m_retryDelay))
                        break;
                }
                // The list is still empty here, so there is nothing to hand over.
                if (m_cancel.IsSet())
                    return false;
                opened = std::chrono::steady_clock::now();
            }
            page.Clear();
            BuildPage(page, layout);
            device.PrintPage(page);
            drawn.push_back(record);
            // The span counts from the document's opening and is checked only after a page, so a
            // document can run past it. After the job's first page, with a span of 2 s, pages done
            // at 0.5, 1.2 and 2.1 s share one document and the next record opens another.
            if (first || std::chrono::steady_clock::now() - opened >= span) {
                first = false;
                if (!HandOver(drawn))
                    return false;
            }
        }
        if (m_cancel.IsSet()) {
            // The result is not needed, since a cancelled job returns false anyway; a refusal
            // still sets the error text.
            HandOver(drawn);
            return false;
        }
    }
}
