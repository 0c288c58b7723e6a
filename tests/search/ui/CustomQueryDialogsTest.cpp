/*
 * Tests the dialogs for custom queries: the condition editor, the manager of stored custom queries
 * and the manager of quick search entries. Each fixture opens its dialog on a database in a test
 * folder and replaces the message boxes with a function that collects the texts. The tests call
 * the dialogs' handlers or change their controls, then compare the SQL text, the stored rows and
 * the collected messages. Every TearDown destroys the dialog and pumps events before the base
 * class cleans up, so that no window outlives the database it works on.
 */
#include "common/TextConversion.h"
#include "search/AdvanceSearchShortcutStore.h"
#include "search/ConditionItemsXml.h"
#include "search/ui/AdvanceSearchOptionManageDlg.h"
#include "search/ui/SearchOptionShortcutManageDlg.h"
#include "search/ui/SearchOrderCustomParamDlg.h"
#include "tests/db/TradeDBFolderTest.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DEditListBox.h"

#include <functional>
#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/dataview.h>
#include <wx/propgrid/propgrid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

namespace daxtest {
namespace {

// Runs the event loop for a fixed 30 ms. The condition is never true, so only the timeout ends the
// wait. Tests use it to let queued work finish, such as the deferred deletion of a destroyed
// top-level window.
void Pump()
{
    PumpUntil([] { return false; }, std::chrono::milliseconds(30));
}

// Opens the condition editor with two shops and catches what it would show: messages go to
// m_messages and result pages to m_pages.
class ConditionEditorTest : public TradeDBFolderTest {
protected:
    // The context picks the kind of query and xml is a stored condition to start from. The
    // functions are set before Show, so that no real message box or page window can stop the test.
    void Open(int context, const std::wstring& xml = L"")
    {
        m_dialog = new CSearchOrderCustomParamDlg(context, nullptr, {L"shopA", L"shopB"});
        m_dialog->SetXmlText(xml);
        m_dialog->SetMessageFunction([this](const wxString& text, const wxString&, long) {
            m_messages.push_back(text.ToStdWstring());
            // Every message is answered with OK, so a question put to the user counts as
            // confirmed.
            return wxOK;
        });
        m_dialog->SetPageFunction(
            [this](wxWindow*, const std::wstring& html) { m_pages.push_back(html); });
        m_dialog->SetDatabaseFunction([this] { return &m_db; });
        m_dialog->Show();
    }
    void TearDown() override
    {
        // The pointer is null when a test has already destroyed its dialog or never opened one.
        if (m_dialog)
            m_dialog->Destroy();
        Pump();
        TradeDBFolderTest::TearDown();
    }
    // Picks a condition by its field id, which the chooser keeps as client data, and adds it as a
    // row. An id that is not in the chooser leaves the selection as it was, and the add still runs
    // with that.
    void Choose(int fieldid)
    {
        for (unsigned i = 0; i < m_dialog->Chooser()->GetCount(); ++i) {
            if (reinterpret_cast<intptr_t>(m_dialog->Chooser()->GetClientData(i)) == fieldid)
                m_dialog->Chooser()->SetSelection(static_cast<int>(i));
        }
        m_dialog->AddChosenRow();
    }

