// The main frame's shipping commands that no menu carries (32878, 32899) and
// the package workspace's scan commands open their windows when run by id.

#include "app/PackageScanFrameCommands.h"
#include "app/ShippingFrameCommands.h"
#include "platform/SystemSettings.h"
#include "shipping/ui/ScanInputTextPackageDlg.h"
#include "shipping/ui/TradeSendParamDlgs.h"
#include "tests/app/ShownDialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Owns a running main frame for one test. The frame is held through a weak reference that turns
// null once wxWidgets has destroyed it, so the destructor can wait for that moment.
struct Frame {
    Frame()
    {
        MainFrameSetup setup;
        setup.fileVersionText = L"1.7.0.0";
        SetShippingCommands(setup);
        SetPackageScanCommands(setup);
        frame = new CMainFrame(std::move(setup));
    }
    ~Frame()
    {
        frame->OnTrayExit();
        // Destruction may come only after more events have run, so the loop is pumped until the
        // reference clears, for at most five seconds.
        daxtest::PumpUntil([&] { return !frame; }, 5s);
    }
    wxWeakRef<CMainFrame> frame;
};

// Runs the command, keeps what the window it opened shows, and cancels it.
template <class Dialog>
bool Opens(CMainFrame& frame, int command, std::function<void(Dialog&)> check = {})
{
    bool opened = false;
    // The driver has to exist before RunCommand, because a modal window keeps that call from
    // returning until something ends it. Returning false means the window is not up yet and the
    // driver should try again.
    daxtest::CModalDriver closer([&] {
        auto* dialog = daxtest::ShownDialog<Dialog>();
        if (!dialog)
            return false;
        opened = true;
        if (check)
            check(*dialog);
        dialog->EndModal(wxID_CANCEL);
        return true;
    });
    EXPECT_TRUE(frame.RunCommand(command));
    return opened;
}

} // namespace

TEST(MainFrameShippingGuiTest, TheAutomaticRunsAndTheScanWindowsOpenById)
{
    Frame holder;
    CMainFrame& frame = *holder.frame;
    EXPECT_TRUE(Opens<CSpecialConsigmentParamDlg>(frame, 32878));
    EXPECT_TRUE(Opens<CSpecialSellerSendParamDlg>(frame, 32899));

    // Commands 32864 and 32855 are listed twice: with m_pelkPlug 0 they scan as PackageCode, with
    // 1 as PackageEx. The title stays the same.
    const struct {
        int command;
        int pelkPlug;
        const wchar_t* title;
        ScanCodeKind kind;
    } scans[] = {
        {32863, 0, L"扫描打印快递单", ScanCodeKind::WaybillCode},
        {32864, 0, L"扫描打印快递单", ScanCodeKind::PackageCode},
        {32864, 1, L"扫描打印快递单", ScanCodeKind::PackageEx},
        {32858, 0, L"扫描发货", ScanCodeKind::WaybillCode},
        {32855, 0, L"扫描发货", ScanCodeKind::PackageCode},
        {32855, 1, L"扫描发货", ScanCodeKind::PackageEx},
    };
    for (const auto& scan : scans) {
        SCOPED_TRACE(scan.command);
        g_Settings.m_pelkPlug = scan.pelkPlug;
        EXPECT_TRUE(Opens<CScanInputTextPackageDlg>(
            frame, scan.command, [&](CScanInputTextPackageDlg& dialog) {
                EXPECT_EQ(dialog.GetTitle(), wxString(scan.title));
                EXPECT_EQ(dialog.Kind(), scan.kind);
            }));
    }
    // The setting is global, so 0 is put back for whatever test runs next.
    g_Settings.m_pelkPlug = 0;
}
