/*
 * Runs the account commands of a real main frame from the menu event through the dialogs to the
 * stored shops and the navigation pane. The commands open modal dialogs, so a test first sets up a
 * CStepDriver with steps that return false until their dialog is ready, then sends the command,
 * which returns after the steps have closed the dialog. The fixture supplies the frame, the hook
 * that finds the desktop's file chooser and the records of titles and parents. The last two tests
 * look at the program's own setup: which commands it holds with and without accounts, and how the
 * kit's installer is called.
 */
#include "app/MainFrameSetup.h"
#include "app/ShopAccountFrameCommands.h"
#include "common/CommandIds.h"
#include "common/MainFrameCommands.h"
#include "common/OutputJob.h"
#include "net/AlibabaProtect.h"
#include "net/AuthCodeFileImport.h"
#include "net/ui/BindUserSessionDlg.h"
#include "net/ui/LoadUserAuthCodeFileDlg.h"
#include "net/ui/TaobaoTradeAuthCodeLoginDlg.h"
#include "net/ui/UserSessionManageDlg.h"
#include "platform/SystemSettings.h"
#include "tests/net/ui/LoginDialogTestSupport.h"
#include "tests/support/FakeProgram.h"
#include "tests/support/TestData.h"
#include "ui/DTaskPanel.h"
#include "ui/MainFrame.h"
#include "ui/MainTrayIcon.h"
#include "ui/TaskPanelItems.h"
#include "ui/WorkspaceNavigatePanes.h"
#include "ui/Workspaces.h"

#include <fstream>
#include <type_traits>
#include <wx/aui/auibar.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

namespace {

using namespace std::chrono_literals;
using daxtest::CStepDriver;
using daxtest::PostClick;
using daxtest::ShownWindow;
using LoginDialog = CTaobaoTradeAuthCodeLoginDlg;

// The desktop's file chooser is no top-level window of wx: it is found as it
// opens.
class FileChooserHook : public wxModalDialogHook {
public:
    // Registered for the whole life of the object; wx then calls Enter and Exit around the modal
    // dialogs the program shows.
    FileChooserHook() { Register(); }
    ~FileChooserHook() override { Unregister(); }
    wxFileDialog* Shown() const { return m_chooser; }

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog))
            m_chooser = chooser;
        // wxID_NONE lets the dialog open as usual. A different value would be taken as the
        // dialog's result and it would not be shown.
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        // Clears the pointer when the chooser closes, so that no later step uses a closed dialog.
        // The comparison keeps it when some other dialog closes first.
        if (dialog == m_chooser)
            m_chooser = nullptr;
    }

private:
    // Not owned: the code that opened the chooser also disposes of it.
    wxFileDialog* m_chooser = nullptr;
};

