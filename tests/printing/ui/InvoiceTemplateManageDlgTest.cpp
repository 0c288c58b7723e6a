#include "printing/ui/InvoiceTemplateManageDlg.h"

#include "db/UserTradeDB.h"
#include "printing/MulDiv.h"
#include "printing/ui/PaneControls.h"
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

using namespace InvoiceTemplateItem;

namespace {

namespace fs = std::filesystem;

// Two delivery-note templates ("一号" at position 5, "二'号" at 2) in the real
// dialog, not modal unless a test runs it so; message boxes answered.
class InvoiceTemplateManageDlgTest
    : public daxtest::TemplateManagerTest<CInvoiceTemplateManageDlg> {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the statements below use its m_db. The rows go in
        // before ShowNewDialog(), so the dialog's first load finds both.
        TemplateManagerTest::SetUp();
        // The schema may seed the partner's template; these tests own the table.
        ASSERT_GE(m_db.ExecDML("delete from custom_invoice_print_templates2;"), 0);
        // The higher position is inserted first, so a list in insertion order would put 一号 on top
        // and fail the list test. The apostrophe in the other name would break SQL built without
        // escaping.
        m_first = InsertInvoiceTemplate(m_db, L"一号", 5).value;
        m_second = InsertInvoiceTemplate(m_db, L"二'号", 2).value;
        ShowNewDialog();
    }
    _tag_InvoicePrintTemplate Stored(int id)
    {
        _tag_InvoicePrintTemplate record;
        // EXPECT, not ASSERT: gtest's ASSERT macros need a function returning void. A missing row
        // is therefore reported as a failure and a default record still goes back to the caller.
        EXPECT_TRUE(LoadInvoicePrintTemplate(m_db, id, record));
        return record;
    }
    void Rename(long index, const wxString& name) { EditEntry(index, name); }
    // The count comes back as text, so callers compare it with "0" or "3". Taking element 0 is
    // fine even for an empty table, since count(*) gives one row there too.
    std::string Count() { return Rows("select count(*) from custom_invoice_print_templates2")[0]; }
    static int Designers()
    {
        int count = 0;
        // A frame that was told to Destroy() stays in wxTopLevelWindows until pending deletions
        // run, so frames already being deleted are left out. Each test of a window adds 0 or 1 to
        // the count.
        for (wxWindow* window : wxTopLevelWindows)
            count += dynamic_cast<CInvoicePrintTemplateDesignFrame*>(window) &&
                     !window->IsBeingDeleted();
        return count;
    }
    static void CloseDesigners()
    {
        // Destroy() on a frame only queues the deletion, so the list can be walked while its
        // frames are being closed. Pump() then lets the queued deletions happen.
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<CInvoicePrintTemplateDesignFrame*>(window))
                window->Destroy();
        Pump();
    }

    int m_first = 0;
    int m_second = 0;
};

} // namespace

