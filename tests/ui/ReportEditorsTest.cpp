/*
 * Exercises the controls that report items open inside their cells, then the date combo, its
 * picker and the editable list on their own. An item has no control until OnDrawCaption is given a
 * parent and a cell rectangle, so the item tests set the fields first, draw, and only then inspect
 * the control; the grid test reaches the same step by painting rows. Questions that would wait for
 * a user, the picker and the message box, go to injected functions whose answer the test changes
 * between calls. The last test needs real input focus and therefore pumps events until each change
 * has happened.
 */
#include "tests/ui/ReportGridTestSupport.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DEditListBox.h"
#include "ui/DMaskEdit.h"
#include "ui/DReportRows.h"
#include "ui/DatePickerCombo.h"
#include "ui/ReportRecordItemCustom.h"

#include <gtk/gtk.h>
#include <wx/calctrl.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/generic/calctrlg.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace {

using daxtest::Pump;

// Gives each test a fresh, visible frame as parent for its controls. Controls made with new and
// parented to it are deleted with it, so the tests don't delete them.
class EditorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "editors", wxDefaultPosition, wxSize(600, 400));
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroy only queues a top-level window for deletion; pumping lets that happen before the
        // next test starts.
        Pump();
    }
    wxFrame* frame = nullptr;
};

TEST_F(EditorsTest, ComboItemSelectsLastEqualEntryAndHonoursShownFlag)
{
    CReportRecordItemComboBoxEx combo;
    combo.SetItems({L"顺丰", L"圆通", L"顺丰"});
    // Equal to entries 0 and 2; the later one is selected when the control is created.
    combo.m_selectedText = L"顺丰";
    EXPECT_EQ(combo.GetSelectedText(), L"顺丰"); // no window yet: the stored text
    combo.m_shown = false;
    combo.OnDrawCaption(frame, wxRect(10, 10, 200, 40));
    ASSERT_TRUE(combo.GetComboBox());
    EXPECT_EQ(combo.GetComboBox()->GetSelection(), 2);
    EXPECT_FALSE(combo.GetComboBox()->IsShown());
    // Taller than 20 pixels: the top moves down by half the excess.
    EXPECT_EQ(combo.GetControl()->GetRect().y, 11 + (37 - 20) / 2);
    EXPECT_EQ(combo.GetComboBox()->GetId(), 0);

    // With the control already open, SetItems adds to its list: three entries and one more make
    // four.
    combo.SetItems({L"中通"});
    EXPECT_EQ(combo.GetComboBox()->GetCount(), 4u);
    // Once a control exists its selection decides the text, so clearing it gives an empty string
    // although m_selectedText is still set.
    combo.GetComboBox()->SetSelection(wxNOT_FOUND);
    EXPECT_EQ(combo.GetSelectedText(), L"");

    CReportRecordItemComboBoxEx none;
    none.SetItems({L"a"});
    // A stored text that is not among the items selects nothing, rather than falling back to the
    // first entry.
    none.m_selectedText = L"b";
    none.OnDrawCaption(frame, wxRect(0, 0, 100, 20));
    EXPECT_EQ(none.GetComboBox()->GetSelection(), wxNOT_FOUND);
    EXPECT_TRUE(none.GetComboBox()->IsShown());
    EXPECT_FALSE(none.IsEditable());
    EXPECT_FALSE(none.IsFocusable());
}

TEST_F(EditorsTest, EditItemMaskWinsOverNumbersOnly)
{
    CReportRecordItemEdit masked;
    masked.m_editMask = L"0000-00";
    masked.m_maskLiteral = L"____-__";
    masked.m_numbersOnly = true;
    masked.OnDrawCaption(frame, wxRect(0, 0, 120, 20));
    CDMaskEdit* edit = masked.GetEdit();
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->HasMask());
    EXPECT_EQ(edit->GetValue(), "____-__");
    // Typing starts at the first place of the mask; the six digits then fill the places around the
    // hyphen, which is stepped over and not typed.
    edit->SetInsertionPoint(0);
    EXPECT_FALSE(edit->TypeChar('x'));
    for (wxChar c : wxString("202103"))
        EXPECT_TRUE(edit->TypeChar(c));
    EXPECT_EQ(edit->GetValue(), "2021-03");
    // The 120 by 20 cell loses 2 pixels on the left, 1 at the top and 3 from each dimension.
    EXPECT_EQ(edit->GetRect(), wxRect(2, 1, 117, 17));

    CReportRecordItemEdit digits;
    digits.m_text = L"12";
    digits.m_numbersOnly = true;
    digits.OnDrawCaption(frame, wxRect(0, 30, 120, 20));
    // The insertion point goes behind the stored "12", so that the accepted digit makes "123".
    digits.GetEdit()->SetInsertionPointEnd();
    EXPECT_FALSE(digits.GetEdit()->TypeChar('a'));
    EXPECT_TRUE(digits.GetEdit()->TypeChar('3'));
    EXPECT_EQ(digits.GetEdit()->GetValue(), "123");
}

