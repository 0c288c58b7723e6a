/*
 * Runs the invoice template functions against a CUserTradeDB opened anew for each test, then
 * compares what they report with what raw SQL reads back. Rows start in Insert, change through
 * save, rename or delete, and are checked either with a load function or with Rows. The write
 * functions return an InvoiceTemplateWrite whose value is the new id for an insert and the number
 * of rows touched for the others. Deleting a template also deals with its elements file on disk,
 * so that test works in m_root as well as in the table.
 */
#include "printing/InvoicePrintTemplate.h"

#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "printing/TemplateElementFile.h"
#include "tests/db/DbTestSupport.h"

#include <fstream>

namespace {

class InvoicePrintTemplateTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // database that did not open.
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        // The schema may seed the partner template; these tests own the table.
        ASSERT_GE(m_db.ExecDML("delete from custom_invoice_print_templates2;"), 0);
    }
    // Gives one string per row with the columns joined by bars. An empty column shows as nothing
    // between two bars.
    std::vector<std::string> Rows(const std::string& sql) { return daxtest::JoinedRows(m_db, sql); }
    int Insert(const std::wstring& name, int position)
    {
        // A failed insert is only recorded here, not fatal, since ASSERT cannot be used in a
        // function that returns a value. Tests that depend on the id check it themselves.
        const InvoiceTemplateWrite write = InsertInvoiceTemplate(m_db, name, position);
        EXPECT_TRUE(write.ok) << WideToUtf8A(write.error);
        return write.value;
    }
    CUserTradeDB m_db;
};

} // namespace

TEST_F(InvoicePrintTemplateTest, NewTemplateHasItsDefaultsAndSavedValuesComeBackUnchanged)
{
    const int id = Insert(L"发货单 O'Neil", 3);
    ASSERT_GT(id, 0);
    // A new row starts incomplete, with state 0, a 300 by 600 page, no printer and printpic 1. The
    // quote in the name must be stored as plain text.
    EXPECT_EQ(Rows("select state,name,position,page_width,page_height,printer_name,client_left,"
                   "client_top,picfilename,printpic,template_expand from "
                   "custom_invoice_print_templates2"),
              (std::vector<std::string>{"0|发货单 O'Neil|3|300|600||0|0||1|"}));

    _tag_InvoicePrintTemplate saved;
    saved.id = id;
    // Save leaves the name column alone, so this text must not show up in the loaded record.
    // Changing a name is the job of RenameInvoiceTemplate.
    saved.name = L"not written by save";
    saved.page_width = 100;
    saved.page_height = 180;
    saved.client_left = -4;
    saved.client_top = -2;
    // The quote and bracket would end a text literal and start a second statement if the value
    // were pasted into the SQL. It has to come back as ordinary text.
    saved.printer_name = L"打印机 'A'); drop table packageinfo;--";
    saved.picfilename = L"/tmp/背景 'b'.jpg";
    saved.printpic = 0;
    saved.template_expand = L"{\"k\":'v'}";
    const InvoiceTemplateWrite write = SaveInvoicePrintTemplate(m_db, saved);
    ASSERT_TRUE(write.ok) << WideToUtf8A(write.error);
    EXPECT_EQ(write.value, 1);

    _tag_InvoicePrintTemplate loaded;
    ASSERT_TRUE(LoadInvoicePrintTemplate(m_db, id, loaded));
    // Two fields differ from what was handed in: state turns 1 because the printer and both sizes
    // are set, and the name is still the inserted one.
    _tag_InvoicePrintTemplate expected = saved;
    expected.state = 1;
    expected.name = L"发货单 O'Neil";
    EXPECT_EQ(loaded, expected);
    // Counting works only while the table exists, so a result of 0 also shows that the drop
    // statement in the printer name never ran.
    EXPECT_EQ(Rows("select count(*) from packageinfo"), (std::vector<std::string>{"0"}));
}

// State becomes 1 at the first save that has a printer name, a width and a height together, and
// later saves with gaps do not take it back.
TEST_F(InvoicePrintTemplateTest, StateTurnsCompleteOnceAndNeverBack)
{
    const struct {
        const char* note;
        const wchar_t* printer;
        int width, height;
        int expected;
    } steps[] = {
        {"no printer", L"", 100, 180, 0},
        {"no width", L"P", 0, 180, 0},
        {"no height", L"P", 100, 0, 0},
        {"complete", L"P", 100, 180, 1},
        {"printer cleared later", L"", 100, 180, 1},
        {"sizes cleared later", L"P", 0, 0, 1},
    };
    const int id = Insert(L"t", 1);
    _tag_InvoicePrintTemplate record;
    ASSERT_TRUE(LoadInvoicePrintTemplate(m_db, id, record));
    // The order of the steps matters because they all save the same record. The last two prove
    // something only after the complete step has set the state to 1.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.note);
        record.printer_name = step.printer;
        record.page_width = step.width;
        record.page_height = step.height;
        ASSERT_TRUE(SaveInvoicePrintTemplate(m_db, record).ok);
        // Save also updates the state in the caller's record, which must agree with the stored
        // column.
        EXPECT_EQ(record.state, step.expected);
        EXPECT_EQ(Rows("select state from custom_invoice_print_templates2"),
                  (std::vector<std::string>{std::to_string(step.expected)}));
    }
}

