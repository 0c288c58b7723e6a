/*
 * Drives the SQL query dialog with its real controls on small keyed databases, while its two ways
 * of answering, message and result page, are replaced by recorders. A click is handed straight to
 * the button's handlers, so the answers are recorded by the time the helper returns. Two tests put
 * the real result window back and read the page through the browser engine, which loads on its own
 * time and therefore has to be polled. The placement test at the end is plain arithmetic on
 * rectangles and needs no window.
 */
#include "db/ui/DBQueryDlg.h"

#include "db/ui/QueryResultWindow.h"
#include "tests/db/DbTestSupport.h"
#include "tests/ui/UiTestPump.h"
#include "ui/html/HtmlFrame.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

namespace {

class DBQueryDlgTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            m_db[i].open((m_root / ("dlg" + std::to_string(i) + ".db")).string().c_str());
            // The key has to be set before the first statement, because that statement already
            // touches the encrypted file.
            m_db[i].key("dlg-key");
            m_db[i].ExecDML("create table t(name text);");
        }
        // The value looks like a tag, so a page that failed to escape it would not show it as
        // text.
        m_db[0].ExecDML("insert into t values('<系统>');");
        m_db[1].ExecDML("insert into t values('交易');");
        // The dialog offers three databases but gets only two; index 2 yields null and stands for
        // one that is not available.
        m_dialog = new CDBQueryDlg([this](int i) { return i < 2 ? &m_db[i] : nullptr; });
        // A real message box would wait for a user and block the test. Text and caption are joined
        // by a bar so that one comparison covers both.
        m_dialog->SetMessageFn([this](const wxString& text, const wxString& caption) {
            m_messages.push_back((text + L"|" + caption).ToStdWstring());
        });
        m_dialog->SetPageFn([this](wxWindow* owner, const std::wstring& html) {
            EXPECT_EQ(owner, m_dialog);
            m_pages.push_back(html);
        });
        m_dialog->Show();
    }
    void TearDown() override
    {
        // wxWidgets deletes a destroyed top-level window later, from the event loop. The pumping
        // that follows gives it that chance while the databases and recorders its callbacks refer
        // to still exist.
        m_dialog->Destroy();
        daxtest::PumpUntil([] { return true; }, std::chrono::milliseconds(10));
        DatabaseFolderTest::TearDown();
    }
    void Click(int database, const wxString& sql)
    {
        m_dialog->DatabaseCombo()->SetSelection(database);
        m_dialog->SqlEdit()->SetValue(sql);
        // ProcessEvent runs the handlers before it returns and needs neither focus nor a mouse, so
        // the caller can check the result right away.
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(m_dialog->RunButton());
        m_dialog->RunButton()->GetEventHandler()->ProcessEvent(click);
    }

    CSQLite3DBEx m_db[2];
    CDBQueryDlg* m_dialog = nullptr;
    std::vector<std::wstring> m_messages;
    std::vector<std::wstring> m_pages;
};

TEST_F(DBQueryDlgTest, OpensWithItsThreeDatabases)
{
    EXPECT_EQ(m_dialog->GetTitle(), wxString(L"数据库操作"));
    EXPECT_EQ(m_dialog->RunButton()->GetLabel(), wxString(L"执行"));
    ASSERT_EQ(m_dialog->DatabaseCombo()->GetCount(), 3u);
    EXPECT_EQ(m_dialog->DatabaseCombo()->GetString(0), wxString(L"系统库表"));
    EXPECT_EQ(m_dialog->DatabaseCombo()->GetString(1), wxString(L"交易库表"));
    EXPECT_EQ(m_dialog->DatabaseCombo()->GetString(2), wxString(L"商品库表"));
    EXPECT_EQ(m_dialog->DatabaseCombo()->GetSelection(), 0);
    EXPECT_EQ(m_dialog->SqlEdit()->GetId(), CDBQueryDlg::kSqlEditId);
}

TEST_F(DBQueryDlgTest, AnswersEachClickAndStaysOpen)
{
    Click(0, L"");
    Click(0, L"pragma user_version");
    Click(1, L"update t set name='x' where 0");
    Click(2, L"select * from t");
    Click(1, L"\n select * from t");
    const std::wstring title = wxTheApp->GetAppDisplayName().ToStdWstring();
    const std::vector<std::wstring> expected = {
        L"请输入要执行的SQL语句|提示",
        L"输入SQL语句不合法|" + title,
        L"SQL语句执行成功，没有记录被修改|提示",
    };
    EXPECT_EQ(m_messages, expected);
    ASSERT_EQ(m_pages.size(), 1u);
    EXPECT_NE(m_pages[0].find(L"<td>交易</td>"), std::wstring::npos);
    EXPECT_TRUE(m_dialog->IsShown());
}

