/*
 * Drives the exchange template manager through its list, property grid, caption and designer
 * windows, and checks the outcome in the stored rows, the element files and the message texts. An
 * edit in the grid goes straight to the current template's row, while a designer's layout reaches
 * its file only when saved. Message boxes are answered from m_answer and their texts gathered in
 * m_messages, so a test clears that list before it counts. Tests that need a fresh dialog destroy
 * the fixture's one first.
 */
#include "printing/ui/ExchangeTemplateManageDlg.h"

#include "db/UserTradeDB.h"
#include "printing/MulDiv.h"
#include "printing/TemplateElementFile.h"
#include "printing/ui/PaneControls.h"
#include "printing/ui/PaneProperties.h"
#include "printing/ui/PrintTemplateDesignFrame.h"
#include "printing/ui/PrintTemplateDesignView.h"
#include "tests/printing/ui/TemplateManagerFixture.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DEditListBox.h"
#include "ui/XTPPropertyGridItemButton.h"

#include <fstream>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

using namespace ExchangeTemplateItem;

namespace {

namespace fs = std::filesystem;

// Two exchange templates ("一号" at position 5, "二'号" at 2) in the real
// dialog, not modal unless a test runs it so; message boxes answered.
class ExchangeTemplateManageDlgTest
    : public daxtest::TemplateManagerTest<CExchangeTemplateManageDlg> {
protected:
    void SetUp() override
    {
        TemplateManagerTest::SetUp();
        // Both rows have to be in the database before the dialog is shown. The ids returned here
        // are what later checks use to find the rows.
        m_first = InsertExchangeTemplate(m_db, L"一号", 5).value;
        m_second = InsertExchangeTemplate(m_db, L"二'号", 2).value;
        ShowNewDialog();
    }
    // Reads the row from the database and not from the dialog, so it proves that an edit was
    // written. A missing row fails the test, but the call still returns a default record.
    _tag_ExchangePrintTemplate Stored(int id)
    {
        _tag_ExchangePrintTemplate record;
        EXPECT_TRUE(LoadExchangePrintTemplate(m_db, id, record));
        return record;
    }

    // Insertion order is the reverse of list order: m_first sits at list index 1 and m_second at
    // index 0, where it is the template shown at the start.
    int m_first = 0;
    int m_second = 0;
};

} // namespace

TEST_F(ExchangeTemplateManageDlgTest, ListFollowsPositionAndShowsTheFirstTemplate)
{
    EXPECT_EQ(m_dialog->GetTitle(), L"非淘系快递单模板管理");
    EXPECT_EQ(m_dialog->GetId(), 329);
    EXPECT_EQ(m_dialog->List()->GetId(), 1082);
    EXPECT_EQ(m_dialog->Grid()->GetId(), 1225);
    // Position 2 comes before position 5, although the template at 5 was inserted first.
    EXPECT_EQ(m_dialog->List()->GetEntries(), (std::vector<std::wstring>{L"二'号", L"一号"}));
    EXPECT_EQ(m_dialog->CurrentId(), m_second);
    EXPECT_EQ(Caption(), L"当前转换单模板【二'号】 ***配置不完整***");
    EXPECT_TRUE(CaptionIsRed());
    EXPECT_EQ(m_dialog->Item(PaperSize)->GetValueAsString(), L"300; 600");
    EXPECT_EQ(m_dialog->Item(PrintBackground)->GetValueAsString(), L"打印");
    EXPECT_EQ(m_dialog->Item(PrintItems)->GetChoices().GetCount(), 12u);
    // The index counts from zero, so this is the eighth of the twelve choices.
    EXPECT_EQ(m_dialog->Item(PrintItems)->GetChoices().GetLabel(7), L"商品-标题");
    EXPECT_NE(m_dialog->ToolBar()->FindById(1361), nullptr);
    EXPECT_NE(m_dialog->ToolBar()->FindById(1362), nullptr);
    EXPECT_NE(m_dialog->FindWindow(CExchangeTemplateManageDlg::kDesignLinkId), nullptr);
    EXPECT_EQ(m_dialog->List()->GetNewButton()->GetToolTipText(), L"添加快递单模板");

    Select(1);
    EXPECT_EQ(m_dialog->CurrentId(), m_first);
    EXPECT_EQ(Caption(), L"当前转换单模板【一号】 ***配置不完整***");
}

