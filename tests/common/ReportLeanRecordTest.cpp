// Records that keep their values once and make their cell items on demand:
// the texts read back exactly, changed items stay, record colours apply to
// every item made, and a long list sorts, ticks and filters as ever while
// it holds no items between populates.
#include "common/ReportLeanRecord.h"

#include "common/ReportCellTexts.h"
#include "common/ReportGridCore.h"
#include "tests/support/ReportTestRecords.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

using daxtest::LeanTextRecord;

TEST(ReportCellTexts, EveryTextReadsBackExactly)
{
    // Empty texts stand first and last to cover both ends of the storage. The lone surrogate has
    // no valid UTF-8 form, and 0x10FFFF is the highest Unicode code point.
    const std::vector<std::wstring> texts = {
        L"",
        L"T3021",
        L"浙江省 杭州市 西湖区 文三路 '8' 号",
        std::wstring(70000, L'长'), // past any 16-bit length
        std::wstring(L"lone \xD800 surrogate"),
        std::wstring(1, wchar_t(0x10FFFF)) + L"😀",
        L"",
    };
    std::vector<std::wstring_view> views(texts.begin(), texts.end());
    // The views point into texts, which stays unchanged while they are in use. The long text needs
    // 210,000 bytes in UTF-8, and the size limit below leaves 200 bytes for the rest; at four
    // bytes per character it would take 280,000.
    CReportCellTexts cells(views);
    ASSERT_EQ(cells.Count(), int(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells.Text(int(i)), texts[i]);
    }
    // An index before the first or past the last text reads as empty instead of failing.
    EXPECT_EQ(cells.Text(-1), L"");
    EXPECT_EQ(cells.Text(int(texts.size())), L"");
    // UTF-8: a Chinese character takes three bytes, not a wide character's four.
    EXPECT_LT(cells.BlockBytes(), 70000u * 3 + 200);

    // The new text differs in length from the old one, so the following texts are read again to
    // show that they were not shifted or overwritten.
    cells.SetText(2, L"改过的地址");
    EXPECT_EQ(cells.Text(2), L"改过的地址");
    EXPECT_EQ(cells.Text(3), texts[3]);
    EXPECT_EQ(cells.Text(4), texts[4]);
    EXPECT_EQ(CReportCellTexts().Count(), 0);
    EXPECT_EQ(CReportCellTexts().Text(0), L"");
}

TEST(ReportLeanRecord, ItemsAreMadeOnDemandAndLetGoUnlessChanged)
{
    LeanTextRecord record(L"k", {L"甲", L"乙", L"丙", L"12"}, 3);
    // The row number and the tick are members of the record and take indexes 0 and 1; the four
    // texts follow at 2 to 5, and index 6 gives null. Neither member counts as a made cell item.
    EXPECT_EQ(record.GetItemCount(), 2 + 4);
    EXPECT_EQ(record.GetItem(0), &record.m_rowNumber);
    EXPECT_EQ(record.GetItem(1), &record.m_tick);
    EXPECT_EQ(record.GetItem(6), nullptr);
    EXPECT_EQ(record.MadeCellItemCount(), 0);

    EXPECT_EQ(record.GetItem(2)->GetCaption(), L"甲");
    EXPECT_EQ(record.GetItem(2), record.GetItem(2)) << "one item while it lives";
    EXPECT_EQ(record.GetItem(5)->GetCaption(), L"12");
    // Only cells 2 and 5 have been asked for, and repeated calls for cell 2 returned the living
    // item, so the counter stands at 2.
    EXPECT_EQ(record.made, 2);
    EXPECT_EQ(record.MadeCellItemCount(), 2);

    static_cast<CXTPReportRecordItemText*>(record.GetItem(3))->SetValue(L"写过");
    // Releasing drops the unchanged items 2 and 5, so a pointer to such an item must not be used
    // after this call. Item 3 was the third one made and stays, as its new value exists nowhere
    // else.
    record.ReleaseCellItems();
    EXPECT_EQ(record.MadeCellItemCount(), 1) << "the changed item stays";
    EXPECT_EQ(record.GetItem(3)->GetCaption(), L"写过");
    EXPECT_EQ(record.GetItem(2)->GetCaption(), L"甲") << "made again, the same text";
    // Reading item 3 returned the kept one, while item 2 had to be made again: three makes before
    // the release and one after give 4.
    EXPECT_EQ(record.made, 4);

    // While the hold is on, a release is a no-op, which keeps the unchanged item 2 beside the
    // changed item 3. Lifting the hold drops nothing by itself; the next release does.
    record.HoldCellItems(true);
    record.ReleaseCellItems();
    EXPECT_EQ(record.MadeCellItemCount(), 2) << "held: nothing goes";
    record.HoldCellItems(false);
    record.ReleaseCellItems();
    EXPECT_EQ(record.MadeCellItemCount(), 1);
}

