/*
 * Drives the goods report inside the goods window and checks its columns, loading, short-title
 * editing, context menu and export. The fixture replaces the report's outside services with
 * lambdas that record into its members, then opens the window, so the effect of an action is read
 * back from m_messages, m_exported or m_clipboard. Rows may arrive after Query has returned, so a
 * test pumps events until the expected row count is reached before it touches a row. Edits, menu
 * choices and clicks are checked directly after their event is delivered.
 */
#include "goods/ui/GoodsReportFrame.h"

#include "common/CommandIds.h"
#include "common/SystemHelpers.h"
#include "common/TextConversion.h"
#include "common/WindowMessages.h"
#include "goods/GoodsReportRecord.h"
#include "tests/db/TradeDBFolderTest.h"
#include "tests/goods/GoodsOrderFixture.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DReportRows.h"
#include "ui/DSplitterWnd.h"
#include "ui/DTaskPanel.h"
#include "ui/GoodsFrame.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace daxtest {
namespace {

using namespace std::chrono_literals;
using Texts = std::vector<std::wstring>;

// The goods window with the real goods report over a trade database of the
// test's own; messages, the export and the clipboard are noted.
class GoodsReportFrameTest : public TradeDBFolderTest {
protected:
    void SetUp() override
    {
        TradeDBFolderTest::SetUp();
        // A failed ASSERT in SetUp makes gtest skip the test body but still run TearDown, which
        // therefore copes with a window that never opened.
        ASSERT_TRUE(StoreGoodsOrderLines(m_db));
        GoodsReportServices services;
        // Hands out a plain pointer to the fixture's own database. The fixture keeps ownership, so
        // the services must be replaced before it dies.
        services.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
        services.shopNicks = [] { return Texts{L"店A", L"店B"}; };
        // Notes the seconds asked for and answers with a fixed time, so the queried period does
        // not move with the clock.
        services.platformTimeBack = [this](int seconds) {
            m_lookBack = seconds;
            return std::wstring(L"2024-05-25 00:00:00");
        };
        services.pageSize = [] { return 50000; };
        services.message = [this](const wxString& text) {
            m_messages.push_back(text.ToStdWstring());
        };
        // One entry is added per call, so a test can tell an export that did not run from one that
        // ran with no ids.
        services.openOrderExport = [this](wxWindow&, Texts oids) { m_exported.push_back(oids); };
        // Answers in place of a popup menu, which would wait for a user. The captions are cleared
        // first, so they describe the latest menu alone; a separator is noted as "-".
        services.chooseCommand = [this](wxWindow&, wxMenu& menu, const wxPoint&) {
            m_menuCaptions.clear();
            for (wxMenuItem* item : menu.GetMenuItems())
                m_menuCaptions.push_back(
                    item->IsSeparator() ? L"-" : item->GetItemLabelText().ToStdWstring());
            return m_menuChoice;
        };
        SetGoodsReportServices(std::move(services));
        SetClipboardWriter([this](const std::wstring& text) {
            m_clipboard = text;
            return true;
        });
        // The frame class has to be registered before the window opens, because the pane's frame
        // is fetched right afterwards and must already be a CGoodsReportFrame.
        CGoodsFrame::SetReportFrameClass(wxCLASSINFO(CGoodsReportFrame));
        OpenGoodsWindow();
        ASSERT_NE(CGoodsFrame::Current(), nullptr);
        // The cast gives null when the pane holds a frame of another class, and the ASSERT then
        // stops the test before Grid() could use it.
        m_report =
            dynamic_cast<CGoodsReportFrame*>(CGoodsFrame::Current()->Splitter()->PaneFrame());
        ASSERT_NE(m_report, nullptr);
    }
    void TearDown() override
    {
        if (CGoodsFrame* open = CGoodsFrame::Current())
            open->Close();
        // The condition is never true, so this runs the event loop for the full 30 ms. Work still
        // queued after Close, such as a deferred deletion, is handled while the services and the
        // database are in place.
        PumpUntil([] { return false; }, 30ms);
        CGoodsFrame::SetReportFrameClass(nullptr);
        // The test's services and clipboard writer capture this, so both are replaced before the
        // fixture is destroyed.
        SetGoodsReportServices(DefaultGoodsReportServices());
        SetClipboardWriter(nullptr);
        TradeDBFolderTest::TearDown();
    }
    CDReportCtrlBase& Grid() { return m_report->GetView()->GetReportCtrl(); }
    // The navigation item as the goods window's tree sends it.
    void Query(int item)
    {
        // The message goes to the goods window and not straight to m_report, so passing it on to
        // the report is covered too. The item number travels in the first message parameter.
        CWindowMessageEvent search(WindowMessage::SearchRecord, std::uintptr_t(item), 0);
        DeliverWindowMessage(*CGoodsFrame::Current(), search);
    }
    // Gives the row's present index, or -1 when no row has the key. Rows without a record are
    // skipped. The index holds only until the rows are loaded or ordered anew, so the tests ask
    // again instead of keeping it.
    int RowOf(const std::wstring& key)
    {
        const auto& rows = Grid().GetCore().GetRows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i].record && rows[i].record->m_key == key)
                return i;
        return -1;
    }
    void Tick(const std::wstring& key)
    {
        // The key must be in the grid, since RowOf's -1 is no valid index.
        Grid().GetCore().GetRows()[RowOf(key)].record->m_tick.SetChecked(true);
    }
    Texts Keys()
    {
        Texts keys;
        // Reads the record of each row unchecked, so it is meant for lists in which every row has
        // one.
        for (const CReportRow& row : Grid().GetCore().GetRows())
            keys.push_back(row.record->m_key);
        // Sorted, so that the expected lists do not depend on the grid's row order.
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // A click into the short-title cell of a row, as the mouse gives it.
    wxTextCtrl* ClickShortTitle(int row)
    {
        CDReportRows* rows = Grid().GetRowsWindow();
        const std::vector<int>& visible = Grid().GetVisibleColumns();
        const int shortTitle = 2 + 2; // after the row number and tick columns
        // ColumnLeft is given a place among the visible columns, not a column number, so column 4
        // is looked up in that list. With all eight columns shown in their first order both
        // numbers are 4; with the tick column hidden the place would be 3.
        const int position =
            int(std::find(visible.begin(), visible.end(), shortTitle) - visible.begin());
        // Scrolling comes before the rectangle is read, because it can move the row.
        rows->EnsureRowShown(row);
        const wxRect rect = rows->GetRowRect(row);
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        // Five pixels in from the left and top edges puts the click inside the cell and off its
        // border.
        down.SetPosition(wxPoint(rows->ColumnLeft(position) + 5, rect.y + 5));
        down.SetLeftDown(true);
        down.SetEventObject(rows);
        // ProcessEvent runs the handlers before it returns, so the editor can be fetched at once.
        // The result is null when the click opened no text editor.
        rows->GetEventHandler()->ProcessEvent(down);
        return dynamic_cast<wxTextCtrl*>(Grid().GetInPlaceEditor());
    }
    std::wstring StoredShortTitle(const std::wstring& numIid)
    {
        CppSQLite3Table table =
            m_db.GetTableWide(L"select sub_title from sub_title where num_iid='" + numIid + L"';");
        // Any count other than one comes back as text, such as "<0 rows>" or "<2 rows>". A
        // comparison with a title then fails and shows whether the row was missing or doubled.
        if (table.numRows() != 1)
            return L"<" + std::to_wstring(table.numRows()) + L" rows>";
        table.setRow(0);
        return Utf8ToWide(table.getStringField(0, ""));
    }

    // Belongs to the goods window, which TearDown closes; the fixture does not delete it.
    CGoodsReportFrame* m_report = nullptr;
    // Stays -1 until a query asks for a time in the past.
    int m_lookBack = -1;
    Texts m_messages;
    std::vector<Texts> m_exported;
    // A starting text that no copy produces shows whether the clipboard was written at all.
    std::wstring m_clipboard = L"before";
    Texts m_menuCaptions;
    // The command the next context menu answers with; a test sets it before the right click.
    int m_menuChoice = wxID_NONE;
};

