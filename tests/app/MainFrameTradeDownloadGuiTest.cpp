// The main frame's download commands open their dialogs: 32793 and 32794
// only with an active trade shop, 32796 always.

#include "app/TradeDownloadFrameCommands.h"
#include "common/AppUserList.h"
#include "common/MainFrameCommands.h"
#include "tests/app/ShownDialogs.h"
#include "trades/ui/DownloadRDSTradeItemDlg.h"
#include "trades/ui/DownloadTBTradeShortItemDlg.h"
#include "trades/ui/DownloadTradesDlg.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct Frame {
    Frame()
    {
        MainFrameSetup setup;
        setup.fileVersionText = L"1.7.0.0";
        SetTradeDownloadCommands(setup);
        frame = new CMainFrame(std::move(setup));
    }
    // The exit is requested first and the wait follows, so the frame is gone before the next test
    // builds its own.
    ~Frame()
    {
        frame->OnTrayExit();
        daxtest::PumpUntil([&] { return !frame; }, 5s);
    }
    wxWeakRef<CMainFrame> frame;
};

// Runs the command with a shop without login data: the output window opens,
// its run fails at once without sending anything, and "关闭" ends it.
// Returns the window's title.
template <class Dialog> std::wstring RunForShopWithoutLogin(CMainFrame& frame, int command)
{
    // The shop must be in the global list as active before the command runs, since the command
    // looks for active trade shops.
    g_AppUserList.AddAppUser(L"命令店", L"77", kAppTypeTradeShop, kAppUserActive, L"");
    std::wstring title;
    daxtest::CModalDriver closer([&] {
        auto* dialog = daxtest::ShownDialog<Dialog>();
        // A shown window is not enough: the driver keeps waiting until the run has finished and
        // the stop button has turned into "关闭". Ending the window earlier would cut into a run
        // that is still going.
        if (!dialog || dialog->State() != OutputJobState::Finished ||
            dialog->StopButton()->GetLabel() != wxString(L"关闭"))
            return false;
        title = dialog->GetTitle().ToStdWstring();
        dialog->EndModal(wxID_CANCEL);
        return true;
    });
    EXPECT_TRUE(frame.RunCommand(command));
    // Taking the shop out again restores the empty list that OpensWithoutShop depends on in later
    // steps and tests.
    g_AppUserList.RemoveAppUser(L"命令店", kAppTypeTradeShop);
    EXPECT_TRUE(closer.Done());
    return title;
}

// Whether the window opens while no trade shop is active.
template <class Dialog> bool OpensWithoutShop(CMainFrame& frame, int command)
{
    bool opened = false;
    // This driver only watches. It returns false each time so that it stays active for the whole
    // command, and a single sighting is enough to set the flag for good.
    daxtest::CModalDriver none([&] {
        opened = opened || daxtest::ShownDialog<Dialog>() != nullptr;
        return false;
    });
    EXPECT_TRUE(frame.RunCommand(command));
    return opened;
}

TEST(MainFrameTradeDownloadGuiTest, CommandsAreEnabledAndOpenTheirDialogs)
{
    Frame holder;
    CMainFrame& frame = *holder.frame;
    EXPECT_TRUE(frame.IsCommandEnabled(MainCommand::DownloadIncremental));
    EXPECT_TRUE(frame.IsCommandEnabled(MainCommand::DownloadByCondition));

    // No active trade shop: nothing opens.
    EXPECT_FALSE(
        OpensWithoutShop<CDownloadTBTradeShortItemDlg>(frame, MainCommand::DownloadIncremental));
    // The same command that opened nothing a moment ago now gets its window, the only difference
    // being the shop added by the helper.
    EXPECT_EQ(RunForShopWithoutLogin<CDownloadTBTradeShortItemDlg>(
                  frame, MainCommand::DownloadIncremental),
              L"下载订单信息");

    std::wstring caption;
    // No shop is active here, because the helper has removed its own, yet this dialog must still
    // open. It is closed through Close, the way a user would dismiss it, after its caption has
    // been copied.
    daxtest::CModalDriver rangeCloser([&] {
        auto* dialog = daxtest::ShownDialog<CDownloadTradesDlg>();
        if (!dialog)
            return false;
        caption = dialog->GetTitle().ToStdWstring();
        dialog->Close();
        return true;
    });
    EXPECT_TRUE(frame.RunCommand(MainCommand::DownloadByCondition));
    EXPECT_TRUE(rangeCloser.Done());
    EXPECT_EQ(caption, L"下载订单信息（只能下载最近三个月内的订单）");
}

TEST(MainFrameTradeDownloadGuiTest, TheRelayDownloadRunsOverTheActiveShops)
{
    Frame holder;
    CMainFrame& frame = *holder.frame;
    // The shopless case goes first, while the list has no active trade shop; the second call then
    // adds one for its own duration.
    EXPECT_FALSE(OpensWithoutShop<CDownloadRDSTradeItemDlg>(frame, MainCommand::DownloadRelay));
    EXPECT_EQ(RunForShopWithoutLogin<CDownloadRDSTradeItemDlg>(frame, MainCommand::DownloadRelay),
              L"下载RDS订单信息");
}

} // namespace