TEST(ReportLeanRecord, RecordColoursReachEveryItemWithoutKeepingIt)
{
    constexpr std::uint32_t kBlue = ReportRgb(0, 0, 255);
    constexpr std::uint32_t kSand = ReportRgb(205, 182, 141);
    LeanTextRecord record(L"k", {L"a", L"b", L"1"}, 2);
    // Made before the colour is set, so the colour has to reach an item that already exists as
    // well as those made later.
    CXTPReportRecordItem* before = record.GetItem(2);
    SetRecordTextColor(record, kBlue);
    EXPECT_EQ(before->GetTextColor(), kBlue) << "an item made before";
    EXPECT_EQ(record.m_rowNumber.GetTextColor(), kBlue);
    EXPECT_EQ(record.m_tick.GetTextColor(), kBlue);
    record.ReleaseCellItems();
    EXPECT_EQ(record.MadeCellItemCount(), 0) << "a record colour makes no item its own";
    SetRecordBackColor(record, kSand);
    // The release left no cell items, so each one is made here and must pick up both colours from
    // the record. Setting the background has not disturbed the text colour set earlier.
    for (int i = 2; i < record.GetItemCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record.GetItem(i)->GetTextColor(), kBlue);
        EXPECT_EQ(record.GetItem(i)->GetBackgroundColor(), kSand);
    }
    // Bold is set on the item itself, which makes it a change to keep. The later record colour
    // still reaches this item, so it ends up bold with the default text colour.
    record.GetItem(3)->SetBold(true);
    SetRecordTextColor(record, kReportColorDefault);
    record.ReleaseCellItems();
    EXPECT_EQ(record.MadeCellItemCount(), 1);
    EXPECT_TRUE(record.GetItem(3)->IsBold());
    EXPECT_EQ(record.GetItem(3)->GetTextColor(), kReportColorDefault);
}

// The filter and the sort read a kept text without making its item, and a
// cell changed in place by its new text.
TEST(ReportLeanRecord, FilterAndSortReadKeptTextsAndChangedItems)
{
    CReportGridCore grid;
    daxtest::AddStandardColumns(grid, {L"备注", L"件数"});
    const std::wstring surrogate(1, wchar_t(0xDC00));
    const std::wstring lone = L"a" + surrogate + L"b"; // kept wide
    // The grid owns the record; memo is a plain pointer to it, used below to change a cell and
    // count its items.
    auto* memo = static_cast<LeanTextRecord*>(grid.AddRecord(
        std::make_unique<LeanTextRecord>(L"memo", std::vector<std::wstring>{L"旧备注", L"1"}, 1)));
    grid.AddRecord(
        std::make_unique<LeanTextRecord>(L"wide", std::vector<std::wstring>{lone, L"2"}, 1));
    grid.AddRecord(std::make_unique<LeanTextRecord>(
        L"plain", std::vector<std::wstring>{L"中文备注", L"3"}, 1));
    // Changes the cell through its item, so the text given at construction is now out of date and
    // filter and sort must use the item's value.
    static_cast<CXTPReportRecordItemText*>(memo->GetItem(2))->SetValue(L"新写的");
    struct Case {
        std::wstring filter;
        // The old memo text finds nothing, since the changed item replaces it, and for the same
        // reason 备注 finds only the plain record. 文备 matches in the middle of 中文备注, so a hit
        // needn't start at the beginning of the text.
        std::vector<std::wstring> keys;
    } cases[] = {
        {L"新写", {L"memo"}},    {L"旧备注", {}},   {L"备注", {L"plain"}},
        {surrogate, {L"wide"}},  {lone, {L"wide"}}, {L"文备", {L"plain"}},
        {L"\x6587", {L"plain"}}, // 文 alone
    };
    for (const Case& c : cases) {
        // The case number comes from the element's address, so the loop variable must stay a
        // reference; a copy would not lie inside the array.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        grid.SetFilterText(c.filter);
        grid.Populate();
        EXPECT_EQ(daxtest::RowKeys(grid), c.keys);
    }
    // An empty filter lets all three records through again. The first characters decide the order:
    // U+0061, then U+4E2D, then U+65B0.
    grid.SetFilterText(L"");
    grid.SortOrder() = {{grid.GetColumn(2), true}};
    grid.Populate();
    // "a…" < "中…" < "新…" in ordinal order, the changed text deciding.
    EXPECT_EQ(daxtest::RowKeys(grid), (std::vector<std::wstring>{L"wide", L"plain", L"memo"}));
    EXPECT_EQ(memo->MadeCellItemCount(), 1) << "the changed item stays, the others went";
}