TEST_F(InvoiceTemplateManageDlgTest, ListFollowsPositionAndShowsTheFirstTemplate)
{
    EXPECT_EQ(m_dialog->GetTitle(), L"发货单模板管理");
    EXPECT_EQ(m_dialog->GetId(), 329);
    EXPECT_EQ(m_dialog->List()->GetId(), 1082);
    EXPECT_EQ(m_dialog->Grid()->GetId(), 1225);
    EXPECT_NE(wxWindow::FindWindowByLabel(L"发货单模板:", m_dialog->List()), nullptr);
    EXPECT_EQ(m_dialog->List()->GetNewButton()->GetToolTipText(), L"添加发货单模板");
    EXPECT_EQ(m_dialog->List()->GetDelButton()->GetToolTipText(), L"删除选择的发货单模板");
    EXPECT_EQ(m_dialog->List()->GetUpButton(), nullptr) << "the list keeps its order by position";
    EXPECT_EQ(m_dialog->List()->GetDownButton(), nullptr);
    EXPECT_EQ(m_dialog->List()->GetEntries(), (std::vector<std::wstring>{L"二'号", L"一号"}));
    EXPECT_EQ(m_dialog->CurrentId(), m_second);
    // The row counts as incomplete because it has no printer name yet; its paper size of 300 by
    // 600 is already filled in.
    EXPECT_EQ(Caption(), L"当前发货单模板【二'号】 ***配置不完整***");
    EXPECT_TRUE(CaptionIsRed());
    EXPECT_EQ(m_dialog->Item(PaperSize)->GetValueAsString(), L"300; 600");
    EXPECT_EQ(m_dialog->Item(Offset)->GetValueAsString(), L"0; 0");
    EXPECT_EQ(m_dialog->Item(PrintBackground)->GetValueAsString(), L"打印");
    EXPECT_EQ(m_dialog->Item(PrintBackground)->GetHelpString(), L"控制背景图片是否打印在发货单上");
    EXPECT_EQ(m_dialog->Item(DesignButton)->GetLabel(), L"设置模板打印内容");
    EXPECT_NE(m_dialog->FindWindow(CInvoiceTemplateManageDlg::kDesignLinkId), nullptr);
    const wxString items[] = {L"*纸张尺寸(毫米)", L"*打印机",      L"打印偏移",
                              L"背景图片",        L"打印背景图片", L"设置模板打印内容"};
    // Category()->Item(i) goes by place in the grid, while m_dialog->Item() takes an item's id, so
    // this loop also pins down the order of the six items.
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(m_dialog->Category()->Item(i)->GetLabel(), items[i]);

    Select(1);
    EXPECT_EQ(m_dialog->CurrentId(), m_first);
    EXPECT_EQ(Caption(), L"当前发货单模板【一号】 ***配置不完整***");
}

TEST_F(InvoiceTemplateManageDlgTest, AnEmptyTableSelectsNothingAndEditsStoreNothing)
{
    // The rows are removed behind the open dialog's back, so a new dialog is needed to load the
    // empty table.
    ASSERT_GE(m_db.ExecDML("delete from custom_invoice_print_templates2;"), 0);
    ShowNewDialog();
    EXPECT_TRUE(m_dialog->List()->GetEntries().empty());
    EXPECT_EQ(m_dialog->CurrentId(), -1);
    EXPECT_EQ(Caption(), L"当前发货单模板【空】");
    // With no current template an edit has no row to go to: it must neither fail nor insert one,
    // so the count stays at 0.
    Change(Printer, wxString(L"P1"));
    EXPECT_EQ(Count(), "0");

    // The designer opens for no template: it says so instead.
    auto* button = dynamic_cast<CXTPPropertyGridItemButton*>(m_dialog->Item(DesignButton));
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_EQ(Designers(), 0);
    // Exactly one message also shows that the printer edit above raised none.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], L"提示:没有找到该发货单模板，请先选择或添加模板");
}

