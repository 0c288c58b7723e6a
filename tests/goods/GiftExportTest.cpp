/*
 * Exports gift parcels to a tab-separated UTF-16LE file and compares the written text as a whole,
 * then checks the XML template that lists the columns. The export tests run on a real gift
 * database with two parcels: a test fills the fields and ids of the shared request, calls Run and
 * reads the result back through Utf16FileText. The template tests need no database; they put text
 * at a path in a temporary folder, load it and compare the fields with the defaults or a
 * hand-written list.
 */
#include "common/TextConversion.h"
#include "db/GiftDB.h"
#include "goods/GiftExportJob.h"
#include "platform/ProgramFolder.h"
#include "tests/db/DbTestSupport.h"
#include "tests/support/FileText.h"
#include "tests/support/MangledInput.h"

#include <climits>
#include <gtest/gtest.h>

namespace daxtest {
namespace {

namespace fs = std::filesystem;

/// The text of a UTF-16LE file after its mark; "<no mark>" when it has none.
std::u16string Utf16FileText(const fs::path& path)
{
    const std::string bytes = ReadFileText(path);
    // The size is tested first so that two mark bytes exist; an odd length would leave half a unit
    // for the loop below.
    if (bytes.size() < 2 || bytes.size() % 2 != 0 || bytes.substr(0, 2) != "\xFF\xFE")
        return u"<no mark>";
    std::u16string text;
    // Starts behind the mark and joins two bytes, low byte first: A2 8B gives 0x8BA2, which is 订.
    // The casts to unsigned char matter, since a signed A2 would be widened to a negative number
    // and spoil the high byte.
    for (size_t i = 2; i < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
    // Characters beyond 16 bits stay as surrogate pairs, the same form the u"" literals hold, so
    // both sides compare unit by unit.
    return text;
}

// The temporary stream closes at the end of the statement, so the text is on disk before a test
// loads it. Binary mode keeps line ends as given.
void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Builds a field with an empty name, the third member. The export writes alias into the first
// header line and alias2 into the second, so the name has no part in the expected texts.
GiftExportField Field(int index, int ischeck, std::wstring alias, std::wstring alias2,
                      std::wstring defaultValue = {})
{
    return {index, ischeck, L"", std::move(alias), std::move(alias2), std::move(defaultValue)};
}

class GiftExportTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        // The base class goes first: the database and the export path below rely on the folder it
        // prepares.
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_gift.Open(L"tbgift", 102), 1);
        // Parcel 1 holds the awkward values, parcel 2 only NULLs.
        ASSERT_EQ(m_gift.ExecDML(
                      "insert into package(id,express_name,goods_name,price,seller_nick,buyer_nick,"
                      "tids,receiver_city,receiver_detail,receiver_district,receiver_provice,"
                      "receiver_town,receiver_mobile,receiver_phone,receiver_name,cp_code,"
                      "waybill_code,created,dbcreated,consign_status) values(1,'圆通',"
                      "'15\"屏\t笔记本',1250,'shop','buyer \"x\"','3000000000000000001','杭州',"
                      "'line1\r\nline2 \xF0\x9F\x98\x80','西湖区','浙江省','town','13800000000',"
                      "'0571-1','张三','YTO','YT123','2026-12-01 10:00:00','2026-12-02 11:00:00',"
                      "'FAILED'),(2,null,null,null,null,null,null,null,null,null,null,null,null,"
                      "null,null,null,null,null,null,null);"),
                  2);
        // Only the path is set here; fields and ids stay empty until a test fills them.
        m_request.path = m_root / "gift.csv";
    }

    // Runs the export with the request as it stands. A caller that passes steps gets the count
    // from every progress call in order; with null the calls are ignored.
    CsvExportResult Run(std::vector<size_t>* steps = nullptr)
    {
        return RunGiftExport(m_request, m_gift, m_stop, [&](size_t done) {
            if (steps)
                steps->push_back(done);
        });
    }

    CGiftDB m_gift;
    GiftExportRequest m_request;
    // Stays unset except in the stop test, which sets it from its progress callback.
    CStopEvent m_stop;
};

