/*
 * Runs the dialog that exports gift parcels to a CSV file and checks the file, the template
 * handling and the way the dialog ends. The fixture stores parcels 1 and 2, and MakeDialog
 * connects a dialog to that database, to the template path and to m_messages in place of message
 * boxes. The export runs inside ShowModal: it closes the dialog itself on success, while after a
 * failure the dialog waits for its button. Tests that must act in between do so through a modal
 * driver or an event handler pushed onto the dialog.
 */
#include "goods/ui/GiftExportSVDlg.h"

#include "common/TextConversion.h"
#include "common/WindowMessages.h"
#include "db/GiftDB.h"
#include "tests/db/DbTestSupport.h"
#include "tests/support/FileText.h"
#include "tests/ui/UiTestPump.h"

#include <gtest/gtest.h>

namespace daxtest {
namespace {

namespace fs = std::filesystem;

/// Presses the dialog's Close / Cancel button.
void PressClose(CProgressDlg& dialog)
{
    // The event is processed synchronously by the button's own handler, so the dialog has reacted
    // by the time this returns. That lets it be called from within another event handler.
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(dialog.CloseButton());
    dialog.CloseButton()->GetEventHandler()->ProcessEvent(click);
}

/// Rows of a UTF-16LE file: CR LF pairs.
size_t CrLfCount(const fs::path& path)
{
    const std::string text = ReadFileText(path);
    // The length keeps the NUL bytes in the pattern; as a plain C string it would be a single CR.
    // A CR LF inside a cell would count as a row too.
    const std::string crlf("\r\0\n\0", 4);
    size_t rows = 0;
    for (size_t at = text.find(crlf); at != std::string::npos; at = text.find(crlf, at + 4))
        ++rows;
    return rows;
}

class GiftExportSVDlgTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
        // The second parcel has no price, which lets a test see how null is written. ExecDML
        // returns the number of rows inserted.
        ASSERT_EQ(m_gift.ExecDML("insert into package(id,express_name,price,tids,waybill_code) "
                                 "values(1,'圆通',1250,'T1','YT1'),(2,'中通',null,'T2','ZT2');"),
                  2);
        m_templatePath = m_root / "giftexportcsv.xml";
        m_output = m_root / "礼品.csv";
    }

    // The output path is read here, so a test that wants another one must change m_output before
    // calling this. The dialog keeps pointers to the fixture's database and to this.
    std::unique_ptr<CGiftExportSVDlg> MakeDialog(std::vector<std::wstring> ids)
    {
        auto dialog = std::make_unique<CGiftExportSVDlg>(
            nullptr, L"导出信息", Utf8ToWide(m_output.string()), std::move(ids));
        dialog->SetDatabase(&m_gift);
        dialog->SetTemplatePath(m_templatePath);
        dialog->SetMessageFunction([this](const wxString& text, const wxString&, long) {
            m_messages.push_back(text.ToStdWstring());
        });
        return dialog;
    }

    CGiftDB m_gift;
    fs::path m_templatePath;
    fs::path m_output;
    std::vector<std::wstring> m_messages;
};

TEST_F(GiftExportSVDlgTest, ExportsTheParcelsAndClosesItself)
{
    auto dialog = MakeDialog({L"2", L"404", L"1"});
    EXPECT_EQ(dialog->GetTitle(), wxString(L"导出信息"));
    // The range counts the ids asked for, not the parcels found: 404 is not stored, yet the bar
    // still ends at 3 while only two rows are written.
    EXPECT_EQ(dialog->Range(), 3);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_TRUE(m_messages.empty());
    EXPECT_EQ(dialog->Fields().size(), 18u);
    EXPECT_TRUE(fs::exists(m_templatePath)) << "the default template is written";
    EXPECT_EQ(dialog->ProgressBar()->GetValue(), 3);
    EXPECT_EQ(CrLfCount(m_output), 4u) << "two header lines and the two stored parcels";
    // Part of the row of parcel 2: its express name, an empty cell for a missing value and the
    // null price written as 0.00. The bytes are compared as UTF-16, two per character.
    const std::u16string text = WideToUtf16(L"\"中通\"\t\"\"\t\"0.00\"\t");
    EXPECT_NE(ReadFileText(m_output).find(
                  std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2)),
              std::string::npos);
}