// The account commands of a real main frame on the test's relay, database
// and account list; the frame is the program's top window, as the code
// import asks.
class MainFrameAccountCommandsGuiTest : public daxtest::LoginDialogTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because Dialogs() and the members the commands work on come
        // from it.
        daxtest::LoginDialogTest::SetUp();
        MainFrameSetup setup;
        // With a tray the frame has the tray icon whose menu one of the tests uses; it also means
        // that closing the frame would merely hide it.
        setup.trayAvailable = true;
        SetShopAccountCommands(setup, Dialogs());
        m_mainFrame = new CMainFrame(std::move(setup));
        wxTheApp->SetTopWindow(m_mainFrame);
        m_mainFrame->Show();
    }
    void TearDown() override
    {
        // The reference is weak, so a frame that has already gone is skipped.
        if (m_mainFrame) {
            // Leaves by the tray's exit, since an ordinary close hides the frame to the tray and
            // the wait below would not end as it should.
            m_mainFrame->OnTrayExit();
            daxtest::PumpUntil([this] {
                // wx deletes destroyed top-level windows during idle processing, so the loop has
                // to trigger it for the weak reference to become null.
                wxTheApp->ProcessIdle();
                return !m_mainFrame;
            });
        }
        // Comes last: the frame's commands work on what the base class set up, so the frame has to
        // be gone first.
        daxtest::LoginDialogTest::TearDown();
    }

    /// The command as its toolbar popup item sends it.
    void SendCommand(int command)
    {
        // Program command numbers and wx ids differ; the event must carry the id from
        // WxIdOfCommand or the frame would not recognise it.
        wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
        m_mainFrame->GetEventHandler()->ProcessEvent(event);
    }
    /// The shops the trade workspace's navigation pane lists.
    std::vector<std::wstring> FramePaneShops() const
    {
        std::vector<std::wstring> shops;
        wxCheckListBox* list = m_mainFrame->TradeWorkspace()->TradeNavigation()->GetAccountList();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            shops.push_back(list->GetString(i).ToStdWstring());
        return shops;
    }
    /// The step that waits for a dialog of that class over the frame, keeps
    /// its title and closes it.
    template <class Dialog> std::function<bool()> TakeTitleAndCancel()
    {
        // Returns the step rather than running it. The step captures the fixture and may be tried
        // many times; false means the dialog has not opened yet.
        return [this] {
            wxDialog* dialog = nullptr;
            // The chooser is known to the modal hook alone, whereas the program's own dialogs can
            // be looked up as shown windows.
            if constexpr (std::is_same_v<Dialog, wxFileDialog>)
                dialog = m_fileChooser.Shown();
            else
                dialog = ShownWindow<Dialog>();
            if (dialog == nullptr)
                return false;
            // Title and parent are read while the dialog is still open; EndModal lets the command
            // continue and the dialog go.
            m_titles.push_back(dialog->GetTitle().ToStdWstring());
            m_parents.push_back(dialog->GetParent());
            // Ending with cancel means that nothing is entered or stored, which the test on the
            // commands checks at its end.
            dialog->EndModal(wxID_CANCEL);
            return true;
        };
    }

    // Weak, so it turns null by itself once wx has deleted the frame; TearDown waits for exactly
    // that.
    wxWeakRef<CMainFrame> m_mainFrame;
    FileChooserHook m_fileChooser;
    std::vector<std::wstring> m_titles;
    std::vector<wxWindow*> m_parents;
};

} // namespace

TEST_F(MainFrameAccountCommandsGuiTest, EachAccountCommandIsEnabledAndOpensItsDialog)
{
    // Pairs a command with the step that answers its dialog. A null title skips the title
    // comparison, as for the desktop's file chooser.
    struct Case {
        const char* note;
        int command;
        std::function<bool()> step;
        const wchar_t* title;
    };
    const Case cases[] = {
        {"add by code", MainCommand::AddAccount, TakeTitleAndCancel<LoginDialog>(),
         L"授权码方式登录"},
        {"bind session", MainCommand::BindSession, TakeTitleAndCancel<CBindUserSessionDlg>(),
         L"输入session绑定账号"},
        {"import codes", MainCommand::ImportAuthCodes, TakeTitleAndCancel<wxFileDialog>(), nullptr},
        {"manager", MainCommand::RemoveAccount, TakeTitleAndCancel<CUserSessionManageDlg>(),
         L"授权账号管理"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        // Title and parent lists grow with each dialog, so they are emptied per case to keep index
        // 0 for the dialog of this case.
        m_titles.clear();
        m_parents.clear();
        EXPECT_TRUE(m_mainFrame->IsCommandEnabled(c.command));
        // Asks a second time by way of the update event with the toolbar as its source, which is
        // how wx decides whether a toolbar item is greyed out.
        wxUpdateUIEvent update(WxIdOfCommand(c.command));
        update.SetEventObject(m_mainFrame->MainToolBar());
        m_mainFrame->GetEventHandler()->ProcessEvent(update);
        EXPECT_TRUE(update.GetEnabled());
        // Must exist before the command is sent: SendCommand does not return until the modal
        // dialog has been closed, and this step is what closes it.
        CStepDriver driver({c.step});
        SendCommand(c.command);
        EXPECT_TRUE(driver.Finished());
        // Exactly one dialog may have opened. The assertion also protects the access to index 0 in
        // the lines that follow.
        ASSERT_EQ(m_parents.size(), 1u);
        EXPECT_EQ(m_parents[0], m_mainFrame.get());
        if (c.title) {
            EXPECT_EQ(m_titles[0], c.title);
        }
    }
    // Closing each dialog stored nothing.
    EXPECT_TRUE(StoredShops().empty());
    EXPECT_EQ(g_AppUserList.Count(), 0u);
}

TEST_F(MainFrameAccountCommandsGuiTest, TheTrayMenuOpensTheAccountManager)
{
    // CreatePopupMenu hands the menu over to its caller, here the unique_ptr.
    std::unique_ptr<wxMenu> menu(m_mainFrame->TrayIcon()->CreatePopupMenu());
    EXPECT_TRUE(menu->IsEnabled(WxIdOfCommand(MainCommand::TrayAccounts)));
    CStepDriver driver({TakeTitleAndCancel<CUserSessionManageDlg>()});
    wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(MainCommand::TrayAccounts));
    // Sent to the tray icon and not to the frame, because that is where a choice from the tray
    // menu arrives.
    m_mainFrame->TrayIcon()->ProcessEvent(event);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(m_titles, std::vector<std::wstring>{L"授权账号管理"});
}

