/*
 * Drives the settings dialog through its property grid and compares three places: the record in
 * memory, the ini file as reread into a second record, and the values the grid shows. A test
 * normally changes an item with Choose, which takes the same path as a user's edit, then calls
 * Reload to see what reached the file. The dialogs work on the fixture's m_settings, so what one
 * dialog changes is the starting point of the next one in that test. The other tests cover refused
 * numbers, a file that cannot be written, Escape, the template button and the layout.
 */
#include "app/SystemSetConfigDlg.h"
#include "common/MainFrameCommands.h"
#include "common/TextConversion.h"
#include "tests/support/FileText.h"
#include "tests/support/TestData.h"
#include "ui/MainFrame.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/propgrid/propgrid.h>
#include <wx/textctrl.h>

namespace {

// A settings record whose file lies in a fresh folder.
class SystemSetConfigDlgGuiTest : public ::testing::Test {
protected:
    // m_folder is set in the initializer list because the path of m_file is built from it. The
    // load finds no file yet, so m_settings starts with the values a first run would have.
    SystemSetConfigDlgGuiTest() : m_folder(daxtest::MakeTempDir("setconfig"))
    {
        m_file = m_folder / "daxClient.ini";
        LoadMainSettings(m_settings, m_file);
    }
    // Removes whatever lies at m_file too, including the folder that one test puts there in place
    // of the file.
    ~SystemSetConfigDlgGuiTest() override { std::filesystem::remove_all(m_folder); }

    // Changes an item as the user would: the grid reports the change.
    static void Choose(CSystemSetConfigDlg& dialog, CSystemSetConfigDlg::Item item, wxVariant value)
    {
        // ChangePropertyValue validates the value and sends the change event, which plain
        // SetPropertyValue does not. It returns false for a refused value, so Choose suits only
        // values that are to be accepted. A failed ASSERT here leaves Choose alone; the calling
        // test runs on.
        ASSERT_TRUE(
            dialog.Grid()->ChangePropertyValue(CSystemSetConfigDlg::PropertyName(item), value));
    }

