/*
 * Checks the statements that insert and update trades, and the reader that loads them, mostly by
 * running them on the fixture's database. A test builds a sample trade, inserts it, perhaps
 * updates it, and compares either the loaded record or the raw row texts taken before and after.
 * An insert resets some fields of the record passed in, so tests that need the original values
 * copy it first. A field list selects columns by finding ",name," in it, and an empty list selects
 * all that the statement may write.
 */
#include "db/TradeStatements.h"

#include "common/TextConversion.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/db/TradeSamples.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <vector>

namespace {

using daxtest::kTradeTestStamp;
using daxtest::SampleTrade;

class TradeStatementsTest : public daxtest::TradeDBTest {
protected:
    /// The columns of the newest trade's row that are not NULL.
    std::set<std::string> StoredColumnsOfLastTrade()
    {
        // A column holding an empty text counts as stored; only NULL is left out. That is what
        // separates a column written as '' from one the insert did not name.
        std::set<std::string> columns;
        for (const auto& [name, value] :
             RowTexts("select * from trade where id=(select max(id) from trade)"))
            if (value != "<null>")
                columns.insert(name);
        return columns;
    }

    /// The columns whose stored text differs between the two rows.
    static std::set<std::string> Changed(const std::map<std::string, std::string>& before,
                                         const std::map<std::string, std::string>& after)
    {
        // Both rows must come from the same select: at() throws when after has a column that
        // before lacks, and a column found only in before goes unnoticed.
        std::set<std::string> changed;
        for (const auto& [name, value] : after)
            if (before.at(name) != value)
                changed.insert(name);
        return changed;
    }
};

// What a trade inserted from `sample` reads back as.
TradeRecord AsInserted(TradeRecord sample, int id)
{
    // The database assigns the id, so the sample's own value is replaced by the one found in the
    // table.
    sample.id = id;
    sample.trade_expand.clear();
    sample.trade_expandid = 0;
    sample.custom1.clear();
    sample.custom2.clear();
    sample.removeflag = 0;
    sample.dbflag = 0;
    // 3 marks a row written by an insert; an update sets 2.
    sample.dbstate = 3;
    sample.dbmodified = kTradeTestStamp;
    sample.dbcreated = kTradeTestStamp;
    // The table has no commission_fee or alipay_no column. The first reads back as the
    // receiver_zip text, the second as empty.
    sample.commission_fee = sample.receiver_zip;
    sample.alipay_no.clear();
    return sample;
}

TEST_F(TradeStatementsTest, ColumnListSelectsEveryColumnInReadingOrder)
{
    const std::wstring& list = GetTradeColumnList();
    // 64 commas separate 65 names, the number of fields the query below must report.
    EXPECT_EQ(std::count(list.begin(), list.end(), L','), 64);
    EXPECT_EQ(list.find(L' '), std::wstring::npos);
    // A search backwards from position 0 can match only at the start, which makes this a
    // starts-with test.
    EXPECT_EQ(list.rfind(L"id,seller_nick,pic_paths,payment,", 0), 0u);
    const std::wstring tail = L"removeflag,dbmodified,dbcreated,dbflag,dbstate,refund_num,"
                              L"encrypt_receiver_name,encrypt_receiver_address,"
                              L"encrypt_receiver_mobile,encrypt_receiver_phone,encrypt_buyer_nick";
    EXPECT_EQ(list.substr(list.size() - tail.size()), tail);
    // SQLite refuses to prepare a select that names an unknown column, so this also proves that
    // each listed name exists in the table.
    CppSQLite3Query query = m_db.ExecQueryWide(L"select " + list + L" from trade");
    EXPECT_EQ(query.numFields(), 65);
}

TEST_F(TradeStatementsTest, InsertedTradeReadsBackFieldForField)
{
    for (int seed : {1, 2}) {
        SCOPED_TRACE(seed);
        TradeRecord trade = SampleTrade(seed);
        trade.alipay_no = L"2023111522001";
        // Copied before the insert, which clears fields such as custom1 in trade itself; comparing
        // with trade afterwards would hide a lost value.
        const TradeRecord sample = trade;
        ASSERT_EQ(InsertTrade(m_db, L"", trade), 1);
        const int id = Scalar("select max(id) from trade");

        const auto loaded = LoadTrade(sample.tid);
        ASSERT_TRUE(loaded);
        // Single fields come first because the whole-record comparison below reports only true or
        // false, not which field differs.
        EXPECT_EQ(loaded->buyer_message, sample.buyer_message);
        EXPECT_EQ(loaded->receiver_zip, sample.receiver_zip);
        EXPECT_EQ(loaded->commission_fee, sample.receiver_zip);
        EXPECT_TRUE(*loaded == AsInserted(sample, id));
    }
}

TEST_F(TradeStatementsTest, InsertClearsTheLocalFieldsOfTheCallersRecord)
{
    TradeRecord trade = SampleTrade(3);
    const TradeRecord sample = trade;
    // Only the text is built and nothing is run, so the changes seen below come from the builder
    // alone. custom3 and seller_flag are checked as fields it must leave as they were.
    BuildTradeInsertSql(L"", trade);
    EXPECT_TRUE(trade.custom1.empty());
    EXPECT_TRUE(trade.custom2.empty());
    EXPECT_EQ(trade.custom3, sample.custom3);
    EXPECT_TRUE(trade.trade_expand.empty());
    EXPECT_EQ(trade.trade_expandid, 0);
    EXPECT_EQ(trade.removeflag, 0);
    EXPECT_EQ(trade.dbflag, 0);
    EXPECT_EQ(trade.seller_flag, sample.seller_flag);
}

TEST_F(TradeStatementsTest, NewRecordStoresEmptyTextsAndIntegerZeros)
{
    TradeRecord empty;
    ASSERT_EQ(InsertTrade(m_db, L"", empty), 1);
    // The insert writes integers in quotes, as in '0'. typeof shows that they end up as integers
    // in the column and not as text.
    EXPECT_EQ(Scalar("select count(*) from trade where seller_nick='' and buyer_message='' and "
                     "num_count=0 and typeof(num_count)='integer' and has_post_fee=0 and "
                     "typeof(refund_num)='integer' and encrypt_buyer_nick=''"),
              1);
    const auto loaded = LoadTrade(L"");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded == AsInserted(TradeRecord(), 1));
}