TEST_F(GoodsReportFrameTest, FrameHasItsColumnsHiddenTaskPanelAndToolbarCaption)
{
    EXPECT_FALSE(m_report->GetTaskPanel()->IsShown());
    const auto& groups = m_report->GetTaskPanel()->Groups();
    // Fatal, because groups[0] is read next.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->Caption(), wxString::FromUTF8("导出操作"));
    auto* link = dynamic_cast<CTaskPanelLinkItem*>(groups[0]->Items().back().get());
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetID(), 8);
    EXPECT_EQ(link->GetTextColor(), wxColour(0, 0, 255));
    EXPECT_EQ(m_report->GetListToolBar()->FindById(32809)->GetLabel(),
              wxString::FromUTF8("商品多功能操作菜单"));
    const CReportGridCore& core = Grid().GetCore();
    // The row number and tick columns come first, so data column i is grid column 2 + i and the
    // sales column, i = 5, is the eighth and last.
    ASSERT_EQ(core.GetColumnCount(), 2 + 6);
    const wchar_t* captions[] = {L"标题", L"货号", L"短标题", L"单价", L"销售量", L"销售额"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(core.GetColumn(2 + i)->GetCaption(), captions[i]);
    EXPECT_EQ(Grid().GetLayoutId(), 14);
    EXPECT_TRUE(Grid().IsMarkupEnabled());
}

