/*
 * Exercises creating, saving, listing, renaming and deleting exchange print templates against a
 * test database. Rows are read back both through the loader and with plain SQL, so a mistake
 * shared by saving and loading still shows. Writes report success, a number (the new id or the
 * rows changed) and an error text; reaching no row counts as success with the number 0. The last
 * test works on files instead: the element file that belongs to a deleted template.
 */
#include "printing/ExchangePrintTemplate.h"

#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "printing/TemplateElementFile.h"
#include "tests/db/DbTestSupport.h"

#include <fstream>

namespace {

class ExchangePrintTemplateTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    }
    std::vector<std::string> Rows(const std::string& sql) { return daxtest::JoinedRows(m_db, sql); }
    // Returns the new row's id. A failed insert is recorded without ending the test, so a test
    // that depends on a valid id must assert it itself.
    int Insert(const std::wstring& name, int position)
    {
        const ExchangeTemplateWrite write = InsertExchangeTemplate(m_db, name, position);
        EXPECT_TRUE(write.ok) << WideToUtf8A(write.error);
        return write.value;
    }
    CUserTradeDB m_db;
};

// Holds values that break careless quoting or conversion: quotes, markup, SQL text, a character
// outside the basic plane and a negative offset. It does not set state, so saving has to work out
// completeness.
_tag_ExchangePrintTemplate Filled(int id)
{
    _tag_ExchangePrintTemplate t;
    t.id = id;
    t.name = L"ignored on save";
    t.page_width = 100;
    t.page_height = 180;
    t.client_left = -3;
    t.client_top = 2;
    t.printer_name = L"打印机 O'Neil";
    t.picfilename = L"/tmp/背景 'a'.jpg";
    t.printpic = 1;
    t.sender_provice = L"浙江省";
    t.sender_city = L"杭州市";
    t.sender_district = L"西湖区";
    t.sender_town = L"古荡";
    t.sender_mobile = L"13800000000";
    t.sender_name = L"O'Brien &<> 𠀀";
    t.sender_address = L"文一路'); drop table x;--";
    t.service_info = L"<s/>";
    t.print_trade_info = L"<p/>";
    t.print_trade_keys = 0x10 | 0x80 | 0x80000;
    t.print_splitchar = L";";
    t.express_name = L"德邦";
    t.cp_code = L"DBL";
    t.template_expand = L"{}";
    return t;
}

} // namespace

TEST_F(ExchangePrintTemplateTest, NewTemplateIsStoredWithItsDefaultsAndLoadsBackSo)
{
    const int id = Insert(L"德邦'模板", 4);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Rows("select state,name,position,page_width,page_height,printpic,print_trade_keys,"
                   "sender_phone,print_splitchar from custom_exchange_print_templates"),
              (std::vector<std::string>{"0|德邦'模板|4|300|600|1|0||"}));

    _tag_ExchangePrintTemplate loaded;
    ASSERT_TRUE(LoadExchangePrintTemplate(m_db, id, loaded));
    // The stored defaults must match the record that NewExchangeTemplateRecord builds in memory.
    // The two differ only in the id, which is known after the insert.
    _tag_ExchangePrintTemplate expected = NewExchangeTemplateRecord(L"德邦'模板");
    expected.id = id;
    EXPECT_EQ(loaded, expected);
}

TEST_F(ExchangePrintTemplateTest, SavedTextsComeBackUnchangedAndNameStaysTheRows)
{
    const int id = Insert(L"模板", 1);
    _tag_ExchangePrintTemplate saved = Filled(id);
    const ExchangeTemplateWrite write = SaveExchangePrintTemplate(m_db, saved);
    EXPECT_TRUE(write.ok);
    EXPECT_EQ(write.value, 1);
    EXPECT_EQ(saved.state, 1) << "printer and both sizes make it complete";

    _tag_ExchangePrintTemplate loaded;
    ASSERT_TRUE(LoadExchangePrintTemplate(m_db, id, loaded));
    // Copied after the save, because saving also updates state in the caller's record. Only the
    // name differs, since saving does not write it.
    _tag_ExchangePrintTemplate expected = saved;
    expected.name = L"模板";
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(Rows("select count(*) from sqlite_master where name='x'"),
              (std::vector<std::string>{"0"}));
}

TEST_F(ExchangePrintTemplateTest, StateTurnsCompleteOnceAndNeverBack)
{
    const struct {
        const char* note;
        int state;
        const wchar_t* printer;
        int width, height;
        // 1 when a printer is named and both sizes are above zero, or when the record's state was
        // already 1.
        int expected;
    } cases[] = {
        {"complete", 0, L"P", 100, 180, 1},
        {"no printer", 0, L"", 100, 180, 0},
        {"no width", 0, L"P", 0, 180, 0},
        {"negative height", 0, L"P", 100, -1, 0},
        {"printer cleared later", 1, L"", 100, 180, 1},
        {"sizes cleared later", 1, L"P", 0, 0, 1},
    };
    const int id = Insert(L"t", 1);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        _tag_ExchangePrintTemplate record = NewExchangeTemplateRecord(L"t");
        record.id = id;
        // The state that sticks is the record's, not the row's. The first case stores 1, and the
        // next one, passing 0 without a printer, stores 0 in the same row. A caller that saves
        // without the loaded state can therefore turn a complete template back.
        record.state = row.state;
        record.printer_name = row.printer;
        record.page_width = row.width;
        record.page_height = row.height;
        ASSERT_TRUE(SaveExchangePrintTemplate(m_db, record).ok);
        EXPECT_EQ(record.state, row.expected);
        EXPECT_EQ(Rows("select state from custom_exchange_print_templates"),
                  (std::vector<std::string>{std::to_string(row.expected)}));
    }
}

