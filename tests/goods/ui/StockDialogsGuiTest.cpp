/*
 * Checks the stock workspace's creation function, its sign-in dialogs, the list's commands and the
 * file import. Modal dialogs block the test, so their steps are queued in a CStepDriver beforehand
 * or their answers are supplied by a lambda. List tests write rows straight into the shop's
 * database, send a search and pump events until the rows appear. The workspace is kept in
 * m_workspace, which the base fixture destroys before it releases the databases.
 */
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/StockDBList.h"
#include "goods/ui/GoodsDownloadDialogs.h"
#include "goods/ui/StockFrame.h"
#include "goods/ui/StockLoginDialogs.h"
#include "goods/ui/StockReportFrame.h"
#include "goods/ui/StockReportView.h"
#include "goods/ui/StockShortcutBar.h"
#include "tests/goods/ui/StockWindowTestSupport.h"
#include "ui/DStatusBar.h"

#include <fstream>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace {

using daxtest::CStepDriver;
using daxtest::PostClick;
using daxtest::PumpUntil;
using daxtest::ShownWindow;
using namespace std::chrono_literals;

// The redirect address up to and including the '#'. What follows it carries the sign-in result as
// name=value pairs.
const std::wstring kPrefix = L"https://oauth.test/oauth2?view=web#";

// Adds nothing to the base; gtest takes the suite's name from this class.
class StockDialogsTest : public daxtest::StockWindowTest {};

TEST_F(StockDialogsTest, TheCreationFunctionBuildsTheWholeWorkspace)
{
    // Made directly, without MakeWorkspace, since the creation function itself is under test.
    // Storing the result in m_workspace leaves the clean-up to TearDown.
    m_workspace = CreateStockWorkspace(m_frame);
    ASSERT_NE(m_workspace, nullptr);
    EXPECT_EQ(m_workspace->Menu().resourceId, 131);
    EXPECT_EQ(m_workspace->ShortcutBar()->Panes().size(), 3u);
    EXPECT_NE(m_workspace->ReportFrame(), nullptr);
    EXPECT_EQ(m_workspace->ShortcutBar()->GetCurrentAccount(), L"");
}

TEST_F(StockDialogsTest, TheWebSignInEndsWithThePlatformsRedirect)
{
    CORVStockWebLoginDlg dialog(
        m_frame, {"https://oauth.test/authorize?response_type=token&client_id=goods-key", "", ""},
        kPrefix);
    // The driver must exist before ShowModal, which does not return until the dialog ends. A step
    // that returns false is tried again; true moves on to the next one.
    CStepDriver driver(
        {[&] {
             if (!dialog.IsShown())
                 return false;
             // Another page only shows in the status bar.
             EXPECT_EQ(dialog.OnNavigateUrl(0, "https://oauth.test/login"), 1);
             EXPECT_EQ(dialog.StatusBar()->GetStatusText(0), wxString("https://oauth.test/login"));
             return true;
         },
         [&] {
             // The nick arrives percent-encoded as UTF-8 and is expected below as 小店, so the
             // dialog has to decode it.
             EXPECT_EQ(dialog.OnNavigateUrl(0, WideToUtf8A(kPrefix) +
                                                   "access_token=web-tok&taobao_user_id=7&"
                                                   "taobao_user_nick=%E5%B0%8F%E5%BA%97"),
                       1);
             EXPECT_EQ(dialog.StatusBar()->GetStatusText(0),
                       wxString("https://oauth.test/oauth2?view=web"))
                 << "the token is not shown";
             return true;
         }});
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dialog.Record().nick, L"小店");
    EXPECT_EQ(dialog.Record().session, L"web-tok");
    EXPECT_EQ(dialog.Record().userId, L"7");
    // The redirect carries no application type, so this value is filled in by the dialog.
    EXPECT_EQ(dialog.Record().appType, 2);
}