TEST_F(ExchangeTemplateManageDlgTest, EveryItemIsStoredAtOnce)
{
    // Each case pairs a property and its new value with a check on the stored record. Quotes,
    // markup characters and a character beyond 16 bits are there to catch broken SQL quoting or
    // text conversion. The print items form a bit mask, so 1 and 512 together are stored as 513.
    const struct {
        const char* note;
        int id;
        wxVariant value;
        std::function<bool(const _tag_ExchangePrintTemplate&)> stored;
    } cases[] = {
        {"printer", Printer, wxString(L"打印机 'A'"),
         [](const auto& r) { return r.printer_name == L"打印机 'A'"; }},
        {"background", Background, wxString(L"/tmp/背景.jpg"),
         [](const auto& r) { return r.picfilename == L"/tmp/背景.jpg"; }},
        {"print background", PrintBackground, 0L, [](const auto& r) { return r.printpic == 0; }},
        {"print items", PrintItems, 1L | 512L,
         [](const auto& r) { return r.print_trade_keys == (1 | 512); }},
        {"separator", Separator, wxString(L";"),
         [](const auto& r) { return r.print_splitchar == L";"; }},
        {"mobile", SenderMobile, wxString(L"13800000000"),
         [](const auto& r) { return r.sender_mobile == L"13800000000"; }},
        {"name", SenderName, wxString(L"O'Brien &<> 𠀀"),
         [](const auto& r) { return r.sender_name == L"O'Brien &<> 𠀀"; }},
        {"address", SenderAddress, wxString(L"文一路'1号"),
         [](const auto& r) { return r.sender_address == L"文一路'1号"; }},
        {"city", SenderCity, wxString(L"杭州市"),
         [](const auto& r) { return r.sender_city == L"杭州市"; }},
        {"district", SenderDistrict, wxString(L"西湖区"),
         [](const auto& r) { return r.sender_district == L"西湖区"; }},
        {"province", SenderProvince, wxString(L"浙江省"),
         [](const auto& r) { return r.sender_provice == L"浙江省"; }},
        {"town", SenderTown, wxString(L"古荡"),
         [](const auto& r) { return r.sender_town == L"古荡"; }},
    };
    // The row is read back after each single change, so a property that is written late or into
    // the wrong column fails under its own note.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        Change(row.id, row.value);
        EXPECT_TRUE(row.stored(Stored(m_second)));
    }
    // Paper size and offset are compound items: child 0 is the width or left value, child 1 the
    // height or top value. The -3 checks that the sign survives.
    ChangeChild(PaperSize, 0, 100);
    ChangeChild(PaperSize, 1, 180);
    ChangeChild(Offset, 0, -3);
    ChangeChild(Offset, 1, 2);
    const _tag_ExchangePrintTemplate stored = Stored(m_second);
    EXPECT_EQ(stored.page_width, 100);
    EXPECT_EQ(stored.page_height, 180);
    EXPECT_EQ(stored.client_left, -3);
    EXPECT_EQ(stored.client_top, 2);
    EXPECT_EQ(stored.name, L"二'号");
    // The expected record is a fresh template with only the id filled in. Comparing whole records
    // catches an edit that lands in the wrong row, whichever of the compared fields it touches.
    EXPECT_EQ(Stored(m_first), [&] {
        _tag_ExchangePrintTemplate untouched = NewExchangeTemplateRecord(L"一号");
        untouched.id = m_first;
        return untouched;
    }()) << "the other template keeps its row";

    // Reopened, the dialog shows what was stored.
    m_dialog->Destroy();
    m_dialog = NewDialog();
    m_dialog->Show();
    Pump();
    // The new dialog can know these values only from the database, so this covers loading as well
    // as storing.
    EXPECT_EQ(m_dialog->Item(SenderName)->GetValueAsString(), L"O'Brien &<> 𠀀");
    EXPECT_EQ(m_dialog->Item(Offset)->GetValueAsString(), L"-3; 2");
}

TEST_F(ExchangeTemplateManageDlgTest, CaptionTurnsValidOnceAndStaysSo)
{
    ChangeChild(PaperSize, 0, 100);
    ChangeChild(PaperSize, 1, 180);
    // The state is stored with the edits, so it can be read after each step; the printer is the
    // piece still missing here.
    EXPECT_EQ(Stored(m_second).state, 0) << "no printer yet";
    Change(Printer, wxString(L"P1"));
    EXPECT_EQ(Stored(m_second).state, 1);
    EXPECT_EQ(Caption(), L"当前转换单模板【二'号】 有效");
    EXPECT_FALSE(CaptionIsRed());
    // Clearing the printer makes the settings incomplete again, yet both the row and the caption
    // keep the valid state once it is reached.
    Change(Printer, wxString(L""));
    EXPECT_EQ(Stored(m_second).state, 1) << "never back to incomplete";
    EXPECT_EQ(Caption(), L"当前转换单模板【二'号】 有效");
}

