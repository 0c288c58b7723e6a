/*
 * Drives the report grid with simulated mouse and key events or direct calls, then reads the
 * outcome from the grid's core, its windows and painted bitmaps. The shared sample has the records
 * t1, t2, t3 and one with an empty key; item indexes 0 and 1 are the row number and tick columns,
 * and 2 to 4 hold the data. Column calls take either an item index or a position among the visible
 * columns, and the two part ways once columns move or hide. Pump must run wherever layout or a
 * queued deletion has to be finished first.
 */
#include "tests/support/TestData.h"
#include "tests/ui/ReportGridTestSupport.h"
#include "ui/DReportCtrl.h"
#include "ui/DReportHeader.h"
#include "ui/DReportRows.h"
#include "ui/ReportFieldsChooserDlg.h"
#include "ui/ReportFilterTextDlg.h"

#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

using daxtest::Pump;
using daxtest::SendMouse;
using Keys = std::vector<std::wstring>;

class DReportCtrlTest : public daxtest::GridFixture {
protected:
    // The row is an index into all rows, group rows included, and x is in the rows window's
    // coordinates. Half the row's height keeps the point inside the row whatever the font.
    wxPoint RowPoint(int row, int x)
    {
        wxRect rect = grid->GetRowsWindow()->GetRowRect(row);
        return wxPoint(x, rect.y + rect.height / 2);
    }
    // The record without a key appears here as an empty string, so four ticked rows give four
    // entries.
    Keys Ticked()
    {
        Keys keys;
        grid->GetCheckedRecordKeys(keys);
        return keys;
    }
};

TEST_F(DReportCtrlTest, CreationAddsRowNumberAndTickColumns)
{
    const CReportGridCore& core = grid->GetCore();
    // The grid's own two columns plus the fixture's three data columns.
    ASSERT_EQ(core.GetColumnCount(), 5);
    EXPECT_EQ(core.GetColumn(0)->GetItemIndex(), 0);
    EXPECT_EQ(core.GetColumn(0)->GetWidth(), 32);
    EXPECT_EQ(core.GetColumn(1)->GetItemIndex(), 1);
    EXPECT_EQ(core.GetColumn(1)->GetWidth(), 18);
    EXPECT_EQ(core.GetColumn(1)->m_tickColumn, 1);
    EXPECT_EQ(core.GetColumn(1)->m_tag, 1);
    EXPECT_EQ(core.GetColumn(0)->m_tag, 0);
    EXPECT_EQ(grid->GetFirstDataItemIndex(), 2);

    CDReportCtrlBase second;
    CDReportCtrlBase third;
    // Each construction takes the next instance number. The number matters because a grid without
    // a layout id puts it into the name of its layout file.
    EXPECT_EQ(third.GetInstanceNumber(), second.GetInstanceNumber() + 1);
}

TEST_F(DReportCtrlTest, TickingByCellByHeaderAndBySelection)
{
    AddSample();
    // Each telling of the untick handler: the keys, then "*" when every row.
    std::vector<Keys> told;
    // The handler flattens each call into one list, so both the order of the calls and their
    // content can be compared at the end.
    grid->SetUntickHandler(
        [&told](const std::vector<const CDReportRecordBase*>& unticked, bool everyRow) {
            Keys keys;
            for (const CDReportRecordBase* record : unticked)
                keys.push_back(record->m_key);
            if (everyRow)
                keys.push_back(L"*");
            told.push_back(keys);
        });
    // The second visible column is the tick column, 18 pixels wide, so 5 pixels in is well inside
    // it.
    const int tickX = grid->GetRowsWindow()->ColumnLeft(1) + 5;
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, RowPoint(1, tickX));
    EXPECT_EQ(Ticked(), Keys{L"t2"});
    EXPECT_TRUE(told.empty()) << "a tick put on is not told";
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, RowPoint(1, tickX));
    EXPECT_EQ(Ticked(), Keys{});
    EXPECT_EQ(told, (std::vector<Keys>{{L"t2"}}));

    // Pressing on the tick column's header ticks all, twice still all.
    CDReportHeader* header = grid->GetHeader();
    for (int i = 0; i < 2; ++i) {
        SendMouse(header, wxEVT_LEFT_DOWN, wxPoint(tickX, 5));
        SendMouse(header, wxEVT_LEFT_UP, wxPoint(tickX, 5));
        EXPECT_EQ(Ticked(), (Keys{L"t1", L"t2", L"t3", L""}));
    }

    // Selected rows: click row 0, ctrl-click row 2, invert.
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, RowPoint(0, 200));
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, RowPoint(2, 200), true);
    // All four rows are ticked at this point and only t1 and t3 are selected. Inverting unticks
    // those two and leaves t2 and the record without a key.
    grid->CheckSelectedRows(kTickInvert);
    EXPECT_EQ(Ticked(), (Keys{L"t2", L""}));
    grid->CheckAllRows(kTickNone);
    EXPECT_EQ(Ticked(), Keys{});
    // Unticking every row is told even when none was ticked.
    grid->CheckAllRows(kTickNone);
    // Four calls in order: t2 unticked by its cell, t1 and t3 by the inversion, the remaining two
    // by unticking everything, and finally an empty list that still carries the every-row mark.
    EXPECT_EQ(told, (std::vector<Keys>{{L"t2"}, {L"t1", L"t3"}, {L"t2", L"", L"*"}, {L"*"}}));
}

TEST_F(DReportCtrlTest, PlainHeaderHasNoTickAllClick)
{
    AddSample();
    // After this the same press on the tick column's header has no effect, while the default
    // header ticks every row.
    grid->UsePlainHeader();
    int tickX = grid->GetRowsWindow()->ColumnLeft(1) + 5;
    SendMouse(grid->GetHeader(), wxEVT_LEFT_DOWN, wxPoint(tickX, 5));
    EXPECT_EQ(Ticked(), Keys{});
}

