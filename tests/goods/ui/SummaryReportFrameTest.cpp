/*
 * Opens summary report windows over a test trade database and checks what they show and what they
 * export. A window gets two SQL texts, one for the detail rows and one for the totals row, and
 * loads them through the event loop, so a test has to wait in Loaded or LoadedWithTotals before it
 * reads rows or exports. The fixture holds weak references to the windows, which lets TearDown
 * destroy those still alive before the database goes. Message texts and file choices are routed
 * into the tests through functions set on the window.
 */
#include "goods/ui/SummaryReportFrame.h"

#include "common/CommandIds.h"
#include "common/FilePath.h"
#include "common/TextConversion.h"
#include "goods/SummaryReportRecord.h"
#include "tests/db/TradeDBFolderTest.h"
#include "tests/goods/GoodsOrderFixture.h"
#include "tests/ui/UiTestPump.h"
#include "trades/OrderSummaryStatements.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DReportFooter.h"
#include "ui/DReportRows.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <wx/display.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

namespace daxtest {
namespace {

using namespace std::chrono_literals;

// Works on raw bytes so that the encoding itself is checked. A file without the FF FE mark, or one
// that cannot be opened, gives "(no mark)" and fails the comparison with a readable value.
std::wstring ReadUtf16(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.substr(0, 2) != "\xFF\xFE")
        return L"(no mark)";
    std::u16string units;
    // Starts behind the two mark bytes and takes the low byte first, so 09 00 becomes a tab. The
    // unsigned casts keep bytes from 0x80 up from sign-extending, and i + 1 leaves out an odd last
    // byte.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    return Utf16ToWide(units);
}

class SummaryReportFrameTest : public TradeDBFolderTest {
protected:
    void SetUp() override
    {
        TradeDBFolderTest::SetUp();
        ASSERT_TRUE(StoreGoodsOrderLines(m_db));
        // These four keys limit the summaries: their order counts add up to 4, while the plain
        // count over tradeorder in the express test gives 5.
        m_keys = BuildSummaryKeyList({L"O1", L"O2", L"O3", L"O4"});
    }
    void TearDown() override
    {
        // A weak reference turns null when its window is deleted, so a window that a test has
        // already closed is skipped.
        for (const wxWeakRef<wxFrame>& frame : m_frames)
            if (frame)
                frame->Destroy();
        // Destroy only queues a frame for deletion at idle time. The condition is never true, so
        // the loop runs for the full 30 ms and the windows are gone before the base class takes
        // down the database they point to.
        PumpUntil([] { return false; }, 30ms);
        TradeDBFolderTest::TearDown();
    }
    // The frame receives a plain pointer to m_db and a callback that captures the fixture, so it
    // must not outlive either. Registering it in m_frames is what ensures that.
    template <class Frame> Frame* Open(const std::wstring& detail, const std::wstring& totals)
    {
        auto* frame = new Frame(detail, totals);
        EXPECT_TRUE(frame->CreateWindow(&m_db));
        frame->SetMessageFunction(
            [this](const wxString& text) { m_messages.push_back(text.ToStdWstring()); });
        frame->Show();
        m_frames.emplace_back(frame);
        return frame;
    }
    static CDReportCtrlBase& Grid(CSummaryReportFrame* frame)
    {
        return frame->GetView()->GetReportCtrl();
    }
    // The row count alone could match while the grid is still being filled, so the rows window
    // must also be unfrozen. The count is exact: surplus rows fail as well.
    static bool Loaded(CSummaryReportFrame* frame, size_t rows)
    {
        return PumpUntil([&] {
            return Grid(frame).GetCore().GetRecords().size() == rows &&
                   !Grid(frame).GetRowsWindow()->IsFrozen();
        });
    }
    // Detail rows and totals arrive separately, so the footer needs its own wait. A report that
    // shows no footer must use Loaded instead.
    static bool LoadedWithTotals(CSummaryReportFrame* frame, size_t rows)
    {
        return Loaded(frame, rows) && PumpUntil([&] { return Grid(frame).IsFooterRowsShown(); });
    }

