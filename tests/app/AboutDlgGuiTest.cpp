#include "app/AboutDlg.h"
#include "platform/SystemSettings.h"
#include "tests/app/ShownDialogs.h"
#include "tests/fakes/FakeVersionServer.h"
#include "tests/support/FileText.h"
#include "tests/support/TestData.h"
#include "ui/MainFrame.h"
#include "ui/TaskDialog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/textctrl.h>

namespace {

using namespace std::chrono_literals;
using daxfake::FakeVersionServer;
using daxtest::ShownDialog;

class AboutDlgGuiTest : public ::testing::Test {
protected:
    AboutDlgGuiTest() : m_folder(daxtest::MakeTempDir("about"))
    {
        m_settings.m_versionStamp = L"20260623112233456";
        m_settings.m_versionFileUrl = m_server.Url();
        m_settings.m_programFile = m_folder / "DaxClient";
        // The digest in the version text is taken from this file: the MD5 of the three bytes "abc"
        // is 900150983cd24fb0d6963f7d28e17f72, the value the first test expects.
        std::ofstream(m_settings.m_programFile) << "abc";
        // The browser program writes the address it was given.
        const auto browser = m_folder / "browser";
        std::ofstream(browser) << "#!/bin/sh\necho \"$1\" > \"" << (m_folder / "opened").string()
                               << "\"\n";
        // Without the execute permission the script could not be started as a program.
        std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
        m_settings.SetBrowserProgram(browser.string());

        MainFrameSetup setup;
        setup.trayAvailable = false;
        // Returning true reports a started updater, after which the code under test goes on to end
        // the process; that shows up as a 0 in m_exitCodes.
        setup.startUpdater = [this](const std::wstring& md5) {
            m_updaterDigests.push_back(md5);
            return true;
        };
        setup.endProcess = [this](int code) { m_exitCodes.push_back(code); };
        m_frame = new CMainFrame(std::move(setup));
    }
    ~AboutDlgGuiTest() override
    {
        // A wx top-level window is ended with Destroy rather than delete, so the fixture keeps a
        // plain pointer and no owner.
        m_frame->Destroy();
        std::filesystem::remove_all(m_folder);
    }

    // Runs the box's check with the version file; answer picks the task
    // dialog's link (none: no task dialog expected). Returns the dialog's title.
    std::wstring Check(const std::string& versionFile, int answer = -1)
    {
        m_server.SetBody(versionFile);
        CAboutDlg about(m_frame, m_settings, m_frame);
        std::wstring title;
        std::vector<int> links;
        // The driver has to exist before OnCheckVersion runs. Its step returns false while no task
        // dialog is up, and true once it has read the dialog and clicked.
        daxtest::CModalDriver driver([&] {
            CTaskDialog* dialog = ShownDialog<CTaskDialog>();
            if (!dialog)
                return false;
            title = dialog->GetTitle().ToStdWstring();
            // Records which of the three links the dialog offers, in this fixed order, so a dialog
            // with all of them gives {12850, 1, 2}.
            for (int id : {12850, 1, 2})
                if (dialog->FindLink(id))
                    links.push_back(id);
            wxWindow* link = dialog->FindLink(answer);
            // The click is sent as the button event of the link itself, with the link as its
            // source, so it passes through the same handlers as a user's click.
            wxCommandEvent click(wxEVT_BUTTON, link->GetId());
            click.SetEventObject(link);
            link->GetEventHandler()->ProcessEvent(click);
            return true;
        });
        // Taken before the check starts; a higher count later proves that this check's own request
        // reached the server.
        const int hits = m_server.Hits();
        about.OnCheckVersion();
        if (answer >= 0)
            EXPECT_TRUE(daxtest::PumpUntil([&] { return driver.Done(); }));
        else {
            // No task dialog expected: let the fetch end and its answer be handled.
            daxtest::PumpUntil([&] { return m_server.Hits() > hits; });
            // The hit count shows just that the request arrived. This condition is never true, so
            // the loop pumps events for the full 200 ms and gives the answer time to be handled.
            daxtest::PumpUntil([] { return false; }, 200ms);
        }
        m_links = links;
        return title;
    }