TEST_F(EditorsTest, CheckListAndEditListItems)
{
    CReportRecordItemCheckListBox checks;
    checks.m_items = {L"待发货", L"已发货", L"已签收"};
    // The second text is only the beginning of entry 0 and must not tick it.
    checks.m_ticked = {L"已签收", L"待发"};
    checks.OnDrawCaption(frame, wxRect(0, 0, 150, 80));
    wxCheckListBox* list = checks.GetCheckListBox();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->IsChecked(0)); // no partial matches
    EXPECT_TRUE(list->IsChecked(2));
    EXPECT_EQ(list->GetRect(), wxRect(2, 2, 146, 76));

    CReportRecordItemEditListBox edits;
    edits.m_items = {L"张三", L"李四"};
    edits.OnDrawCaption(frame, wxRect(0, 100, 200, 150));
    ASSERT_TRUE(edits.GetEditListBox());
    EXPECT_EQ(edits.GetEditListBox()->GetEntries(), (std::vector<std::wstring>{L"张三", L"李四"}));
    // From the cell at (0, 100), sized 200 by 150, the list starts 1 pixel in and 30 down, and is
    // 11 narrower and 31 lower in height.
    EXPECT_EQ(edits.GetControl()->GetRect(), wxRect(1, 130, 189, 119));
}

// The item is a member handed to the base by address, so it lives inside the record and the test
// can reach it through the record pointer.
class InPlaceRecord : public CDReportRecordBase {
public:
    InPlaceRecord() : CDReportRecordBase(1, true) { AddItem(&m_combo); }
    CReportRecordItemComboBoxEx m_combo;
};

TEST_F(EditorsTest, GridPlacesInPlaceControlsAndHidesThemWhenScrolledAway)
{
    auto* grid = new CDReportCtrlBase;
    grid->Create(frame);
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    frame->GetSizer()->Add(grid, 1, wxEXPAND);
    frame->Layout();
    grid->AddColumn(std::make_unique<CDReportColumn>(2, L"快递", 150));
    auto* first = static_cast<InPlaceRecord*>(grid->AddRecord(std::make_unique<InPlaceRecord>()));
    first->m_combo.SetItems({L"EMS"});
    // Enough rows that the first is far out of view once row 100 is on top.
    for (int i = 0; i < 200; ++i)
        grid->AddRecord(std::make_unique<InPlaceRecord>());
    grid->Populate();
    Pump();
    // Painting is what creates and places the control, and the later repaint is what hides it, so
    // each check follows a PaintRows.
    daxtest::PaintRows(*grid);
    ASSERT_TRUE(first->m_combo.GetControl());
    EXPECT_EQ(first->m_combo.GetControl()->GetParent(), grid->GetRowsWindow());
    EXPECT_TRUE(first->m_combo.GetControl()->IsShown());
    grid->SetTopRowIndex(100);
    daxtest::PaintRows(*grid);
    EXPECT_FALSE(first->m_combo.GetControl()->IsShown());
    grid->ResetContent(); // items take their controls with them
    Pump();
}