    std::wstring m_keys;
    std::vector<wxWeakRef<wxFrame>> m_frames;
    std::vector<std::wstring> m_messages;
};

TEST_F(SummaryReportFrameTest, OpensLoadsGroupsAndShowsTheTotalsFooter)
{
    auto* frame =
        Open<CSummaryReportFrame>(BuildOrderSummaryStatement(OrderSummaryCommand::ByNumIid, m_keys),
                                  BuildOrderSummaryTotalsStatement(m_keys));
    EXPECT_EQ(frame->GetTitle(), wxString::FromUTF8("报表显示窗口"));
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // Three quarters of the first display in whole pixels: 1920 x 1080 gives 1440 x 810.
    EXPECT_EQ(frame->GetSize(), wxSize(screen.GetWidth() * 3 / 4, screen.GetHeight() * 3 / 4));
    wxToolBar* toolBar = frame->GetToolBar();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->GetName(), wxString::FromUTF8("报表操作"));
    EXPECT_EQ(toolBar->FindById(WxIdOfCommand(32897))->GetLabel(), wxString::FromUTF8("打印报表"));
    EXPECT_EQ(toolBar->FindById(WxIdOfCommand(32898))->GetLabel(), wxString::FromUTF8("导出报表"));

    CDReportCtrlBase& grid = Grid(frame);
    EXPECT_FALSE(grid.IsTickColumnOn());
    EXPECT_EQ(grid.GetLayoutId(), 11);
    // The extra one is column 0, which stands before the eight summary columns, so their captions
    // have indexes 1 to 8.
    ASSERT_EQ(grid.GetCore().GetColumnCount(), 1 + 8);
    EXPECT_EQ(grid.GetCore().GetColumn(1)->GetCaption(), L"分类标题");
    EXPECT_EQ(grid.GetCore().GetColumn(8)->GetCaption(), L"调整额");
    // This check has to come before anything pumps events, since pumping is what lets the rows in.
    EXPECT_TRUE(grid.GetCore().GetRecords().empty()) << "rows come 200 ms after opening";

    ASSERT_TRUE(Loaded(frame, 3));
    ASSERT_TRUE(PumpUntil([&] { return grid.IsFooterRowsShown(); })) << "the totals come beside";
    EXPECT_TRUE(grid.GetFooter()->IsShown());
    ASSERT_EQ(grid.GetCore().GetFooterRecords().size(), 1u);
    auto* totals = dynamic_cast<CSummaryReportRecord*>(grid.GetCore().GetFooterRecords()[0].get());
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(totals->m_caption.GetValue(), L"总计");
    EXPECT_EQ(totals->m_sales.GetCaption(), L"\uFFE5129.50");
    EXPECT_EQ(totals->m_quantity.GetCaption(), L"8");
    for (const auto& record : grid.GetCore().GetRecords()) {
        if (record->m_key == L"1001") {
            auto* cup = static_cast<CSummaryReportRecord*>(record.get());
            EXPECT_EQ(cup->m_price.GetCaption(), L"\uFFE512.50");
            EXPECT_EQ(cup->m_orders.GetCaption(), L"2");
        }
    }
}

TEST_F(SummaryReportFrameTest, ExportWritesRowsInLoadOrderThenTotalsAndTellsAFailure)
{
    auto* frame = Open<CSummaryReportFrame>(
        BuildOrderSummaryStatement(OrderSummaryCommand::ByOuterIid, m_keys), // CUP-R, POT, SPOON
        BuildOrderSummaryTotalsStatement(m_keys));
    ASSERT_TRUE(LoadedWithTotals(frame, 3));
    // Sorting the grid does not reorder the file.
    CDReportCtrlBase& grid = Grid(frame);
    // The piece counts in load order are 3, 1, 4. Sorting them either way changes that order, so
    // an export that followed the grid would be noticed.
    grid.GetCore().SortByColumn(grid.GetCore().GetColumn(3)); // 件数
    grid.Populate();
    const auto file = m_root / "导出 卖家's 汇总.csv";
    wxString askedTitle, askedFilter;
    frame->SetFileFunction([&](const wxString& title, const wxString& filter, const wxString&) {
        askedTitle = title;
        askedFilter = filter;
        return wxString(WidePath(file));
    });
    // Sends the click through the toolbar's event handler and not straight to ExportWithDialog, so
    // the command binding is tested too. ProcessEvent returns after the handler has run, so the
    // file can be read at once.
    wxCommandEvent click(wxEVT_TOOL, WxIdOfCommand(CSummaryReportFrame::kExportCommand));
    frame->GetToolBar()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(askedTitle, wxString::FromUTF8("导出报表"));
    EXPECT_EQ(askedFilter, wxString::FromUTF8("csv文件(*.csv)|*.csv|所有文件(*.*)|*.*"));
    // A tab follows each field, the last one included, before the line break. The totals line
    // leaves the keyword and the unit price empty.
    EXPECT_EQ(ReadUtf16(file),
              L"分类标题\t分类关键词\t商品件数\t单价\t订单数量\t销售额\t优惠额\t手工调整金额\t\r\n"
              L"红色杯子\tCUP-R\t3\t12.50\t2\t37.50\t2.00\t1.00\t\r\n"
              L"茶壶\tPOT\t1\t80.00\t1\t80.00\t1.00\t0.50\t\r\n"
              L"木勺\tSPOON\t4\t3.00\t1\t12.00\t1.00\t0.50\t\r\n"
              L"总计\t\t8\t\t4\t129.50\t4.00\t2.00\t\r\n");
    EXPECT_TRUE(m_messages.empty());

    // The folder "no" does not exist, so the file cannot be created and exactly one message must
    // name the path.
    const auto missing = m_root / "no" / "such.csv";
    frame->SetFileFunction([&](const wxString&, const wxString&, const wxString&) {
        return wxString(missing.wstring());
    });
    frame->ExportWithDialog();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], L"无法创建文件" + missing.wstring());
}