TEST_F(InvoiceTemplateManageDlgTest, EveryItemIsStoredAtOnce)
{
    // Each case edits one item and checks one field of the stored record. The background flag goes
    // to 0 and then back to 1, because the row starts with printing on and a lone change to 1
    // would prove nothing.
    const struct {
        const char* note;
        int id;
        wxVariant value;
        std::function<bool(const _tag_InvoicePrintTemplate&)> stored;
    } cases[] = {
        {"printer", Printer, wxString(L"打印机 'A'"),
         [](const auto& r) { return r.printer_name == L"打印机 'A'"; }},
        {"background, non-ASCII path", Background, wxString(L"/tmp/背景 'b'.jpg"),
         [](const auto& r) { return r.picfilename == L"/tmp/背景 'b'.jpg"; }},
        {"no background print", PrintBackground, 0L, [](const auto& r) { return r.printpic == 0; }},
        {"background print again", PrintBackground, 1L,
         [](const auto& r) { return r.printpic == 1; }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        Change(row.id, row.value);
        // The record is read anew from the table after each change, with no save step in between.
        EXPECT_TRUE(row.stored(Stored(m_second)));
    }
    // Child 0 is the width or the left offset, child 1 the height or the top offset. The value -3
    // shows that an offset may be negative.
    ChangeChild(PaperSize, 0, 80);
    ChangeChild(PaperSize, 1, 100);
    ChangeChild(Offset, 0, -3);
    ChangeChild(Offset, 1, 2);
    // Reading once after all four edits shows that changing one half of a pair keeps the other
    // half, for example width 80 after the height became 100.
    const _tag_InvoicePrintTemplate stored = Stored(m_second);
    EXPECT_EQ(stored.page_width, 80);
    EXPECT_EQ(stored.page_height, 100);
    EXPECT_EQ(stored.client_left, -3);
    EXPECT_EQ(stored.client_top, 2);
    EXPECT_EQ(stored.name, L"二'号");
    EXPECT_EQ(Stored(m_first).printer_name, L"") << "the other template keeps its row";
    EXPECT_EQ(Stored(m_first).page_width, 300);

    // Reopened, the dialog shows what was stored.
    ShowNewDialog();
    EXPECT_EQ(m_dialog->Item(Background)->GetValueAsString(), L"/tmp/背景 'b'.jpg");
    EXPECT_EQ(m_dialog->Item(Offset)->GetValueAsString(), L"-3; 2");
    EXPECT_EQ(m_dialog->Item(Printer)->GetValueAsString(), L"打印机 'A'");
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(InvoiceTemplateManageDlgTest, CaptionTurnsValidOnceAndStaysSo)
{
    // The width is set to 0 before the printer is named, so that naming the printer cannot yet
    // complete the template.
    ChangeChild(PaperSize, 0, 0);
    Change(Printer, wxString(L"P1"));
    EXPECT_EQ(Stored(m_second).state, 0) << "a zero width";
    ChangeChild(PaperSize, 0, 80);
    ChangeChild(PaperSize, 1, 100);
    // Printer, width and height are now all filled in, which moves the stored state from 0 to 1
    // without any separate confirmation.
    EXPECT_EQ(Stored(m_second).state, 1);
    EXPECT_EQ(Caption(), L"当前发货单模板【二'号】 有效");
    EXPECT_FALSE(CaptionIsRed());
    // Emptying a required item after that must not reset the state: once 1, it is kept, and the
    // caption follows the stored state rather than the present values.
    Change(Printer, wxString(L""));
    EXPECT_EQ(Stored(m_second).state, 1) << "never back to incomplete";
    EXPECT_EQ(Caption(), L"当前发货单模板【二'号】 有效");
}

TEST_F(InvoiceTemplateManageDlgTest, AddRenameRefuseDuplicateAndDelete)
{
    AddEntry(L"新 'x' &<>");
    // The added template becomes the current one, so CurrentId() gives its new id.
    const int added = m_dialog->CurrentId();
    ASSERT_GT(added, m_second);
    // The columns are joined with "|". Positions 5 and 2 exist, so the new row gets 5 + 1 = 6; the
    // empty printer name is why the text ends in a bar.
    EXPECT_EQ(Rows("select name,position,state,page_width,page_height,printpic,printer_name from "
                   "custom_invoice_print_templates2 where id=" +
                   std::to_string(added)),
              (std::vector<std::string>{"新 'x' &<>|6|0|300|600|1|"}))
        << "one past the highest position";
    EXPECT_EQ(m_dialog->List()->GetEntryData(2), added);
    EXPECT_EQ(Caption(), L"当前发货单模板【新 'x' &<>】 ***配置不完整***");
    EXPECT_EQ(m_dialog->Item(PaperSize)->GetValueAsString(), L"300; 600");
    EXPECT_EQ(m_dialog->Item(PrintBackground)->GetValueAsString(), L"打印");

    AddEntry(L"一号");
    EXPECT_EQ(Count(), "3") << "a duplicate name is refused";
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages.back(), L"提示:【一号】已存在");
    // Passing true cancels an edit that the refused name may have left open, so StartNewItem()
    // below begins without an active editor.
    ListCtrl()->EndEditLabel(true);
    Pump();

    // A new line starts with the default name, made unique.
    m_dialog->List()->StartNewItem();
    ASSERT_NE(ListCtrl()->GetEditControl(), nullptr);
    // Only the prefix is compared, as the rest of the default name depends on the names already in
    // use.
    EXPECT_TRUE(ListCtrl()->GetEditControl()->GetValue().StartsWith(L"发货单模板_"));
    ListCtrl()->EndEditLabel(true);
    Pump();
    EXPECT_EQ(Count(), "3") << "a cancelled new line stores nothing";

    Rename(2, L"改名'");
    EXPECT_EQ(Stored(added).name, L"改名'");
    EXPECT_EQ(Caption(), L"当前发货单模板【改名'】 ***配置不完整***");
    // Storing the same name again must be accepted: a duplicate check that counted the line itself
    // would refuse it.
    Rename(2, L"改名'");
    EXPECT_EQ(Stored(added).name, L"改名'") << "an unchanged name";

    // Delete it: the element file is set aside.
    fs::create_directories(m_root / "SystemTemplates");
    // The file is found by id, so a template with id 7 has invoice_printtemplate_7.xml, and
    // renaming the template does not touch the file name.
    const fs::path file =
        m_root / "SystemTemplates" / ("invoice_printtemplate_" + std::to_string(added) + ".xml");
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // deletion looks for it.
    std::ofstream(file) << "<elements/>";
    Select(2);
    m_messages.clear();
    m_answer = wxCANCEL;
    m_dialog->List()->DeleteSelected();
    Pump();
    EXPECT_EQ(Count(), "3") << "not confirmed";
    m_answer = wxOK;
    m_dialog->List()->DeleteSelected();
    Pump();
    // One question for each DeleteSelected() call, the first answered with cancel and the second
    // with OK. A third message would mean that deleting the row or moving the file had failed.
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[1], L"提示:确定删除【改名'】吗？");
    EXPECT_EQ(Count(), "2");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(m_dialog->List()->GetEntries(), (std::vector<std::wstring>{L"二'号", L"一号"}));
    EXPECT_EQ(m_dialog->CurrentId(), m_first) << "the line before took the selection";
    EXPECT_EQ(Caption(), L"当前发货单模板【一号】 ***配置不完整***");
}