TEST_F(ExchangeTemplateManageDlgTest, AddRenameRefuseDuplicateAndDelete)
{
    AddEntry(L"新 'x' &<>");
    const int added = m_dialog->CurrentId();
    // The new entry becomes the current one, and its id must be higher than the existing ones.
    ASSERT_GT(added, m_first);
    // The columns come back joined by bars. Position 6 is one past the highest existing position,
    // 5; the rest are the defaults of a new template: state 0, 300 by 600, background printed.
    EXPECT_EQ(Rows("select name,position,state,page_width,page_height,printpic from "
                   "custom_exchange_print_templates where id=" +
                   std::to_string(added)),
              (std::vector<std::string>{"新 'x' &<>|6|0|300|600|1"}));
    // The entry's data holds the database id, which links the list line at index 2 to its row.
    EXPECT_EQ(m_dialog->List()->GetEntryData(2), added);
    EXPECT_EQ(Caption(), L"当前转换单模板【新 'x' &<>】 ***配置不完整***");
    EXPECT_EQ(m_dialog->Item(PaperSize)->GetValueAsString(), L"300; 600");

    AddEntry(L"一号");
    EXPECT_EQ(Rows("select count(*) from custom_exchange_print_templates"),
              (std::vector<std::string>{"3"}))
        << "a duplicate name is refused";
    // Checked first because back() on an empty vector is undefined.
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages.back(), L"提示:【一号】已存在");
    // True cancels the label edit, so the refused name is dropped before the rename below opens an
    // editor of its own.
    ListCtrl()->EndEditLabel(true);
    Pump();

    // Rename the new entry.
    ListCtrl()->EditLabel(2);
    // The edit control exists only while a label is being edited, so this also proves that the
    // edit began.
    ASSERT_NE(ListCtrl()->GetEditControl(), nullptr);
    ListCtrl()->GetEditControl()->SetValue(L"改名");
    // False accepts the text, in contrast to the cancel above, and so triggers the rename.
    ListCtrl()->EndEditLabel(false);
    Pump();
    EXPECT_EQ(Stored(added).name, L"改名");
    EXPECT_EQ(Caption(), L"当前转换单模板【改名】 ***配置不完整***");

    // Delete it: the element file is set aside.
    fs::create_directories(m_root / "SystemTemplates");
    const fs::path file =
        m_root / "SystemTemplates" / ("exchange_printtemplate_" + std::to_string(added) + ".xml");
    // The content does not matter, as the test only looks at whether a file remains under this
    // name. The name must carry the new template's id for the delete to find it.
    std::ofstream(file) << "<elements/>";
    Select(2);
    // Messages from the refused duplicate are dropped, so the count below covers the delete alone.
    m_messages.clear();
    m_answer = wxOK;
    m_dialog->List()->DeleteSelected();
    Pump();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], L"提示:确定删除【改名】吗？");
    EXPECT_EQ(Rows("select count(*) from custom_exchange_print_templates where id=" +
                   std::to_string(added)),
              (std::vector<std::string>{"0"}));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(m_dialog->List()->GetEntries(), (std::vector<std::wstring>{L"二'号", L"一号"}));
}

TEST_F(ExchangeTemplateManageDlgTest, DeletingTheLastTemplateLeavesEditsWithoutARow)
{
    // Index 0 is right both times: after the first delete the remaining template moves up to it.
    for (int i = 0; i < 2; ++i) {
        Select(0);
        m_dialog->List()->DeleteSelected();
        Pump();
    }
    EXPECT_TRUE(m_dialog->List()->GetEntries().empty());
    // An id of -1 stands for no current template.
    EXPECT_EQ(m_dialog->CurrentId(), -1);
    EXPECT_EQ(Rows("select count(*) from custom_exchange_print_templates"),
              (std::vector<std::string>{"0"}));
    // With no current template the edit must neither insert a row nor report an error, which is
    // why the message count below stays at the two confirmations.
    Change(SenderName, wxString(L"nobody"));
    EXPECT_EQ(Rows("select count(*) from custom_exchange_print_templates"),
              (std::vector<std::string>{"0"}));
    EXPECT_TRUE(m_messages.size() == 2u) << "only the two confirmations";
}