TEST_F(InvoicePrintTemplateTest, MissingRowNullColumnsAndNegativeId)
{
    _tag_InvoicePrintTemplate record;
    record.name = L"kept";
    record.page_width = 7;
    const _tag_InvoicePrintTemplate before = record;
    // A missing id returns false and leaves the caller's record as it was, including the name and
    // the width of 7.
    EXPECT_FALSE(LoadInvoicePrintTemplate(m_db, 12, record));
    EXPECT_EQ(record, before);

    ASSERT_GT(m_db.ExecInsert("insert into custom_invoice_print_templates2(id) values(9);"), 0);
    ASSERT_TRUE(LoadInvoicePrintTemplate(m_db, 9, record));
    // A row holding just an id loads as a default record with that id, so the load must overwrite
    // the earlier name and width instead of keeping them.
    _tag_InvoicePrintTemplate nulls;
    nulls.id = 9;
    EXPECT_EQ(record, nulls);

    record.id = -1;
    record.printer_name = L"P";
    // Save only updates. With id -1 the statement succeeds but matches no row, hence ok with a
    // value of 0, and row 9 stays without a printer.
    const InvoiceTemplateWrite write = SaveInvoicePrintTemplate(m_db, record);
    EXPECT_TRUE(write.ok);
    EXPECT_EQ(write.value, 0);
    EXPECT_EQ(Rows("select count(*) from custom_invoice_print_templates2 where printer_name is "
                   "not null"),
              (std::vector<std::string>{"0"}));
}

TEST_F(InvoicePrintTemplateTest, ListRenameDeleteAndTheNextTemplateWithTheSameId)
{
    // Inserted out of position order, so that a list sorted by id would differ from the expected
    // one sorted by position.
    const int second = Insert(L"second", 2);
    const int first = Insert(L"first", 1);
    const int last = Insert(L"last", 3);
    EXPECT_EQ(RenameInvoiceTemplate(m_db, second, L"二号 'x'").value, 1);

    // Joining an empty name adds a trailing separator to the folder path.
    const std::wstring folder = (m_root / "").wstring();
    std::filesystem::create_directories(m_root / "SystemTemplates");
    const std::filesystem::path file =
        TemplateElementsPath(folder, InvoiceTemplateElementsName(last));
    EXPECT_EQ(file.filename(), "invoice_printtemplate_" + std::to_string(last) + ".xml");
    std::ofstream(file) << "<elements/>";
    // The delete moves the elements file aside under a numbered name instead of erasing it.
    EXPECT_EQ(DeleteInvoiceTemplate(m_db, last, folder).value, 1);
    EXPECT_FALSE(std::filesystem::exists(file)) << "a new template must not inherit it";
    EXPECT_TRUE(std::filesystem::exists(
        m_root / "SystemTemplates" /
        ("invoice_printtemplate_" + std::to_string(last) + ".deleted-1.xml")));
    _tag_InvoicePrintTemplate gone;
    EXPECT_FALSE(LoadInvoicePrintTemplate(m_db, last, gone));

    // The highest row was deleted, so SQLite hands out its id again: with ids 1, 2 and 3, deleting
    // 3 makes the next insert 3. An elements file left in place would then belong to the new
    // template.
    EXPECT_EQ(Insert(L"again", 4), last) << "the row id is reused";
    std::vector<InvoiceTemplateListRow> rows;
    ASSERT_TRUE(LoadInvoiceTemplateList(m_db, rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].id, first);
    EXPECT_EQ(rows[1].id, second);
    EXPECT_EQ(rows[1].name, L"二号 'x'");
    EXPECT_EQ(rows[2].position, 4);
}

TEST_F(InvoicePrintTemplateTest, FailedWritesCarryTheDatabaseReason)
{
    const int id = Insert(L"t", 1);
    // Without the table each write fails in the database, and the error must carry the message
    // that names the table.
    ASSERT_GE(m_db.ExecDML("drop table custom_invoice_print_templates2;"), 0);
    _tag_InvoicePrintTemplate record;
    record.id = id;
    const InvoiceTemplateWrite writes[] = {
        SaveInvoicePrintTemplate(m_db, record),
        InsertInvoiceTemplate(m_db, L"n", 2),
        RenameInvoiceTemplate(m_db, id, L"n"),
        DeleteInvoiceTemplate(m_db, id, (m_root / "").wstring()),
    };
    for (const InvoiceTemplateWrite& write : writes) {
        EXPECT_FALSE(write.ok);
        EXPECT_NE(write.error.find(L"custom_invoice_print_templates2"), std::wstring::npos)
            << WideToUtf8A(write.error);
    }
    // A failed list load empties the vector, unlike the single load, which leaves its record
    // untouched.
    std::vector<InvoiceTemplateListRow> rows{{1, L"stale", 1}};
    EXPECT_FALSE(LoadInvoiceTemplateList(m_db, rows));
    EXPECT_TRUE(rows.empty());
}