TEST_F(GiftExportSVDlgTest, AnUnusableTemplateIsToldSetAsideAndTheDefaultUsed)
{
    // The first text is not well-formed XML, the second is well-formed but has the wrong root
    // element; each has its own message.
    const std::pair<const char*, std::wstring> cases[] = {
        {"<exportcsvfields><item>", L"配置文件解析出错"},
        {"<exportfields/>", L"该文件不是自定义导出csv文件的配置文件"},
    };
    int n = 0;
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        m_messages.clear();
        // The temporary stream closes the file at the end of the statement, before the dialog
        // reads it.
        std::ofstream(m_templatePath, std::ios::binary) << text;
        auto dialog = MakeDialog({L"1"});
        EXPECT_EQ(dialog->ShowModal(), wxID_OK);
        // The number goes up from bad-1 to bad-2, so the second unusable file does not replace the
        // first, which is still in the folder.
        const std::wstring aside = L"giftexportcsv.bad-" + std::to_wstring(++n) + L".xml";
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].rfind(message + L"\n", 0), 0u);
        EXPECT_NE(m_messages[0].find(aside), std::wstring::npos) << "names where the file went";
        EXPECT_EQ(ReadFileText(m_root / aside), text);
        EXPECT_EQ(dialog->Fields().size(), 18u);
        // Two header lines and one parcel in both rounds: the second export replaces the earlier
        // file and does not append to it.
        EXPECT_EQ(CrLfCount(m_output), 3u);
    }
}

TEST_F(GiftExportSVDlgTest, AFileThatCannotBeCreatedIsNamedAndTheDialogStaysOpen)
{
    m_output = m_root / "missing" / "gift.csv";
    auto dialog = MakeDialog({L"1"});
    bool stayedOpen = false;
    CModalDriver driver([&] {
        // Waits until the job has ended and its message has arrived; before that the button would
        // not yet mean Close.
        if (dialog->IsBusy() || m_messages.empty())
            return false;
        // Handles events already queued, so that a close requested by the dialog itself would take
        // effect before IsModal is read.
        wxTheApp->ProcessPendingEvents();
        stayedOpen = dialog->IsModal();
        EXPECT_EQ(dialog->CloseButton()->GetLabel(), wxString(L"关闭"));
        PressClose(*dialog);
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(m_messages,
              std::vector<std::wstring>{L"无法创建文件" + Utf8ToWide(m_output.string())});
    // The export must not create the missing folder on its own.
    EXPECT_FALSE(fs::exists(m_root / "missing"));
}

/// Presses Cancel while the dialog handles the job's first progress step;
/// the job waits for that step, so it sees the stop before its next parcel.
class CancelAtFirstStep : public wxEvtHandler {
public:
    explicit CancelAtFirstStep(CProgressDlg& dialog) : m_dialog(dialog)
    {
        Bind(DAX_EVT_WINDOW_MESSAGE, [this](CWindowMessageEvent& event) {
            // Only the first progress step presses the button. The flag is set before PressClose,
            // so a further step handled during the press cannot press again.
            if (event.Message() == TaskDialogMessage::SetProgressPos && !m_pressed) {
                m_pressed = true;
                m_label = m_dialog.CloseButton()->GetLabel();
                m_position = static_cast<int>(event.WParam());
                PressClose(m_dialog);
            }
            // Passes the event on to the dialog, which has to handle the step itself for the job
            // to go on.
            event.Skip();
        });
    }

    CProgressDlg& m_dialog;
    bool m_pressed = false;
    wxString m_label;
    int m_position = -1;
};

TEST_F(GiftExportSVDlgTest, CancelStopsTheExportBetweenParcels)
{
    std::vector<std::wstring> ids;
    // The ids alternate between the two stored parcels, so every one of the 300 yields a row;
    // repeated ids are exported again each time.
    for (int i = 0; i < 300; ++i)
        ids.push_back(i % 2 ? L"2" : L"1");
    auto dialog = MakeDialog(ids);
    CancelAtFirstStep cancel(*dialog);
    // The pushed handler sees events before the dialog does. It is popped right after ShowModal,
    // ahead of any assertion that could return early, because it is a local object and must not
    // remain in the dialog's handler chain.
    dialog->PushEventHandler(&cancel);
    const int code = dialog->ShowModal();
    dialog->PopEventHandler();
    EXPECT_EQ(code, wxID_CANCEL);
    EXPECT_TRUE(cancel.m_pressed);
    EXPECT_EQ(cancel.m_label, wxString(L"取消"));
    // One percent of 300 parcels is 3, so the first step reports position 3 and the stop comes
    // after the parcels 1, 2 and 1 have been written.
    EXPECT_EQ(cancel.m_position, 3) << "steps are whole percents";
    EXPECT_EQ(CrLfCount(m_output), 2u + 3u) << "the three parcels before the stop stay";
    ASSERT_EQ(m_messages.size(), 1u) << "a stopped export is not told as a finished one";
    EXPECT_NE(m_messages[0].find(L"导出已取消"), std::wstring::npos) << m_messages[0];
    EXPECT_NE(m_messages[0].find(Utf8ToWide(m_output.string())), std::wstring::npos);
    EXPECT_NE(m_messages[0].find(L"只有前3个勾选的包裹（共300个）"), std::wstring::npos)
        << m_messages[0];
}

} // namespace
} // namespace daxtest