TEST_F(EditorsTest, DateComboWritesDayOrRangeAndKeepsTextOnCancel)
{
    auto* combo = new CDatePickerCombo(frame, wxID_ANY, "2021-03-05");
    combo->SetMaxSelectableDays(31);
    DatePickerRequest seen;
    DatePickerResult answer;
    // Captures by reference: every click records its request in seen and returns whatever answer
    // holds at that moment.
    combo->SetPickerRunner([&](const DatePickerRequest& request) {
        seen = request;
        return answer;
    });

    // Equal ends are written as a single day; different ends, as in the next answer, as a range
    // joined by " - ".
    answer = std::make_pair(CalendarDate{2021, 3, 7}, CalendarDate{2021, 3, 7});
    combo->OnButtonClick();
    ASSERT_TRUE(seen.marked);
    EXPECT_EQ(*seen.marked, (CalendarDate{2021, 3, 5}));
    EXPECT_EQ(seen.maxSelectableDays, 31);
    EXPECT_EQ(combo->GetValue(), "2021-03-07");

    answer = std::make_pair(CalendarDate{2021, 3, 7}, CalendarDate{2021, 3, 9});
    combo->OnButtonClick();
    // The marked day is read back from the text that the previous answer wrote.
    EXPECT_EQ(*seen.marked, (CalendarDate{2021, 3, 7}));
    EXPECT_EQ(combo->GetValue(), "2021-03-07 - 2021-03-09");

    answer = std::nullopt; // cancelled
    combo->OnButtonClick();
    EXPECT_FALSE(seen.marked); // a range text is not a date: nothing marked
    EXPECT_EQ(combo->GetValue(), "2021-03-07 - 2021-03-09");

    combo->SetValue(wxString::FromUTF8("下周"));
    answer = std::nullopt;
    combo->OnButtonClick();
    EXPECT_FALSE(seen.marked);
    EXPECT_EQ(combo->GetValue(), wxString::FromUTF8("下周"));
}

TEST_F(EditorsTest, DatePickerOpensOnTheMarkedMonthAndLimitsTheRange)
{
    DatePickerRequest request;
    request.marked = CalendarDate{2021, 3, 5};
    request.maxSelectableDays = 3;
    request.screenRect = wxRect(300, 100, 120, 24);
    CDatePickerControlEx picker(frame, request);
    wxDateTime shown = picker.GetCalendar()->GetDate();
    EXPECT_EQ(shown.GetYear(), 2021);
    // CalendarDate counts months from 1, while wxDateTime's enum counts from 0, hence the
    // comparison by name.
    EXPECT_EQ(shown.GetMonth(), wxDateTime::Mar);
    EXPECT_TRUE(picker.GetCalendar()->GetAttr(5));
    // The picker hangs below the combo with right edges aligned: the right edge is 300 + 120 - 1 =
    // 419 and the top is 100 + 24 - 1 = 123.
    EXPECT_EQ(picker.GetRect().GetRight(), request.screenRect.GetRight());
    EXPECT_EQ(picker.GetRect().y, request.screenRect.GetBottom());
    // The limit counts both ends: three days from the 7th are the 7th, 8th and 9th, so the 20th is
    // cut to the 9th.
    picker.SelectRange({2021, 3, 7}, {2021, 3, 20});
    EXPECT_EQ(picker.GetSelection().second, (CalendarDate{2021, 3, 9}));
    picker.SelectRange({2021, 3, 9}, {2021, 3, 8}); // picked backwards
    EXPECT_EQ(picker.GetSelection().first, (CalendarDate{2021, 3, 8}));
}