TEST_F(TradeStatementsTest, StatementTextsQuoteEachKindOfValue)
{
    TradeRecord trade;
    trade.status = L"WAIT'S";
    trade.num_count = 4;
    trade.seller_flag = -12;
    trade.has_post_fee = 7;
    trade.seller_rate = 5;
    // Integers are quoted here, while the update below writes them bare. Both flags shrink to 1,
    // from 7 and from 5. seller_flag is not in this list, so -12 appears only in the update, which
    // in turn leaves dbcreated alone.
    EXPECT_EQ(FormatTradeInsertSql(L",status,num_count,has_post_fee,", trade),
              L"insert into trade(status,num_count,has_post_fee,dbstate,dbmodified,dbcreated) "
              L"values ('WAIT''S','4','1',3,'2023-11-15 07:13:20','2023-11-15 07:13:20');");
    EXPECT_EQ(BuildTradeUpdateSql(L"1'2", L",status,seller_flag,seller_rate,", trade),
              L"update trade set status='WAIT''S',seller_flag=-12,seller_rate=1,dbstate=2,"
              L"dbmodified='2023-11-15 07:13:20' where tid='1''2';");
}

// The field-list rule, seen through the columns an insert stores.
TEST_F(TradeStatementsTest, InsertWritesTheColumnsTheFieldListSelects)
{
    // Present whatever the list says: the database fills id and the insert appends the other three
    // itself.
    const std::set<std::string> always = {"id", "dbstate", "dbmodified", "dbcreated"};
    struct Case {
        const char* note;
        const wchar_t* fieldList;
        std::set<std::string> written;
    };
    // The third case shows the rule: "tid,status," contains ",status," but not ",tid,", so only
    // status is written. In the same way ",tid,modified," does not contain ",dbmodified,". A list
    // that selects nothing still inserts a row with the appended columns.
    const std::vector<Case> cases = {
        {"one name between commas", L",tid,status,", {"tid", "status"}},
        {"no boundary commas: nothing", L"tid,status", {}},
        {"first name lacks its comma", L"tid,status,", {"status"}},
        {"closing columns are not duplicated", L",tid,dbmodified,dbstate,", {"tid"}},
        {"modified does not select dbmodified", L",tid,modified,", {"tid", "modified"}},
        {"received_payment does not select payment",
         L",tid,received_payment,",
         {"tid", "received_payment"}},
        {"letter case counts", L",tid,STATUS,", {"tid"}},
        {"unknown and id are ignored", L",id,nosuch,tid,", {"tid"}},
        {"no alipay_no or commission_fee column", L",tid,alipay_no,commission_fee,", {"tid"}},
        {"integers and flags", L",tid,num_count,seller_rate,", {"tid", "num_count", "seller_rate"}},
    };
    // Each case gets a new seed and thus a new tid, because the earlier rows stay in the table.
    // The helper therefore looks at the highest id.
    int seed = 10;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.note);
        TradeRecord trade = SampleTrade(++seed);
        ASSERT_EQ(InsertTrade(m_db, row.fieldList, trade), 1);
        std::set<std::string> expected = row.written;
        expected.insert(always.begin(), always.end());
        EXPECT_EQ(StoredColumnsOfLastTrade(), expected);
    }
    // An empty list writes all 61 columns of the insert.
    TradeRecord full = SampleTrade(99);
    // 61 columns plus the 4 written regardless make 65, the length of the reading list.
    ASSERT_EQ(InsertTrade(m_db, L"", full), 1);
    EXPECT_EQ(StoredColumnsOfLastTrade().size(), 61u + always.size());
}