    // The settings as the next start reads them.
    void Reload(SystemSettings& into) const { LoadMainSettings(into, m_file); }

    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    SystemSettings m_settings;
};

TEST_F(SystemSetConfigDlgGuiTest, EachChangeIsWrittenToTheFileAtOnce)
{
    CSystemSetConfigDlg dialog(nullptr, m_settings, nullptr);
    EXPECT_EQ(dialog.GetTitle(), L"系统配置窗口");
    EXPECT_FALSE(std::filesystem::exists(m_file)); // opening writes nothing

    Choose(dialog, CSystemSetConfigDlg::LogLevel, 700L);
    Choose(dialog, CSystemSetConfigDlg::BuildThenPrint, 2L);
    Choose(dialog, CSystemSetConfigDlg::PrintThenConsign, 1L);
    Choose(dialog, CSystemSetConfigDlg::ShortcutPageSize, 1234L);
    Choose(dialog, CSystemSetConfigDlg::ShortcutShowsHidden, 1L);
    Choose(dialog, CSystemSetConfigDlg::ReportFontSize, 18L);
    // The browser item gets a path to a real file with the owner's execute bit set, so the choice
    // names something that could be started. The temporary stream closes at the end of its
    // statement, before the permissions change.
    const std::filesystem::path browser = m_folder / "browser";
    std::ofstream(browser) << "#!/bin/sh\n";
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    Choose(dialog, CSystemSetConfigDlg::Browser, wxString(browser.string()));

    EXPECT_EQ(m_settings.m_logLevel, 700);
    EXPECT_EQ(m_settings.m_buildThenPrint, 2);
    // A fresh record can only have its values from the file, so these checks cannot pass on what
    // m_settings holds in memory.
    SystemSettings next;
    Reload(next);
    EXPECT_EQ(next.m_logLevel, 700);
    EXPECT_EQ(next.m_buildThenPrint, 2);
    EXPECT_EQ(next.m_printThenConsign, 1);
    EXPECT_EQ(next.m_shortcutPageSize, 1234);
    EXPECT_EQ(next.m_shortcutShowsHidden, 1);
    EXPECT_EQ(next.m_reportFontSize, 18);
    EXPECT_EQ(next.BrowserProgram(), browser.string());
    // The raw text pins the key's name. Reloading alone would still succeed if reader and writer
    // agreed on another name, and files already on disk would then no longer be understood.
    const std::string text = daxtest::ReadFileText(m_file);
    EXPECT_NE(text.find("shortcutsearchpagesize=1234"), std::string::npos) << text;
}

TEST_F(SystemSetConfigDlgGuiTest, WorkspaceChoicesShowOrHideTheButtonsAndStoreTwoForShown)
{
    MainFrameSetup setup;
    setup.trayAvailable = false;
    auto* frame = new CMainFrame(std::move(setup));
    {
        // The block ends this dialog's life before the file is reread and a second dialog opens,
        // so the later checks see stored state and the frame's buttons only.
        CSystemSetConfigDlg dialog(frame, m_settings, frame);
        Choose(dialog, CSystemSetConfigDlg::ShowWaybill, 0L);
        EXPECT_FALSE(frame->IsWorkspaceButtonVisible(MainCommand::WaybillWorkspace));
        Choose(dialog, CSystemSetConfigDlg::ShowTrade, 1L);
        EXPECT_TRUE(frame->IsWorkspaceButtonVisible(MainCommand::TradeWorkspace));
    }
    SystemSettings next;
    Reload(next);
    EXPECT_EQ(next.m_showWaybillWorkspace, 0);
    // 2, not 1: the pelkplug override of 1 does not undo the user's choice.
    EXPECT_EQ(next.m_showTradeWorkspace, 2);
    // Nobody chose this item, so it still reads 1. That keeps a button shown by default apart from
    // one the user asked for, which is stored as 2.
    EXPECT_EQ(next.m_showPackageWorkspace, 1);

    // The dialog shows the buttons as they are.
    CSystemSetConfigDlg again(frame, m_settings, frame);
    EXPECT_EQ(
        again.Grid()
            ->GetPropertyValue(CSystemSetConfigDlg::PropertyName(CSystemSetConfigDlg::ShowWaybill))
            .GetLong(),
        0);
    // Destroy only queues a top-level window for deletion once events are handled. The dialog
    // above is a stack object with this frame as parent, and it leaves scope before the frame is
    // really deleted.
    frame->Destroy();
}

TEST_F(SystemSetConfigDlgGuiTest, AValueMatchingNoChoiceIsShownAndKept)
{
    {
        std::ofstream(m_file) << "[log]\nlevel=500\n";
    }
    // The fixture loaded its settings before this file existed, so they must be loaded again to
    // pick up 500.
    LoadMainSettings(m_settings, m_file);
    CSystemSetConfigDlg dialog(nullptr, m_settings, nullptr);
    const wxString name = CSystemSetConfigDlg::PropertyName(CSystemSetConfigDlg::LogLevel);
    EXPECT_EQ(dialog.Grid()->GetPropertyValue(name).GetLong(), 500);
    // With no caption to show for 500, the grid falls back to the number itself. The file check
    // below proves that opening the dialog does not replace the unknown level with a listed one.
    EXPECT_EQ(dialog.Grid()->GetPropertyValueAsString(name), "500");
    EXPECT_EQ(daxtest::ReadFileText(m_file), "[log]\nlevel=500\n");
}

TEST_F(SystemSetConfigDlgGuiTest, AFileThatCannotBeWrittenLeavesTheValueChangedInMemory)
{
    // A folder where the file should be: every write fails.
    std::filesystem::create_directories(m_file);
    CSystemSetConfigDlg dialog(nullptr, m_settings, nullptr);
    // Choose also asserts that the grid took the value, so a failed write neither refuses nor
    // reverts the edit.
    Choose(dialog, CSystemSetConfigDlg::ShortcutPageSize, 77L);
    EXPECT_EQ(m_settings.m_shortcutPageSize, 77);
    EXPECT_TRUE(std::filesystem::is_directory(m_file));
}

TEST_F(SystemSetConfigDlgGuiTest, NumbersOutsideTheirCaptionsRangeAreRefusedAndTheValueKept)
{
    // Each temporary dialog lives until the end of its statement. Afterwards 20 and 300 are in the
    // record and the file, which gives the refused rows below known values to keep.
    Choose(*std::make_unique<CSystemSetConfigDlg>(nullptr, m_settings, nullptr),
           CSystemSetConfigDlg::ReportFontSize, 20L);
    Choose(*std::make_unique<CSystemSetConfigDlg>(nullptr, m_settings, nullptr),
           CSystemSetConfigDlg::ShortcutPageSize, 300L);
    // Rows run in order on the same settings, so an accepted row changes what later rows start
    // from. The refused font rows come first and must keep 20; the refused page sizes must keep
    // 300. The font is tried just outside and on both limits: 13 and 29 fail, 14 and 28 pass. Zero
    // passes for the font but fails for the page size, whose lower limit is 1.
    const struct {
        CSystemSetConfigDlg::Item item;
        long value;
        bool taken;
        const wchar_t* range; ///< what the refusal names
    } cases[] = {
        {CSystemSetConfigDlg::ReportFontSize, 5, false, L"报表内容字体大小取值范围[14-28]"},
        {CSystemSetConfigDlg::ReportFontSize, 13, false, L"[14-28]"},
        {CSystemSetConfigDlg::ReportFontSize, 29, false, L"[14-28]"},
        {CSystemSetConfigDlg::ReportFontSize, -14, false, L"[14-28]"},
        {CSystemSetConfigDlg::ReportFontSize, 14, true, nullptr},
        {CSystemSetConfigDlg::ReportFontSize, 28, true, nullptr},
        {CSystemSetConfigDlg::ReportFontSize, 0, true, nullptr}, // the default font
        {CSystemSetConfigDlg::ShortcutPageSize, -7, false,
         L"查询快捷方式返回记录条数取值范围[1-1000000]"},
        {CSystemSetConfigDlg::ShortcutPageSize, 0, false, L"[1-1000000]"},
        {CSystemSetConfigDlg::ShortcutPageSize, 1000001, false, L"[1-1000000]"},
        {CSystemSetConfigDlg::ShortcutPageSize, 1, true, nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.item) + " = " + std::to_string(row.value));
        SystemSettings before;
        Reload(before);
        // A new dialog for each row starts without a refusal, so the text checked below comes from
        // this row's change.
        CSystemSetConfigDlg dialog(nullptr, m_settings, nullptr);
        const wxString name = CSystemSetConfigDlg::PropertyName(row.item);
        const long shown = dialog.Grid()->GetPropertyValue(name).GetLong();
        // Calls the grid directly because Choose would report the expected refusals as failures.
        EXPECT_EQ(dialog.Grid()->ChangePropertyValue(name, row.value), row.taken);
        SystemSettings after;
        Reload(after);
        const int stored = row.item == CSystemSetConfigDlg::ReportFontSize
                               ? after.m_reportFontSize
                               : after.m_shortcutPageSize;
        // Accepted rows have a null range, so they must leave the loop body before the range is
        // searched for in the refusal text.
        if (row.taken) {
            EXPECT_EQ(stored, row.value);
            EXPECT_EQ(dialog.LastRefusal(), L"");
            continue;
        }
        EXPECT_EQ(stored, row.item == CSystemSetConfigDlg::ReportFontSize
                              ? before.m_reportFontSize
                              : before.m_shortcutPageSize)
            << "the stored value stays";
        // The grid goes back to the earlier value as well, so the user does not see a number that
        // was never stored.
        EXPECT_EQ(dialog.Grid()->GetPropertyValue(name).GetLong(), shown);
        EXPECT_NE(dialog.LastRefusal().find(row.range), std::wstring::npos)
            << WideToUtf8A(dialog.LastRefusal());
        EXPECT_NE(dialog.LastRefusal().find(std::to_wstring(row.value)), std::wstring::npos);
    }
}