TEST_F(MainFrameAccountCommandsGuiTest, ACodeLoginAfterTheModeSwitchAddsTheShopToListAndPane)
{
    // Makes the fake platform know this code; its shop name and token come back below as the
    // stored entry "甲店:1:token-f".
    m_platform.AddCode("TOP-code-frame", {"甲店", "77", "token-f"});
    // Looks the dialog up anew in each step. The mode switch closes one login dialog and opens
    // another, so a pointer kept from an earlier step would no longer be valid.
    const auto shownLogin = [] { return ShownWindow<LoginDialog>(); };
    CStepDriver driver({
        [=] { return shownLogin() != nullptr; },
        [=] {
            PostClick(shownLogin()->GetCodeButton());
            return true;
        },
        // The hidden "切换到网页登录" answers with the switch; the code
        // login comes back, its steps not taken yet.
        [=] {
            // The paste button becomes usable after the code button was clicked, so its state
            // tells whether that click has been handled.
            if (!shownLogin()->PasteButton()->IsEnabled())
                return false;
            // From here on the old dialog goes away. The next step waits for a login whose paste
            // button is still disabled, which tells the new dialog from the old one.
            PostClick(shownLogin()->SwitchButton());
            return true;
        },
        [=] { return shownLogin() != nullptr && !shownLogin()->PasteButton()->IsEnabled(); },
        [=] {
            PostClick(shownLogin()->GetCodeButton());
            return true;
        },
        [=, this] {
            if (!shownLogin()->PasteButton()->IsEnabled())
                return false;
            // The blank in front and the line break at the end are deliberate: the edit field
            // shows them as pasted, and the login still has to find the code TOP-code-frame.
            m_clipboardText = wxString(L" TOP-code-frame\n");
            PostClick(shownLogin()->PasteButton());
            return true;
        },
        [=] {
            // Posted clicks are handled later, so the login is started only after the pasted text
            // has really arrived in the field.
            if (shownLogin()->CodeEdit()->GetValue() != wxString(L" TOP-code-frame\n"))
                return false;
            PostClick(shownLogin()->StartButton());
            return true;
        },
    });
    SendCommand(MainCommand::AddAccount);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(m_messages.empty());
    // Two clicks on the code button, one before and one after the mode switch, make two opened
    // pages.
    EXPECT_EQ(m_opened.size(), 2u);
    EXPECT_EQ(StoredShops(), std::vector<std::wstring>{L"甲店:1:token-f"});
    ASSERT_NE(g_AppUserList.FindAppUser(L"甲店", kAppTypeTradeShop), nullptr);
    // The mode the login came through is kept: the switch left the default.
    int mode = 0;
    // Reads the login mode back from the database, since the switch must not have left a different
    // mode there for the next login.
    m_db.GetSystemConfig(kSystemConfigUserLoginType, nullptr, &mode);
    EXPECT_EQ(mode, kLoginModeFirst);
    // The pane may be refreshed after the command has returned, so the shop is waited for instead
    // of being compared at once.
    EXPECT_TRUE(
        daxtest::PumpUntil([&] { return FramePaneShops() == std::vector<std::wstring>{L"甲店"}; }));
}