TEST_F(GiftExportTest, FileIsByteExactForACustomTemplate)
{
    // The index picks the column of the select and the position in this list decides the place in
    // the file, so 6, 3, 1 come out as order number, price, express. The entry with ischeck 0
    // leaves no header and no cell.
    m_request.fields = {
        Field(6, 1, L"tid", L"订单号"),
        Field(3, 1, L"price", L"价格"),
        Field(2, 0, L"hidden", L"不导出"),
        Field(1, 1, L"express \"E\"", L"快递\t名"),    // header texts: quoted, TAB made blank
        Field(19, 1, L"note", L"备注", L"gift \"A\""), // beyond the select: the default value
        Field(16, 1, L"waybill", L"运单"),
        Field(18, 1, L"dbcreated", L"入库"),
        Field(8, 1, L"address", L"地址"),
        Field(5, 1, L"buyer", L"买家"),
        Field(2, 7, L"goods", L"商品"), // any non-zero ischeck writes
        Field(-1, 1, L"neg", L"neg"),   // negative: an empty default value
    };
    // Rows follow this order, not the order of the ids in the table. Id 99 has no parcel and gives
    // no row.
    m_request.ids = {L"2", L"99", L"1"};
    std::vector<size_t> steps;
    ASSERT_EQ(Run(&steps), CsvExportResult::Done);
    EXPECT_EQ(steps, (std::vector<size_t>{1, 2, 3})) << "the deleted id counts too";
    // A TAB ends every cell, the last one included, before CR LF. Order number (6) and waybill
    // (16) carry a further TAB inside their quotes, even when the value is NULL. The cell of the
    // negative index is wholly empty, whereas an empty text column still has its pair of quotes.
    EXPECT_EQ(
        Utf16FileText(m_request.path),
        u"tid\tprice\t\"express \"\"E\"\"\"\tnote\twaybill\tdbcreated\taddress\tbuyer\tgoods\t"
        u"neg\t\r\n"
        u"订单号\t价格\t快递 名\t备注\t运单\t入库\t地址\t买家\t商品\tneg\t\r\n"
        // Parcel 2: NULL texts are empty, a NULL price is zero.
        u"\"\t\"\t\"0.00\"\t\"\"\t\"gift \"\"A\"\"\"\t\"\t\"\t\"\"\t\"\"\t\"\"\t\"\"\t\t\r\n"
        // Parcel 1: quotes doubled, TAB and CR LF kept inside the quotes.
        u"\"3000000000000000001\t\"\t\"12.50\"\t\"圆通\"\t\"gift \"\"A\"\"\"\t\"YT123\t\"\t"
        u"\"2026-12-02 11:00:00\"\t\"line1\r\nline2 \U0001F600\"\t\"buyer \"\"x\"\"\"\t"
        u"\"15\"\"屏\t笔记本\"\t\t\r\n");
}

// Pins the built-in columns, both header lines and their order. The last one, headed consign_time,
// is filled from dbcreated: the row shows 2026-12-02 11:00:00, while created is 2026-12-01.
TEST_F(GiftExportTest, DefaultTemplateWritesEighteenColumns)
{
    m_request.fields = DefaultGiftExportFields();
    m_request.ids = {L"1"};
    ASSERT_EQ(Run(), CsvExportResult::Done);
    EXPECT_EQ(
        Utf16FileText(m_request.path),
        u"express\tgoods\tprice\tseller_nick\tbuyer_nick\ttid\tcity\taddress\tdistrict\t"
        u"province\ttown\tmobile\tphone\tname\tcp_code\twaybill_code\tcreated\tconsign_time\t"
        u"\r\n"
        u"快递\t商品\t价格\t店铺\t买家\t订单号\t市\t地址\t区\t省份\t街道\t手机\t电话\t收件人\t"
        u"快递编码\t快递单号\t下单日期\t发货时间\t\r\n"
        u"\"圆通\"\t\"15\"\"屏\t笔记本\"\t\"12.50\"\t\"shop\"\t\"buyer \"\"x\"\"\"\t"
        u"\"3000000000000000001\t\"\t\"杭州\"\t\"line1\r\nline2 \U0001F600\"\t\"西湖区\"\t"
        u"\"浙江省\"\t\"town\"\t\"13800000000\"\t\"0571-1\"\t\"张三\"\t\"YTO\"\t\"YT123\t\"\t"
        u"\"2026-12-01 10:00:00\"\t\"2026-12-02 11:00:00\"\t\r\n");
}

