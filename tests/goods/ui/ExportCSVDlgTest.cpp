/*
 * Drives the trade CSV export dialog from outside and checks its messages, its buttons and the
 * bytes of the file it writes. The fixture stores 300 trades T0 to T299, hands the same ids to the
 * dialog as keys and replaces the message box by a function that collects the texts in m_messages.
 * A started export goes on after OnStart returns, so a test must pump events through WaitIdle
 * before it reads the file or the final messages. The saved template and the output are both
 * expected to be readable by their owner alone.
 */
#include "goods/ui/ExportCSVDlg.h"

#include "common/FilePath.h"
#include "tests/db/TradeDBFolderTest.h"
#include "tests/ui/UiTestPump.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/textctrl.h>

namespace daxtest {
namespace {

class ExportCSVDlgTest : public TradeDBFolderTest {
protected:
    void SetUp() override
    {
        TradeDBFolderTest::SetUp();
        std::string sql = "insert into trade(tid,seller_nick,status,dbflag) values";
        // The comma goes before each tuple but the first: i = 0 gives "('T0',...)" and i = 1 gives
        // ",('T1',...)", so the list never ends in a comma.
        for (int i = 0; i < 300; ++i)
            sql += std::string(i ? "," : "") + "('T" + std::to_string(i) +
                   "','shop','WAIT_SELLER_SEND_GOODS',0)";
        ASSERT_GE(m_db.ExecDML(sql.c_str()), 0);
        m_dialog = new CExportTradeCSVDlg(nullptr, &m_db);
        std::vector<std::wstring> keys;
        for (int i = 0; i < 300; ++i)
            keys.push_back(L"T" + std::to_wstring(i));
        m_dialog->SetKeys(keys);
        // A real message box would wait for a user and block the test. The lambda holds this, so
        // the fixture must outlive the dialog's last message.
        m_dialog->SetMessageFunction([this](const wxString& text, const wxString&, long) {
            m_messages.push_back(text.ToStdWstring());
            return wxOK;
        });
        m_dialog->Show();
    }
    void TearDown() override
    {
        // Destroy on a shown top-level window only schedules the deletion. The predicate below is
        // never true, so the pump runs its full 30 ms and the dialog is gone before the base class
        // cleans up the database the dialog points to.
        if (m_dialog)
            m_dialog->Destroy();
        PumpUntil([] { return false; }, std::chrono::milliseconds(30));
        TradeDBFolderTest::TearDown();
    }
    bool WaitIdle()
    {
        return PumpUntil([this] { return m_dialog->GetJobState() == CExportCSVDlg::Idle; });
    }
    std::string File(const std::filesystem::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    CExportTradeCSVDlg* m_dialog = nullptr;
    std::vector<std::wstring> m_messages;
};

TEST_F(ExportCSVDlgTest, ExportsTheCheckedFieldsInGridOrder)
{
    EXPECT_EQ(m_dialog->GetTitle(), wxString(L"导出CSV文件"));
    EXPECT_EQ(m_dialog->Grid()->GetItemCount(), 32);
    // The fields start checked, so inverting clears them all, and the two toggles then select just
    // rows 30 and 0. Moving row 30 to the top makes the expected column order status first, trade
    // number second, the reverse of the initial grid order.
    m_dialog->InvertChecks();
    m_dialog->Grid()->SetToggleValue(true, 30, 0);
    m_dialog->Grid()->SetToggleValue(true, 0, 0);
    m_dialog->MoveRow(30, 0);
    const auto path = m_root / "导出 卖家's 订单.csv";
    m_dialog->PathBox()->SetValue(WidePath(path));
    // The bar coming and going moves no button from under the pointer.
    const wxRect startPlace = m_dialog->StartButton()->GetRect();
    m_dialog->OnStart();
    EXPECT_EQ(m_dialog->StartButton()->GetLabel(), wxString(L"停止"));
    EXPECT_EQ(m_dialog->StartButton()->GetRect(), startPlace);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(m_messages, std::vector<std::wstring>{L"导出交易记录完成"});
    EXPECT_EQ(m_dialog->StartButton()->GetLabel(), wxString(L"开始导出"));
    EXPECT_EQ(m_dialog->StartButton()->GetRect(), startPlace);
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600))
        << "buyers' data is for the seller only";
    const std::string bytes = File(path);
    // The length is passed because the literal contains NUL bytes, which would end a plain C
    // string after the first TAB. It adds up to 22: byte order mark 2, four characters 8, TAB 2,
    // three characters 6, TAB 2, LF 2. The header line ends in LF alone, unlike the data rows.
    const std::string header(
        "\xFF\xFE\xa2\x8b\x55\x53\xb6\x72\x01\x60\t\0\xa2\x8b\x55\x53\xf7\x53\t\0\n\0", 22);
    EXPECT_EQ(bytes.substr(0, header.size()), header); // 订单状态, 订单号
    // Per row: the quoted status with its TAB (25 characters), the quoted tid
    // with its two TABs (4 more than "T" and the digits) and CR LF; the tids
    // T0 to T299 have 1,090 characters in all.
    EXPECT_EQ(bytes.size(), header.size() + 2 * (300 * (25 + 4 + 2) + 1090));
}

TEST_F(ExportCSVDlgTest, TheCloseBoxEndsTheModalDialogWithoutStartingAnExport)
{
    // SetUp has already shown the dialog modelessly; it is hidden so that ShowModal can show it
    // again as a modal one.
    m_dialog->Hide();
    const auto path = m_root / "closed.csv";
    // With a usable path set, an export started by mistake would create the file, which the check
    // at the end would notice.
    m_dialog->PathBox()->SetValue(path.wstring());
    // The close box: the toolkit's default would press the OK button.
    int ticks = 0;
    // The first tick closes the dialog and the next 40 only watch. If it is still modal at tick
    // 41, it is ended with wxID_ABORT, so a close box that does nothing fails the comparison with
    // wxID_CANCEL instead of hanging the test.
    CModalDriver driver([&] {
        if (ticks++ == 0)
            m_dialog->Close();
        else if (ticks > 40 && m_dialog->IsModal())
            m_dialog->EndModal(wxID_ABORT); // still open: the close box did not close it
        return ticks > 40;
    });
    EXPECT_EQ(m_dialog->ShowModal(), wxID_CANCEL);
    ASSERT_TRUE(PumpUntil([&] { return driver.Done(); }));
    PumpUntil([&] { return m_dialog->GetJobState() == CExportCSVDlg::Idle; });
    EXPECT_EQ(m_dialog->GetJobState(), CExportCSVDlg::Idle);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ExportCSVDlgTest, RefusalsAndFailuresAreTold)
{
    // At the first start both the fields and the path are missing, yet only the field message is
    // expected, so the fields are checked before the path.
    m_dialog->InvertChecks();
    m_dialog->OnStart();
    m_dialog->CheckAll();
    m_dialog->OnStart();
    m_dialog->PathBox()->SetValue((m_root / "no" / "dir" / "x.csv").wstring());
    m_dialog->OnStart();
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(m_messages.size(), 3u);
    EXPECT_EQ(m_messages[0], L"导出交易记录的csv字段不能为空");
    EXPECT_EQ(m_messages[1], L"导出csv文件保存路径不能为空");
    // rfind with position 0 can match only at the start, which makes this a prefix test; the text
    // after the prefix is left open.
    EXPECT_EQ(m_messages[2].rfind(L"无法创建文件", 0), 0u);
}

TEST_F(ExportCSVDlgTest, TemplatesRestoreChecksAndNamesButNotTheOrder)
{
    const std::wstring path = WidePath(m_root / "导出 卖家's 模板.xml");
    m_dialog->Grid()->SetToggleValue(false, 1, 0);
    // The ampersand and the angle bracket are markup in XML, so the name survives only if it is
    // escaped on saving and unescaped on loading.
    m_dialog->Grid()->SetTextValue(L"单号&<", 0, 2);
    // Saved under umask 000 as a seller's desktop may start the program: still private.
    const mode_t umask = ::umask(0);
    // The result is kept and asserted only after the mask is restored, because a failing ASSERT
    // returns at once and would leave the whole test process with mask 0.
    const bool saved = m_dialog->SaveTemplate(path);
    ::umask(umask);
    ASSERT_TRUE(saved);
    m_dialog->CheckAll();
    // Field 0 goes to row 5 and fields 1 to 5 move up by one. Loading must therefore match rows by
    // field id: a match by position would give the saved name to row 0.
    m_dialog->MoveRow(0, 5);
    m_dialog->LoadTemplate(path);
    const auto rows = m_dialog->Rows();
    EXPECT_EQ(rows[5].fieldId, 0);
    EXPECT_EQ(rows[5].name, L"单号&<");
    EXPECT_FALSE(rows[0].checked); // field 1 moved up to row 0
    EXPECT_EQ(std::filesystem::status(Utf8Path(path)).permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0600));
    // The temporary stream is destroyed at the end of the statement, so the file is flushed and
    // closed before LoadTemplate reads it.
    std::ofstream(m_root / "bad.xml") << "<giftexportcsv/>";
    m_dialog->LoadTemplate((m_root / "bad.xml").wstring());
    EXPECT_EQ(m_messages, std::vector<std::wstring>{L"该文件不是自定义导出csv文件的配置文件"});
}

} // namespace
} // namespace daxtest