TEST_F(DReportCtrlTest, HeaderClickSortsAndFlips)
{
    AddSample();
    // Twenty pixels into the column keeps the press away from its border.
    int x = grid->GetRowsWindow()->ColumnLeft(3) + 20; // 城市
    SendMouse(grid->GetHeader(), wxEVT_LEFT_DOWN, wxPoint(x, 5));
    SendMouse(grid->GetHeader(), wxEVT_LEFT_UP, wxPoint(x, 5));
    EXPECT_EQ(RowKeys(), (Keys{L"t2", L"t1", L"t3", L""})); // 上海 < 北京 < 广州 by code point
    SendMouse(grid->GetHeader(), wxEVT_LEFT_DOWN, wxPoint(x, 5));
    SendMouse(grid->GetHeader(), wxEVT_LEFT_UP, wxPoint(x, 5));
    // The order is reversed by city, yet t1 still comes before t3: records with equal values keep
    // their order in both directions.
    EXPECT_EQ(RowKeys(), (Keys{L"", L"t1", L"t3", L"t2"}));
}

TEST_F(DReportCtrlTest, HeaderMenuGroupsTogglesColumnsAndGroupBox)
{
    AddSample();
    // The argument is the item index of the column that was clicked; the entries act on that
    // column.
    std::unique_ptr<wxMenu> menu = grid->BuildHeaderMenu(3);
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    wxMenuItem* columns = menu->FindItemByPosition(0);
    EXPECT_EQ(columns->GetItemLabelText(), wxString::FromUTF8("显示列"));
    ASSERT_TRUE(columns->GetSubMenu());
    EXPECT_EQ(columns->GetSubMenu()->GetMenuItemCount(), 3u); // empty captions left out
    // A column's show entry has the id of the first column command plus its item index, so adding
    // 2 means 订单号.
    EXPECT_TRUE(menu->IsChecked(kHeaderCmdFirstColumn + 2));
    EXPECT_TRUE(menu->IsEnabled(kHeaderCmdGroupByColumn));
    EXPECT_FALSE(menu->IsChecked(kHeaderCmdGroupBox));

    grid->ExecuteHeaderCommand(kHeaderCmdGroupByColumn, 3);
    EXPECT_TRUE(grid->IsGroupBoxVisible());
    // RowKeys writes group rows as a hash sign and their caption. Grouping by city also sorts by
    // it, and t1 and t3 share the 北京 group.
    EXPECT_EQ(RowKeys(), (Keys{L"#上海", L"t2", L"#北京", L"t1", L"t3", L"#广州", L""}));
    std::vector<int> numbers;
    for (const CReportRow& row : grid->GetCore().GetRows())
        numbers.push_back(row.number);
    // Group rows carry 0, and the record numbers start again at 1 in each group: 北京 gives 0, 1, 2.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 0, 1, 2, 0, 1}));
    grid->ExecuteHeaderCommand(kHeaderCmdGroupByColumn, 3); // already grouped: no second entry
    EXPECT_EQ(grid->GetCore().GroupOrder().size(), 1u);

    menu = grid->BuildHeaderMenu(2);
    EXPECT_TRUE(menu->IsEnabled(kHeaderCmdGroupByColumn)); // a second level may follow
    EXPECT_TRUE(menu->IsChecked(kHeaderCmdGroupBox));
    grid->ExecuteHeaderCommand(kHeaderCmdGroupByColumn, 4); // 备注 beneath 城市
    ASSERT_EQ(grid->GetCore().GroupOrder().size(), 2u);
    // The second level sorts within the first. In 北京 the empty note comes before 急, so t3 now
    // stands ahead of t1.
    EXPECT_EQ(RowKeys(), (Keys{L"#上海", L"#", L"t2", L"#北京", L"#", L"t3", L"#急", L"t1",
                               L"#广州", L"#", L""}));
    grid->RemoveGroupColumn(4);

    // The menu was opened on column 2, but the command hides column 4: the id decides, not the
    // clicked column.
    grid->ExecuteHeaderCommand(kHeaderCmdFirstColumn + 4, 2);
    EXPECT_FALSE(grid->GetCore().GetColumn(4)->IsVisible());
    EXPECT_EQ(grid->GetVisibleColumns(), (std::vector<int>{0, 1, 2, 3}));
    grid->ExecuteHeaderCommand(kHeaderCmdGroupBox, 2);
    EXPECT_FALSE(grid->IsGroupBoxVisible());
    // Row number captions are read after a paint. Hiding the group box leaves the grouping alone,
    // so row 4 is still t3, the second record of 北京.
    daxtest::PaintRows(*grid); // draws group rows and row numbers
    EXPECT_EQ(grid->GetCore().GetRows()[4].record->m_rowNumber.GetCaption(), L"2");
}