TEST_F(GiftExportTest, PricesAreCentsWithTwoDecimals)
{
    struct Case {
        const char* stored;
        const char16_t* written;
    };
    // Stored cents are split by 100 with the sign kept in front: 5 gives 0.05 and -250 gives
    // -2.50. The longest value would be cut if it passed through a 32-bit integer.
    const Case cases[] = {
        {"1250", u"12.50"}, {"5", u"0.05"},    {"-250", u"-2.50"},
        {"0", u"0.00"},     {"null", u"0.00"}, {"123456789012", u"1234567890.12"}, // beyond 32 bits
    };
    m_request.fields = {Field(3, 1, L"p", L"p")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The value goes into the statement without quotes, so "null" stores a real NULL. The
        // count of 1 proves that parcel 1 was changed before it is exported.
        ASSERT_EQ(
            m_gift.ExecDML(
                (std::string("update package set price=") + c.stored + " where id=1;").c_str()),
            1);
        m_request.ids = {L"1"};
        ASSERT_EQ(Run(), CsvExportResult::Done);
        // Comparing the whole text also shows that each run replaces the file of the run before;
        // appended rows would make it longer.
        EXPECT_EQ(Utf16FileText(m_request.path),
                  u"p\t\r\np\t\r\n\"" + std::u16string(c.written) + u"\"\t\r\n");
    }
}

TEST_F(GiftExportTest, StopEndsTheExportBetweenParcels)
{
    m_request.fields = {Field(0, 1, L"id", L"id")};
    // Valid ids stand on both sides of the stop, so the missing rows can only come from the stop
    // and not from unknown parcels.
    m_request.ids = {L"1", L"2", L"1", L"2"};
    // Calls the export directly because the callback has to set the event. The count reaches 2
    // once the row of parcel 2 is written; the event is then seen before the third id, which
    // leaves two rows out of four.
    const CsvExportResult result = RunGiftExport(m_request, m_gift, m_stop, [&](size_t done) {
        if (done == 2)
            m_stop.Set();
    });
    EXPECT_EQ(result, CsvExportResult::Stopped);
    EXPECT_EQ(Utf16FileText(m_request.path), u"id\t\r\nid\t\r\n\"1\"\t\r\n\"2\"\t\r\n")
        << "the parcels written before the stop stay";
}

// The parent folder does not exist. The export has to report that and must not create the folder
// on its own.
TEST_F(GiftExportTest, AFileThatCannotBeCreatedWritesNothing)
{
    m_request.path = m_root / "missing" / "gift.csv";
    m_request.fields = DefaultGiftExportFields();
    m_request.ids = {L"1"};
    EXPECT_EQ(Run(), CsvExportResult::CannotCreate);
    EXPECT_FALSE(fs::exists(m_root / "missing"));
}

TEST_F(GiftExportTest, IdsAreBoundNotPastedIntoTheSelect)
{
    m_request.fields = {Field(0, 1, L"id", L"id")};
    // Pasted into the statement, the first id would match every parcel. Bound as a value, it is
    // compared as one text with the numeric id and matches none, and the same holds for the other
    // three.
    m_request.ids = {L"1 or 1=1", L"2'; drop table package; --", L"", L"abc"};
    ASSERT_EQ(Run(), CsvExportResult::Done);
    // Ids without a parcel are no error: the result is Done and the file holds just the two header
    // lines.
    EXPECT_EQ(Utf16FileText(m_request.path), u"id\t\r\nid\t\r\n");
    // Both parcels are still there, so the second id was not run as a statement.
    EXPECT_EQ(JoinedRows(m_gift, "select count(*) from package;"), std::vector<std::string>{"2"});
}

// The template file.

class GiftExportTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = MakeTempDir("gifttemplate");
        // Only the folder exists at this point. A test that needs a template writes it first, and
        // the others rely on its absence.
        m_path = m_folder / "giftexportcsv.xml";
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path m_folder;
    fs::path m_path;
};

