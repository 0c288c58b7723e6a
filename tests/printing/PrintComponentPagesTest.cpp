/*
 * Checks the warning shown when the print component is not running and the web pages its links
 * open. The link ids in the dialog text, 1024 and 1025, are the ones OpenPrintComponentPage
 * accepts, so both sides must change together.
 */
#include "printing/PrintComponentPages.h"

#include "platform/SystemSettings.h"
#include "printing/PrintComponentSettings.h"
#include "tests/fakes/FakeWebSocketServer.h"
#include "tests/support/FileText.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(PrintComponentPagesTest, NotRunningTextsForBatchPrintAndPrinterChoice)
{
    // The flag swaps the buttons: false gives only OK, true gives only Cancel. Closing the dialog
    // stays allowed in both cases.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        const TaskDialogText text = PrintComponentNotRunningText(
            cancel ? kNotRunningPrinterChoiceContent : kNotRunningBatchPrintContent, cancel);
        EXPECT_EQ(text.title, L"提醒");
        EXPECT_EQ(text.icon, TaskDialogText::Icon::Warning);
        EXPECT_EQ(text.instruction, L"检测到菜鸟云打印程序没有启动");
        EXPECT_EQ(text.content, cancel ? L"请先运行菜鸟云打印程序，再进行电子面单打印机选择 "
                                       : L"请先运行菜鸟云打印程序，再进行批量电子面单打印 ");
        EXPECT_TRUE(text.allowCancel);
        EXPECT_EQ(text.okButton, !cancel);
        EXPECT_EQ(text.cancelButton, cancel);
        ASSERT_EQ(text.links.size(), 2u);
        EXPECT_EQ(text.links[0].id, 1024);
        EXPECT_EQ(text.links[0].caption, L"菜鸟打印组件下载");
        EXPECT_EQ(text.links[1].id, 1025);
        EXPECT_EQ(text.links[1].caption, L"菜鸟模板编辑器");
    }
}

TEST(PrintComponentPagesTest, EachLinkOpensItsPageThroughTheBrowserSetting)
{
    const auto folder = daxtest::MakeTempDir("printpages");
    const auto opened = folder / "opened";
    const auto browser = folder / "browser";
    // A small script stands in for the browser and appends the address it is given to a file, one
    // per line.
    std::ofstream(browser) << "#!/bin/sh\necho \"$1\" >> \"" << opened.string() << "\"\n";
    // Without the execute permission the script could not be started.
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    const std::string before = g_Settings.BrowserProgram();
    g_Settings.SetBrowserProgram(browser.string());

    const PrintComponentSettings pages;
    EXPECT_TRUE(OpenPrintComponentPage(1024, DefaultPrintComponentUrlOpener()));
    // The browser runs as a separate process, so the first address must be on disk before the
    // second page is opened, or the two lines could arrive in either order.
    ASSERT_TRUE(daxfake::WaitUntil([&] { return std::filesystem::exists(opened); }));
    EXPECT_TRUE(OpenPrintComponentPage(1025, DefaultPrintComponentUrlOpener()));
    // Ids without a page return false. The exact comparison below would also reveal an extra line
    // if one of them opened something.
    for (int other : {0, 1, 2, 1026})
        EXPECT_FALSE(OpenPrintComponentPage(other, DefaultPrintComponentUrlOpener())) << other;
    const std::string expected = pages.downloadPage + "\n" + pages.templateEditor + "\n";
    EXPECT_TRUE(daxfake::WaitUntil([&] { return daxtest::ReadFileText(opened) == expected; }));

    // The setting belongs to the whole process, so the earlier browser is put back for later
    // tests.
    g_Settings.SetBrowserProgram(before);
    std::filesystem::remove_all(folder);
}

} // namespace
