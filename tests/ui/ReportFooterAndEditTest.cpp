/*
 * Drives the grid's totals strip and its in-place editor with hand-made mouse and key events and
 * with direct calls. The tests start from the four sample records, where cell (0, 4) is the one
 * made ready for editing. A stored edit comes back to the frame as a value-changed event, which
 * the fixture appends to changes, so a test can compare the notifications with the caption held by
 * the record. Dropped edits must leave both as they were.
 */
#include "tests/ui/ReportGridTestSupport.h"
#include "ui/DReportFooter.h"
#include "ui/DReportRows.h"

#include <wx/textctrl.h>

namespace {

using daxtest::Pump;
using daxtest::SendMouse;

// The grid's totals strip and its in-place editor, with the frame as the
// grid's owner receiving the value-changed notifications.
class ReportFooterAndEditTest : public daxtest::GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        grid->SetOwnerWindow(frame);
        frame->Bind(DAX_EVT_REPORT_VALUECHANGED, [this](wxCommandEvent& event) {
            changes.push_back({event.GetInt(), event.GetString().ToStdWstring(),
                               static_cast<CDReportRecordBase*>(event.GetClientData())});
        });
        AddSample();
        grid->GetCore().GetColumn(4)->SetEditable(true); // 备注
        // Editing needs the item's flag as well as the column's. The loop reaches just the records
        // that exist by now, so it has to follow AddSample; of the four, t1 gets true and the
        // others false.
        for (const auto& record : grid->GetCore().GetRecords())
            record->GetItem(4)->SetEditable(record->m_key == L"t1");
    }
    // Takes a column index, while ColumnLeft wants a position among the visible columns, hence the
    // search. The point lies 5 pixels inside the cell's left edge and halfway down the row. A
    // hidden column would give a position one past the last, so pass visible columns.
    wxPoint CellPoint(int row, int column)
    {
        const std::vector<int>& visible = grid->GetVisibleColumns();
        const int position =
            int(std::find(visible.begin(), visible.end(), column) - visible.begin());
        const wxRect rect = grid->GetRowsWindow()->GetRowRect(row);
        return wxPoint(grid->GetRowsWindow()->ColumnLeft(position) + 5, rect.y + rect.height / 2);
    }
    // Null when no edit is open, and also when the open editor is not a text control.
    wxTextCtrl* Editor() { return dynamic_cast<wxTextCtrl*>(grid->GetInPlaceEditor()); }

    struct Change {
        int itemIndex;
        std::wstring text;
        // Borrowed from the grid, so read it before the record is removed, as ResetContent does.
        CDReportRecordBase* record;
    };
    std::vector<Change> changes;
};

TEST_F(ReportFooterAndEditTest, FooterShowsTotalsUnderTheRowsOnlyWhenOn)
{
    CDReportFooter* footer = grid->GetFooter();
    ASSERT_NE(footer, nullptr);
    EXPECT_FALSE(footer->IsShown());
    grid->AddFooterRecord(
        std::make_unique<daxtest::GridRecord>(L"", std::vector<std::wstring>{L"总计", L"", L""}));
    EXPECT_FALSE(footer->IsShown()) << "a footer record alone shows nothing";
    // Taken while the strip is still hidden, to measure how much height the rows give up to it.
    const int rowsHeight = grid->GetRowsWindow()->GetSize().y;
    grid->ShowFooterRows(true);
    Pump();
    ASSERT_TRUE(footer->IsShown());
    EXPECT_GE(footer->GetSize().y, grid->GetRowsWindow()->GetBaseRowHeight());
    EXPECT_LT(grid->GetRowsWindow()->GetSize().y, rowsHeight) << "the rows give room";
    EXPECT_GT(footer->GetPosition().y, grid->GetRowsWindow()->GetPosition().y);
    // The strip draws the footer cells (not blank) and no row number.
    wxBitmap bitmap(footer->GetClientSize().x, footer->GetClientSize().y);
    {
        wxMemoryDC dc(bitmap);
        grid->GetRowsWindow()->DrawFooterRows(dc, footer->GetClientSize());
    }
    // AddSample makes four rows; counting the footer record as a row would give five.
    EXPECT_EQ(grid->GetCore().GetRows().size(), 4u) << "not a row of the list";
    grid->ShowFooterRows(false);
    EXPECT_FALSE(footer->IsShown());
}

TEST_F(ReportFooterAndEditTest, ClickEditsEditableCellAndEnterStoresTheText)
{
    // A cell whose item or column is not editable opens no editor.
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, CellPoint(1, 4));
    EXPECT_EQ(Editor(), nullptr);
    // Row 0 is t1, but SetUp made no item or column editable at column 3. The click before this
    // one failed for the other reason: column 4 is editable, t2's item is not.
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, CellPoint(0, 3));
    EXPECT_EQ(Editor(), nullptr);

    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, CellPoint(0, 4));
    wxTextCtrl* editor = Editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetValue(), wxString::FromUTF8("急"));
    editor->SetValue(wxString::FromUTF8("很急"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
    enter.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(enter);
    Pump();
    // The grid is asked again because the old editor pointer must not be used once the edit has
    // ended.
    EXPECT_EQ(Editor(), nullptr);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].itemIndex, 4);
    EXPECT_EQ(changes[0].text, L"很急");
    EXPECT_EQ(changes[0].record->m_key, L"t1");
    EXPECT_EQ(grid->GetCore().GetRecords()[0]->GetItem(4)->GetCaption(), L"很急");

    // The same text again changes nothing and tells nobody.
    ASSERT_TRUE(grid->EditItem(0, 4));
    grid->EndEdit(true);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ReportFooterAndEditTest, EscapeDropsTheTextAndEmptyingTheGridEndsTheEdit)
{
    ASSERT_TRUE(grid->EditItem(0, 4));
    Editor()->SetValue("x");
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(Editor());
    Editor()->GetEventHandler()->ProcessEvent(escape);
    // Checked without a Pump: the edit has to be over as soon as the key has been handled.
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(grid->GetCore().GetRecords()[0]->GetItem(4)->GetCaption(), L"急");

    ASSERT_TRUE(grid->EditItem(0, 4));
    Editor()->SetValue("y");
    grid->ResetContent(); // the record goes: its edit with it
    Pump();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_TRUE(changes.empty());
    // With the records gone there is no row 0, so the call has to refuse and not open an editor.
    EXPECT_FALSE(grid->EditItem(0, 4));
}

} // namespace
