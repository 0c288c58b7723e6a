/*
 * Runs the authorization code import from file to closed dialog against the test platform. Each
 * test prepares the platform's codes and the file, then queues driver steps before calling
 * ImportAuthCodeFile, because the steps have to act on the window while that call is running. The
 * last step copies the log and closes the dialog, so the checks afterwards compare kept lines with
 * the stored shops, the list in memory and the platform calls.
 */
#include "common/FilePath.h"
#include "common/OutputJob.h"
#include "net/ui/LoadUserAuthCodeFileDlg.h"
#include "tests/net/ui/LoginDialogTestSupport.h"

#include <fstream>

namespace {

using namespace std::chrono_literals;
using daxtest::CStepDriver;
using daxtest::PostClick;
using daxtest::ShownWindow;

/// Whether each log line's markup is the output dialog's line (normal or
/// error) of the expected text, in order.
::testing::AssertionResult LinesAre(const std::vector<std::wstring>& markups,
                                    const std::vector<std::wstring>& texts)
{
    // Comparing the sizes first keeps the index below valid for both lists and reports missing
    // lines as such.
    if (markups.size() != texts.size())
        return ::testing::AssertionFailure()
               << markups.size() << " lines instead of " << texts.size();
    for (size_t i = 0; i < texts.size(); ++i) {
        // Accepts either severity, so a test states the text and does not prove which colour or
        // level a line has.
        if (markups[i] != LogLineMarkup(texts[i], LogSeverity::Info) &&
            markups[i] != LogLineMarkup(texts[i], LogSeverity::Error))
            return ::testing::AssertionFailure()
                   << "line " << i << " is " << ::testing::PrintToString(markups[i])
                   << ", expected the line of " << ::testing::PrintToString(texts[i]);
    }
    return ::testing::AssertionSuccess();
}

class AuthCodeImportDialogTest : public daxtest::LoginDialogTest {
protected:
    std::wstring WriteCodes(const std::string& bytes)
    {
        const auto file = m_folder / "codes.txt";
        // Binary mode keeps "\r\n" and zero bytes as given. The temporary stream closes at the end
        // of the statement, so the file is complete before its path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file.wstring();
    }
    /// The step that waits for the job's end ("关闭") and its last line,
    /// keeps the log lines and the title, and closes the window.
    std::function<bool()> KeepLinesAndClose()
    {
        return [this] {
            // The step returns false until everything is in place, and the driver tries it again.
            // The null check must come first. Waiting for every line matters because the job can
            // be finished before its last lines are in the list.
            auto* dialog = ShownWindow<CLoadUserAuthCodeFileDlg>();
            if (dialog == nullptr || dialog->State() != OutputJobState::Finished ||
                dialog->StopButton()->GetLabel() != wxString(L"关闭") || !dialog->ShowsEveryLine())
                return false;
            for (size_t i = 0; i < dialog->LogList()->GetItemCount(); ++i)
                m_lines.push_back(dialog->LogList()->GetItemMarkup(i));
            m_title = dialog->GetTitle().ToStdWstring();
            // The click comes last, since it closes the window from which the lines and title were
            // just copied.
            PostClick(dialog->StopButton());
            return true;
        };
    }

    /// The markup of each log line, as the list holds it.
    std::vector<std::wstring> m_lines;
    // Title copied before the window closes, for checks after the import has returned.
    std::wstring m_title;
};

} // namespace

TEST_F(AuthCodeImportDialogTest, TheImportAddsEveryAcceptedShopAndStaysOpen)
{
    m_platform.AddCode("TOP-code-aaaa1", {"甲店", "1", "token-a"});
    m_platform.AddCode("TOP-code-bbbb2", {"乙店", "2", "token-b"});
    m_platform.AddCode("TOP-code-cccc3", {"丙店", "3", "token-c"});
    // The platform knows this code but refuses it, so the failure in the middle must not stop the
    // third code.
    m_platform.Refuse("TOP-code-bbbb2");
    // Line ends and a zero byte both separate codes. The blank line and "short" produce no log
    // line and use up no number, so the codes are numbered 1 to 3. The zero byte is added as its
    // own string because it would cut a literal short.
    const std::wstring file =
        WriteCodes(std::string("TOP-code-aaaa1\r\n\r\nshort\r\nTOP-code-bbbb2") +
                   std::string(1, '\0') + "TOP-code-cccc3");
    CStepDriver driver({
        KeepLinesAndClose(),
    });
    ImportAuthCodeFile(m_frame, Dialogs(), file);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(m_title, kImportAuthCodeTitle);
    EXPECT_TRUE(LinesAre(m_lines, std::vector<std::wstring>{
                                      kImportAuthCodeBegin,
                                      L"1  TOP-code-aaaa1  账号：甲店  授权码成功",
                                      L"2  TOP-code-bbbb2授权码失败******",
                                      L"3  TOP-code-cccc3  账号：丙店  授权码成功",
                                      kImportAuthCodeDone,
                                  }));
    // The middle field is not the second value given to AddCode: 丙店 was given "3" there and is
    // stored with 1.
    EXPECT_EQ(StoredShops(), (std::vector<std::wstring>{L"甲店:1:token-a", L"丙店:1:token-c"}));
    EXPECT_EQ(g_AppUserList.Count(), 2u);
    // The pane may catch up after the import returns, so events are pumped until it shows both
    // shops.
    EXPECT_TRUE(daxtest::PumpUntil([&] {
        return PaneShops() == std::vector<std::wstring>{L"甲店", L"丙店"};
    }));
}