TEST_F(DReportCtrlTest, DraggedHeaderColumnGroupsHidesOrMoves)
{
    AddSample();
    CDReportHeader* header = grid->GetHeader();
    // Takes a position among the visible columns, whereas DropHeaderColumn below takes an item
    // index. The drop point is in screen coordinates because it may lie over another window.
    auto headerPoint = [&](int visibleIndex) {
        return header->ClientToScreen(
            wxPoint(grid->GetRowsWindow()->ColumnLeft(visibleIndex) + 10, 5));
    };
    grid->DropHeaderColumn(4, headerPoint(2)); // 备注 onto 订单号
    EXPECT_EQ(grid->GetVisibleColumns(), (std::vector<int>{0, 1, 4, 2, 3}));

    grid->ShowGroupBox(true);
    // The group box must have been laid out before its screen rectangle can serve as a drop
    // target.
    Pump();
    grid->DropHeaderColumn(3, grid->GetGroupBox()->GetScreenRect().GetPosition() + wxPoint(5, 5));
    ASSERT_EQ(grid->GetCore().GroupOrder().size(), 1u);
    EXPECT_EQ(grid->GetCore().GroupOrder()[0].column, grid->GetCore().GetColumn(3));

    CReportFieldsChooserDlg* chooser = grid->GetFieldChooser();
    // Moved and shown before its rectangle is read, since the target of a drop is decided by the
    // point alone.
    chooser->Move(900, 100);
    chooser->Show();
    Pump();
    grid->DropHeaderColumn(2, chooser->GetScreenRect().GetPosition() + wxPoint(20, 50));
    // Dropping onto the chooser hides the column, and the chooser lists it at once.
    EXPECT_FALSE(grid->GetCore().GetColumn(2)->IsVisible());
    EXPECT_EQ(chooser->GetList()->GetCount(), 1u);

    grid->DropHeaderColumn(4, wxPoint(-500, -500)); // dropped nowhere: nothing changes
    EXPECT_EQ(grid->GetVisibleColumns(), (std::vector<int>{0, 1, 4, 3}));

    // A click on a grouped column in the group box ungroups it.
    SendMouse(grid->GetGroupBox(), wxEVT_LEFT_UP, wxPoint(20, 10));
    EXPECT_TRUE(grid->GetCore().GroupOrder().empty());
    // Without grouping only the four records remain as rows. Column 2 is still hidden, which does
    // not affect the row count.
    EXPECT_EQ(RowKeys().size(), 4u);
}

TEST_F(DReportCtrlTest, ChooserColumnDraggedOntoTheHeaderShowsWhereDropped)
{
    AddSample();
    grid->SetColumnVisible(4, false); // 备注
    grid->SetColumnVisible(3, false); // 城市
    CReportFieldsChooserDlg* chooser = grid->GetFieldChooser();
    ASSERT_EQ(chooser->GetList()->GetCount(), 2u);
    // Hidden columns are listed by item index and not in the order of hiding: 4 was hidden first
    // but comes second.
    ASSERT_EQ(chooser->GetListedColumns(), (std::vector<int>{3, 4}));
    CDReportHeader* header = grid->GetHeader();
    auto headerPoint = [&](int x) { return header->ClientToScreen(wxPoint(x, 5)); };

    // 备注 onto the tick column: lands before it.
    chooser->DropListedColumn(1, headerPoint(grid->GetRowsWindow()->ColumnLeft(1) + 5));
    // DropListedColumn takes a position in the list, so 1 meant column 4.
    EXPECT_EQ(grid->GetVisibleColumns(), (std::vector<int>{0, 4, 1, 2}));
    ASSERT_EQ(chooser->GetListedColumns(), std::vector<int>{3});

    // Dropped away from the header: stays hidden.
    chooser->DropListedColumn(0, wxPoint(-500, -500));
    EXPECT_FALSE(grid->GetCore().GetColumn(3)->IsVisible());

    // Past the last column: at the end.
    chooser->DropListedColumn(0, headerPoint(header->GetClientSize().x - 2));
    // A point past the last column cannot land before anything, so column 3 is appended.
    EXPECT_EQ(grid->GetVisibleColumns(), (std::vector<int>{0, 4, 1, 2, 3}));
    EXPECT_EQ(chooser->GetList()->GetCount(), 0u);

    // The list's own mouse path: press, move past the threshold, release over the header.
    grid->SetColumnVisible(4, false);
    // The list has to be on screen and laid out before HitTest can find an entry.
    chooser->Show();
    Pump();
    wxListBox* list = chooser->GetList();
    const wxPoint entry(10, 5);
    // With column 4 as the only hidden one, entry 0 must be under this point, or the drag would
    // have nothing to move.
    ASSERT_EQ(list->HitTest(entry), 0);
    SendMouse(list, wxEVT_LEFT_DOWN, entry);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(entry + wxPoint(20, 20));
    // The event is built by hand and must say that the left button is held; otherwise the movement
    // would not look like a drag.
    motion.SetLeftDown(true);
    list->GetEventHandler()->ProcessEvent(motion);
    // During a drag the list has the mouse captured, so the release is reported in the list's own
    // coordinates, even for a point over the header. With column 4 hidden, visible position 2 is
    // 订单号.
    const wxPoint onOrderColumn =
        list->ScreenToClient(headerPoint(grid->GetRowsWindow()->ColumnLeft(2) + 5));
    SendMouse(list, wxEVT_LEFT_UP, onOrderColumn);
    // The capture has to be given up on release, or later mouse input would keep going to the
    // list.
    EXPECT_FALSE(list->HasCapture());
    EXPECT_EQ(grid->GetVisibleColumns(), (std::vector<int>{0, 1, 4, 2, 3}));
}