TEST_F(TradeStatementsTest, UpdateWritesOnlyThePlatformsChangeableColumns)
{
    // dbcreated is absent: an update must keep the time of the insert.
    const std::set<std::string> always = {"dbstate", "dbmodified"};
    struct Case {
        const char* note;
        const wchar_t* fieldList;
        std::set<std::string> written;
    };
    const std::vector<Case> cases = {
        {"status alone", L",status,", {"status"}},
        {"no boundary commas: nothing", L"status,modified", {}},
        {"local and aggregate columns are never updated",
         L",status,seller_nick,tid,titles,buyer_message,custom1,dbflag,dbcreated,",
         {"status"}},
        {"integers and flags",
         L",seller_flag,buyer_rate,refund_num,",
         {"seller_flag", "buyer_rate", "refund_num"}},
        {"empty list: every updatable column",
         L"",
         {"payment",
          "receiver_name",
          "receiver_state",
          "receiver_address",
          "receiver_zip",
          "receiver_mobile",
          "receiver_phone",
          "receiver_country",
          "receiver_town",
          "receiver_city",
          "receiver_district",
          "consign_time",
          "received_payment",
          "status",
          "pay_time",
          "modified",
          "end_time",
          "seller_memo",
          "seller_flag",
          "step_trade_status",
          "step_paid_fee",
          "mark_desc",
          "seller_rate",
          "buyer_rate",
          "trade_ex",
          "refund_num",
          "encrypt_receiver_name",
          "encrypt_receiver_address",
          "encrypt_receiver_mobile",
          "encrypt_receiver_phone",
          "encrypt_buyer_nick"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.note);
        // The insert runs at offset 3600 and the update at 7200, so dbmodified gets two different
        // texts. With equal offsets the comparison could miss that it was written.
        g_Settings.m_platformClockOffset = 3600;
        TradeRecord stored = SampleTrade(1);
        // Both sample seeds hold 1 in the flags; storing 0 first lets the update to 1 show as a
        // change.
        stored.seller_rate = 0;
        stored.buyer_rate = 0;
        // Leaves one row at a time, since the selects below have no where clause and the tid of
        // seed 1 is used again in each case.
        m_db.ExecDML("delete from trade;");
        ASSERT_EQ(InsertTrade(m_db, L"", stored), 1);
        const auto before = RowTexts("select * from trade");

        TradeRecord changed = SampleTrade(2);
        g_Settings.m_platformClockOffset = 7200;
        // The row is found by the tid passed here, not by the one inside changed, which belongs to
        // seed 2 and must not be written.
        ASSERT_EQ(UpdateTrade(m_db, stored.tid, row.fieldList, changed), 1);
        std::set<std::string> expected = row.written;
        expected.insert(always.begin(), always.end());
        EXPECT_EQ(Changed(before, RowTexts("select * from trade")), expected);
        EXPECT_EQ(Scalar("select dbstate from trade"), 2);
    }
}

// A memo removed at the platform must disappear here too.
TEST_F(TradeStatementsTest, UpdateWithAnEmptyMemoClearsTheStoredMemo)
{
    TradeRecord trade = SampleTrade(1);
    ASSERT_EQ(InsertTrade(m_db, L"", trade), 1);
    // An empty text is a value to write, not a sign to skip the column.
    trade.seller_memo.clear();
    ASSERT_EQ(UpdateTrade(m_db, trade.tid, L"", trade), 1);
    EXPECT_EQ(LoadTrade(trade.tid)->seller_memo, L"");
}

TEST_F(TradeStatementsTest, UpdateOfAnUnknownTradeChangesNothing)
{
    TradeRecord trade = SampleTrade(1);
    ASSERT_EQ(InsertTrade(m_db, L"", trade), 1);
    const auto before = RowTexts("select * from trade");
    // Without doubled apostrophes the second tid would match each row and the third would empty
    // the table. Quoted properly, all three are plain texts that match no row, so the result is 0.
    const wchar_t* tids[] = {L"no-such-tid", L"x' or '1'='1", L"x'; delete from trade; --"};
    for (const wchar_t* tid : tids) {
        SCOPED_TRACE(WideToUtf8A(tid));
        EXPECT_EQ(UpdateTrade(m_db, tid, L"", SampleTrade(2)), 0);
        EXPECT_EQ(RowTexts("select * from trade"), before);
    }
}

TEST_F(TradeStatementsTest, DuplicateTidFailsAndChangesNothing)
{
    TradeRecord first = SampleTrade(1);
    ASSERT_EQ(InsertTrade(m_db, L"", first), 1);
    const auto before = RowTexts("select * from trade");

    daxtest::LogCapture log;
    TradeRecord again = SampleTrade(2);
    // Only the tid clashes; the other texts are those of seed 2, so any part of them reaching the
    // table would show in the row comparison.
    again.tid = first.tid;
    EXPECT_EQ(InsertTrade(m_db, L"", again), -2);
    EXPECT_EQ(RowTexts("select * from trade"), before);

    // In a page run as one transaction, the duplicate undoes the whole page.
    TradeRecord fresh = SampleTrade(3);
    // The fresh trade goes first, so it has already been inserted when the duplicate fails. A
    // failed constraint by itself undoes only its own statement in SQLite, so the page needs a
    // rollback: the count must return to 1 and no transaction may stay open.
    const std::wstring page = L"begin transaction;" + BuildTradeInsertSql(L"", fresh) +
                              BuildTradeInsertSql(L"", again) + L"commit;";
    EXPECT_EQ(m_db.ExecDMLWide(page), -2);
    EXPECT_EQ(Scalar("select count(*) from trade"), 1);
    EXPECT_FALSE(m_db.inTransaction());
}

TEST_F(TradeStatementsTest, AwkwardTextsAreStoredExactly)
{
    struct Case {
        const char* note;
        std::wstring value;
        std::wstring stored;
    };
    // The NUL case passes its length, as the literal would otherwise end at "a". The long case
    // needs 600,001 bytes as UTF-8 for each of the two fields that carry it.
    const std::vector<Case> cases = {
        {"apostrophes", L"'O'Neil''s'", L"'O'Neil''s'"},
        {"only an apostrophe", L"'", L"'"},
        {"format directives", L"%s%d%n%%", L"%s%d%n%%"},
        {"backslashes and quotes", L"C:\\path\\\"x\"", L"C:\\path\\\"x\""},
        {"outside the BMP", L"\U0001F600\U00020BB7", L"\U0001F600\U00020BB7"},
        {"statement breakers", L"');drop table trade;--", L"');drop table trade;--"},
        {"NUL is dropped", std::wstring(L"a\0b", 3), L"ab"},
        {"very long", std::wstring(200000, L'\u6536') + L"'",
         std::wstring(200000, L'\u6536') + L"'"},
    };
    int seed = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.note);
        TradeRecord trade = SampleTrade(++seed);
        trade.buyer_message = row.value;
        trade.receiver_address = row.value;
        ASSERT_EQ(InsertTrade(m_db, L"", trade), 1);
        EXPECT_EQ(LoadTrade(trade.tid)->buyer_message, row.stored);

        // The added "2" proves that the update wrote the text, since the insert had already stored
        // the same value without it.
        trade.receiver_address = row.value + L"2";
        ASSERT_EQ(UpdateTrade(m_db, trade.tid, L",receiver_address,", trade), 1);
        EXPECT_EQ(LoadTrade(trade.tid)->receiver_address, row.stored + L"2");
    }
}