TEST_F(ExchangeTemplateManageDlgTest, DatabaseErrorsAreShownAndAFailedInsertLeavesNoEntry)
{
    // The trigger makes SQLite itself refuse the insert, so the message has to carry the
    // database's own error text. Creating a trigger changes no rows, so a result of 0 counts as
    // success here.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on custom_exchange_print_templates "
                           "begin select raise(abort, 'insert refused'); end;"),
              0);
    AddEntry(L"新模板");
    ASSERT_FALSE(m_messages.empty());
    EXPECT_NE(m_messages.back().Find(L"insert refused"), wxNOT_FOUND) << m_messages.back();
    // The typed entry has to leave the list again, or it would stand there without a row behind
    // it.
    EXPECT_EQ(m_dialog->List()->GetEntries(), (std::vector<std::wstring>{L"二'号", L"一号"}));

    // Only updates are blocked by this second trigger. The two templates were inserted earlier, so
    // the edit below has a row to fail on.
    ASSERT_GE(m_db.ExecDML("create trigger refuse_update before update on "
                           "custom_exchange_print_templates begin select raise(abort, "
                           "'update refused'); end;"),
              0);
    m_messages.clear();
    Change(SenderName, wxString(L"x"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].Find(L"update refused"), wxNOT_FOUND);
}

TEST_F(ExchangeTemplateManageDlgTest, DesignerOpensFromButtonLinkAndDoubleClick)
{
    ChangeChild(PaperSize, 0, 100);
    ChangeChild(PaperSize, 1, 180);
    CExchangePrintTemplateDesignFrame* designer = m_dialog->OpenDesigner(m_second);
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->GetTitle(), L"传统面单打印模板配置");
    EXPECT_EQ(designer->GetParent(), m_dialog) << "owned by the manager";
    EXPECT_EQ(designer->TemplateName(), L"exchange_printtemplate_" + std::to_wstring(m_second));
    const PrintResolution ppi = designer->View()->ScreenResolution();
    // The width of 100 mm is 10000 hundredths, converted to pixels at the screen's resolution; at
    // 96 ppi that gives 378.
    EXPECT_EQ(designer->View()->Model().PageWidth(), MulDiv(10000, ppi.x, 2540));
    designer->Destroy();

    EXPECT_EQ(m_dialog->OpenDesigner(999), nullptr) << "a missing row opens nothing";
    ASSERT_EQ(m_messages.size(), 1u);

    // Counts the designers still in use. Destroy on a top-level window is deferred, so one may
    // stay in wxTopLevelWindows for a while; those being deleted are left out.
    const auto designers = [] {
        int count = 0;
        for (wxWindow* window : wxTopLevelWindows)
            count += dynamic_cast<CExchangePrintTemplateDesignFrame*>(window) &&
                     !window->IsBeingDeleted();
        return count;
    };
    // Lets the deferred destruction of the first designer finish, so the counts below start from
    // zero.
    Pump();
    ASSERT_EQ(designers(), 0);
    auto* button = dynamic_cast<CXTPPropertyGridItemButton*>(m_dialog->Item(DesignButton));
    ASSERT_NE(button, nullptr);
    // Earlier designers stay open, so the count rises by one with the button, the link and the
    // double click in turn.
    button->Press();
    EXPECT_EQ(designers(), 1);
    wxCommandEvent link(wxEVT_BUTTON, CExchangeTemplateManageDlg::kDesignLinkId);
    // The handler runs inside this call, so the count can be checked at once without pumping
    // events.
    m_dialog->FindWindow(CExchangeTemplateManageDlg::kDesignLinkId)->ProcessWindowEvent(link);
    EXPECT_EQ(designers(), 2);
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, ListCtrl()->GetId());
    // A hand-made event has no source object, so it is given the list control, as a real double
    // click would have.
    activate.SetEventObject(ListCtrl());
    activate.m_itemIndex = 1;
    ListCtrl()->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(designers(), 3);
    activate.m_itemIndex = ListCtrl()->GetItemCount() - 1; // the blank line for new entries
    ListCtrl()->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(designers(), 3) << "the blank line names no template";
}

