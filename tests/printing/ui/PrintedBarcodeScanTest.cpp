// Whole pages printed on the bitmap back-end at thermal (203) and laser (600)
// printer resolutions: every barcode must read back at 1:1 with zbar.
#include "printing/BatchPrint.h"
#include "printing/PrintHost.h"
#include "printing/ui/BitmapPrintDevice.h"
#include "printing/ui/PrintDcPainter.h"
#include "printing/ui/WindowThreadPrintDevice.h"
#include "tests/printing/RecordPrint.h"
#include "tests/printing/ZbarDecode.h"
#include "tests/printing/ui/BitmapPrintHost.h"
#include "tests/support/TestData.h"
#include "tests/ui/UiTestPump.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <wx/frame.h>
#include <wx/image.h>

namespace {

namespace fs = std::filesystem;

using daxtest::BitmapHost;
using daxtest::OneLookup;

// Runs each test at the printer resolution given as its parameter. SetUp writes the template and
// background and queues four records, the test prints them, and the host keeps the codes read from
// each page in m_host.scanned.
class PrintedBarcodeScanTest : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        m_folder = daxtest::MakeTempDir("printed-barcodes");
        fs::create_directory(m_folder / "SystemTemplates");
        // A 100 × 150 mm waybill: two barcodes, texts, a frame and a background.
        std::ofstream(m_folder / "SystemTemplates" / "exchange_printtemplate_1.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><elements>"
            << daxtest::Item(1, "waybill_code", 1, 9, "waybill_code", 500, 500, 9500, 2000)
            << daxtest::Item(2, "receiver_name", 0, 12, "receiver_name", 500, 2500, 9500, 3500)
            << daxtest::Item(3, "receiver_full", 0, 10, "receiver_full", 500, 3500, 9500, 6000)
            << daxtest::Item(4, "const_rect", 4, 12, "const_rect", 100, 100, 9900, 14900)
            << daxtest::Item(5, "package_code", 1, 10, "package_code", 500, 7000, 9500, 8500)
            << "</elements>";
        // The picture handlers have to be registered before the JPEG below can be written.
        EnsurePictureHandlers();
        wxImage background(200, 300);
        background.SetRGB(wxRect(0, 0, 200, 300), 235, 235, 235);
        m_background = (m_folder / "back.jpg").string();
        ASSERT_TRUE(background.SaveFile(m_background, wxBITMAP_TYPE_JPEG));

        // At 203 a 100 mm page is about 799 dots wide, at 600 about 2362, so the same bars get
        // very different numbers of dots.
        m_lookup.ppi = GetParam();
        m_print.SetProgramFolder(m_folder.wstring() + L"/");
        m_print.SetTemplateName(L"exchange_printtemplate_1");
        m_print.SetPrinterName(L"Label");
        m_print.SetPaper(100, 150, fs::path(m_background).wstring().c_str());
        // The numbers differ in make-up: letters with digits, hyphens, and digits alone.
        const std::wstring waybills[] = {L"SF1234567890123", L"YT7788990011", L"JD0012345678-1-1",
                                         L"773012345678901"};
        // One record makes one page. The package code is P and eight characters from the third on:
        // SF1234567890123 gives P12345678.
        for (const auto& waybill : waybills)
            m_print.records.push_back(
                {{L"waybill_code", waybill},
                 {L"package_code", L"P" + waybill.substr(2, 8)},
                 {L"receiver_name", L"张三"},
                 {L"receiver_full", L"浙江省 杭州市 西湖区 文三路 90 号 东部软件园"}});
    }
    void TearDown() override { fs::remove_all(m_folder); }

    void ExpectEveryBarcodeRead()
    {
        // Stops here on a wrong page count, as the indexing below needs four entries.
        ASSERT_EQ(m_host.scanned.size(), 4u);
        // Exact texts: each page's two codes are its record's waybill and package codes.
        EXPECT_EQ(m_host.scanned[0], (std::vector<std::string>{"P12345678", "SF1234567890123"}));
        // Codes on a page are compared in ascending text order, not from top to bottom: P comes
        // before YT here, but after JD on the third page.
        EXPECT_EQ(m_host.scanned[1], (std::vector<std::string>{"P77889900", "YT7788990011"}));
        EXPECT_EQ(m_host.scanned[2], (std::vector<std::string>{"JD0012345678-1-1", "P00123456"}));
        EXPECT_EQ(m_host.scanned[3], (std::vector<std::string>{"773012345678901", "P30123456"}));
    }

    fs::path m_folder;
    std::string m_background;
    OneLookup m_lookup;
    BitmapHost m_host;
    // Built on the host and the lookup, so it stays declared after them: it is constructed last
    // and destroyed first.
    daxtest::CRecordPrint m_print{m_host, m_lookup};
};

} // namespace

TEST_P(PrintedBarcodeScanTest, EveryBarcodeOnEveryPageReadsBack)
{
    ASSERT_TRUE(m_print.BeginPrinting());
    // Reset between BeginPrinting and PrintJob, so the job starts with the cancel event clear.
    m_print.CancelEvent().Reset();
    EXPECT_TRUE(m_print.PrintJob());
    m_print.EndPrinting();
    EXPECT_TRUE(m_print.GetJobWarnings().empty());
    ExpectEveryBarcodeRead();
    // The background is under everything, text on opaque white above it.
    const wxImage& page = m_host.lastPage;
    // Near the bottom edge, clear of texts and codes; the tolerance of 3 allows for JPEG loss.
    EXPECT_NEAR(page.GetRed(page.GetWidth() / 2, page.GetHeight() - 20), 235, 3);
}

TEST_P(PrintedBarcodeScanTest, AJobOnAWorkerDrawsThroughTheUiThread)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "print");
    // Made on the UI thread and stored before the worker starts, because the job draws through it.
    m_host.link = CWindowLink::Create(frame);
    // -1 means still running, 1 a printed job, 0 a failure at either stage.
    std::atomic<int> result{-1};
    std::thread worker([&] {
        if (m_print.BeginPrinting()) {
            m_print.CancelEvent().Reset();
            result = m_print.PrintJob() ? 1 : 0;
            m_print.EndPrinting();
        } else {
            result = 0;
        }
    });
    // This thread has to keep handling events while it waits, since the worker's drawing is done
    // here; a bare join would leave both waiting.
    EXPECT_TRUE(daxtest::PumpUntil([&] { return result >= 0; }, std::chrono::seconds(60)));
    // The pages are checked only after the worker has ended, so it no longer writes to m_host.
    worker.join();
    daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(result, 1);
    ExpectEveryBarcodeRead();
    frame->Destroy();
}

// Two values and two test bodies make four runs, each with a fresh fixture and folder.
INSTANTIATE_TEST_SUITE_P(Resolutions, PrintedBarcodeScanTest, testing::Values(203, 600));