TEST_F(DReportCtrlTest, GroupRowsCollapseByExpanderAndKeys)
{
    AddSample();
    grid->GroupByColumn(3); // 0 #上海 1 t2 2 #北京 3 t1 4 t3 5 #广州 6 ""
    Pump();
    CDReportRows* rows = grid->GetRowsWindow();
    ASSERT_EQ(rows->GetRowCount(), 7u);
    const wxRect groupRect = rows->GetRowRect(2);
    // A point near the left edge at half the height of the group row. Only group rows answer to
    // it, as the checks below show.
    const wxPoint expander(3 + 4, groupRect.y + groupRect.height / 2);
    ASSERT_TRUE(rows->IsOnExpander(2, expander));
    EXPECT_FALSE(rows->IsOnExpander(2, wxPoint(300, expander.y)));
    EXPECT_FALSE(rows->IsOnExpander(3, expander)); // a record row has none

    SendMouse(rows, wxEVT_LEFT_DOWN, RowPoint(4, 200)); // t3 focused
    SendMouse(rows, wxEVT_LEFT_DOWN, expander);
    // The row stays in the core with its flag turned off. Indexes count hidden rows too, while
    // GetRowCount counts displayed ones: 7 minus t1 and t3 is 5.
    EXPECT_FALSE(grid->GetCore().GetRows()[2].expanded);
    EXPECT_EQ(rows->GetRowCount(), 5u);
    EXPECT_EQ(grid->GetCore().GetFocusedRow(), 2); // the focus moved up to the group
    // The row below the collapsed group is drawn right under it.
    EXPECT_EQ(rows->GetRowRect(5).y, groupRect.GetBottom() + 1);
    // A row inside a collapsed group has an empty rectangle, which tells it apart from a row that
    // is merely scrolled away from the top.
    EXPECT_TRUE(rows->GetRowRect(3).IsEmpty());
    daxtest::PaintRows(*grid);
    EXPECT_EQ(grid->GetCore().GetRows()[6].record->m_rowNumber.GetCaption(), L"1");

    // Double-clicking the expander neither switches a preview nor notifies.
    wxMouseEvent dclick(wxEVT_LEFT_DCLICK);
    dclick.SetPosition(expander);
    rows->GetEventHandler()->ProcessEvent(dclick);
    EXPECT_FALSE(grid->GetCore().GetRows()[2].expanded);

    // Keys on the focused group row: plus and right expand, minus and left collapse.
    auto press = [&](int key) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        rows->GetEventHandler()->ProcessEvent(event);
    };
    press(WXK_RIGHT);
    EXPECT_TRUE(grid->GetCore().GetRows()[2].expanded);
    press(WXK_NUMPAD_SUBTRACT);
    EXPECT_FALSE(grid->GetCore().GetRows()[2].expanded);
    // The step skips the hidden rows 3 and 4, so the focus goes from index 2 to 5.
    press(WXK_DOWN); // the next displayed row is the 广州 group row
    EXPECT_EQ(grid->GetCore().GetFocusedRow(), 5);
    press('+');
    EXPECT_TRUE(grid->GetCore().GetRows()[5].expanded); // already open: stays open

    grid->CollapseAllGroups();
    // Only the three group rows are left; expanding brings back all seven.
    EXPECT_EQ(rows->GetRowCount(), 3u);
    grid->ExpandAllGroups();
    EXPECT_EQ(rows->GetRowCount(), 7u);
}

TEST_F(DReportCtrlTest, CollapsingKeepsTheTopRowInPlace)
{
    // 40 cities of 5 records: group row g * 6, its records g * 6 + 1 .. + 5.
    for (int i = 0; i < 200; ++i)
        Add(L"k" + std::to_wstring(i),
            {std::to_wstring(1000 + i), L"city" + std::to_wstring(100 + i / 5), L""});
    // The names run from city100 to city139 and have equal length, so sorting by text keeps the
    // groups in the order they were added. The grid then has 240 rows.
    grid->GroupByColumn(3);
    Pump();
    // Group 10 begins at row 60, so 62 is its second record.
    grid->SetTopRowIndex(62); // a record of group 10
    ASSERT_EQ(grid->GetTopRowIndex(), 62);
    grid->SetGroupExpanded(6, false); // a group above
    // Row indexes include collapsed rows, so hiding records 7 to 11 above leaves the top index as
    // it was.
    EXPECT_EQ(grid->GetTopRowIndex(), 62);
    grid->SetGroupExpanded(60, false); // the top row's own group
    // Row 62 is no longer displayed, so its group row takes over as the top.
    EXPECT_EQ(grid->GetTopRowIndex(), 60);
    grid->ExpandAllGroups();
    EXPECT_EQ(grid->GetTopRowIndex(), 60);
    grid->SetTopRowIndex(63);
    grid->CollapseAllGroups();
    // Collapsing everything follows the same rule: the hidden record 63 gives way to group row 60.
    EXPECT_EQ(grid->GetTopRowIndex(), 60);
}

TEST_F(DReportCtrlTest, AutomaticColumnSizingFillsTheRowsArea)
{
    AddSample();
    CDReportRows* rows = grid->GetRowsWindow();
    auto total = [&] {
        int sum = 0;
        for (int w : grid->GetColumnWidths())
            sum += w;
        return sum;
    };
    // Without automatic sizing the columns add up to 350 pixels, whatever the width of the window.
    EXPECT_EQ(grid->GetColumnWidths(), (std::vector<int>{32, 18, 100, 100, 100}));
    grid->SetAutoColumnSizing(true);
    EXPECT_EQ(total(), rows->GetClientSize().x);
    EXPECT_EQ(grid->GetColumnWidths()[1], 18); // the tick column keeps its width

    frame->SetSize(wxSize(600, 600));
    Pump();
    EXPECT_EQ(total(), rows->GetClientSize().x);

    // Dragging a border: the columns to its right give the width.
    const std::vector<int> before = grid->GetColumnWidths();
    // Column 2 gains 40 pixels and those to its right lose 40 between them. The sum therefore
    // still equals the client width, and the columns on the left are untouched.
    grid->ResizeColumn(2, before[2] + 40);
    EXPECT_EQ(grid->GetColumnWidths()[2], before[2] + 40);
    EXPECT_EQ(total(), rows->GetClientSize().x);
    EXPECT_EQ(grid->GetColumnWidths()[0], before[0]);

    grid->SetAutoColumnSizing(false);
    EXPECT_EQ(grid->GetColumnWidths()[2], before[2] + 40); // the widths it showed stay
}

