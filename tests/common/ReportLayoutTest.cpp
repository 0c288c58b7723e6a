/*
 * Checks that a grid's column widths, visibility, order, sorting, grouping and view flags survive
 * being captured, written as XML, read back and applied to another grid. Reading gives an empty
 * result for a document it can't use, so the tests check that result before dereferencing it;
 * applying returns false when no saved column fits the grid. A saved column fits only when both
 * its item index and its caption agree with the grid's. The same layouts also go through files
 * whose names are built from a folder and two numbers.
 */
#include "common/ReportLayout.h"

#include "tests/support/ReportTestRecords.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using daxtest::AddStandardColumns;

// A non-zero second argument wins and gives the "dreportctrl" name, so (15, 3) ends in 15 and the
// 3 is ignored. Only when it is 0 does the third argument name the file, under the "reportctrl"
// prefix.
TEST(ReportLayoutFile, NamesByLayoutIdElseInstance)
{
    fs::path folder = "/opt/dax";
    EXPECT_EQ(ReportLayoutFilePath(folder, 5, 1), "/opt/dax/reportstate/dreportctrl5.xml");
    EXPECT_EQ(ReportLayoutFilePath(folder, 0, 3), "/opt/dax/reportstate/reportctrl3.xml");
    EXPECT_EQ(ReportLayoutFilePath(folder, 15, 3), "/opt/dax/reportstate/dreportctrl15.xml");
}

class ReportLayoutTest : public testing::Test {
protected:
    // Columns 0 and 1 are the row-number and tick columns with empty captions, so the three
    // captions land on items 2 to 4. Each TEST_F gets a new fixture object, so changes to the grid
    // don't carry over between tests.
    void SetUp() override { AddStandardColumns(grid, {L"订单号", L"买家", L"金额"}); }
    CReportGridCore grid;
};

TEST_F(ReportLayoutTest, RoundTripThroughXml)
{
    grid.GetColumn(3)->SetWidth(140);
    grid.GetColumn(4)->SetVisible(false);
    // The list is indexed by screen slot and holds item indexes: slot 2 shows item 4, and items 2
    // and 3 move one slot right.
    grid.SetDisplayOrder({0, 1, 4, 2, 3});
    grid.SortOrder().push_back({grid.GetColumn(2), false});
    grid.GroupOrder().push_back({grid.GetColumn(3), true});
    grid.ShowGroupBox(true);
    grid.SetMultilineView(true);
    std::string xml = WriteReportLayoutXml(CaptureReportLayout(grid));
    EXPECT_NE(xml.find("<ReportControl>"), std::string::npos);
    EXPECT_NE(xml.find("<Others MultilineView=\"1\"/>"), std::string::npos);

    CReportGridCore fresh;
    AddStandardColumns(fresh, {L"订单号", L"买家", L"金额"});
    auto layout = ReadReportLayoutXml(xml);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->multilineView);
    ASSERT_TRUE(ApplyReportLayout(fresh, *layout));
    EXPECT_EQ(fresh.GetColumn(3)->GetWidth(), 140);
    EXPECT_FALSE(fresh.GetColumn(4)->IsVisible());
    EXPECT_EQ(fresh.GetDisplayOrder(), (std::vector<int>{0, 1, 4, 2, 3}));
    ASSERT_EQ(fresh.SortOrder().size(), 1u);
    // Sort entries hold column pointers. Comparing with fresh's own column proves that the saved
    // index was resolved in the target grid, not carried over from the source.
    EXPECT_EQ(fresh.SortOrder()[0].column, fresh.GetColumn(2));
    EXPECT_FALSE(fresh.SortOrder()[0].ascending);
    ASSERT_EQ(fresh.GroupOrder().size(), 1u);
    EXPECT_EQ(fresh.GroupOrder()[0].column, fresh.GetColumn(3));
    EXPECT_TRUE(fresh.IsGroupBoxVisible());
}

TEST_F(ReportLayoutTest, BadDocumentsAreRejected)
{
    // The last case has a matching root and balanced tags, and is rejected because "&bad;" is not
    // an entity that XML defines.
    const char* cases[] = {
        "",                                                           // empty file
        "<ReportControl><Columns>",                                   // truncated
        "<OtherControl><Others MultilineView=\"1\"/></OtherControl>", // another root
        "not xml at all",
        "<ReportControl><Column ItemIndex=\"2\" Caption=\"&bad;\"/></ReportControl>",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(ReadReportLayoutXml(xml));
    }
}