// A long list of lean records sorts by a text and a number column, groups,
// filters and ticks as the same list of whole records does, and keeps no
// item once a populate is over.
TEST(ReportLeanRecord, LongListBehavesAsWholeRecordsAndHoldsNoItems)
{
    constexpr int kRecords = 100000;
    // The whole records get plain pointers to these items, so the vector is declared ahead of the
    // grids: locals are destroyed in reverse order, and the grids go first.
    std::vector<std::unique_ptr<CXTPReportRecordItemNumber>> numbers; // outlive the records
    CReportGridCore lean;
    CReportGridCore whole;
    for (CReportGridCore* grid : {&lean, &whole})
        daxtest::AddStandardColumns(*grid, {L"买家", L"城市", L"件数"});
    std::vector<LeanTextRecord*> leanRecords;
    const wchar_t* cities[] = {L"杭州市", L"宁波市", L"温州市", L"嘉兴市"};
    for (int i = 0; i < kRecords; ++i) {
        // 997 is prime and doesn't divide 7919, so the buyers run through all 997 numbers in
        // scattered order: 0, 940, 883 and so on. The largest product, 99,999 * 7919, still fits a
        // 32-bit int. With about 100 records per buyer, the comparison also covers the order of
        // equal rows.
        const std::vector<std::wstring> texts = {L"买家" + std::to_wstring((i * 7919) % 997),
                                                 cities[i % 4], std::to_wstring(i % 13)};
        const std::wstring key = L"k" + std::to_wstring(i);
        auto record = std::make_unique<LeanTextRecord>(key, texts, 2);
        // The pointer is taken before the move, which leaves record empty.
        leanRecords.push_back(record.get());
        lean.AddRecord(std::move(record));
        // The whole record's number cell is a number item too.
        auto* plain = daxtest::AddTextRecord(whole, key, {texts[0], texts[1]});
        auto number = std::make_unique<CXTPReportRecordItemNumber>(double(i % 13));
        plain->AddItem(number.get());
        numbers.push_back(std::move(number));
    }
    // Column 1 is the tick, 2 the buyer, 3 the city and 4 the count. The text 买家99 is found in
    // buyer 99 and in buyers 990 to 996.
    struct Case {
        const char* name;
        int sortColumn;
        bool ascending;
        int groupColumn; ///< -1: none
        const wchar_t* filter;
    } cases[] = {
        {"by buyer", 2, true, -1, L""},
        {"by count descending", 4, false, -1, L""},
        {"grouped by city, by count", 4, true, 3, L""},
        {"filtered", 2, false, -1, L"买家99\r\n宁波"},
        {"ticked first", 1, false, -1, L""},
    };
    for (int i = 0; i < kRecords; i += 3)
        leanRecords[size_t(i)]->m_tick.SetChecked(true);
    // Ticks the same records as the loop above by reading the number back from the key: "k300"
    // gives 300, which is divisible by 3.
    for (const auto& record : whole.GetRecords())
        record->m_tick.SetChecked(std::stoi(record->m_key.substr(1)) % 3 == 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (CReportGridCore* grid : {&lean, &whole}) {
            // Sort, groups and filter are all set anew for each case, so nothing is left from the
            // case before, and they must be in place before Populate builds the rows.
            grid->SortOrder() = {{grid->GetColumn(c.sortColumn), c.ascending}};
            grid->GroupOrder().clear();
            if (c.groupColumn >= 0)
                grid->GroupOrder().push_back({grid->GetColumn(c.groupColumn), true});
            grid->SetFilterText(c.filter);
            grid->Populate();
        }
        EXPECT_EQ(daxtest::RowKeys(lean), daxtest::RowKeys(whole));
        // Counts records that still hold at least one cell item. No cell was changed, and the tick
        // is a member of the record, so the count must be zero even after sorting and filtering.
        int holding = 0;
        for (const LeanTextRecord* record : leanRecords)
            holding += record->MadeCellItemCount() > 0;
        EXPECT_EQ(holding, 0);
    }
    std::vector<std::wstring> leanTicked;
    std::vector<std::wstring> wholeTicked;
    // The last case left no filter and no groups, so both grids list every record when the ticks
    // are inverted.
    lean.CheckAllRows(kTickInvert);
    whole.CheckAllRows(kTickInvert);
    EXPECT_EQ(lean.GetCheckedRecordKeys(leanTicked), whole.GetCheckedRecordKeys(wholeTicked));
    EXPECT_EQ(leanTicked, wholeTicked);
}

} // namespace