    std::string OpenedPage() const { return daxtest::ReadFileText(m_folder / "opened"); }

    FakeVersionServer m_server;
    std::filesystem::path m_folder;
    SystemSettings m_settings;
    CMainFrame* m_frame;
    std::vector<std::wstring> m_updaterDigests;
    std::vector<int> m_exitCodes;
    std::vector<int> m_links;
};

TEST_F(AboutDlgGuiTest, ShowsTheVersionTextsAndTheWebAddress)
{
    // The stamp 20260623112233456 is split by position into date, time and milliseconds:
    // 2026-06-23 11:22:33 456.
    EXPECT_EQ(CAboutDlg::VersionText(m_settings),
              L"Orvane网店交易管理软件-\r\n当前版本：" + m_settings.GetFileVersionText() +
                  L" \r\n文件md5：900150983cd24fb0d6963f7d28e17f72\r\n发布日期：2026-06-23 "
                  L"11:22:33 456");
    CAboutDlg about(m_frame, m_settings, m_frame);
    EXPECT_EQ(about.GetTitle(), L"关于 DaxClient");
    EXPECT_FALSE(about.TextBox()->IsEditable());
}

TEST_F(AboutDlgGuiTest, ACurrentVersionIsReported)
{
    daxtest::CMessageBoxCatcher box;
    // The served stamp equals the one in the settings, so a message box is expected and no link to
    // click is passed.
    Check(FakeVersionServer::VersionFile("open", "20260623112233456"));
    EXPECT_TRUE(daxtest::PumpUntil([&] { return box.Done(); }));
    EXPECT_EQ(box.Message(), L"你当前的版本已经是最新版本！");
}

TEST_F(AboutDlgGuiTest, ANoticeOffersTheUpdaterThePageAndLater)
{
    // Link 2 is the answer that puts the matter off: neither the updater hook nor the browser may
    // have been used afterwards.
    EXPECT_EQ(Check(FakeVersionServer::VersionFile("warn", "1"), 2), L"重要提醒");
    EXPECT_EQ(m_links, (std::vector<int>{12850, 1, 2}));
    EXPECT_TRUE(m_updaterDigests.empty());
    EXPECT_TRUE(OpenedPage().empty());
}

TEST_F(AboutDlgGuiTest, ANewVersionOpensItsPageWithTheBrowserProgram)
{
    EXPECT_EQ(Check(FakeVersionServer::VersionFile("open", "20270101000000000", "新",
                                                   "https://a.test/new"),
                    1),
              L"升级提醒");
    // The browser script runs as a process of its own and may write its file after Check has
    // returned, hence the wait of up to five seconds.
    EXPECT_TRUE(daxtest::PumpUntil([&] { return !OpenedPage().empty(); }, 5s));
    EXPECT_EQ(OpenedPage(), "https://a.test/new\n");
}

TEST_F(AboutDlgGuiTest, TheUpdaterAnswerStartsTheCheckedUpdater)
{
    Check(FakeVersionServer::VersionFile("open", "20270101000000000", "新", "https://a.test/new",
                                         "00112233445566778899aabbccddeeff"),
          12850);
    // The digest from the version file must reach the updater hook unchanged, and the started
    // updater is followed by one process end with code 0.
    EXPECT_EQ(m_updaterDigests, std::vector<std::wstring>{L"00112233445566778899aabbccddeeff"});
    EXPECT_EQ(m_exitCodes, std::vector<int>{0});
}

TEST_F(AboutDlgGuiTest, AWithdrawnOrUnreadableFileShowsNothing)
{
    // Three bodies that must stay silent: a withdrawn version, text that is not a version file,
    // and an empty answer.
    for (const std::string& body :
         {FakeVersionServer::VersionFile("close", "1"), std::string("<html>"), std::string()}) {
        Check(body);
        EXPECT_EQ(ShownDialog<wxDialog>(), nullptr);
        EXPECT_TRUE(m_exitCodes.empty()); // the about box never ends the program
    }
}

} // namespace
