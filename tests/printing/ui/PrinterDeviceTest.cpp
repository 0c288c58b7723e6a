/*
 * Tries the print device, the painter and the UI-side print host with no printer needed, since a
 * lookup that finds nothing stands in for the system's. The device and the painter are called
 * directly. The host is called from a worker thread while the test thread pumps events, and once
 * more after its window has been deleted.
 */
#include "printing/ui/CupsQueuePrintDevice.h"
#include "printing/ui/PrintDcPainter.h"
#include "printing/ui/WxPrintHost.h"
#include "tests/support/TestData.h"
#include "tests/ui/UiTestPump.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <wx/frame.h>
#include <wx/image.h>

namespace {

class NoPrinters final : public CPrinterLookup {
public:
    std::optional<PrinterInfo> FindPrinter(const std::wstring&) const override { return {}; }
    std::optional<PrinterInfo> DefaultPrinter() const override { return {}; }
    std::vector<PrinterInfo> ListPrinters() const override { return {}; }
};

} // namespace

TEST(PrinterDeviceTest, AMissingPrinterTakesNoDocument)
{
    NoPrinters lookup;
    CCupsQueuePrintDevice device({L"Gone", 300, 300}, lookup);
    EXPECT_FALSE(device.StartDocument(L"doc"));
    EXPECT_FALSE(device.EndDocument()) << "no document is open";
    EXPECT_EQ(device.Resolution().x, 300);
}

TEST(PrinterDeviceTest, PicturesLoadOnlyFromPictureFiles)
{
    EnsurePictureHandlers();
    const auto folder = daxtest::MakeTempDir("print-pictures");
    wxImage image(20, 10);
    const auto good = (folder / "good.jpg").string();
    ASSERT_TRUE(image.SaveFile(good, wxBITMAP_TYPE_JPEG));
    // The first bytes are those of a real JPEG, so a look at the signature alone would accept this
    // file; only decoding it fails.
    std::ofstream(folder / "corrupt.jpg") << "\xff\xd8\xff\xe0 not really a jpeg";
    std::ofstream(folder / "empty.jpg");
    std::filesystem::create_directory(folder / "folder.jpg");

    CPrintDcPainter painter({203, 203});
    EXPECT_TRUE(painter.LoadPicture(std::filesystem::path(good).wstring()));
    for (const char* name : {"corrupt.jpg", "empty.jpg", "folder.jpg", "missing.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(painter.LoadPicture((folder / name).wstring()));
    }
    std::filesystem::remove_all(folder);
}

TEST(PrinterDeviceTest, FontsScaleWithTheResolution)
{
    CPrintDcPainter low({203, 203});
    CPrintDcPainter high({600, 600});
    // 12 points: 34 pixels at 203 ppi, 100 at 600.
    const int lowHeight = low.LineHeight(4);
    const int highHeight = high.LineHeight(4);
    EXPECT_GT(lowHeight, 30);
    // With 34 pixels at 203 ppi the expected height is 34 * 600 / 203 = 100 in whole numbers; the
    // 6 pixels allow for rounding in the two fonts.
    EXPECT_NEAR(highHeight, lowHeight * 600 / 203, 6);
    EXPECT_GT(high.CharWidth(4, L'中'), high.CharWidth(4, L'i'));
}

TEST(WxPrintHostTest, AWorkerOpensThePrinterOnTheUiThread)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "print");
    NoPrinters lookup;
    CWxPrintHost host(CWindowLink::Create(frame), lookup, nullptr);
    // -1 until the worker has a result, then 0 for a refused document, 1 for a started one, 2 for
    // no device and 3 for a wrong resolution.
    std::atomic<int> started{-1};
    std::thread worker([&] {
        auto device = host.CreateDevice({L"Gone", 203, 203, true, 1000, 1500});
        started = device == nullptr ? 2 : device->StartDocument(L"doc") ? 1 : 0;
        if (device != nullptr && device->Resolution().x != 203)
            started = 3;
    });
    EXPECT_TRUE(daxtest::PumpUntil([&] { return started >= 0; }));
    // Joined before the final check, because the worker may still turn its first result into 3
    // after the pump has seen it.
    worker.join();
    daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(started, 0) << "opened, but a missing printer takes no document";
    frame->Destroy();
}

TEST(WxPrintHostTest, WithItsWindowGoneNothingIsAskedOrOpened)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "print");
    const WindowLinkPtr link = CWindowLink::Create(frame);
    // Deleted outright, not with Destroy, which would leave the window alive until a later pass of
    // the event loop.
    delete frame;
    NoPrinters lookup;
    CWxPrintHost host(link, lookup, nullptr);
    EXPECT_FALSE(host.AskYesNo(L"是否使用系统默认打印机打印？")) << "counts as No";
    EXPECT_FALSE(host.ShowPrintDialog().has_value()) << "counts as cancelled";
    EXPECT_EQ(host.CreateDevice({L"Label", 203, 203}), nullptr);
}
