/*
 * Checks the path from the search form to the search record, and the area sets stored in the
 * system database that feed its province condition. BuildSearchParam turns the form's ticks, texts
 * and choices into a record, and asks a reader function for the names of the chosen area set. The
 * form tests replace that reader with a map, so they need no database. The store tests run against
 * a real database file and cover how sets are written, listed and deleted. PresetDates is tested
 * with fixed times in a fixed time zone.
 */
#include "search/SearchOptionForm.h"

#include "db/SystemDB.h"
#include "search/AreaSetStore.h"
#include "tests/db/DbTestSupport.h"

#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>

namespace daxtest {
namespace {

// Builds a reader over a copy of the map, so it stays valid after the argument is gone. An id that
// is not in the map gives a default result, which stands for a deleted set; a failed read has to
// be entered explicitly.
AreaSetStatesReader Sets(std::map<int, AreaSetStatesRead> sets)
{
    return [sets](int id) {
        auto found = sets.find(id);
        return found == sets.end() ? AreaSetStatesRead{} : found->second;
    };
}

// The common starting point, which each case changes in one or two places. It holds an unticked
// shop and a shop name with an apostrophe, so the filtering and quoting of shops are exercised
// too.
SearchOptionForm DefaultForm()
{
    SearchOptionForm form;
    form.shops = {{L"shopA", true}, {L"O'Neil", true}, {L"off", false}};
    form.tradeStatus = 2;
    form.printState = 9;
    form.refund = 2;
    form.timeColumn = 1;
    form.fromDate = form.toDate = L"2024-03-05";
    form.fromTime = L"00:00:00";
    form.toTime = L"23:59:59";
    form.pageNo = L"1";
    form.pageSize = L"2000";
    return form;
}

TEST(SearchOptionForm, FillsTheWaybillRecordFromTheForm)
{
    PrintExpressSearchParam param;
    // These two fields do not come from the form. They are set beforehand to prove that filling
    // the record leaves them alone.
    param.kind = 7;
    param.condition = L"keep";
    ASSERT_TRUE(BuildSearchParam(DefaultForm(), Sets({}), param));
    EXPECT_EQ(param.kind, 7);
    EXPECT_EQ(param.condition, L"keep");
    // Unticked shops are dropped, and the apostrophe is doubled because the text goes into SQL as
    // a quoted list.
    EXPECT_EQ(param.shops, L"'shopA','O''Neil'");
    EXPECT_EQ(param.status, 2);
    EXPECT_EQ(param.printState, 9);
    EXPECT_EQ(param.refund, 2);
    EXPECT_EQ(param.timeFrom, L"2024-03-05 00:00:00");
    EXPECT_EQ(param.timeTo, L"2024-03-05 23:59:59");
    EXPECT_EQ(param.pageNo, 1);
    EXPECT_EQ(param.pageSize, 2000);
    EXPECT_EQ(param.states, L"");
}

TEST(SearchOptionForm, TableOfFormStates)
{
    struct Case {
        const char* what;
        std::function<void(SearchOptionForm&)> change;
        std::function<void(const TradeSearchParam&)> check;
    };
    const Case cases[] = {
        {"no ticked shop searches every shop",
         [](SearchOptionForm& f) {
             for (auto& shop : f.shops)
                 shop.second = false;
         },
         [](const TradeSearchParam& p) { EXPECT_EQ(p.shops, L""); }},
        {"area set of two names each followed by a comma",
         [](SearchOptionForm& f) { f.areaSet = 3; },
         [](const TradeSearchParam& p) { EXPECT_EQ(p.states, L"'浙江省','O''Hare'"); }},
        {"deleted set: no province condition", [](SearchOptionForm& f) { f.areaSet = 4; },
         [](const TradeSearchParam& p) { EXPECT_EQ(p.states, L""); }},
        {"custom entry: no province condition", [](SearchOptionForm& f) { f.areaSet = -1; },
         [](const TradeSearchParam& p) { EXPECT_EQ(p.states, L""); }},
        {"empty from date leaves no lower bound", [](SearchOptionForm& f) { f.fromDate.clear(); },
         [](const TradeSearchParam& p) { EXPECT_EQ(p.timeFrom, L""); }},
        {"page texts",
         [](SearchOptionForm& f) {
             // A page text is read up to its first non-digit, so 12ab gives 12, and a text without
             // leading digits gives 0.
             f.pageNo = L"12ab";
             f.pageSize = L"x";
         },
         [](const TradeSearchParam& p) {
             EXPECT_EQ(p.pageNo, 12);
             EXPECT_EQ(p.pageSize, 0);
         }},
        {"out of range page does not wrap", [](SearchOptionForm& f) { f.pageNo = L"99999999999"; },
         [](const TradeSearchParam& p) { EXPECT_EQ(p.pageNo, INT_MAX); }},
        {"by goods and hidden",
         [](SearchOptionForm& f) {
             f.byTrade = false;
             f.showHidden = true;
         },
         [](const TradeSearchParam& p) {
             EXPECT_EQ(p.view, 1);
             EXPECT_EQ(p.showHidden, 1);
         }},
        {"defaults of the trade pane", [](SearchOptionForm&) {},
         [](const TradeSearchParam& p) {
             EXPECT_EQ(p.view, 0);
             EXPECT_EQ(p.showHidden, 0);
         }},
    };
    // Set 3 ends with a comma, which must not produce an empty name in the quoted list. Set 4 is
    // left out on purpose: it is the deleted set of the table.
    const auto sets = Sets({{3, {false, L"浙江省,O'Hare,"}}, {5, {false, L""}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchOptionForm form = DefaultForm();
        c.change(form);
        // A fresh record for each case, so no value can carry over from the case before.
        TradeSearchParam param;
        ASSERT_TRUE(BuildSearchParam(form, sets, param));
        c.check(param);
    }
}

TEST(SearchOptionForm, UnreadableSetSendsNoSearch)
{
    SearchOptionForm form = DefaultForm();
    form.areaSet = 3;
    TradeSearchParam param;
    // A failed read differs from a deleted set. The deleted one merely drops the province
    // condition, but after a failure such a search would cover more than the user asked for, so
    // the build returns false.
    EXPECT_FALSE(BuildSearchParam(form, Sets({{3, {true, std::nullopt}}}), param));
}

TEST(SearchOptionForm, PresetDates)
{
    // POSIX reverses the sign: CST-8 is eight hours ahead of UTC. The dates are local ones, so
    // without a fixed zone the results would depend on the machine.
    setenv("TZ", "CST-8", 1);
    tzset();
    // 2024-03-31 10:00 and 2024-03-30 10:00 in UTC+8.
    const TimeValue march31 = 1711850400;
    const TimeValue march30 = march31 - 86400;
    EXPECT_EQ(PresetDates(kPresetToday, march31),
              std::make_pair(std::wstring(L"2024-03-31"), std::wstring(L"2024-03-31")));
    EXPECT_EQ(PresetDates(kPresetWeek, march31).first, L"2024-03-24");
    // There is no 31 February, so the range starts on the last day of that month, the 29th in the
    // leap year 2024.
    EXPECT_EQ(PresetDates(kPresetMonth, march31).first, L"2024-02-29");
    EXPECT_EQ(PresetDates(kPresetMonth, march30).first, L"2024-02-29");
    // 29 days before 30 March is 1 March. Its range starts on 31 January, 30 days earlier, and not
    // on 1 February.
    EXPECT_EQ(PresetDates(kPresetMonth, march30 - 29 * 86400).first, L"2024-01-31");
    // Later tests in the same process must not inherit the zone; tzset makes the C library notice
    // the change.
    unsetenv("TZ");
    tzset();
}

// Opens a system database in the test folder. The base SetUp runs first because the path is built
// from its m_root.
class AreaSetStoreTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(OpenSystemDatabase(m_db, (m_root / "daxsystem.db").wstring()), 1);
    }
    CSystemDB m_db;
};

TEST_F(AreaSetStoreTest, SetsAreStoredAtOnceAndListedByPosition)
{
    ASSERT_TRUE(LoadAreaSets(m_db)->empty());
    // The set for position 2 is inserted first, so its place in the list below can come from the
    // position alone and not from the order of insertion.
    const int second = InsertAreaSet(m_db, L"江浙沪's", 2);
    const int first = InsertAreaSet(m_db, L"西北", 1);
    ASSERT_GT(second, 0);
    // BuildStatesText puts a comma after every name, the last one included; this is the stored
    // form that the form tests use as well.
    ASSERT_TRUE(SaveAreaSetStates(m_db, second, BuildStatesText({L"浙江省", L"上海"})));
    ASSERT_TRUE(RenameAreaSet(m_db, first, L"西北五省"));
    const auto sets = LoadAreaSets(m_db);
    ASSERT_EQ(sets->size(), 2u);
    EXPECT_EQ((*sets)[0].name, L"西北五省");
    EXPECT_EQ((*sets)[1].name, L"江浙沪's");
    EXPECT_EQ((*sets)[1].states, L"浙江省,上海,");
    EXPECT_EQ(ReadAreaSetStates(m_db, second).states, std::optional<std::wstring>(L"浙江省,上海,"));
    EXPECT_TRUE(DeleteAreaSet(m_db, second));
    // Reading a deleted set is no failure: it just has no states. Saving to it is one, since there
    // is no row left to update.
    const AreaSetStatesRead gone = ReadAreaSetStates(m_db, second);
    EXPECT_FALSE(gone.failed);
    EXPECT_FALSE(gone.states);
    EXPECT_FALSE(SaveAreaSetStates(m_db, second, L"x,"));
}

TEST_F(AreaSetStoreTest, ProvincesOfTheTopLevelInAreaOrder)
{
    // 北京 is inserted second but has the lower area_id, so it must be listed first. 杭州市 has another
    // type and a province as its parent, so it must not appear.
    ASSERT_GE(m_db.ExecDML("insert into areas(area_id,area_type,area_name,parent_id) values"
                           "(330000,2,'浙江省',1),(110000,2,'北京',1),(330100,3,'杭州市',330000);"),
              0);
    const auto provinces = LoadProvinces(m_db);
    ASSERT_EQ(provinces.size(), 2u);
    EXPECT_EQ(provinces[0].name, L"北京");
    EXPECT_EQ(provinces[1].areaId, 330000);
}

TEST(AreaSetStates, WholeNamesOnly)
{
    // A name must match a whole piece between commas. 江西 is the start of 江西省 and 蒙古 lies inside
    // 内蒙古自治区, so a plain substring search would wrongly accept both.
    const std::wstring states = L"内蒙古自治区,江西省,";
    EXPECT_TRUE(StatesHoldName(states, L"江西省"));
    EXPECT_TRUE(StatesHoldName(states, L"内蒙古自治区"));
    EXPECT_FALSE(StatesHoldName(states, L"江西"));
    EXPECT_FALSE(StatesHoldName(states, L"蒙古"));
    EXPECT_FALSE(StatesHoldName(L"", L"江西省"));
    EXPECT_EQ(QuotedStates(L"a,,b,"), L"'a','b'");
}

} // namespace
} // namespace daxtest
