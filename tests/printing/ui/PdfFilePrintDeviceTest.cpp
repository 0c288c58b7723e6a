// The file target: the engine's pages drawn into a PDF file, read back as a
// person and a scanner would.
#include "printing/ui/PdfFilePrintDevice.h"

#include "common/TextConversion.h"
#include "printing/BatchPrint.h"
#include "printing/PrintPage.h"
#include "printing/PrintToFile.h"
#include "tests/printing/RecordPrint.h"
#include "tests/printing/ui/PdfReadBack.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FileText.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Knows no printer at all, so the job can only succeed if the print-to-file name is handled
// without a lookup.
class NoPrinters final : public CPrinterLookup {
public:
    std::optional<PrinterInfo> FindPrinter(const std::wstring&) const override { return {}; }
    std::optional<PrinterInfo> DefaultPrinter() const override { return {}; }
    std::vector<PrinterInfo> ListPrinters() const override { return {}; }
};

// Opens the PDF device on the file the test names, as the print dialog's
// file target would.
class PdfHost final : public CPrintHost {
public:
    bool AskYesNo(const std::wstring&) override { return false; }
    std::optional<std::wstring> ShowPrintDialog() override { return std::nullopt; }
    std::unique_ptr<CPrintDevice> CreateDevice(const PrinterSetup& setup) override
    {
        // The name is noted before the device is made, so a test can see which printer the job
        // asked for even if the file does not open.
        printer = setup.printerName;
        auto device = std::make_unique<CPdfFilePrintDevice>(setup, path);
        // A device whose file could not be opened is dropped here and the caller gets null, so a
        // device that is returned has an open file.
        return device->IsOpen() ? std::move(device) : nullptr;
    }
    // Must be set before the job starts, since CreateDevice() reads it at that moment.
    std::string path;
    std::wstring printer;
};

} // namespace