// The result window the last query opened; null when none did.
CHtmlFrame* ResultWindowOf(CDBQueryDlg& dialog)
{
    // The dialog's own controls are children too, so the cast picks out the result frame; the
    // first one found is returned.
    for (wxWindow* child : dialog.GetChildren()) {
        if (auto* found = dynamic_cast<CHtmlFrame*>(child))
            return found;
    }
    return nullptr;
}

wxString Script(CHtmlBrowse& browse, const wxString& code)
{
    wxString result;
    browse.GetWebView()->RunScript(code, &result);
    return result;
}

// The text the page shows, once the browser engine (another process) has
// loaded it; what it showed last when that does not happen in time.
wxString ShownText(CHtmlBrowse& browse, const wxString& expected)
{
    wxString text;
    daxtest::PumpUntil([&] {
        // The body may not exist yet while the page loads, so the script is run again in each
        // round until the text turns up. innerText holds what is displayed, so markup the browser
        // took as tags is absent from it.
        text = Script(browse, "document.body ? document.body.innerText : ''");
        return text.Contains(expected);
    });
    return text;
}

TEST_F(DBQueryDlgTest, ResultWindowShowsTheEscapedPage)
{
    m_dialog->SetPageFn(ShowQueryResultPage);
    // The column name carries markup as well, so the table header is tested for escaping along
    // with the cell.
    Click(0, L"select name as \"<i>列</i>\" from t");
    CHtmlFrame* frame = ResultWindowOf(*m_dialog);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetBrowse(), nullptr);
    EXPECT_EQ(frame->GetTitle(), wxString(L"WebFrame"));
    EXPECT_EQ(frame->GetSize(), wxSize(800, 600));
    EXPECT_TRUE(frame->IsShown());
    const wxString text = ShownText(*frame->GetBrowse(), L"一共搜到 1 条符合条件的数据");
    EXPECT_NE(text.Find(L"一共搜到 1 条符合条件的数据"), wxNOT_FOUND);
    EXPECT_NE(text.Find(L"<系统>"), wxNOT_FOUND); // shown as text, not taken as a tag
    EXPECT_NE(text.Find(L"<i>列</i>"), wxNOT_FOUND);
    EXPECT_EQ(text.Find(L"font-size"), wxNOT_FOUND);
}

// A disabled browser gets no clicks, focus or keys here, so it could never
// enable itself again: the page must take the user's click from the start.
TEST_F(DBQueryDlgTest, ResultPageTakesTheUsersClick)
{
    m_dialog->SetPageFn(ShowQueryResultPage);
    Click(0, L"select name from t");
    CHtmlFrame* frame = ResultWindowOf(*m_dialog);
    ASSERT_NE(frame, nullptr);
    // The page has to be loaded before the click, or there would be no document to take the focus.
    ASSERT_NE(ShownText(*frame->GetBrowse(), L"<系统>").Find(L"<系统>"), wxNOT_FOUND);
    EXPECT_TRUE(frame->GetBrowse()->GetWebView()->IsEnabled());

    // The simulated mouse acts on whatever lies topmost at that point of the screen, so the window
    // has to come to the front first.
    frame->Raise();
    wxUIActionSimulator mouse;
    mouse.MouseMove(frame->GetBrowse()->GetWebView()->GetScreenRect().GetPosition() +
                    wxPoint(300, 300));
    mouse.MouseClick();
    // The focus reaches the page through the browser's own process, some time after the click, so
    // it is polled for.
    EXPECT_TRUE(daxtest::PumpUntil(
        [&] { return Script(*frame->GetBrowse(), "document.hasFocus() ? 1 : 0") == "1"; }));
}

} // namespace

// Result windows go beside the dialog (which they would hide), each later one
// a step further, never off the screen.
TEST(QueryResultWindowPlaceTest, BesideTheDialogAndOnTheScreen)
{
    const wxRect screen(0, 0, 1600, 1000);
    const wxSize size(800, 600);
    struct Case {
        const char* what;
        wxRect dialog;
        int index;
        wxPoint expected;
    };
    // On the right, a dialog ending at 600 leaves room up to 1400 of 1600. One ending at 1400 does
    // not, so the window goes left to 900 - 800 = 100. Starting at 500, the left side would give
    // -300, which becomes 0. Each index adds 30 both ways: index 2 turns (600, 100) into (660,
    // 160). Index 9 would give (870, 570), held at 1600 - 800 and 1000 - 600.
    const Case cases[] = {
        {"room on the right", wxRect(100, 100, 500, 400), 0, wxPoint(600, 100)},
        {"no room right, room left", wxRect(900, 50, 500, 400), 0, wxPoint(100, 50)},
        {"room on neither side: screen's left edge", wxRect(500, 50, 600, 400), 0, wxPoint(0, 50)},
        {"third window cascades", wxRect(100, 100, 500, 400), 2, wxPoint(660, 160)},
        {"cascade stops at the screen's edge", wxRect(100, 300, 500, 400), 9, wxPoint(800, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ResultWindowPosition(c.dialog, size, screen, c.index), c.expected);
    }
}