TEST_F(MainFrameAccountCommandsGuiTest, ABoundSessionAddsTheShop)
{
    // The same text serves as the session to look up and as the token stored for the shop.
    m_platform.AddSession("session-bound", {"乙店", "88", "session-bound"});
    CStepDriver driver({
        [] { return ShownWindow<CBindUserSessionDlg>() != nullptr; },
        [] {
            auto* dialog = ShownWindow<CBindUserSessionDlg>();
            dialog->SessionEdit()->SetValue("session-bound");
            // The bind button is an item of the task panel, so its click goes through the panel's
            // notification and not through a posted button click.
            dialog->TaskPanel()->NotifyItemClicked(dialog->BindButton()->ControlItem());
            return true;
        },
    });
    SendCommand(MainCommand::BindSession);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(StoredShops(), std::vector<std::wstring>{L"乙店:1:session-bound"});
    EXPECT_TRUE(
        daxtest::PumpUntil([&] { return FramePaneShops() == std::vector<std::wstring>{L"乙店"}; }));
}

TEST_F(MainFrameAccountCommandsGuiTest, TheChosenCodeFileIsImported)
{
    m_platform.AddCode("TOP-code-file1", {"丙店", "3", "token-c"});
    m_platform.AddCode("TOP-code-file2", {"丁店", "4", "token-d"});
    const auto file = m_folder / "codes.txt";
    // Binary mode writes the line breaks exactly as given, one code per line.
    std::ofstream(file, std::ios::binary) << "TOP-code-file1\nTOP-code-file2\n";
    // Both results are kept outside the steps, because the dialogs they are read from are gone by
    // the time they are compared.
    std::wstring wildcard;
    std::vector<std::wstring> lines;
    CStepDriver driver({
        [&] {
            wxFileDialog* chooser = m_fileChooser.Shown();
            if (chooser == nullptr)
                return false;
            wildcard = chooser->GetWildcard().ToStdWstring();
            // The desktop's chooser may take the path with a delay, so the confirmation waits for
            // a step of its own.
            chooser->SetPath(file.wstring());
            return true;
        },
        // The desktop's chooser takes the path once it has read the folder.
        [&] {
            wxFileDialog* chooser = m_fileChooser.Shown();
            // Confirming before the chooser reports the path could hand over a different
            // selection, or none.
            if (chooser->GetPath() != wxString(file.wstring()))
                return false;
            chooser->EndModal(wxID_OK);
            return true;
        },
        [&] {
            auto* dialog = ShownWindow<CLoadUserAuthCodeFileDlg>();
            // The import has finished when the log shows all its lines and the stop button has
            // turned into "关闭"; reading earlier could catch a part of the list.
            if (dialog == nullptr || !dialog->ShowsEveryLine() ||
                dialog->StopButton()->GetLabel() != wxString(L"关闭"))
                return false;
            // The lines are copied before the click below, which closes the dialog and takes the
            // list with it.
            for (size_t i = 0; i < dialog->LogList()->GetItemCount(); ++i)
                lines.push_back(dialog->LogList()->GetItemMarkup(i));
            PostClick(dialog->StopButton());
            return true;
        },
    });
    SendCommand(MainCommand::ImportAuthCodes);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(wildcard, L"导入文件(*.txt)|*.txt");
    // Two codes give four lines: the opening line, one numbered result per code in file order, and
    // the closing line.
    std::vector<std::wstring> expected;
    for (const std::wstring& text : {std::wstring(kImportAuthCodeBegin),
                                     std::wstring(L"1  TOP-code-file1  账号：丙店  授权码成功"),
                                     std::wstring(L"2  TOP-code-file2  账号：丁店  授权码成功"),
                                     std::wstring(kImportAuthCodeDone)})
        expected.push_back(LogLineMarkup(text, LogSeverity::Info));
    EXPECT_EQ(lines, expected);
    // The pane has to list the shops in the order in which their codes stand in the file.
    EXPECT_TRUE(daxtest::PumpUntil([&] {
        return FramePaneShops() == std::vector<std::wstring>{L"丙店", L"丁店"};
    }));
}