TEST_F(SummaryReportFrameTest, ExpressSummaryHasThreeColumnsAndItsOwnTotals)
{
    // The totals statement has no where clause and counts 5, against 4 in the only detail row. A
    // footer summed from the rows would therefore be wrong.
    auto* frame =
        Open<CSummaryExpressReportFrame>(L"select '圆通速递','YTO',count(oid) from tradeorder "
                                         L"where status='WAIT_SELLER_SEND_GOODS';",
                                         L"select count(oid) from tradeorder;");
    ASSERT_TRUE(LoadedWithTotals(frame, 1));
    CDReportCtrlBase& grid = Grid(frame);
    EXPECT_EQ(grid.GetLayoutId(), 12);
    EXPECT_EQ(grid.GetCore().GetColumnCount(), 1 + 3);
    EXPECT_EQ(grid.GetCore().GetColumn(3)->GetCaption(), L"件数");
    const auto file = m_root / "express.csv";
    EXPECT_EQ(frame->ExportCsv(file.wstring()), 1);
    EXPECT_EQ(ReadUtf16(file), L"名称\t编码\t件数\t\r\n圆通速递\tYTO\t4\t\r\n总计\t\t5\t\r\n");
}

TEST_F(SummaryReportFrameTest, EmptyTotalsGiveNoFooterAndClosingDestroysTheWindow)
{
    auto* frame = Open<CSummaryReportFrame>(
        BuildOrderSummaryStatement(OrderSummaryCommand::ByNumIid, m_keys), L"");
    ASSERT_TRUE(Loaded(frame, 3));
    EXPECT_FALSE(Grid(frame).IsFooterRowsShown());
    EXPECT_TRUE(Grid(frame).GetCore().GetFooterRecords().empty());
    // Closing deletes the frame later, from the event loop. The weak reference shows when that has
    // happened without touching the dead window.
    wxWeakRef<wxFrame> weak(frame);
    frame->Close();
    EXPECT_TRUE(PumpUntil([&] { return !weak; }));
}

TEST_F(SummaryReportFrameTest, OpenSummaryReportShowsAWindowOverTheProgramsDatabase)
{
    // The statement selects constants for all eight columns and needs no table. No database is
    // passed in, and since Open is bypassed too, the window must be added to m_frames by hand for
    // TearDown.
    CSummaryReportFrame* frame = OpenSummaryReport(L"select 'a','b',1,2.0,1,2.0,0,0;", L"");
    ASSERT_NE(frame, nullptr);
    m_frames.emplace_back(frame);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetDetailSql(), L"select 'a','b',1,2.0,1,2.0,0,0;");
    CSummaryReportFrame* express = OpenSummaryExpressReport(L"select 'a','b',1;", L"");
    // The function returns the base type, so only the cast shows that the express variant was
    // created.
    ASSERT_NE(dynamic_cast<CSummaryExpressReportFrame*>(express), nullptr);
    m_frames.emplace_back(express);
}

} // namespace
} // namespace daxtest