TEST_F(GoodsReportFrameTest, NavigationItemsLoadTheirItemsWithThumbnails)
{
    Query(5);
    // The three queries give 4, 2 and 3 rows. Each count differs from the one before, so the wait
    // cannot end on the rows of the previous query.
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRows().size() == 4; }));
    EXPECT_EQ(Keys(), (Texts{L"1001", L"1002", L"1003", L"1004"}));
    auto* cup = static_cast<CGoodsReportRecord*>(Grid().GetCore().GetRows()[RowOf(L"1001")].record);
    EXPECT_EQ(cup->m_quantity.GetCaption(), L"3");
    // The amount has the fullwidth yen sign U+FFE5 in front and two decimals.
    EXPECT_EQ(cup->m_sales.GetCaption(), L"\uFFE537.50");
    ASSERT_NE(cup->GetItemPreview(), nullptr);
    EXPECT_NE(cup->GetItemPreview()->GetPreviewText().find(L"file:///pics/1001.jpg_sum.jpg"),
              std::wstring::npos);

    Query(2);
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRows().size() == 2; }));
    // Item 2 looks back seven days: 7 * 24 * 3600 = 604800 seconds.
    EXPECT_EQ(m_lookBack, 604800);
    EXPECT_EQ(Keys(), (Texts{L"1001", L"1003"}));
    EXPECT_EQ(m_report->GetCurrentItem(), 2);
    Query(9);
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRows().size() == 3; }));
    // Item 9 does not become the current item: the report ends up at item 0, with as many rows as
    // Query(0) loads in the next test.
    EXPECT_EQ(m_report->GetCurrentItem(), 0);
}

// Item 0 lists three goods at first and only two once 1003 has a short title. The test stores a
// title, replaces it, reloads, and last lets the storing fail.
TEST_F(GoodsReportFrameTest, TypedShortTitleIsStoredOnceAndLeavesItemZero)
{
    Query(0);
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRows().size() == 3; }));
    wxTextCtrl* editor = ClickShortTitle(RowOf(L"1003"));
    ASSERT_NE(editor, nullptr);
    // The apostrophe would end an SQL text literal early if the title were pasted in as it is, so
    // reading it back whole proves that it is handled.
    editor->SetValue(wxString::FromUTF8("茶壶'小"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, editor->GetId());
    editor->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(StoredShortTitle(L"1003"), L"茶壶'小");
    EXPECT_TRUE(m_messages.empty());

    // Typing another title updates the one row.
    editor = ClickShortTitle(RowOf(L"1003"));
    ASSERT_NE(editor, nullptr);
    editor->SetValue(wxString::FromUTF8("壶"));
    // Ends the edit without the Enter key, the other way an edit is stored. A second insert in
    // place of an update would be read back as "<2 rows>".
    Grid().EndEdit(true);
    EXPECT_EQ(StoredShortTitle(L"1003"), L"壶");

    Query(0);
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRows().size() == 2; }));
    EXPECT_EQ(Keys(), (Texts{L"1001", L"1004"}));

    // A title that cannot be stored is told; the cell keeps the text.
    m_db.close();
    editor = ClickShortTitle(RowOf(L"1001"));
    ASSERT_NE(editor, nullptr);
    editor->SetValue("x");
    Grid().EndEdit(true);
    ASSERT_EQ(m_messages.size(), 1u);
    // Only the item's id is looked for, so the wording of the message may change.
    EXPECT_NE(m_messages[0].find(L"1001"), std::wstring::npos);
    // Item 4 of the record is the cell of grid column 4, the short title.
    EXPECT_EQ(Grid().GetCore().GetRows()[RowOf(L"1001")].record->GetItem(4)->GetCaption(), L"x");
}