// The manager runs modally as in the program; its designer must still take
// the pointer and the keys.
TEST_F(ExchangeTemplateManageDlgTest, DesignerTakesInputWhileTheManagerIsModal)
{
    // The fixture's dialog is already shown without being modal, so a new one is made and left for
    // ShowModal to show.
    m_dialog->Destroy();
    m_dialog = NewDialog();
    CExchangePrintTemplateDesignFrame* designer = nullptr;
    bool added = false, typed = false;
    // ShowModal blocks, so the steps are queued beforehand and run from its event loop. Capturing
    // locals by reference works because they live until ShowModal returns.
    m_dialog->CallAfter([&] {
        designer = m_dialog->OpenDesigner(m_second);
        ASSERT_NE(designer, nullptr);
        designer->SetSize(0, 0, 1000, 800);
        designer->Raise();
        // The condition is never true, so this simply handles events for 200 ms and gives the
        // designer time to appear on screen.
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(200));
        CPrintTemplateDesignView* view = designer->View();
        view->List().AddElement(1, L"收货姓名", L"receiver_name", 12, 0);
        view->Refresh();
        // The simulator sends input through the window system, unlike the hand-made events of the
        // previous test. Input blocked by the modal manager would therefore not arrive.
        wxUIActionSimulator input;
        // The simulator wants screen coordinates, so a point of the page is first shifted by the
        // scroll position and then moved from window to screen.
        const auto screen = [&](int x, int y) {
            return view->ClientToScreen(view->CalcScrolledPosition(wxPoint(x, y)));
        };
        // The pause after each step lets the view handle it before the next one; sent together,
        // the moves and button events might not be seen as a drag.
        input.MouseMove(screen(150, 30));
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        input.MouseDown();
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        input.MouseMove(screen(170, 50));
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        input.MouseUp();
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        // The pointer goes 20 pixels to the right, from 150 to 170, and the element's left edge
        // must then be exactly 120.
        added = view->List().GetElements().front()->left == 120;

        // Keys: type into the property pane's title editor.
        designer->PropertyPane()->Grid()->SelectProperty(designer->PropertyPane()->Item(2), true);
        daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
        // Without an editor the typing is skipped and typed stays false, so the test fails at its
        // last check instead of crashing on a null pointer.
        if (wxWindow* editor = designer->PropertyPane()->Grid()->GetEditorControl()) {
            editor->SetFocus();
            daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(50));
            input.Text("abc");
            // Return commits the text from the editor to the element.
            input.Char(WXK_RETURN);
            daxtest::PumpUntil([] { return false; }, std::chrono::milliseconds(100));
        }
        // Looks for abc anywhere in the name, so it does not matter whether the typing replaced
        // the old title or was added to it.
        typed = view->List().GetElements().front()->name.find(L"abc") != std::wstring::npos;
        designer->Destroy();
        // This is what makes ShowModal return; the results are held in the two flags and checked
        // after it.
        m_dialog->EndModal(wxID_CANCEL);
    });
    m_dialog->ShowModal();
    EXPECT_TRUE(added) << "the drag reached the designer";
    EXPECT_TRUE(typed) << "the keys reached the designer";
}

TEST_F(ExchangeTemplateManageDlgTest, ClosingTheManagerAsksTheOpenDesignersFirst)
{
    CExchangePrintTemplateDesignFrame* designer = m_dialog->OpenDesigner(m_second);
    ASSERT_NE(designer, nullptr);
    // Adding a field leaves the layout with unsaved changes, and without those closing would have
    // nothing to ask about.
    designer->FieldPane()->PressAdd(0);
    const fs::path file = m_root / "SystemTemplates" /
                          ("exchange_printtemplate_" + std::to_string(m_second) + ".xml");
    // A folder where the save's temporary file goes: the save fails.
    fs::path blocker = file;
    blocker += ".tmp";
    // This also creates SystemTemplates, which the successful save further down needs.
    fs::create_directories(blocker);
    // Yes agrees to save, so the first close gets as far as the blocked write.
    m_answer = wxYES;
    // Close returns false when the window refuses to close, here because the layout could not be
    // written.
    EXPECT_FALSE(m_dialog->Close()) << "a failed save keeps the manager and its designer";
    EXPECT_FALSE(designer->IsBeingDeleted());
    ASSERT_EQ(m_messages.size(), 2u) << "the question, then the failure";
    EXPECT_EQ(m_messages[0], L"保存模板修改提示:你是否保存对模板的修改?");

    // Removes only the empty blocking folder, so the temporary file can now be created in
    // SystemTemplates.
    fs::remove(blocker);
    m_messages.clear();
    m_dialog->Close();
    Pump();
    // The failed save left the changes pending, so the question comes again. A single message
    // means that no failure followed it.
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(fs::exists(file)) << "the layout was saved before the manager closed";
}