TEST_F(GiftExportTemplateTest, DefaultFileIsOneUtf8LineThatLoadsBack)
{
    ASSERT_TRUE(WriteDefaultGiftExportTemplate(m_path));
    const std::string text = ReadFileText(m_path);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with". A byte-order mark would shift the text and fail here.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?><exportcsvfields><item>"
                         "<index>1</index><ischeck>1</ischeck><name>快递名称</name>"
                         "<aliasname>express</aliasname><aliasname2>快递</aliasname2>"
                         "<defaulvalue></defaulvalue></item><item><index>2</index>",
                         0),
              0u)
        << "no byte-order mark, the six elements in order";
    EXPECT_NE(text.find("<item><index>18</index><ischeck>1</ischeck><name>发货时间</name>"
                        "<aliasname>consign_time</aliasname><aliasname2>发货时间</aliasname2>"
                        "<defaulvalue></defaulvalue></item></exportcsvfields>"),
              std::string::npos);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    size_t items = 0;
    // Moving on by one character after a hit finds the next tag without counting the same one
    // twice; "</item>" does not match because of its slash.
    for (size_t at = text.find("<item>"); at != std::string::npos; at = text.find("<item>", at + 1))
        ++items;
    EXPECT_EQ(items, 18u);

    // A field already in the list shows whether loading clears it or adds behind it.
    std::vector<GiftExportField> fields{Field(9, 1, L"kept", L"kept")};
    ASSERT_EQ(LoadGiftExportTemplate(m_path, fields), GiftTemplateLoad::Loaded);
    std::vector<GiftExportField> expected{Field(9, 1, L"kept", L"kept")};
    for (const GiftExportField& field : DefaultGiftExportFields())
        expected.push_back(field);
    EXPECT_EQ(fields, expected) << "loading appends";
    // Slot 0 holds the kept field, so default number i lies at i + 1. The indexes run from 1 to 18
    // without a gap.
    for (int i = 0; i < 18; ++i)
        EXPECT_EQ(fields[i + 1].index, i + 1);
}