// A shop the system database refuses to keep is a failed code, not an added one.
TEST_F(AuthCodeImportDialogTest, ACodeWhoseShopIsNotStoredIsAFailedLine)
{
    m_platform.AddCode("TOP-code-aaaa1", {"甲店", "1", "token-a"});
    m_platform.AddCode("TOP-code-bbbb2", {"乙店", "2", "token-b"});
    // The trigger aborts the insert for one shop name. The platform accepts both codes, so the
    // first can fail only at storing.
    m_db.ExecDML("create trigger refuse before insert on appuser when new.username='甲店' "
                 "begin select raise(abort,'refused'); end;");
    const std::wstring file = WriteCodes("TOP-code-aaaa1\nTOP-code-bbbb2\n");
    CStepDriver driver({
        KeepLinesAndClose(),
    });
    ImportAuthCodeFile(m_frame, Dialogs(), file);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(LinesAre(m_lines, std::vector<std::wstring>{
                                      kImportAuthCodeBegin,
                                      L"1  TOP-code-aaaa1授权码失败******",
                                      L"2  TOP-code-bbbb2  账号：乙店  授权码成功",
                                      kImportAuthCodeDone,
                                  }));
    EXPECT_EQ(StoredShops(), std::vector<std::wstring>{L"乙店:1:token-b"});
    // The list in memory must agree with the table: a shop that was not stored must not appear
    // there either.
    EXPECT_EQ(g_AppUserList.Count(), 1u);
    EXPECT_EQ(g_AppUserList.FindAppUser(L"甲店", kAppTypeTradeShop), nullptr);
}

TEST_F(AuthCodeImportDialogTest, StopEndsTheImportWhileACodeWaitsForItsRetry)
{
    // This code would succeed if it were reached, so an empty shop table at the end shows that the
    // import really stopped.
    m_platform.AddCode("TOP-code-bbbb2", {"乙店", "2", "token-b"});
    const ShopAccountDialogContext slow = SlowDialogs("taobao.top.auth.token.create");
    const std::wstring file = WriteCodes("TOP-code-aaaa1\nTOP-code-bbbb2\nTOP-code-cccc3\n");
    CStepDriver driver({
        [&] {
            auto* dialog = ShownWindow<CLoadUserAuthCodeFileDlg>();
            // Stop is clicked only once the first code is waiting for its retry; an earlier click
            // would test a different moment.
            if (dialog == nullptr || !m_slowWaiter.Waiting())
                return false;
            // The same button serves both steps: it stops the job here, and the next step waits
            // until its label has changed before using it to close.
            PostClick(dialog->StopButton());
            return true;
        },
        KeepLinesAndClose(),
    });
    ImportAuthCodeFile(m_frame, slow, file);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(LinesAre(m_lines, std::vector<std::wstring>{kImportAuthCodeBegin,
                                                            L"1  TOP-code-aaaa1授权码失败******",
                                                            kImportAuthCodeStopped}));
    // One call means that neither the retry nor the two later codes were sent. The interrupted
    // code still gets its failed line, while the others get none.
    EXPECT_EQ(m_relay.CallCount("taobao.top.auth.token.create"), 1);
    EXPECT_TRUE(StoredShops().empty());
}

TEST_F(AuthCodeImportDialogTest, AnUnreadableFileEndsWithItsLine)
{
    // The file is never created. Its name has a quote, a space and Chinese characters, which the
    // error line must show unchanged.
    const std::wstring file = WidePath(m_folder / "卖家's 授权码.txt");
    CStepDriver driver({
        KeepLinesAndClose(),
    });
    ImportAuthCodeFile(m_frame, Dialogs(), file);
    // A failed read still ends with the normal closing line, so the dialog reaches its finished
    // state and can be closed.
    EXPECT_TRUE(LinesAre(m_lines, std::vector<std::wstring>{kImportAuthCodeBegin,
                                                            L"导入文件读取失败！文件路径:" + file,
                                                            kImportAuthCodeDone}));
    // Without any codes read, no request may go out.
    EXPECT_TRUE(m_relay.Calls().empty());
}