TEST_F(InvoiceTemplateManageDlgTest, DeletingEveryTemplateLeavesEditsAndTheDesignerWithoutARow)
{
    for (int i = 0; i < 2; ++i) {
        Select(0);
        m_dialog->List()->DeleteSelected();
        Pump();
    }
    EXPECT_TRUE(m_dialog->List()->GetEntries().empty());
    EXPECT_EQ(m_dialog->CurrentId(), -1);
    EXPECT_EQ(Count(), "0");
    Change(Printer, wxString(L"nobody"));
    EXPECT_EQ(Count(), "0");
    wxCommandEvent link(wxEVT_BUTTON, CInvoiceTemplateManageDlg::kDesignLinkId);
    // The event is handed to the link window and travels up to its parent as a command event, so
    // the dialog handles it as it would a click.
    m_dialog->FindWindow(CInvoiceTemplateManageDlg::kDesignLinkId)->ProcessWindowEvent(link);
    EXPECT_EQ(Designers(), 0) << "the deleted template's designer does not open";
    ASSERT_EQ(m_messages.size(), 3u) << "two confirmations and the designer's refusal";
}

TEST_F(InvoiceTemplateManageDlgTest, DatabaseErrorsAreShownAndAFailedInsertLeavesNoLine)
{
    // In SQLite, raise(abort) makes the statement fail with the given text, which lets the test
    // recognise the database's own error inside the message shown.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on custom_invoice_print_templates2 "
                           "begin select raise(abort, 'insert refused'); end;"),
              0);
    AddEntry(L"新模板");
    ASSERT_FALSE(m_messages.empty());
    EXPECT_NE(m_messages.back().Find(L"insert refused"), wxNOT_FOUND) << m_messages.back();
    EXPECT_EQ(m_dialog->List()->GetEntries(), (std::vector<std::wstring>{L"二'号", L"一号"}));
    EXPECT_EQ(m_dialog->CurrentId(), m_second) << "the template shown before stays";

    ASSERT_GE(m_db.ExecDML("create trigger refuse_update before update on "
                           "custom_invoice_print_templates2 begin select raise(abort, "
                           "'update refused'); end;"),
              0);
    m_messages.clear();
    Change(Printer, wxString(L"x"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].Find(L"update refused"), wxNOT_FOUND);
    m_messages.clear();
    // The line already shows the typed name when the update fails, so the dialog has to put the
    // stored name back.
    Rename(0, L"别名");
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_dialog->List()->GetEntries()[0], L"二'号") << "the line shows the stored name";

    ASSERT_GE(m_db.ExecDML("create trigger refuse_delete before delete on "
                           "custom_invoice_print_templates2 begin select raise(abort, "
                           "'delete refused'); end;"),
              0);
    m_messages.clear();
    Select(0);
    m_dialog->List()->DeleteSelected();
    Pump();
    // The first message is the confirmation, the second the database error. The line must return
    // because the row still exists.
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_NE(m_messages[1].Find(L"delete refused"), wxNOT_FOUND);
    EXPECT_EQ(m_dialog->List()->GetEntries(), (std::vector<std::wstring>{L"二'号", L"一号"}))
        << "the refused line is back";
}