    CSearchOrderCustomParamDlg* m_dialog = nullptr;
    std::vector<std::wstring> m_messages;
    std::vector<std::wstring> m_pages;
};

TEST_F(ConditionEditorTest, BuildsTheConditionThroughItsEditors)
{
    Open(1);
    EXPECT_EQ(m_dialog->GetTitle(), wxString(L"查询条件配置窗口"));
    EXPECT_EQ(m_dialog->Chooser()->GetCount(), 31u);
    // Nothing is selected yet, which gives the first of the two messages below. Field 2 then gives
    // the second one, as there is no bracket for it to match. Neither call adds a row: the grid
    // count further down is 3 for the three later choices.
    m_dialog->AddChosenRow();
    Choose(2);
    EXPECT_EQ(m_messages,
              (std::vector<std::wstring>{L"请选择要添加的条件项", L"没有找到匹配的子条件项括号"}));

    Choose(4);
    wxCheckListBox* statuses = m_dialog->CheckListEditor();
    ASSERT_NE(statuses, nullptr);
    // The first row has no condition before it to be joined to, so it gets no editor for and/or.
    EXPECT_EQ(m_dialog->JoinerEditor(), nullptr);
    // Ticks just this one status. The SQL below must hold its code, WAIT_SELLER_SEND_GOODS, in
    // place of the label.
    for (unsigned i = 0; i < statuses->GetCount(); ++i)
        statuses->Check(i, statuses->GetString(i) == L"等待卖家发货");
    Choose(10);
    ASSERT_NE(m_dialog->TextEditor(), nullptr);
    m_dialog->TextEditor()->ChangeValue(L"2");
    Choose(22);
    ASSERT_NE(m_dialog->JoinerEditor(), nullptr);
    // Entry 1 is "or", as the stored relation kJoinerOr confirms at the end. The second row keeps
    // its default joiner, which comes out as "and".
    m_dialog->JoinerEditor()->SetSelection(1);
    wxArrayString message;
    message.Add(L"急");
    m_dialog->ListEditor()->SetStrings(message);
    EXPECT_EQ(m_dialog->Grid()->GetCount(), 3u);

    m_dialog->SaveCondition();
    EXPECT_EQ(m_dialog->GetReturnCode(), wxID_OK);
    // Each row gives one part in the order added: the ticked status, the number 2 as a.num>=2, and
    // the text 急 as a like pattern with % on both sides.
    EXPECT_EQ(m_dialog->GetSqlText(), L"a.status in ('WAIT_SELLER_SEND_GOODS') and a.num>=2 or "
                                      L"(b.buyer_message like '%急%')");
    const CustomConditionItems stored = ReadConditionItems(m_dialog->GetXmlText());
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].relation, kJoinerOr);
}

TEST_F(ConditionEditorTest, ReopensAStoredConditionAndDeletesByTheRules)
{
    SetAnsiCodePage("");
    // The shop row sits between two rows that belong with it, and the last row stands on its own.
    // The test relies on this when it deletes the shop row.
    Open(3, WriteConditionItems({{0, 0, 6, 1, -1, L"", {}},
                                 {1, 1, 4, 3, -1, L"包含", {L"shopB"}},
                                 {2, 1, 7, 2, -1, L"", {}},
                                 {4, 0, 3, 31, 0, L"包含", {L"无"}}}));
    const auto rows = m_dialog->Rows().RowsInOrder();
    ASSERT_EQ(rows.size(), 4u);
    m_dialog->FocusRow(rows[2]);
    // This row cannot be deleted by itself: its button is disabled, and a direct call to the
    // delete method ends in a message.
    EXPECT_FALSE(m_dialog->DeleteButton()->IsEnabled());
    m_dialog->DeleteFocusedRow();
    EXPECT_EQ(m_messages.size(), 1u);
    m_dialog->FocusRow(rows[3]);
    ASSERT_NE(m_dialog->JoinerEditor(), nullptr);
    EXPECT_EQ(m_dialog->JoinerEditor()->GetStringSelection(), wxString(L"或"));
    // The stored word is 包含, but the editor for this field shows 等于, in line with the "= 0" in the
    // SQL below.
    EXPECT_EQ(m_dialog->RelationEditor()->GetStringSelection(), wxString(L"等于"));
    m_dialog->FocusRow(rows[1]);
    m_dialog->DeleteFocusedRow();
    // Deleting the shop row takes the rows before and after it along, so 4 rows become 1.
    EXPECT_EQ(m_dialog->Rows().RowsInOrder().size(), 1u);
    m_dialog->SaveCondition();
    // The remaining row is now the first, so its "or" is dropped from the SQL.
    EXPECT_EQ(m_dialog->GetSqlText(), L"b.has_buyer_message = 0");
}