TEST(PdfFilePrintDeviceTest, EveryNoteIsAPageOfTheFileWithItsTextsAndCodes)
{
    const fs::path folder = daxtest::MakeTempDir("pdf-print");
    fs::create_directory(folder / "SystemTemplates");
    // The same text twice: as the scanner must read it, and with & written as &amp; for the XML. A
    // scan showing "&amp;" would mean the template's text was not unescaped.
    const std::string qrText = "https://shop.example/订单?id=7&who='O Neil'";
    const std::string qrXml = "https://shop.example/订单?id=7&amp;who='O Neil'";
    // The temporary stream closes with this statement, so the whole template is on disk before the
    // job loads it. The file name is the template name set below plus ".xml".
    std::ofstream(folder / "SystemTemplates" / "invoice_printtemplate_3.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>"
        << daxtest::Item(1, "waybill_code", 1, 9, "面单号", 300, 300, 9700, 1800)
        << daxtest::Item(2, "receiver_name", 0, 12, "收货姓名", 300, 2200, 9700, 3200)
        << daxtest::Item(3, "qrbarcode", 5, 10, qrXml, 300, 3600, 4300, 7600) << "</elements>";
    PdfHost host;
    // A seller's folder name: Chinese, a space and an apostrophe.
    const fs::path out = folder / "发货单 O'Neil.pdf";
    host.path = out.string();
    NoPrinters lookup;
    daxtest::CRecordPrint print(host, lookup);
    print.SetProgramFolder(Utf8ToWide(folder.string()) + L"/");
    print.SetTemplateName(L"invoice_printtemplate_3");
    print.SetPrinterName(kPrintToFilePrinter);
    print.SetPaper(100, 150, nullptr);
    for (int i = 1; i <= 3; ++i)
        print.records.push_back({{L"receiver_name", L"张三 " + std::to_wstring(i)},
                                 {L"waybill_code", L"SF100" + std::to_wstring(i)}});
    ASSERT_TRUE(print.BeginPrinting());
    // The cancel event is cleared between the start and the job, so the job runs with no stop
    // request pending.
    print.CancelEvent().Reset();
    ASSERT_TRUE(print.PrintJob());
    print.EndPrinting();
    EXPECT_EQ(host.printer, kPrintToFilePrinter) << "no CUPS queue asked for";

    struct stat info {};
    ASSERT_EQ(stat(out.c_str(), &info), 0);
    // The mask drops the file type bits. Mode 0600 lets only the owner read or write the file,
    // which holds receivers' names.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const std::string text = daxtest::PdfText(out);
    for (int i = 1; i <= 3; ++i)
        EXPECT_NE(text.find("张三 " + std::to_string(i)), std::string::npos) << text;
    // pdftotext ends each page with a form feed, so three pages give three of them.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3) << "one page a note";
    // PdfSymbols() scans only the first page and sorts its results, hence SF1001 alone, and
    // CODE-128 before QR-Code.
    EXPECT_EQ(daxtest::PdfSymbols(out),
              (std::vector<std::string>{"CODE-128:SF1001", "QR-Code:" + qrText}))
        << "the first page";
    const std::string size = daxtest::CommandOutput("pdfinfo " + daxtest::Quoted(out));
    // pdfinfo gives sizes in points, 72 to the inch: 100 / 25.4 * 72 = 283.46 and 150 / 25.4 * 72
    // = 425.197, of which the test compares the leading digits.
    EXPECT_NE(size.find("283.46"), std::string::npos) << "100 mm wide: " << size;
    EXPECT_NE(size.find("425.19"), std::string::npos) << "150 mm high: " << size;
    fs::remove_all(folder);
}

TEST(PdfFilePrintDeviceTest, TheJobsEndCompletesTheFileOrAnswersThatItCouldNot)
{
    const fs::path folder = daxtest::MakeTempDir("pdf-end");
    const struct {
        bool diskFillsAtTheEnd;
        const char* note;
    } cases[] = {
        {false, "the end written: a complete file"},
        {true, "no room for the end after the pages"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // Both cases write to the same path, so the second also replaces a file that already
        // exists.
        const fs::path out = folder / "out.pdf";
        daxtest::LogCapture log;
        bool ended = false;
        std::string bytes; // the file as the job's end left it
        {
            // The inner block ends the device's life before the file size is compared below, which
            // would reveal bytes written by its destructor.
            CPdfFilePrintDevice device({kPrintToFilePrinter, 203, 203, true, 1000, 1500},
                                       out.string());
            ASSERT_TRUE(device.IsOpen());
            CPrintPage page;
            page.TextLine({100, 100, 700, 200}, 7, L"SF1001 张三", false);
            ASSERT_TRUE(device.StartDocument(L"notes"));
            device.PrintPage(page);
            ASSERT_TRUE(device.EndDocument()) << "the page fits on the disk";
            std::optional<daxtest::FileSizeLimit> full;
            // The limit equals the size the file has now, so the pages already written fit but not
            // one more byte does.
            if (c.diskFillsAtTheEnd)
                full.emplace(fs::file_size(out));
            ended = device.EndJob();
            // The limit is lifted before the file is read, so it affects nothing but EndJob().
            full.reset();
            bytes = daxtest::ReadFileText(out);
            EXPECT_FALSE(device.StartDocument(L"notes")) << "nothing goes into an ended file";
        }
        EXPECT_EQ(fs::file_size(out), bytes.size()) << "closing the device adds nothing";
        EXPECT_EQ(ended, !c.diskFillsAtTheEnd);
        // A failed end is logged once; a successful one leaves the log empty.
        EXPECT_EQ(log.Count(), c.diskFillsAtTheEnd ? 1u : 0u);
        // A line end may follow the closing marker of a PDF, so trailing line breaks are removed
        // before the comparison.
        while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
            bytes.pop_back();
        EXPECT_EQ(bytes.ends_with("%%EOF"), ended) << "complete only when the end was written";
        if (ended) {
            EXPECT_NE(daxtest::PdfText(out).find("张三"), std::string::npos);
        }
    }
    fs::remove_all(folder);
}