TEST_F(GoodsReportFrameTest, ContextMenuTicksAndCopiesIdsAndCodes)
{
    Query(5);
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRows().size() == 4; }));
    CReportGridCore& core = Grid().GetCore();
    // Nothing selected: the clipboard is left alone.
    m_menuChoice = WxIdOfCommand(CGoodsReportFrame::kCopyNumIidsCommand);
    Grid().OnRowsRightUp(wxPoint(20, 20));
    EXPECT_EQ(m_menuCaptions, (Texts{L"勾选选择", L"-", L"复制宝贝ID(多选)", L"复制货号(多选)"}));
    EXPECT_EQ(m_clipboard, L"before");

    core.SelectRow(RowOf(L"1003"), true);
    EXPECT_EQ(m_report->CopySelected(CGoodsReportFrame::kCopyNumIidsCommand), L"1003");
    EXPECT_EQ(m_clipboard, L"1003") << "no line end after one id";
    // The selection adds up: 1003 stays selected when 1001 joins it, so the copy and the ticking
    // below cover both.
    core.SelectRow(RowOf(L"1001"), true);
    m_menuChoice = WxIdOfCommand(CGoodsReportFrame::kCopyOuterIidsCommand);
    Grid().OnRowsRightUp(wxPoint(20, 20));
    // Codes are copied in the grid's row order, not in the order of selection. If 1001 stands
    // above 1003 the text is CUP-R, a line end, POT. The line end separates entries and does not
    // follow the last one.
    const bool cupFirst = RowOf(L"1001") < RowOf(L"1003");
    EXPECT_EQ(m_clipboard, cupFirst ? L"CUP-R\r\nPOT" : L"POT\r\nCUP-R");

    m_menuChoice = WxIdOfCommand(CGoodsReportFrame::kTickSelectedCommand);
    Grid().OnRowsRightUp(wxPoint(20, 20));
    Texts ticked;
    Grid().GetCheckedRecordKeys(ticked);
    std::sort(ticked.begin(), ticked.end());
    EXPECT_EQ(ticked, (Texts{L"1001", L"1003"}));
}

TEST_F(GoodsReportFrameTest, ExportHandsTheSubOrdersOfTheTickedItems)
{
    Query(1);
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRows().size() == 3; }));
    // Item 8 clicked in the (hidden) task panel, as the mouse gives it.
    CDTaskPanel* panel = m_report->GetTaskPanel();
    // The hidden panel is given a size and laid out by hand, because the click below needs valid
    // item rectangles.
    panel->SetSize(0, 0, 250, 400);
    panel->Reposition();
    auto click = [&] {
        for (const auto& group : panel->Groups())
            for (const auto& item : group->Items())
                if (item->GetID() == CGoodsReportFrame::kExportItemId) {
                    wxMouseEvent up(wxEVT_LEFT_UP);
                    // Item rectangles are in the panel's scrolled content, while a mouse event
                    // carries window coordinates, hence the conversion. The three extra pixels
                    // move the point off the item's edge.
                    up.SetPosition(panel->CalcScrolledPosition(item->Rect().GetPosition()) +
                                   wxPoint(3, 3));
                    up.SetEventObject(panel);
                    panel->ProcessWindowEvent(up);
                }
    };
    click();
    // Without a tick the click ends in a message and the export is not called.
    EXPECT_EQ(m_messages, Texts{L"请勾选要导出的记录"});
    EXPECT_TRUE(m_exported.empty());

    Tick(L"1001");
    Tick(L"1003");
    click();
    ASSERT_EQ(m_exported.size(), 1u);
    Texts oids = m_exported[0];
    std::sort(oids.begin(), oids.end());
    // 1001 has the sub-orders O1 and O2, as the next test shows, and 1003 adds O4. The export is
    // given sub-order ids, not item ids.
    EXPECT_EQ(oids, (Texts{L"O1", L"O2", L"O4"}));
}

TEST_F(GoodsReportFrameTest, TheMultiFunctionToolOffersTheExport)
{
    Query(1);
    ASSERT_TRUE(PumpUntil([&] { return Grid().GetCore().GetRows().size() == 3; }));
    wxToolBarToolBase* tool = m_report->GetListToolBar()->FindById(32809);
    ASSERT_NE(tool, nullptr);
    wxMenu* menu = tool->GetDropdownMenu();
    ASSERT_NE(menu, nullptr) << "the tool opens a menu";
    ASSERT_EQ(menu->GetMenuItemCount(), 1u);
    wxMenuItem* item = menu->FindItemByPosition(0);
    EXPECT_EQ(item->GetItemLabelText(), wxString::FromUTF8("导出商品记录"));
    // Sends the choice to the menu itself, so nothing has to pop up and wait for a user.
    const auto choose = [&] {
        wxCommandEvent chosen(wxEVT_MENU, item->GetId());
        chosen.SetEventObject(menu);
        menu->ProcessEvent(chosen);
    };
    choose();
    EXPECT_EQ(m_messages, Texts{L"请勾选要导出的记录"});
    Tick(L"1001");
    choose();
    // A single entry also shows that the first choice, made without a tick, exported nothing.
    ASSERT_EQ(m_exported.size(), 1u);
    Texts oids = m_exported[0];
    std::sort(oids.begin(), oids.end());
    EXPECT_EQ(oids, (Texts{L"O1", L"O2"}));
}

} // namespace
} // namespace daxtest