TEST_F(DReportCtrlTest, MarkupCaptionsAreDrawnAsMarkup)
{
    // Full-width blocks so the colour shows in many pixels.
    Add(L"m1", {L"<TextBlock Foreground='Red'>████</TextBlock>", L"<Broken", L""});
    grid->Populate();
    // Samples the first data column only: it starts at 50, after the 32 and 18 pixels of the
    // grid's own columns, and is 100 wide. Unfinished markup in the next column only has to be
    // drawn without trouble.
    auto redPixels = [this] {
        wxSize size = grid->GetRowsWindow()->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            // The DC lives in its own block so that the bitmap is released before it is converted.
            wxMemoryDC dc(bitmap);
            grid->GetRowsWindow()->DrawRows(dc);
        }
        wxImage image = bitmap.ConvertToImage();
        int count = 0;
        // Black text fails the test on red and the white background fails the one on green. The
        // loose limits still accept slightly blended edge pixels.
        for (int y = 0; y < 20; ++y)
            for (int x = 50; x < 150; ++x)
                count += image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80;
        return count;
    };
    EXPECT_EQ(redPixels(), 0); // plain text: the tags show as text in black
    grid->EnableMarkup(true);
    EXPECT_GT(redPixels(), 20);
}

TEST_F(DReportCtrlTest, FontSizeAboveEightRaisesRowsAndHeader)
{
    AddSample();
    const int before = grid->GetRowsWindow()->GetBaseRowHeight();
    grid->ApplyFontSize(8); // 8 or less keeps the default font
    EXPECT_EQ(grid->GetRowsWindow()->GetBaseRowHeight(), before);
    grid->ApplyFontSize(40);
    EXPECT_GT(grid->GetRowsWindow()->GetBaseRowHeight(), before);
    // The rectangles of rows already in the grid follow the new base height, without another
    // Populate by the caller.
    EXPECT_GT(grid->GetRowsWindow()->GetRowRect(0).height, before);
}

TEST_F(DReportCtrlTest, FieldChooserListsHiddenColumnsAndShowsThemAgain)
{
    CReportFieldsChooserDlg* chooser = grid->GetFieldChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->GetId(), 320);
    EXPECT_EQ(chooser->GetList()->GetCount(), 0u);
    grid->SetColumnVisible(2, false);
    grid->SetColumnVisible(4, false);
    ASSERT_EQ(chooser->GetList()->GetCount(), 2u);
    // The list follows the item indexes 2 and 4, so its second entry is 备注.
    EXPECT_EQ(chooser->GetList()->GetString(1), wxString::FromUTF8("备注"));

    // The double click is sent as a ready-made list event. Its integer is the list position, and 1
    // brings back column 4.
    wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, CReportFieldsChooserDlg::kIdList);
    dclick.SetInt(1);
    dclick.SetEventObject(chooser->GetList());
    chooser->GetList()->GetEventHandler()->ProcessEvent(dclick);
    EXPECT_TRUE(grid->GetCore().GetColumn(4)->IsVisible());
    ASSERT_EQ(chooser->GetList()->GetCount(), 1u);
    EXPECT_EQ(chooser->GetList()->GetString(0), wxString::FromUTF8("订单号"));
}

TEST_F(DReportCtrlTest, SearchWindowFiltersInBothModesAndClearsOnCancel)
{
    AddSample();
    CReportFilterTextDlg* search = grid->GetFilterDialog();
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->GetAnyKeywordRadio()->GetValue());
    search->Show();
    // SetValue on the edit sends its text event, so the rows are filtered at once. There is one
    // keyword per line; t1 has both 北京 and 急, and t3 only 北京.
    search->GetEdit()->SetValue(wxString::FromUTF8("北京\n急"));
    EXPECT_EQ(RowKeys(), (Keys{L"t1", L"t3"})); // any keyword

    // SetValue on a radio button sends no event, so the click is imitated by the event below;
    // without it the mode would not change.
    search->GetAllKeywordsRadio()->SetValue(true);
    wxCommandEvent radio(wxEVT_RADIOBUTTON, CReportFilterTextDlg::kIdAllKeywords);
    radio.SetEventObject(search->GetAllKeywordsRadio());
    search->GetAllKeywordsRadio()->GetEventHandler()->ProcessEvent(radio);
    EXPECT_EQ(RowKeys(), Keys{L"t1"}); // both keywords

    // Empty lines do not count as keywords. If they did, they could filter rows out in the
    // all-keywords mode.
    search->GetEdit()->SetValue("\n\n");
    EXPECT_EQ(RowKeys().size(), 4u); // only line breaks, all keywords: everything

    // Cancelling closes the window and also empties the edit and the grid's filter, so no hidden
    // filter is left behind.
    search->CancelSearch();
    EXPECT_FALSE(search->IsShown());
    EXPECT_TRUE(search->GetEdit()->IsEmpty());
    EXPECT_TRUE(grid->GetCore().GetFilterText().empty());
    EXPECT_EQ(RowKeys().size(), 4u);
}

TEST_F(DReportCtrlTest, FloatingWindowsFollowTheGridsVisibility)
{
    grid->GetFilterDialog()->Show();
    // Hiding the grid takes its floating windows along. The grid keeps track of which were open,
    // because Show brings back only those.
    grid->Hide();
    EXPECT_FALSE(grid->GetFilterDialog()->IsShown());
    EXPECT_FALSE(grid->GetFieldChooser()->IsShown());
    grid->Show();
    EXPECT_TRUE(grid->GetFilterDialog()->IsShown());
    EXPECT_FALSE(grid->GetFieldChooser()->IsShown()); // was closed: stays closed

    // Closed while the grid is visible, so the next Hide and Show must not reopen it.
    grid->GetFilterDialog()->CancelSearch(); // the user closes it
    grid->Hide();
    grid->Show();
    EXPECT_FALSE(grid->GetFilterDialog()->IsShown());
}