TEST_F(SystemSetConfigDlgGuiTest, EscapeInAValuesEditorEndsTheEditOnly)
{
    // Stores 20 first, so the 16 typed later can be told apart from the value that must survive.
    Choose(*std::make_unique<CSystemSetConfigDlg>(nullptr, m_settings, nullptr),
           CSystemSetConfigDlg::ReportFontSize, 20L);
    CSystemSetConfigDlg dialog(nullptr, m_settings, nullptr);
    dialog.Show();
    wxPropertyGrid* grid = dialog.Grid();
    const wxString name = CSystemSetConfigDlg::PropertyName(CSystemSetConfigDlg::ReportFontSize);
    // The second argument moves the focus into the property, which opens its editor control;
    // without a selected property there is no editor to fetch.
    ASSERT_TRUE(grid->SelectProperty(name, true));
    auto* editor = dynamic_cast<wxTextCtrl*>(grid->GetEditorControl());
    ASSERT_NE(editor, nullptr);
    editor->SetValue("16"); // typed: the grid counts the editor as changed
    // Sends the key to the dialog as a char hook, the event wxWidgets raises before normal key
    // handling. The event object tells the dialog where the key was pressed. Pending events are
    // then run, so work the dialog put off is done before the checks.
    const auto escape = [&](wxWindow* from) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(from);
        dialog.GetEventHandler()->ProcessEvent(key);
        wxTheApp->ProcessPendingEvents();
    };
    escape(editor);
    EXPECT_TRUE(dialog.IsShown()) << "the window stays";
    EXPECT_EQ(grid->GetSelection(), nullptr) << "the edit ended";
    EXPECT_EQ(grid->GetPropertyValue(name).GetLong(), 20) << "what was typed went";
    SystemSettings stored;
    Reload(stored);
    EXPECT_EQ(stored.m_reportFontSize, 20);

    // The selection is gone, so the key now comes from the grid. The editor pointer is not used
    // again, because the grid closes that control when the edit ends.
    escape(grid);
    EXPECT_FALSE(dialog.IsShown()) << "the next Escape closes";
}

