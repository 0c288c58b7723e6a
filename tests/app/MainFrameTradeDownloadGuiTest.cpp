// The main frame's download commands open their dialogs: 32793 only with an
// active trade shop, 32796 always.

#include "app/TradeDownloadFrameCommands.h"
#include "common/AppUserList.h"
#include "common/MainFrameCommands.h"
#include "tests/app/ShownDialogs.h"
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
    ~Frame()
    {
        frame->OnTrayExit();
        daxtest::PumpUntil([&] { return !frame; }, 5s);
    }
    wxWeakRef<CMainFrame> frame;
};

TEST(MainFrameTradeDownloadGuiTest, CommandsAreEnabledAndOpenTheirDialogs)
{
    Frame holder;
    CMainFrame& frame = *holder.frame;
    EXPECT_TRUE(frame.IsCommandEnabled(MainCommand::DownloadIncremental));
    EXPECT_TRUE(frame.IsCommandEnabled(MainCommand::DownloadByCondition));

    // No active trade shop: nothing opens.
    bool opened = false;
    daxtest::CModalDriver none([&] {
        opened = opened || daxtest::ShownDialog<CDownloadTBTradeShortItemDlg>() != nullptr;
        return false;
    });
    EXPECT_TRUE(frame.RunCommand(MainCommand::DownloadIncremental));
    EXPECT_FALSE(opened);

    // A shop without login data: the dialog opens, its run fails at once
    // without sending anything, and "关闭" ends it.
    g_AppUserList.AddAppUser(L"命令店", L"77", kAppTypeTradeShop, kAppUserActive, L"");
    std::wstring title;
    daxtest::CModalDriver closer([&] {
        auto* dialog = daxtest::ShownDialog<CDownloadTBTradeShortItemDlg>();
        if (!dialog || dialog->State() != OutputJobState::Finished ||
            dialog->StopButton()->GetLabel() != wxString(L"关闭"))
            return false;
        title = dialog->GetTitle().ToStdWstring();
        dialog->EndModal(wxID_CANCEL);
        return true;
    });
    EXPECT_TRUE(frame.RunCommand(MainCommand::DownloadIncremental));
    g_AppUserList.RemoveAppUser(L"命令店", kAppTypeTradeShop);
    EXPECT_TRUE(closer.Done());
    EXPECT_EQ(title, L"下载订单信息");

    std::wstring caption;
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

} // namespace
