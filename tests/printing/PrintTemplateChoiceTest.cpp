/*
 * Checks how a print template is offered and preselected. The first fixture runs its tests once
 * for each of the two template tables, with rows added through the shared helper and read back by
 * the count and load functions. The index functions are then tried on plain lists without a
 * database, by id and by name. The last fixture follows the default express template through
 * userconfig, where triggers count the writes, so an unneeded rewrite shows up as well as a wrong
 * value.
 */
#include "printing/PrintTemplateChoice.h"

#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"
#include "tests/printing/PrintTemplateChoiceFixture.h"

#include <gtest/gtest.h>

namespace {

using daxtest::AddChoiceTemplate;

// GetParam() names the table under test; Add and TableName both follow it, so a test body holds
// for either table unchanged.
class PrintTemplateChoiceTest : public daxtest::DatabaseFolderTest,
                                public ::testing::WithParamInterface<PrintTemplateTable> {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    }
    // A failed insert is reported here but does not stop the test, since a function that returns a
    // value cannot use ASSERT.
    int Add(const std::wstring& name, int position, int state)
    {
        const int id = AddChoiceTemplate(m_db, GetParam(), name, position, state);
        EXPECT_GT(id, 0);
        return id;
    }
    const char* TableName() const
    {
        return GetParam() == PrintTemplateTable::Express ? "custom_express_print_templates"
                                                         : "custom_exchange_print_templates";
    }
    CUserTradeDB m_db;
};

TEST_P(PrintTemplateChoiceTest, OffersOnlyEnabledTemplatesByPosition)
{
    std::vector<PrintTemplateChoiceRow> rows;
    EXPECT_EQ(CountEnabledPrintTemplates(m_db, GetParam()), 0) << "empty table";
    // An empty table is a successful load with no rows; the return value is what separates it from
    // a failed one.
    EXPECT_TRUE(LoadEnabledPrintTemplates(m_db, GetParam(), rows));
    EXPECT_TRUE(rows.empty());

    // Positions are added as 9, 1, 2, 5, so sorting by id would give another order than 2, 5, 9.
    // The row at position 1 would come first, but its state is 0 and it must be left out.
    const int late = Add(L"后'模板", 9, 1);
    Add(L"未配置", 1, 0);
    const int early = Add(L"先", 2, 1);
    const int middle = Add(L"中 ①", 5, 1);
    EXPECT_EQ(CountEnabledPrintTemplates(m_db, GetParam()), 3);
    ASSERT_TRUE(LoadEnabledPrintTemplates(m_db, GetParam(), rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, early);
    EXPECT_EQ(rows[0].name, L"先");
    EXPECT_EQ(rows[1].id, middle);
    EXPECT_EQ(rows[1].name, L"中 ①");
    EXPECT_EQ(rows[2].id, late);
    EXPECT_EQ(rows[2].name, L"后'模板") << "apostrophe kept";
}

TEST_P(PrintTemplateChoiceTest, AFailingTableReadsAsUnknownNotAsEmpty)
{
    Add(L"甲", 1, 1);
    ASSERT_GE(m_db.ExecDML(std::string("drop table ") + TableName() + ";"), 0);
    // The list starts with a leftover entry to show that a failed load empties it, so a caller
    // can't go on offering old templates.
    std::vector<PrintTemplateChoiceRow> rows{{1, L"留下"}};
    daxtest::LogCapture log;
    EXPECT_EQ(CountEnabledPrintTemplates(m_db, GetParam()), -1);
    EXPECT_FALSE(LoadEnabledPrintTemplates(m_db, GetParam(), rows));
    EXPECT_TRUE(rows.empty());
}

TEST_P(PrintTemplateChoiceTest, OpensTheTradeDatabaseWhenItIsClosed)
{
    Add(L"甲", 1, 1);
    // A second object that was not opened finds the row added through m_db. The count opens it on
    // demand and leaves it open.
    CUserTradeDB closed;
    EXPECT_EQ(CountEnabledPrintTemplates(closed, GetParam()), 1);
    EXPECT_TRUE(closed.IsOpened());
}

INSTANTIATE_TEST_SUITE_P(BothTables, PrintTemplateChoiceTest,
                         ::testing::Values(PrintTemplateTable::Express,
                                           PrintTemplateTable::Exchange),
                         [](const auto& info) {
                             return info.param == PrintTemplateTable::Express ? "Express"
                                                                              : "Exchange";
                         });

TEST(PrintTemplateChoiceIndex, KeepsTheRememberedEntryElseTakesTheFirst)
{
    // The ids are unsorted, so an index can't be mistaken for an id. One name stands at indexes 1
    // and 3, and the entry at index 4 has an empty name.
    const std::vector<PrintTemplateChoiceRow> rows{
        {7, L"甲"}, {3, L"同名"}, {9, L"乙"}, {4, L"同名"}, {5, L""}};
    struct Case {
        const char* note;
        int id;
        int byId;
    } idCases[] = {
        {"remembered id present", 9, 2},
        {"remembered id gone (deleted or disabled)", 8, 0},
        {"no stored default", -1, 0},
    };
    for (const Case& c : idCases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ChoiceIndexForId(rows, c.id), c.byId);
    }
    // The optional keeps two cases apart: no selection gives index 0, while a selected empty name
    // is searched for and found at index 4.
    struct NameCase {
        const char* note;
        std::optional<std::wstring> name;
        int byName;
    } nameCases[] = {
        {"remembered name present", L"乙", 2},
        {"two templates of one name: the first", L"同名", 1},
        {"remembered name gone", L"丙", 0},
        {"nothing was selected, even with an empty-named template", std::nullopt, 0},
        {"an empty name that was selected", L"", 4},
    };
    for (const NameCase& c : nameCases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(ChoiceIndexForName(rows, c.name), c.byName);
    }
    // Index 0 is the fallback only while there is an entry to take; with an empty list it would
    // point past the end.
    EXPECT_EQ(ChoiceIndexForId({}, 7), -1) << "empty list: nothing selected";
    EXPECT_EQ(ChoiceIndexForName({}, L"甲"), -1);
}

class DefaultExpressTemplateTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        // The counters are set up after the database is open, so whatever opening writes to
        // userconfig is not counted.
        ASSERT_TRUE(daxtest::CountUserconfigWrites(m_db));
    }
    std::vector<std::string> Rows(const std::string& sql) { return daxtest::JoinedRows(m_db, sql); }
    int Writes() { return daxtest::UserconfigWrites(m_db); }
    CUserTradeDB m_db;
};

TEST_F(DefaultExpressTemplateTest, IsOneUserconfigRowWrittenOnlyWhenItChanges)
{
    EXPECT_EQ(LoadDefaultExpressTemplateId(m_db), -1) << "none stored";

    StoreDefaultExpressTemplateId(m_db, 12);
    EXPECT_EQ(LoadDefaultExpressTemplateId(m_db), 12);
    // The template id sits in ivalue under user key 3, and the text value stays empty.
    EXPECT_EQ(Rows("select username,userkey,value,ivalue from userconfig;"),
              std::vector<std::string>{"_orv_default_expresstempateid|3||12"});
    EXPECT_EQ(Writes(), 1);

    StoreDefaultExpressTemplateId(m_db, 12);
    EXPECT_EQ(Writes(), 1) << "the same template again: the row is not rewritten";

    StoreDefaultExpressTemplateId(m_db, 40);
    EXPECT_EQ(LoadDefaultExpressTemplateId(m_db), 40);
    EXPECT_EQ(Writes(), 2);
    // Changing 12 to 40 updates the existing row; a second row would leave two defaults to choose
    // from.
    EXPECT_EQ(Rows("select count(*) from userconfig;"), std::vector<std::string>{"1"});
}

TEST_F(DefaultExpressTemplateTest, OtherSettingsOfTheTableAreNotTheDefault)
{
    // Each row matches half of the key: the right name with user key 2, then user key 3 with
    // another name. Both halves must match before a row counts as the default.
    m_db.SetUserConfig(L"_orv_default_expresstempateid", 2, L"", 5);
    m_db.SetUserConfig(L"店铺", 3, L"", 6);
    EXPECT_EQ(LoadDefaultExpressTemplateId(m_db), -1);
}

} // namespace