TEST_F(ReportLayoutTest, StaleLayoutAppliesOnlyWhatMatches)
{
    // Item 3 renamed since the file was written, item 9 gone; item 4 missing
    // from the file; junk attributes are tolerated.
    const char* xml = R"(<ReportControl>
  <Columns>
    <Column ItemIndex="2" Caption="订单号" Width="99" Visible="0" Order="4"/>
    <Column ItemIndex="3" Caption="旧名" Width="77" Visible="0" Order="0"/>
    <Column ItemIndex="9" Caption="已删" Width="55" Order="1"/>
    <Column ItemIndex="x" Caption="订单号"/>
    <Column ItemIndex="0" Caption="" Width="-5" Order="5"/>
  </Columns>
  <SortOrder><Column ItemIndex="9"/><Column ItemIndex="3"/><Column ItemIndex="2" Ascending="0"/></SortOrder>
  <GroupOrder><Column ItemIndex="2"/><Column ItemIndex="2"/></GroupOrder>
  <Others MultilineView="yes"/>
</ReportControl>)";
    // The entry with ItemIndex "x" doesn't make the whole document unreadable, and although its
    // caption equals column 2's, the values saved for column 2 still apply.
    auto layout = ReadReportLayoutXml(xml);
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->multilineView); // unreadable value: the default
    // Of the saved columns only 0 and 2 match, and they hold slots 0 and 2. Their saved orders are
    // 5 and 4, so item 2 takes slot 0 and item 0 takes slot 2.
    ASSERT_TRUE(ApplyReportLayout(grid, *layout));
    EXPECT_EQ(grid.GetColumn(2)->GetWidth(), 99);
    EXPECT_FALSE(grid.GetColumn(2)->IsVisible());
    EXPECT_EQ(grid.GetColumn(3)->GetWidth(), 80); // caption differs: left alone
    EXPECT_TRUE(grid.GetColumn(3)->IsVisible());
    EXPECT_EQ(grid.GetColumn(0)->GetWidth(), 0); // negative width clamped
    // Matched columns 0 and 2 swap slots by their saved order; the rest stay.
    EXPECT_EQ(grid.GetDisplayOrder(), (std::vector<int>{2, 1, 0, 3, 4}));
    // Sort entries carry no caption of their own, yet item 3 is dropped along with the absent item
    // 9, because its column entry failed the caption check. Item 2 is left, descending.
    ASSERT_EQ(grid.SortOrder().size(), 1u);
    EXPECT_EQ(grid.SortOrder()[0].column, grid.GetColumn(2));
    // The file names item 2 twice for grouping; the repeat is dropped so a column groups once.
    EXPECT_EQ(grid.GroupOrder().size(), 1u);
}

TEST_F(ReportLayoutTest, LayoutOfAnotherGridChangesNothing)
{
    CReportGridCore other;
    AddStandardColumns(other, {L"批次号", L"模板"});
    other.GetColumn(2)->SetWidth(300);
    other.SortOrder().push_back({other.GetColumn(2), true});
    // Row-number and tick columns have empty captions in every grid; the file
    // still matches through them, so their state is applied, nothing more.
    ReportLayout layout = CaptureReportLayout(other);
    // Removing the two leading entries leaves only columns whose captions differ from this grid's,
    // so apply must return false and leave even the sort order untouched.
    layout.columns.erase(layout.columns.begin(), layout.columns.begin() + 2);
    EXPECT_FALSE(ApplyReportLayout(grid, layout));
    EXPECT_EQ(grid.GetColumn(2)->GetWidth(), 80);
    EXPECT_TRUE(grid.SortOrder().empty());
}

TEST_F(ReportLayoutTest, FileSaveReplacesAndLoadReads)
{
    fs::path dir = daxtest::MakeTempDir("layout");
    fs::path path = ReportLayoutFilePath(dir, 5, 1);
    EXPECT_FALSE(LoadReportLayoutFile(path));
    // Saving doesn't create the reportstate folder; it fails until the caller has made it.
    EXPECT_FALSE(SaveReportLayoutFile(path, CaptureReportLayout(grid))); // no folder yet
    fs::create_directories(path.parent_path());
    grid.ShowGroupBox(true);
    ASSERT_TRUE(SaveReportLayoutFile(path, CaptureReportLayout(grid)));
    // The second save differs from the first only in this flag, so reading back false shows that
    // the existing file was replaced.
    grid.ShowGroupBox(false);
    ASSERT_TRUE(SaveReportLayoutFile(path, CaptureReportLayout(grid)));
    auto loaded = LoadReportLayoutFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->groupBoxVisible);
    EXPECT_EQ(loaded->columns.size(), 5u);
    EXPECT_FALSE(fs::exists(path.string() + ".tmp"));
    fs::remove_all(dir);
}

TEST_F(ReportLayoutTest, MangledDocumentsNeverCrash)
{
    std::string xml = WriteReportLayoutXml(CaptureReportLayout(grid));
    // A fixed seed makes the same damage on every run. It lives outside the loop, so each round
    // continues the sequence, and unsigned arithmetic lets the multiplication wrap with defined
    // behaviour.
    unsigned seed = 12345;
    for (int round = 0; round < 300; ++round) {
        // Each round damages a new copy, so at most four bytes differ from the good document and
        // some results may still parse.
        std::string mangled = xml;
        for (int i = 0; i < 4; ++i) {
            seed = seed * 1103515245 + 12345;
            mangled[(seed >> 8) % mangled.size()] = char(seed >> 20);
        }
        auto layout = ReadReportLayoutXml(mangled);
        if (layout) {
            CReportGridCore target;
            AddStandardColumns(target, {L"订单号", L"买家", L"金额"});
            ApplyReportLayout(target, *layout);
            // Whatever was read, the display order must still have one slot for each of the five
            // columns.
            EXPECT_EQ(target.GetDisplayOrder().size(), 5u);
        }
    }
}

} // namespace