// Stands in for the owner's event handling. It keeps the notification code and the record key side
// by side, so entry n of both lists belongs to the same event.
class NotifySink : public wxEvtHandler {
public:
    NotifySink()
    {
        Bind(DAX_EVT_REPORT_DBLCLICK, [this](wxCommandEvent& e) { Record(e); });
        Bind(DAX_EVT_REPORT_SELCHANGED, [this](wxCommandEvent& e) { Record(e); });
    }
    void Record(wxCommandEvent& e)
    {
        messages.push_back(e.GetInt());
        keys.push_back(e.GetString().ToStdWstring());
    }
    std::vector<int> messages;
    Keys keys;
};

TEST_F(DReportCtrlTest, DoubleClickSwitchesPreviewAndNotifiesOwner)
{
    AddSample();
    wxWindow owner(frame, wxID_ANY);
    NotifySink sink;
    // The sink goes in front of the window's own handler. It has to be popped before the end of
    // the test, because the window must not be destroyed with a foreign handler still pushed.
    owner.PushEventHandler(&sink);
    grid->SetOwnerWindow(&owner);

    const int baseHeight = grid->GetRowsWindow()->GetRowRect(0).height;
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, RowPoint(0, 200));
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DCLICK, RowPoint(0, 200));
    auto* record = static_cast<daxtest::GridRecord*>(grid->GetCore().GetRows()[0].record);
    EXPECT_EQ(record->m_previewShown, 1);
    EXPECT_GT(grid->GetRowsWindow()->GetRowRect(0).height, baseHeight);
    // The press before the double click is what reports the selection, so that code comes first
    // and both carry the key t1.
    EXPECT_EQ(sink.messages, (std::vector<int>{kReportNotifySelChanged, kReportNotifyDblClick}));
    EXPECT_EQ(sink.keys, (Keys{L"t1", L"t1"}));

    // The record without a key: neither notification.
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, RowPoint(3, 200));
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DCLICK, RowPoint(3, 200));
    // The count stays at 2: neither the selection nor the double click is told for a record with
    // an empty key.
    EXPECT_EQ(sink.messages.size(), 2u);

    // A group row: no preview switch, no notification.
    grid->GroupByColumn(3);
    Pump();
    // After grouping, row 0 is a group row and no longer t1, so the same point now hits something
    // without a preview.
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DCLICK, RowPoint(0, 200));
    EXPECT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(record->m_previewShown, 1);

    owner.PopEventHandler();
    // The owner lives on the stack and is destroyed at the end of the test, so the grid must let
    // go of the pointer first.
    grid->SetOwnerWindow(nullptr);
}

TEST_F(DReportCtrlTest, CellTickBoxesNotifyTheOwnerButTheTickColumnDoesNot)
{
    AddSample();
    auto* record = static_cast<daxtest::GridRecord*>(grid->GetCore().GetRows()[1].record);
    // m_texts counts data columns only, so entry 2 belongs to item index 4, the same column that
    // boxX points into below.
    record->m_texts[2].HasCheckbox(true);
    wxWindow owner(frame, wxID_ANY);
    Keys checked;
    owner.Bind(DAX_EVT_REPORT_CHECKED, [&](wxCommandEvent& event) {
        EXPECT_EQ(event.GetInt(), kReportNotifyChecked);
        checked.push_back(event.GetString().ToStdWstring());
    });
    grid->SetOwnerWindow(&owner);

    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN,
              RowPoint(1, grid->GetRowsWindow()->ColumnLeft(1) + 5));
    EXPECT_EQ(Ticked(), Keys{L"t2"});
    EXPECT_TRUE(checked.empty()) << "the tick column is the grid's own";

    // A few pixels into the cell is where its tick box is drawn. The same point is pressed twice
    // to switch it on and off.
    const int boxX = grid->GetRowsWindow()->ColumnLeft(4) + 6;
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, RowPoint(1, boxX));
    EXPECT_TRUE(record->m_texts[2].IsChecked());
    EXPECT_EQ(checked, Keys{L"t2"});
    SendMouse(grid->GetRowsWindow(), wxEVT_LEFT_DOWN, RowPoint(1, boxX));
    EXPECT_FALSE(record->m_texts[2].IsChecked());
    EXPECT_EQ(checked, (Keys{L"t2", L"t2"})) << "unticking tells the owner too";
    grid->SetOwnerWindow(nullptr);
}