TEST(MainFrameAccountSetupTest, TheProgramsSetupHasTheAccountCommandsOnlyWithAccounts)
{
    const int accountCommands[] = {MainCommand::AddAccount, MainCommand::BindSession,
                                   MainCommand::ImportAuthCodes, MainCommand::RemoveAccount,
                                   MainCommand::TrayAccounts};
    // A null account context stands for a program without accounts; the five account commands must
    // then be absent from the map, not merely disabled.
    const MainFrameSetup without = MakeMainFrameSetup(g_Settings, nullptr);
    for (int command : accountCommands)
        EXPECT_EQ(without.commands.count(command), 0u) << command;
    // The account information command does not depend on the account context and is there in both
    // kinds of setup.
    EXPECT_EQ(without.commands.count(MainCommand::AccountInfo), 1u);

    // These locals are declared before the setup built from them and are therefore destroyed after
    // it, so nothing the setup refers to disappears too early.
    CCredentialList credentials;
    daxtest::TestShopAccountServices services(credentials);
    std::atomic<int32_t> offset{0};
    CSystemDB db;
    const ShopAccountContext accounts{db, g_AppUserList, g_AccountSlots, services, offset};
    const MainFrameSetup with = MakeMainFrameSetup(g_Settings, &accounts);
    for (int command : accountCommands)
        EXPECT_EQ(with.commands.count(command), 1u) << command;
}

TEST(MainFrameAccountSetupTest, UninstallingTheKitRunsItsInstallerOnTheKitFolder)
{
    const auto root = daxtest::MakeTempDir("uninstall-kit");
    // The kit settings are global to the test program; the copy is put back at the end so that
    // later tests find them unchanged.
    const DecryptionKitSettings kept = g_DecryptionKitSettings;
    // Appending an empty name gives the path a trailing separator, so that "/x/kit" becomes
    // "/x/kit/".
    g_DecryptionKitSettings.m_programFolder = root / "";
    // In place of the installer stands a small program that writes the arguments it was called
    // with to a file.
    g_DecryptionKitSettings.m_installer =
        daxtest::WriteArgumentRecorder(root / "installer", root / "arguments");
    MainFrameSetup setup = MakeMainFrameSetup(g_Settings, nullptr);
    ASSERT_EQ(setup.commands.count(MainCommand::UninstallProtect), 1u);
    auto* frame = new CMainFrame();
    // The frame was built without this setup, so the command is taken from the map and called
    // directly; the frame is just the window it is given.
    setup.commands[MainCommand::UninstallProtect](*frame);
    frame->Destroy();
    // No path library here: the kit folder is empty.
    EXPECT_EQ(daxtest::WaitForRecordedArguments(root / "arguments"),
              (std::vector<std::string>{"/unload_third", ""}));
    // Restored before the folder is removed, so the global settings do not go on pointing into a
    // deleted tree.
    g_DecryptionKitSettings = kept;
    std::filesystem::remove_all(root);
}