TEST_F(TradeStatementsTest, ReaderCopesWithNullsAndTextInIntegerColumns)
{
    // Written by hand to get what the insert builder does not produce: NULL columns and texts that
    // are not numbers.
    ASSERT_EQ(m_db.ExecDML("insert into trade(tid,refund_num,seller_flag,num_count,ordernum) "
                           "values('7','12abc','x',' 5',null);"),
              1);
    const auto trade = LoadTrade(L"7");
    ASSERT_TRUE(trade);
    // '12abc' gives its leading 12, 'x' has no digits and gives 0, and ' 5' gives 5 despite the
    // space. A NULL reads as 0 or as an empty text.
    EXPECT_EQ(trade->refund_num, 12);
    EXPECT_EQ(trade->seller_flag, 0);
    EXPECT_EQ(trade->num_count, 5);
    EXPECT_EQ(trade->ordernum, 0);
    EXPECT_EQ(trade->custom1, L"");
    EXPECT_EQ(trade->dbstate, 0);
    // Apart from the fields set here, a row full of NULLs must equal a newly constructed record.
    TradeRecord expected;
    expected.id = trade->id;
    expected.tid = L"7";
    expected.refund_num = 12;
    expected.num_count = 5;
    EXPECT_TRUE(*trade == expected);
}

} // namespace