TEST_F(ConditionEditorTest, ValuesTheCodePageCannotHoldAreNotSaved)
{
    SetAnsiCodePage("");
    Open(3);
    Choose(23);
    wxArrayString memo;
    memo.Add(L"礼物😀");
    m_dialog->ListEditor()->SetStrings(memo);
    m_dialog->SaveCondition();
    ASSERT_EQ(m_messages.size(), 1u);
    // The message has to quote the value, so that the user can tell which entry to change. The
    // dialog does not end with OK and the XML stays as it was.
    EXPECT_NE(m_messages[0].find(L"礼物😀"), std::wstring::npos);
    EXPECT_NE(m_dialog->GetReturnCode(), wxID_OK);
    EXPECT_TRUE(m_dialog->GetXmlText().empty());
}

TEST_F(ConditionEditorTest, TestShowsTheRowsTheConditionSelects)
{
    // Only T1 has 急 in its buyer message, so the result page must name 张三 and not 李四.
    ASSERT_GE(m_db.ExecDML("insert into trade(tid,status,dbflag,receiver_name,buyer_message) "
                           "values('T1','WAIT_SELLER_SEND_GOODS',0,'张三','急'),"
                           "('T2','TRADE_FINISHED',0,'李四','');"
                           "insert into tradeorder(tid,oid,status,num,title) values"
                           "('T1','O1','WAIT_SELLER_SEND_GOODS',2,'t'),"
                           "('T2','O2','TRADE_FINISHED',1,'t');"),
              0);
    // Both contexts run the same condition, because each has to find the same trade through its
    // own query.
    for (int context : {1, 3}) {
        SCOPED_TRACE(context);
        Open(context);
        Choose(22);
        wxArrayString message;
        message.Add(L"急");
        m_dialog->ListEditor()->SetStrings(message);
        m_dialog->TestCondition();
        ASSERT_EQ(m_pages.size(), 1u);
        EXPECT_NE(m_pages[0].find(L"张三"), std::wstring::npos);
        EXPECT_EQ(m_pages[0].find(L"李四"), std::wstring::npos);
        // Cleared so that the page count of 1 holds in the next round too. The pointer is reset
        // because Open assigns a new dialog and TearDown destroys whatever is still set.
        m_pages.clear();
        m_dialog->Destroy();
        m_dialog = nullptr;
    }
}

// Opens the manager of custom queries for one command type. The function passed to the constructor
// takes the place of the condition editor: it notes the context and the old XML, then hands back a
// fixed condition as if the user had accepted it.
class CustomQueryManagerTest : public TradeDBFolderTest {
protected:
    void Open(int cmdType)
    {
        m_dialog = new CAdvanceSearchOptionManageDlg(
            cmdType, nullptr, m_db,
            [this](wxWindow*, int context, const std::wstring& xml, std::wstring& newXml,
                   std::wstring& newSql) {
                // Context and XML are joined with a bar, so a query of context 3 that has no
                // condition yet is noted as "3|".
                m_edited.push_back(std::to_wstring(context) + L"|" + xml);
                newXml = L"<items></items>";
                newSql = L"a.num>=2";
                return true;
            });
        m_dialog->SetMessageFunction([this](const wxString& text, const wxString&, long) {
            m_messages.push_back(text.ToStdWstring());
            return wxOK;
        });
        m_dialog->Show();
        Pump();
    }
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        Pump();
        TradeDBFolderTest::TearDown();
    }

    CAdvanceSearchOptionManageDlg* m_dialog = nullptr;
    std::vector<std::wstring> m_edited;
    std::vector<std::wstring> m_messages;
};