TEST_F(DReportCtrlTest, EditableColumnsEditTextInPlace)
{
    AddSample();
    grid->GetCore().GetColumn(2)->SetEditable(true);
    CDReportRows* rows = grid->GetRowsWindow();
    // Gives null when no editor is open, so the same call checks both opening and closing. It is
    // asked again each time because every edit may have a new control.
    auto editor = [this] { return dynamic_cast<wxTextCtrl*>(grid->GetInPlaceEditor()); };
    const std::vector<int>& visible = grid->GetVisibleColumns();
    // Turns an item index into an x position by finding the column's place among the visible ones,
    // because ColumnLeft counts only those.
    auto xOf = [&](int column) {
        return rows->ColumnLeft(
                   int(std::find(visible.begin(), visible.end(), column) - visible.begin())) +
               5;
    };
    auto* first = static_cast<daxtest::GridRecord*>(grid->GetCore().GetRows()[0].record);

    // A double click on an editable cell opens the edit, not the preview.
    SendMouse(rows, wxEVT_LEFT_DCLICK, RowPoint(0, xOf(2)));
    ASSERT_TRUE(editor());
    EXPECT_EQ(first->m_previewShown, 0);
    EXPECT_EQ(editor()->GetValue(), wxString(L"1001"));
    editor()->SetValue(L"2001");
    // Enter is sent as the text control's own event. It stores the text and closes the editor.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, editor()->GetId());
    enter.SetEventObject(editor());
    editor()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_FALSE(editor());
    EXPECT_EQ(first->m_texts[0].GetValue(), L"2001");

    // Escape drops the typed text.
    ASSERT_TRUE(grid->EditItem(0, 2));
    editor()->SetValue(L"3001");
    wxKeyEvent escape(wxEVT_KEY_DOWN);
    escape.m_keyCode = WXK_ESCAPE;
    editor()->GetEventHandler()->ProcessEvent(escape);
    EXPECT_FALSE(editor());
    // Still the value from the first edit: Escape closes the editor without storing 3001.
    EXPECT_EQ(first->m_texts[0].GetValue(), L"2001");

    // Other columns keep the double click's preview switch.
    EXPECT_FALSE(grid->EditItem(0, 3));
    SendMouse(rows, wxEVT_LEFT_DCLICK, RowPoint(0, xOf(3)));
    EXPECT_FALSE(editor());
    EXPECT_EQ(first->m_previewShown, 1);

    // F2 edits the focused row; removing that row keeps the text first.
    SendMouse(rows, wxEVT_LEFT_DOWN, RowPoint(1, xOf(3)));
    wxKeyEvent f2(wxEVT_KEY_DOWN);
    f2.m_keyCode = WXK_F2;
    rows->GetEventHandler()->ProcessEvent(f2);
    ASSERT_TRUE(editor());
    editor()->SetValue(L"1002a");
    // Taken before the insertion. The records are held by pointer, so this address stays valid
    // while the record moves from index 1 to 2.
    auto* second = static_cast<daxtest::GridRecord*>(grid->GetCore().GetRecords()[1].get());
    grid->InsertRecord(0, std::make_unique<daxtest::GridRecord>(
                              L"t0", std::vector<std::wstring>{L"1000", L"", L""}));
    // Inserting a record ends the edit first, so the typed text goes into t2 and not into whatever
    // stands at the old index afterwards.
    EXPECT_FALSE(editor());
    EXPECT_EQ(second->m_texts[0].GetValue(), L"1002a");
    grid->RemoveRecordAt(0);
    grid->Populate();
    Pump();
    EXPECT_EQ(RowKeys(), (Keys{L"t1", L"t2", L"t3", L""}));
}

// Lean rows make their texts for the paint and let them go after it; a cell
// under the in-place editor stays through paints and keeps the text stored.
TEST_F(DReportCtrlTest, LeanRowsMakeTextsForThePaintAndKeepAnEditedCell)
{
    grid->GetCore().GetColumn(2)->SetEditable(true);
    // Plain pointers for looking at the records; the grid owns them from AddRecord on.
    std::vector<daxtest::LeanTextRecord*> records;
    for (int i = 0; i < 300; ++i)
        records.push_back(static_cast<daxtest::LeanTextRecord*>(
            grid->AddRecord(std::make_unique<daxtest::LeanTextRecord>(
                L"k" + std::to_wstring(i),
                std::vector<std::wstring>{std::to_wstring(1000 + i), L"杭州市", L"备注 ' 甲"}))));
    grid->Populate();
    // Update forces the pending paint to run at once, so the counts below are read after a
    // complete paint.
    auto paint = [this] {
        grid->GetRowsWindow()->Refresh();
        grid->GetRowsWindow()->Update();
    };
    auto holding = [&] {
        return std::count_if(records.begin(), records.end(),
                             [](auto* record) { return record->MadeCellItemCount() > 0; });
    };
    paint();
    EXPECT_GT(records[0]->made, 0) << "the rows on screen were painted from made items";
    EXPECT_EQ(records[299]->made, 0) << "rows off screen make nothing";
    // All items made for a paint are released again by its end, so memory use does not grow with
    // the rows that were shown.
    EXPECT_EQ(holding(), 0);

    ASSERT_TRUE(grid->EditItem(0, 2));
    auto* editor = dynamic_cast<wxTextCtrl*>(grid->GetInPlaceEditor());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetValue(), wxString(L"1000"));
    // A paint during the edit must not release the cell the editor works on; the record keeps the
    // items of all three data columns.
    paint();
    EXPECT_EQ(records[0]->MadeCellItemCount(), 3) << "the edited record keeps its items";
    editor->SetValue(L"新单号");
    grid->EndEdit(true);
    paint();
    grid->Populate();
    // Only the edited record still holds items, even after a paint and a new Populate. Its typed
    // text exists in the item, so releasing it would bring the old text back.
    EXPECT_EQ(holding(), 1);
    EXPECT_EQ(records[0]->GetItem(2)->GetCaption(), L"新单号");
    EXPECT_EQ(records[0]->GetItem(4)->GetCaption(), L"备注 ' 甲");
}

TEST_F(DReportCtrlTest, RightClickHookGetsGridCoordinatesAndUserValue)
{
    AddSample();
    std::vector<std::intptr_t> calls;
    wxPoint at;
    // Setting the hook does not switch it on; that takes the separate call below. The number 77 is
    // handed back unchanged with each call.
    grid->SetRightClickHook(
        [&](int x, int y, std::intptr_t user) {
            calls.push_back(user);
            at = wxPoint(x, y);
        },
        77);
    SendMouse(grid->GetRowsWindow(), wxEVT_RIGHT_UP, wxPoint(60, 10));
    EXPECT_TRUE(calls.empty()); // hook not switched on
    grid->EnableRightClickHook(true);
    SendMouse(grid->GetRowsWindow(), wxEVT_RIGHT_UP, wxPoint(60, 10));
    ASSERT_EQ(calls, std::vector<std::intptr_t>{77});
    // The click was given in the coordinates of the rows window, while the hook receives those of
    // the grid, which also contains the header. Going through screen coordinates converts between
    // the two.
    EXPECT_EQ(at, grid->ScreenToClient(grid->GetRowsWindow()->ClientToScreen(wxPoint(60, 10))));
}