TEST_F(SystemSetConfigDlgGuiTest, TheTemplateVerbRunsOnlyWhenItHasATarget)
{
    CSystemSetConfigDlg without(nullptr, m_settings, nullptr);
    EXPECT_FALSE(without.SyncTemplatesButton()->IsEnabled());
    int runs = 0;
    // The callback holds a reference to runs, which is declared first and so outlives the dialog.
    CSystemSetConfigDlg with(nullptr, m_settings, nullptr, [&runs] { ++runs; });
    ASSERT_TRUE(with.SyncTemplatesButton()->IsEnabled());
    EXPECT_EQ(with.SyncTemplatesButton()->GetLabel(), L"同步平台标准电子面单模板");
    // The event goes straight to the button's handler and is processed before ProcessEvent
    // returns, so the count can be read without running an event loop.
    wxCommandEvent click(wxEVT_BUTTON, with.SyncTemplatesButton()->GetId());
    with.SyncTemplatesButton()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(runs, 1);
}

} // namespace

// The caption column fits the longest caption, and the dialog cannot be made
// smaller than what shows the grid, its description and its button.
TEST_F(SystemSetConfigDlgGuiTest, CaptionsShowInFullAndTheDialogKeepsAMinimumSize)
{
    CSystemSetConfigDlg dialog(nullptr, m_settings, nullptr);
    wxPropertyGrid* grid = dialog.Grid();
    int widest = 0;
    for (wxPropertyGridIterator it = grid->GetIterator(); !it.AtEnd(); ++it) {
        int width = 0, height = 0;
        grid->GetTextExtent((*it)->GetLabel(), &width, &height);
        widest = std::max(widest, width);
    }
    // Guards the comparisons below: a grid without captions would leave widest at 0 and let them
    // pass without testing anything.
    EXPECT_GT(widest, 0);
    EXPECT_GE(grid->GetSplitterPosition(), widest);
    // Asks for far less than the minimum; the dialog must end up no narrower than its minimum
    // width.
    dialog.SetSize(wxSize(50, 50));
    EXPECT_GE(dialog.GetSize().GetWidth(), dialog.GetMinSize().GetWidth());
    EXPECT_GE(dialog.GetMinSize().GetWidth(), widest);
    EXPECT_GE(dialog.GetMinSize().GetHeight(), 300);
}