TEST_F(InvoiceTemplateManageDlgTest, DesignerOpensFromButtonLinkAndLine)
{
    // A size is given but no printer, so the state is still 0 when it is checked below.
    ChangeChild(PaperSize, 0, 100);
    ChangeChild(PaperSize, 1, 180);
    CInvoicePrintTemplateDesignFrame* designer = m_dialog->OpenDesigner(m_second);
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->GetTitle(), L"发货单打印模板配置");
    EXPECT_EQ(designer->GetParent(), m_dialog) << "owned by the manager";
    EXPECT_EQ(designer->TemplateName(), L"invoice_printtemplate_" + std::to_wstring(m_second));
    const PrintResolution ppi = designer->View()->ScreenResolution();
    // Sizes are converted in hundredths of a millimetre: 100 mm is 10000 and an inch is 2540. At
    // 96 pixels an inch the page is 10000 * 96 / 2540, about 378 pixels wide.
    EXPECT_EQ(designer->View()->Model().PageWidth(), MulDiv(10000, ppi.x, 2540));
    designer->Destroy();
    Pump();

    EXPECT_EQ(m_dialog->OpenDesigner(999), nullptr) << "a missing row opens nothing";
    EXPECT_EQ(m_dialog->OpenDesigner(0), nullptr);
    // One message for each of the two ids without a row, 999 and 0.
    ASSERT_EQ(m_messages.size(), 2u);

    ASSERT_EQ(Designers(), 0);
    auto* button = dynamic_cast<CXTPPropertyGridItemButton*>(m_dialog->Item(DesignButton));
    ASSERT_NE(button, nullptr);
    button->Press();
    EXPECT_EQ(Designers(), 1);
    EXPECT_EQ(Stored(m_second).state, 0) << "the button saves nothing";
    wxCommandEvent link(wxEVT_BUTTON, CInvoiceTemplateManageDlg::kDesignLinkId);
    m_dialog->FindWindow(CInvoiceTemplateManageDlg::kDesignLinkId)->ProcessWindowEvent(link);
    // The first designer is still open, so the link opens another one for the same template
    // instead of bringing the first to the front.
    EXPECT_EQ(Designers(), 2);
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, ListCtrl()->GetId());
    activate.SetEventObject(ListCtrl());
    activate.m_itemIndex = 1;
    ListCtrl()->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(Designers(), 3);
    activate.m_itemIndex = ListCtrl()->GetItemCount() - 1; // the blank line for new entries
    ListCtrl()->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(Designers(), 3) << "the blank line names no template";
    CloseDesigners();
}

TEST_F(InvoiceTemplateManageDlgTest, ClosingTheManagerAsksTheOpenDesignersFirst)
{
    CInvoicePrintTemplateDesignFrame* designer = m_dialog->OpenDesigner(m_second);
    ASSERT_NE(designer, nullptr);
    // Adding a field gives the designer an unsaved change, which is what it asks about when the
    // manager closes.
    designer->FieldPane()->PressAdd(0);
    const fs::path file =
        m_root / "SystemTemplates" / ("invoice_printtemplate_" + std::to_string(m_second) + ".xml");
    m_answer = wxYES;
    m_dialog->Close();
    Pump();
    // A single message means that the designer asked once and the manager added no question of its
    // own.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], L"保存模板修改提示:你是否保存对模板的修改?");
    EXPECT_TRUE(fs::exists(file)) << "the layout was saved before the manager closed";
}