TEST_F(GiftExportTemplateTest, LoadingReadsNamesWithoutCase)
{
    struct Case {
        const char* note;
        std::string text;
        GiftTemplateLoad load;
        std::vector<GiftExportField> fields;
    };
    // An item is searched to any depth for its elements, but an element outside an item is
    // ignored: index 3 under "other" yields no field. Numbers stop at the first character that is
    // no digit, so "2x" is 2 and "abc" is 0, and 99999999999 is held at INT_MAX. An empty item
    // still counts as a field with zeros and empty texts.
    const Case cases[] = {
        {"capitals everywhere",
         "<EXPORTCSVFIELDS><ITEM><INDEX>2</INDEX><IsCheck>1</IsCheck><NAME>n</NAME>"
         "<AliasName>a</AliasName><ALIASNAME2>b</ALIASNAME2><DefaulValue>d</DefaulValue></ITEM>"
         "</EXPORTCSVFIELDS>",
         GiftTemplateLoad::Loaded,
         {{2, 1, L"n", L"a", L"b", L"d"}}},
        {"elements found below the item, missing ones empty",
         "<exportcsvfields><item><group><index>19</index><x><aliasname>深</aliasname></x></group>"
         "</item><other><index>3</index></other><item/></exportcsvfields>",
         GiftTemplateLoad::Loaded,
         {{19, 0, L"", L"深", L"", L""}, {0, 0, L"", L"", L"", L""}}},
        {"numbers read as far as they are digits",
         "<exportcsvfields><item><index>abc</index><ischeck>2x</ischeck></item>"
         "<item><index></index><ischeck>-1</ischeck></item>"
         "<item><index>99999999999</index></item></exportcsvfields>",
         GiftTemplateLoad::Loaded,
         {{0, 2, L"", L"", L"", L""},
          {0, -1, L"", L"", L"", L""},
          {INT_MAX, 0, L"", L"", L"", L""}}},
        {"entities and UTF-8",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><exportcsvfields><item><aliasname>a&amp;b "
         "\xF0\x9F\x98\x80</aliasname></item></exportcsvfields>",
         GiftTemplateLoad::Loaded,
         {{0, 0, L"", L"a&b \U0001F600", L"", L""}}},
        {"another root",
         "<exportfields><item><index>1</index></item></exportfields>",
         GiftTemplateLoad::Foreign,
         {}},
        {"not XML", "<exportcsvfields><item>", GiftTemplateLoad::Unparsable, {}},
        {"empty file", "", GiftTemplateLoad::Unparsable, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        WriteText(m_path, c.text);
        // A fresh list for each case, because loading appends and the fields of the case before
        // would remain.
        std::vector<GiftExportField> fields;
        EXPECT_EQ(LoadGiftExportTemplate(m_path, fields), c.load);
        EXPECT_EQ(fields, c.fields);
    }
    // A file that is not there is told apart from an empty one, which opens but does not parse.
    std::vector<GiftExportField> fields;
    EXPECT_EQ(LoadGiftExportTemplate(m_folder / "none.xml", fields), GiftTemplateLoad::CannotOpen);
}

TEST_F(GiftExportTemplateTest, MangledTemplatesNeverCrashTheLoad)
{
    ASSERT_TRUE(WriteDefaultGiftExportTemplate(m_path));
    const std::string sample = ReadFileText(m_path);
    int loaded = 0;
    ForEachMangledCopy(sample, "<>/&;\"'\x80\xE5\0", 300, 51u, [&](const std::string& text) {
        WriteText(m_path, text);
        std::vector<GiftExportField> fields;
        if (LoadGiftExportTemplate(m_path, fields) == GiftTemplateLoad::Loaded) {
            ++loaded;
            // The undamaged template has 18 items, and damage may lose some but must not yield
            // more.
            EXPECT_LE(fields.size(), 18u);
        } else {
            EXPECT_TRUE(fields.empty()) << "nothing is appended from a file that does not load";
        }
    });
    // Without a single successful load the size check above would not have run at all.
    EXPECT_GT(loaded, 0) << "some damage leaves a document that still parses";
}

TEST_F(GiftExportTemplateTest, AnUnusableTemplateIsSetAsideAndReplacedByTheDefault)
{
    // The reference text is written under another name, so m_path is still free for the first
    // case.
    const std::string defaultText = [&] {
        WriteDefaultGiftExportTemplate(m_folder / "default.xml");
        return ReadFileText(m_folder / "default.xml");
    }();
    std::vector<GiftExportField> fields{Field(1, 1, L"old", L"old")};

    // No file: the default is written, nothing set aside.
    GiftTemplateOutcome outcome = LoadOrCreateGiftExportTemplate(m_path, fields);
    // The outcome tells what the first load met, not the state afterwards: it reads CannotOpen
    // although the default file now exists.
    EXPECT_EQ(outcome.load, GiftTemplateLoad::CannotOpen);
    EXPECT_TRUE(outcome.setAside.empty());
    EXPECT_EQ(ReadFileText(m_path), defaultText);
    EXPECT_EQ(fields, DefaultGiftExportFields()) << "fields are replaced";

    // A seller's own template is kept as it is.
    const std::string own = "<exportcsvfields><item><index>4</index><ischeck>1</ischeck>"
                            "<aliasname>shop</aliasname></item></exportcsvfields>";
    WriteText(m_path, own);
    outcome = LoadOrCreateGiftExportTemplate(m_path, fields);
    EXPECT_EQ(outcome.load, GiftTemplateLoad::Loaded);
    EXPECT_EQ(fields, (std::vector<GiftExportField>{{4, 1, L"", L"shop", L"", L""}}));
    EXPECT_EQ(ReadFileText(m_path), own);

    // Damaged or foreign files go aside under the first free name.
    const std::pair<std::string, GiftTemplateLoad> unusable[] = {
        {"<exportcsvfields><item>", GiftTemplateLoad::Unparsable},
        {"<print><item/></print>", GiftTemplateLoad::Foreign},
    };
    int n = 0;
    for (const auto& [text, load] : unusable) {
        SCOPED_TRACE(text);
        // Overwrites the default that the previous round left at m_path, so each round starts from
        // an unusable file.
        WriteText(m_path, text);
        outcome = LoadOrCreateGiftExportTemplate(m_path, fields);
        EXPECT_EQ(outcome.load, load);
        // The number rises because earlier files stay: the first round leaves
        // giftexportcsv.bad-1.xml, so the second has to take bad-2.
        const fs::path aside = m_folder / ("giftexportcsv.bad-" + std::to_string(++n) + ".xml");
        EXPECT_EQ(outcome.setAside, aside);
        EXPECT_EQ(ReadFileText(aside), text);
        EXPECT_EQ(ReadFileText(m_path), defaultText);
        EXPECT_EQ(fields, DefaultGiftExportFields());
    }
}

TEST_F(GiftExportTemplateTest, WithoutAWritableFolderTheDefaultsAreUsedInMemory)
{
    // The folder "gone" is missing, so the template can be neither read nor created. The caller
    // still gets usable fields, and the outcome stays CannotOpen.
    const fs::path missing = m_folder / "gone" / "giftexportcsv.xml";
    std::vector<GiftExportField> fields;
    const GiftTemplateOutcome outcome = LoadOrCreateGiftExportTemplate(missing, fields);
    EXPECT_EQ(outcome.load, GiftTemplateLoad::CannotOpen);
    EXPECT_EQ(fields, DefaultGiftExportFields());
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(GiftExportTemplateTest, TheTemplateLiesBesideTheProgram)
{
    EXPECT_EQ(GiftExportTemplatePath().filename(), "giftexportcsv.xml");
    // For a folder path that ends in a separator, parent_path() only drops that separator.
    EXPECT_EQ(GiftExportTemplatePath().parent_path(), ProgramFolder().parent_path());
}

} // namespace
} // namespace daxtest