TEST_F(DReportCtrlTest, ResetEmptiesAndManyRowsPaint)
{
    for (int i = 0; i < 3000; ++i)
        Add(L"k" + std::to_wstring(i), {std::to_wstring(i), std::wstring(200, L'长'), L""});
    grid->SetMultilineView(true);
    grid->GetCore().GetRecords()[1]->ShowPreview(true);
    grid->Populate();
    // Jumps to the middle of rows that differ in height. The index must be unchanged after the
    // paint has measured them.
    grid->SetTopRowIndex(1500);
    daxtest::PaintRows(*grid);
    EXPECT_EQ(grid->GetTopRowIndex(), 1500);
    // 200 wide characters do not fit on one line, so the multiline view makes the row higher than
    // the base height.
    EXPECT_GT(grid->GetRowsWindow()->GetRowRect(1500).height,
              grid->GetRowsWindow()->GetBaseRowHeight());
    grid->ResetContent();
    Pump();
    EXPECT_TRUE(grid->GetCore().GetRows().empty());
    // Both lists must be empty: the rows refer to records, so none may outlast them.
    EXPECT_TRUE(grid->GetCore().GetRecords().empty());
}

TEST(DReportCtrlLayout, SavedOnDestroyAndRestoredByLayoutId)
{
    std::filesystem::path dir = daxtest::MakeTempDir("gridlayout");
    std::filesystem::create_directories(dir / "reportstate");
    // The program folder is shared by all grids, so the old value is kept and put back at the end
    // for the sake of other tests.
    const std::filesystem::path programFolder = CDReportCtrlBase::GetLayoutProgramFolder();
    CDReportCtrlBase::SetLayoutProgramFolder(dir);
    auto makeGrid = [](wxFrame* frame) {
        auto* grid = new CDReportCtrlBase;
        // The id is set before Create and decides the file name: 5 gives dreportctrl5.xml.
        grid->SetLayoutId(5);
        grid->Create(frame);
        grid->AddColumn(std::make_unique<CDReportColumn>(2, L"订单号", 100));
        grid->AddColumn(std::make_unique<CDReportColumn>(3, L"城市", 100));
        return grid;
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "layout");
    CDReportCtrlBase* grid = makeGrid(frame);
    EXPECT_EQ(grid->GetLayoutFilePath(), dir / "reportstate" / "dreportctrl5.xml");
    EXPECT_FALSE(grid->LoadLayout()); // no file yet: nothing changes
    grid->GetCore().GetColumn(2)->SetWidth(150);
    grid->SetColumnVisible(3, false);
    grid->GroupByColumn(2);
    grid->SetMultilineView(true);
    // The layout is written when the grid is destroyed. Destroy only queues that, so the file
    // exists only after Pump.
    frame->Destroy();
    Pump();
    ASSERT_TRUE(std::filesystem::exists(dir / "reportstate" / "dreportctrl5.xml"));

    frame = new wxFrame(nullptr, wxID_ANY, "layout");
    grid = makeGrid(frame);
    // Nothing is restored until LoadLayout is called, and by then makeGrid has added the columns
    // that the saved widths and grouping refer to.
    ASSERT_TRUE(grid->LoadLayout());
    EXPECT_EQ(grid->GetCore().GetColumn(2)->GetWidth(), 150);
    EXPECT_FALSE(grid->GetCore().GetColumn(3)->IsVisible());
    EXPECT_TRUE(grid->IsMultilineView());
    EXPECT_TRUE(grid->IsGroupBoxVisible());
    ASSERT_EQ(grid->GetCore().GroupOrder().size(), 1u);
    // The restored grouping points at the column object of the new grid.
    EXPECT_EQ(grid->GetCore().GroupOrder()[0].column, grid->GetCore().GetColumn(2));

    // A grid without an id writes under its instance number.
    auto* plain = new CDReportCtrlBase;
    plain->Create(frame);
    // The path is read now, because the grid no longer exists once the frame is gone.
    const std::filesystem::path plainPath = plain->GetLayoutFilePath();
    EXPECT_EQ(plainPath, dir / "reportstate" /
                             ("reportctrl" + std::to_string(plain->GetInstanceNumber()) + ".xml"));
    frame->Destroy();
    Pump();
    EXPECT_TRUE(std::filesystem::exists(plainPath));
    // The shared folder is put back before the temporary one is deleted, so no later grid tries to
    // write there.
    CDReportCtrlBase::SetLayoutProgramFolder(programFolder);
    std::filesystem::remove_all(dir);
}

// Adds its column from the CreateColumns hook and notes the index it was given. The starting value
// of -1 would show that Create had not called it.
class DialogGrid : public CDReportCtrl {
public:
    void CreateColumns(int first) override
    {
        firstSeen = first;
        AddColumn(std::make_unique<CDReportColumn>(first, L"名称", 100));
    }
    int firstSeen = -1;
};

TEST(DReportCtrlCreate, AddsDialogColumnsTextsAndFloatingWindows)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dialog grid");
    auto* grid = new DialogGrid;
    ASSERT_TRUE(grid->Create(wxRect(0, 0, 400, 300), frame, 100));
    // Data columns start at 2 because the row number and tick columns are added first; with the
    // one added here that makes three.
    EXPECT_EQ(grid->firstSeen, 2);
    EXPECT_EQ(grid->GetCore().GetColumnCount(), 3);
    EXPECT_EQ(grid->GetEmptyGridText(), wxString::FromUTF8("空白表格"));
    EXPECT_EQ(grid->GetGroupBoxHint(), wxString::FromUTF8("拖动字段到这里进行分组显示"));
    EXPECT_EQ(grid->GetSortTooltipPrefix(), wxString::FromUTF8("分类:"));
    // The chooser and the search window exist right after Create, without a separate call by the
    // owner.
    EXPECT_TRUE(grid->GetFieldChooser());
    EXPECT_TRUE(grid->GetFilterDialog());
    frame->Destroy();
    Pump();
}

} // namespace