TEST_F(StockDialogsTest, TheSwitchAnswerAlternatesTheSignInMethods)
{
    std::vector<bool> asked;
    bool cancel = false;
    // Plays the sign-in dialog: the first two calls ask to switch, the third fills in a login and
    // accepts. The casts give every return the type int, which a lambda without a declared return
    // type requires.
    MakeWorkspace([&](bool web, AppUserSession& login) {
        asked.push_back(web);
        if (cancel)
            return static_cast<int>(wxID_CANCEL);
        if (asked.size() < 3)
            return static_cast<int>(CWkeAppLoginDlg::kSwitchLoginMode);
        login = {2, L"tok", L"小店", L"7", L"ref", L""};
        return static_cast<int>(wxID_OK);
    });
    m_workspace->OnSignIn();
    // The code dialog is asked for first (web is false), then the web dialog, then the code dialog
    // again.
    EXPECT_EQ(asked, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(m_workspace->ShortcutBar()->AccountBox()->GetString(0), wxString(L"小店"));

    // A cancelled dialog stores nothing.
    const size_t accounts = g_AppUserList.Count();
    cancel = true;
    m_workspace->OnSignIn();
    EXPECT_EQ(m_workspace->ShortcutBar()->AccountBox()->GetCount(), 1u);
    EXPECT_EQ(g_AppUserList.Count(), accounts);
}

TEST_F(StockDialogsTest, TheListsInertButtonsAndItsTicks)
{
    MakeWorkspace(nullptr);
    m_workspace->ShortcutBar()->InsertAccount(L"小店");
    CUserStockDB* db = FindUserStockDB(L"小店");
    ASSERT_NE(db, nullptr);
    // All three rows have banner 32, which is what the search of pane 1 and kind 1 finds.
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(db->ExecDMLWide(L"insert into shortitem(num_iid,banner,title) values('" +
                                  std::to_wstring(i) + L"',32,'t')"),
                  1);
    GoodsSearchParam record;
    record.pane = 1;
    record.kind = 1;
    m_workspace->OnGoodsSearch(record);
    ASSERT_TRUE(PumpUntil([this] { return ListRows() == 3; }, 5s));

    // A record of no pane loads nothing.
    GoodsSearchParam nowhere;
    nowhere.pane = 4;
    m_workspace->OnGoodsSearch(nowhere);

    CStockReportFrame* list = m_workspace->ReportFrame();
    // A fourth matching row is added behind the list's back. Had the search of pane 4 or one of
    // the two commands reloaded the list, it would show 4 rows instead of 3.
    ASSERT_EQ(db->ExecDML("insert into shortitem(num_iid,banner) values('x',32)"), 1);
    for (int id : {ReportFrameCommand::Refresh, ReportFrameCommand::Hide}) {
        wxCommandEvent command(wxEVT_MENU, id);
        list->ProcessWindowEvent(command);
    }
    // Pumps for the full 100 ms, so that an unwanted reload would have time to arrive before the
    // rows are counted.
    PumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(ListRows(), 3u) << "刷新 and 删除勾选 do nothing";

    wxCommandEvent tickAll(wxEVT_MENU, ReportFrameCommand::TickAll);
    list->ProcessWindowEvent(tickAll);
    std::vector<std::wstring> ticked;
    list->GetReportCtrl()->GetCheckedRecordKeys(ticked);
    EXPECT_EQ(ticked.size(), 3u);
}

TEST_F(StockDialogsTest, TheFileImportReadsTheChosenFilesAndCloses)
{
    MakeWorkspace(nullptr);
    m_workspace->ShortcutBar()->InsertAccount(L"小店");
    std::ofstream(m_folder / "goods.csv") << "title\n杯\n";
    int chosen = 0;
    // Answers for the file dialog: the folder ends in a slash, the file names stand apart from it,
    // and 1 reports that a choice was made.
    m_workspace->SetFileChooser([&](ChosenFiles& files) {
        ++chosen;
        files = {m_folder.wstring() + L"/", {L"goods.csv"}};
        return 1;
    });
    // No driver presses anything here, so the dialog has to finish by itself. The checks cover the
    // choosing and the closing, not the imported rows.
    m_workspace->RunCommand(StockCommand::ImportGoodsFiles);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(ShownWindow<CInputTBStockCSVDataDlg>(), nullptr) << "the dialog closed itself";
}

} // namespace