TEST_F(EditorsTest, EditListBoxRefusesDuplicatesNamesNewEntriesAndConfirmsDeletion)
{
    auto* box =
        new CDEditListBox(frame, wxID_ANY, "templates", wxDefaultPosition, wxSize(300, 200));
    std::vector<wxString> messages;
    // Read by the message function at each call, so setting it later to wxOK confirms the second
    // deletion.
    int answer = wxCANCEL;
    box->SetMessageFunction([&](const wxString& message, const wxString& caption, long) {
        messages.push_back(caption + ":" + message);
        return answer;
    });
    box->SetStrings(wxArrayString(2, std::array<wxString, 2>{"Express", "EMS"}.data()));

    // Collides with entry 1, "EMS", because names are compared without regard to case.
    EXPECT_FALSE(box->FinishEdit(0, "ems"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], wxString::FromUTF8("提示:【ems】已存在"));
    EXPECT_TRUE(box->FinishEdit(1, "ems")); // its own name in another case
    EXPECT_TRUE(box->FinishEdit(0, "DHL"));

    // Sends the list's own end-of-edit event by hand; IsAllowed is false afterwards only if a
    // handler vetoed it.
    wxListEvent edit(wxEVT_LIST_END_LABEL_EDIT, box->GetListCtrl()->GetId());
    edit.SetEventObject(box->GetListCtrl());
    edit.m_itemIndex = 1;
    edit.m_item.SetText("EXPRESS");
    box->GetListCtrl()->GetEventHandler()->ProcessEvent(edit);
    EXPECT_FALSE(edit.IsAllowed());

    box->SetStrings(wxArrayString(
        2,
        std::array<wxString, 2>{wxString::FromUTF8("新建"), wxString::FromUTF8("新建_1")}.data()));
    box->SetNewItemText(wxString::FromUTF8("新建"));
    // The suffix is added to the whole candidate until it is free: both the plain name and the one
    // with "_1" are taken, so "_1" is appended again.
    box->StartNewItem();
    EXPECT_EQ(box->GetNewItemText(), wxString::FromUTF8("新建_1_1"));
    wxListCtrl* list = box->GetListCtrl();
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1), wxString::FromUTF8("新建_1_1"));
    ASSERT_TRUE(list->GetEditControl());
    list->EndEditLabel(true); // cancelled: no entry is added
    EXPECT_EQ(box->GetEntries().size(), 2u);
    // The last row is the blank one kept for a new entry; it is not counted in GetEntries.
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1), wxString());

    messages.clear();
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    box->DeleteSelected();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], wxString::FromUTF8("提示:确定删除【新建】吗？"));
    EXPECT_EQ(box->GetEntries().size(), 2u); // cancelled
    answer = wxOK;
    // Nothing is selected again here, so the refused deletion must have left the selection in
    // place.
    box->DeleteSelected();
    EXPECT_EQ(box->GetEntries(), std::vector<std::wstring>{L"新建_1"});
}

/// Gives a window the X input focus, as a window manager does when the
/// seller clicks it (the suite runs without one).
void GiveFocus(wxTopLevelWindow* window)
{
    gdk_window_focus(gtk_widget_get_window(window->GetHandle()), GDK_CURRENT_TIME);
    // The focus call is only a request to the display server, so wait until the window reports
    // itself active. A failed assertion leaves just this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(daxtest::PumpUntil([window] { return window->IsActive(); }));
}

// The seller names a new entry, another window takes the focus (or the
// entry's own window is only now given it) and the typing goes on: the name
// typed is the entry's, not the one offered.
TEST_F(EditorsTest, AnEntrysEditOutlastsItsWindowLosingTheFocus)
{
    auto* box =
        new CDEditListBox(frame, wxID_ANY, "templates", wxDefaultPosition, wxSize(300, 200));
    box->SetNewItemText(wxString::FromUTF8("新建"));
    std::vector<std::wstring> added;
    box->SetHandlers({.added = [&](long, const std::wstring& text) { added.push_back(text); }});
    auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(700, 0), wxSize(200, 100));
    other->Show();
    ASSERT_NO_FATAL_FAILURE(GiveFocus(frame));

    box->StartNewItem();
    wxListCtrl* list = box->GetListCtrl();
    // The edit must really hold the focus first, or giving it to the other window would test
    // nothing.
    ASSERT_TRUE(daxtest::PumpUntil([list] {
        return list->GetEditControl() && wxWindow::FindFocus() == list->GetEditControl();
    }));
    ASSERT_NO_FATAL_FAILURE(GiveFocus(other));
    EXPECT_TRUE(list->GetEditControl()) << "the edit goes on";
    EXPECT_TRUE(added.empty());
    ASSERT_NO_FATAL_FAILURE(GiveFocus(frame));
    ASSERT_TRUE(list->GetEditControl());
    list->GetEditControl()->SetValue(L"O'Neil 圆通");
    // False means the edit is accepted, not cancelled; the test then pumps until the added handler
    // has been called.
    list->EndEditLabel(false);
    ASSERT_TRUE(daxtest::PumpUntil([&] { return !added.empty(); }));
    EXPECT_EQ(added, std::vector<std::wstring>{L"O'Neil 圆通"});
    EXPECT_EQ(box->GetEntries(), std::vector<std::wstring>{L"O'Neil 圆通"});
    // Not a child of the fixture's frame, so TearDown would not remove it.
    other->Destroy();
}

} // namespace