TEST_F(ExchangePrintTemplateTest, MissingRowNullColumnsAndNegativeId)
{
    _tag_ExchangePrintTemplate record = Filled(12);
    const _tag_ExchangePrintTemplate before = record;
    EXPECT_FALSE(LoadExchangePrintTemplate(m_db, 12, record));
    EXPECT_EQ(record, before) << "the caller's record is left exactly as it was";

    // Only the id is given, so the other columns are NULL. The record still holds the values from
    // Filled, which shows that loading overwrites them instead of skipping NULL columns.
    ASSERT_GT(m_db.ExecInsert("insert into custom_exchange_print_templates(id) values(9);"), 0);
    ASSERT_TRUE(LoadExchangePrintTemplate(m_db, 9, record));
    _tag_ExchangePrintTemplate nulls;
    nulls.id = 9;
    EXPECT_EQ(record, nulls) << "NULL numbers read as 0, NULL texts as empty";

    // No row has this id, so nothing is written: ok stays true, and the value 0 is the only sign
    // that the save had no effect.
    record = Filled(-1);
    const ExchangeTemplateWrite write = SaveExchangePrintTemplate(m_db, record);
    EXPECT_TRUE(write.ok);
    EXPECT_EQ(write.value, 0);
    EXPECT_EQ(Rows("select count(*) from custom_exchange_print_templates where printer_name is "
                   "not null"),
              (std::vector<std::string>{"0"}));
}

TEST_F(ExchangePrintTemplateTest, ListKeepsPositionOrderThroughRenameAndDelete)
{
    // Inserted out of order, so that ids and positions disagree and a list sorted by id would fail
    // below.
    const int second = Insert(L"second", 2);
    const int first = Insert(L"first", 1);
    const int third = Insert(L"third", 3);
    EXPECT_EQ(RenameExchangeTemplate(m_db, second, L"二号 'x' &<>").value, 1);
    EXPECT_EQ(DeleteExchangeTemplate(m_db, third).value, 1);
    EXPECT_EQ(DeleteExchangeTemplate(m_db, third).value, 0) << "already gone";

    std::vector<ExchangeTemplateListRow> rows;
    ASSERT_TRUE(LoadExchangeTemplateList(m_db, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, first);
    EXPECT_EQ(rows[0].position, 1);
    EXPECT_EQ(rows[1].id, second);
    EXPECT_EQ(rows[1].name, L"二号 'x' &<>");
}

TEST_F(ExchangePrintTemplateTest, FailedWritesCarryTheDatabaseReason)
{
    const int id = Insert(L"t", 1);
    ASSERT_GE(m_db.ExecDML("drop table custom_exchange_print_templates;"), 0);
    _tag_ExchangePrintTemplate record = Filled(id);
    const ExchangeTemplateWrite writes[] = {
        SaveExchangePrintTemplate(m_db, record),
        InsertExchangeTemplate(m_db, L"n", 2),
        RenameExchangeTemplate(m_db, id, L"n"),
        DeleteExchangeTemplate(m_db, id),
    };
    for (const ExchangeTemplateWrite& write : writes) {
        EXPECT_FALSE(write.ok);
        // Finding the table's name in the text shows that the database's own message is passed on,
        // not a general one.
        EXPECT_NE(write.error.find(L"custom_exchange_print_templates"), std::wstring::npos)
            << WideToUtf8A(write.error);
    }
    // Starts with a stale row: a failed list load empties the output, whereas loading a missing
    // single template leaves the caller's record alone.
    std::vector<ExchangeTemplateListRow> rows{{1, L"stale", 1}};
    EXPECT_FALSE(LoadExchangeTemplateList(m_db, rows));
    EXPECT_TRUE(rows.empty());
}

TEST_F(ExchangePrintTemplateTest, DeletedTemplatesElementFileIsSetAside)
{
    const std::wstring folder = (m_root / "").wstring();
    EXPECT_TRUE(SetAsideExchangeTemplateElements(folder, 5)) << "no file, nothing to do";
    std::filesystem::create_directories(m_root / "SystemTemplates");
    const std::filesystem::path file =
        TemplateElementsPath(folder, ExchangeTemplateElementsName(5));
    EXPECT_EQ(file.filename(), "exchange_printtemplate_5.xml");
    // The file is written anew under the same name in each pass. The second must become deleted-2
    // because deleted-1 is taken, so an earlier copy is not overwritten.
    for (int n = 1; n <= 2; ++n) {
        std::ofstream(file) << "<elements>" << n << "</elements>";
        ASSERT_TRUE(SetAsideExchangeTemplateElements(folder, 5));
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(std::filesystem::exists(
            m_root / "SystemTemplates" /
            ("exchange_printtemplate_5.deleted-" + std::to_string(n) + ".xml")));
    }
}