TEST_F(CustomQueryManagerTest, TheListTitleIsShownWhole)
{
    Open(3);
    const wxString title = L"自定义查询快捷菜单:";
    wxStaticText* label = nullptr;
    // The label has no accessor, so the window tree is searched. A std::function is used because
    // the lambda has to call itself for the children.
    std::function<void(wxWindow*)> find = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* text = wxDynamicCast(child, wxStaticText); text && text->GetLabel() == title)
                label = text;
            find(child);
        }
    };
    find(m_dialog->ShortcutList());
    ASSERT_NE(label, nullptr);
    // Compares the width given to the label with the width its text needs, which also holds under
    // other fonts.
    EXPECT_GE(label->GetSize().x, label->GetTextExtent(title).x) << "not cut to 自";
}

TEST_F(CustomQueryManagerTest, EveryChangeIsStoredAtOnce)
{
    const int mine = InsertAdvanceSearchShortcut(m_db, 3, L"待发货", 1);
    // Belongs to command type 1 and must not be listed by the dialog opened for type 3.
    InsertAdvanceSearchShortcut(m_db, 1, L"面单", 1);
    Open(3);
    EXPECT_EQ(m_dialog->ShortcutList()->GetEntries(), std::vector<std::wstring>{L"待发货"});
    EXPECT_EQ(m_dialog->Current().id, mine);
    wxPropertyGrid* grid = m_dialog->Grid();
    // ChangePropertyValue acts like an edit by the user and sends the change event;
    // SetPropertyValue would only alter the grid and store nothing.
    grid->ChangePropertyValue(
        CAdvanceSearchOptionManageDlg::PropertyName(CAdvanceSearchOptionManageDlg::SortFieldItem),
        6);
    grid->ChangePropertyValue(
        CAdvanceSearchOptionManageDlg::PropertyName(CAdvanceSearchOptionManageDlg::ShowItem), 0);
    grid->ChangePropertyValue(
        CAdvanceSearchOptionManageDlg::PropertyName(CAdvanceSearchOptionManageDlg::DescItem),
        wxString(L"今天'的"));
    Pump();
    // Runs the replaced editor, whose a.num>=2 is expected in the database without any separate
    // save.
    m_dialog->EditCondition();
    AdvanceSearchShortcut stored;
    ASSERT_TRUE(LoadAdvanceSearchShortcut(m_db, mine, stored));
    EXPECT_EQ(stored.orderbyid, 6);
    EXPECT_EQ(stored.is_show, 0);
    EXPECT_EQ(stored.desc, L"今天'的");
    EXPECT_EQ(stored.conditionsql, L"a.num>=2");
    EXPECT_EQ(m_edited, std::vector<std::wstring>{L"3|"});
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(CustomQueryManagerTest, AddedRenamedAndDeletedQueries)
{
    Open(1);
    CDEditListBox* list = m_dialog->ShortcutList();
    wxArrayString names;
    names.Add(L"查询快捷菜单_");
    // The list control adds an entry before it reports it. The test does the same, so that index 0
    // passed to the handler names an entry that exists.
    list->SetStrings(names);
    m_dialog->OnShortcutAdded(0, L"查询快捷菜单_");
    // The handler makes the new query the current one, and an id above 0 shows that the insert
    // went through.
    const int id = m_dialog->Current().id;
    ASSERT_GT(id, 0);
    EXPECT_EQ(m_dialog->Grid()->GetPropertyByName("category")->GetLabel(),
              wxString(L"当前查询条件项【查询快捷菜单_】 有效"));
    m_dialog->OnShortcutNameEdited(0, L"新名");
    EXPECT_EQ(ListAdvanceSearchShortcuts(m_db, 1).front().name, L"新名");
    m_dialog->OnShortcutDeleting(0);
    EXPECT_TRUE(ListAdvanceSearchShortcuts(m_db, 1).empty());

    // A write the database refuses is told, and the entry leaves the list.
    ASSERT_GE(m_db.ExecDML("drop table advancesearch_shortcut_lnk;"), 0);
    list->SetStrings(names);
    m_dialog->OnShortcutAdded(0, L"查询快捷菜单_");
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(list->GetEntries().empty());
}

// Opens the manager of quick search entries for command type 3. Of the three seeded rows, the one
// with cmdtype 1 must stay out of the grid, which leaves two.
class QuickSearchManagerTest : public TradeDBFolderTest {
protected:
    void SetUp() override
    {
        TradeDBFolderTest::SetUp();
        ASSERT_GE(m_db.ExecDML("insert into search_shortcut_lnk(id,dbflag,cmdid,cmdtype,name,desc,"
                               "caption,position,is_show) values(1,0,11,3,'n1','d1','',1,1),"
                               "(2,0,12,3,'n2','d2','',2,1),(3,0,13,1,'n3','d3','',1,1);"),
                  0);
        m_dialog = new CSearchOptionShortcutManageDlg(3, nullptr, m_db);
        m_dialog->SetMessageFunction([this](const wxString& text, const wxString&, long) {
            m_messages.push_back(text.ToStdWstring());
            return wxOK;
        });
        m_dialog->Show();
    }
    void TearDown() override
    {
        m_dialog->Destroy();
        Pump();
        TradeDBFolderTest::TearDown();
    }
    /// An edit in place ends by storing the value, which the grid reports
    /// as a value change.
    void Edit(int row, int column, const wxVariant& value)
    {
        m_dialog->Grid()->SetValue(value, row, column);
        Pump();
    }

    CSearchOptionShortcutManageDlg* m_dialog = nullptr;
    std::vector<std::wstring> m_messages;
};

TEST_F(QuickSearchManagerTest, HideRenameAndSwapAreStored)
{
    EXPECT_EQ(m_dialog->GetTitle(), wxString(L"修改快捷查询菜单"));
    EXPECT_EQ(m_dialog->Grid()->GetItemCount(), 2);
    EXPECT_FALSE(m_dialog->GetChanged());
    // Both moves would leave the grid of two rows: 0-1 is -1 and 1+1 is 2. They must neither
    // change anything nor set the changed flag.
    m_dialog->MoveRow(0, -1);
    m_dialog->MoveRow(1, 1);
    EXPECT_FALSE(m_dialog->GetChanged());

    Edit(0, CSearchOptionShortcutManageDlg::ShowColumn, wxVariant(false));
    Edit(0, CSearchOptionShortcutManageDlg::CaptionColumn, wxVariant(wxString(L"卖家's")));
    m_dialog->MoveRow(0, 1);
    EXPECT_TRUE(m_dialog->GetChanged());
    EXPECT_EQ(m_dialog->Grid()->GetTextValue(0, CSearchOptionShortcutManageDlg::NameColumn),
              wxString(L"n2"));
    // After the swap id 2 comes first. The caption and the hidden state were set on row 0 before
    // the move, so they must have travelled with id 1 to the second place.
    const auto rows = LoadQuickSearchShortcuts(m_db, 3);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 2);
    EXPECT_EQ(rows[1].caption, L"卖家's");
    EXPECT_EQ(rows[1].is_show, 0);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(QuickSearchManagerTest, AFailedWriteIsToldAndTheStoredValueShown)
{
    // A position must be a number. The refused text gives one message, and the cell goes back to
    // the stored 2.
    Edit(1, CSearchOptionShortcutManageDlg::PositionColumn, wxVariant(wxString(L"abc")));
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_dialog->Grid()->GetTextValue(1, CSearchOptionShortcutManageDlg::PositionColumn),
              wxString(L"2"));
    // 0.9 is below the other row's position of 1, so id 2 is now loaded first.
    Edit(1, CSearchOptionShortcutManageDlg::PositionColumn, wxVariant(wxString(L"0.9")));
    EXPECT_EQ(LoadQuickSearchShortcuts(m_db, 3).front().id, 2);
}

} // namespace
} // namespace daxtest
