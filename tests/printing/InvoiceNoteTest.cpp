/*
 * Follows a delivery note from the stored package to the printed mark. Field content is filled
 * from a loaded package, the goods list is built from that content, the element texts are set from
 * both, and marking finally writes the print time and log rows. The field and marking tests use
 * the database fixture, while the goods list and element tests work on content made in memory by
 * Goods().
 */
#include "printing/InvoiceNote.h"

#include "printing/PrintElementList.h"
#include "tests/printing/InvoiceNoteFixture.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using daxtest::InvoiceNoteTest;
using daxtest::StoredPackage;

// Converts calendar values to the offsets std::tm uses: years since 1900 and months from 0, so
// 2026 and 3 become 126 and 2. Weekday and day of the year stay 0.
std::tm At(int year, int month, int day, int hour, int minute, int second)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// The properties and outer ids are fixed at two entries whatever the count, so only cases with two
// sub-orders should print them.
_tag_InvoicePrintTemplateFieldContent Goods(int count, const std::wstring& titles,
                                            const std::wstring& numIids = L"",
                                            const std::wstring& nums = L"")
{
    _tag_InvoicePrintTemplateFieldContent note;
    note.oidcount = count;
    note.goods_titles = titles;
    note.num_iids = numIids;
    note.nums = nums;
    note.sku_prop_names = L"红,蓝";
    note.goods_outeriids = L"X1,X2";
    return note;
}

} // namespace

TEST_F(InvoiceNoteTest, EveryFieldTakesItsPackageValue)
{
    StoredPackage p = Simple(7, 2);
    p.invoice_print_time = L"2026-12-02 08:00:00";
    p.sku_property_names = L"红,蓝";
    p.outer_iids = L"X1,X2";
    Store(p);
    const auto package = m_db.LoadPackage(L"7");
    ASSERT_TRUE(package);
    _tag_InvoicePrintTemplateFieldContent note;
    // The same content object can serve one note after another, so filling must clear a goods list
    // left by the note before; the table below expects it empty.
    note.goodslist = L"left from the note before";
    // The time is passed in rather than read from the clock, which makes the date fields
    // predictable. Single digits have to be padded: month 3 prints as 03 and the time as 05:06:07.
    FillInvoiceFieldContent(*package, At(2026, 3, 4, 5, 6, 7), L"12", note);

    // The full receiver line joins region, address, name and mobile with spaces and leaves out the
    // phone.
    const std::map<std::wstring, std::wstring> expected = {
        {L"package_code", L"P7"},
        {L"waybill_code", L"W7"},
        {L"buyer_nick", L"buyer's"},
        {L"receiver_name", L"张三 O'Neil"},
        {L"receiver_state", L"浙江省"},
        {L"receiver_city", L"杭州市"},
        {L"receiver_district", L"西湖区"},
        {L"receiver_address", L"文一路 1 号"},
        {L"receiver_mobile", L"13800000001"},
        {L"receiver_phone", L"0571-1"},
        {L"buyer_message", L"快点"},
        {L"seller_memo", L"易碎"},
        {L"express_printtime", L"2026-12-01 10:00:00"},
        {L"invoice_printtime", L"2026-12-02 08:00:00"},
        {L"receiver_full", L"浙江省 杭州市 西湖区 文一路 1 号 张三 O'Neil 13800000001"},
        {L"g_seller_name", L""},
        {L"g_seller_zip", L""},
        {L"g_localtime_year", L"2026"},
        {L"g_localtime_month", L"03"},
        {L"g_localtime_day", L"04"},
        {L"g_localtime_time", L"05:06:07"},
        {L"g_localtime", L"2026-03-04 05:06:07"},
        {L"seller_flags", L"1"},
        {L"goods_titles", L"商品1,商品2"},
        {L"goods_outeriids", L"X1,X2"},
        {L"sku_prop_names", L"红,蓝"},
        {L"seller_nick", L"店铺"},
        {L"tids", L"T7"},
        {L"oids", L"O7-1,O7-2"},
        {L"goodslist", L""},
        {L"payment", L""},
        {L"taskid", L"12"},
    };
    for (const auto& [field, value] : expected) {
        const std::wstring* text = InvoiceFieldText(note, field);
        // Must stop the test, because the next line dereferences the pointer. A known field
        // without a value gives a pointer to an empty string, and null is kept for names that are
        // not fields.
        ASSERT_NE(text, nullptr) << WideToUtf8A(field);
        EXPECT_EQ(*text, value) << WideToUtf8A(field);
    }
    // The element kinds without package data and a name in different case all give null, so the
    // lookup is exact and case-sensitive.
    for (const wchar_t* none : {L"const_str", L"const_rect", L"qrbarcode", L"picture", L"",
                                L"receiver_town", L"Receiver_name"})
        EXPECT_EQ(InvoiceFieldText(note, none), nullptr) << WideToUtf8A(none);
    // These values have no entry in the table above, but the goods list needs them to split and
    // pair the sub-orders.
    EXPECT_EQ(note.oidcount, 2);
    EXPECT_EQ(note.num_iids, L"N1,N2");
    EXPECT_EQ(note.nums, L"1,2");
}

// The options are bits: 1 number, 2 title, 4 properties, 8 outer id, 16 quantity. The default 19
// is 1 + 2 + 16, so the first line reads ①甲， 3， with a full-width comma and a space after each
// part except the number. N1 has no short title and prints its title, while N2 prints 短二.
TEST(InvoiceGoodsList, OptionsLinesAndNumbering)
{
    const std::map<std::wstring, std::wstring> shortTitles = {{L"N2", L"短二"}};
    const ShortTitleLookup lookup = [&](const std::wstring& numIid) {
        const auto found = shortTitles.find(numIid);
        return found == shortTitles.end() ? std::wstring() : found->second;
    };
    const struct {
        const char* note;
        _tag_InvoicePrintTemplateFieldContent content;
        int options;
        std::wstring expected;
    } cases[] = {
        {"default: number, short title else title, quantity", Goods(2, L"甲,乙", L"N1,N2", L"3,4"),
         19, L"①甲， 3， \r\n②短二， 4， \r\n"},
        {"one sub-order keeps its commas", Goods(1, L"甲,乙", L"N1", L"3"), 2, L"甲,乙， \r\n"},
        {"two sub-orders split a comma title", Goods(2, L"甲,乙"), 2, L"甲， \r\n乙， \r\n"},
        {"properties and outer id", Goods(2, L"a,b"), 4 | 8, L"红， X1， \r\n蓝， X2， \r\n"},
        {"fewer pieces than sub-orders read empty", Goods(3, L"a,b"), 2 | 16,
         L"a， ， \r\nb， ， \r\n， ， \r\n"},
        {"no options, only line breaks", Goods(2, L"a,b"), 0, L"\r\n\r\n"},
        {"no sub-orders", Goods(0, L"a"), 31, L""},
    };
    // A line break is written per sub-order even when no option is set, which is why options 0
    // with two sub-orders gives two empty lines and a count of 0 gives no text at all.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(BuildInvoiceGoodsList(c.content, c.options, lookup), c.expected);
    }

    std::wstring titles;
    for (int i = 0; i < 40; ++i)
        titles += (i ? L"," : L"") + std::to_wstring(i + 1);
    const std::wstring forty = BuildInvoiceGoodsList(Goods(40, titles), 1, lookup);
    std::vector<std::wstring> lines;
    // Cuts the text at each CRLF and skips the two characters of the break. Since every item ends
    // with a break, 40 items give exactly 40 lines.
    for (std::size_t start = 0, end; (end = forty.find(L"\r\n", start)) != std::wstring::npos;
         start = end + 2)
        lines.push_back(forty.substr(start, end - start));
    ASSERT_EQ(lines.size(), 40u);
    EXPECT_EQ(lines[0], L"①");
    EXPECT_EQ(lines[19], L"⑳");
    EXPECT_EQ(lines[20], L"①") << "item 21";
    EXPECT_EQ(lines[38], L"⑲");
    EXPECT_EQ(lines[39], L"⓪") << "item 40";
}

// Empty content means the default 19, but content without a leading digit means 0. Reading stops
// at the first other character, so 6x9 gives 6, and a very long number is held at 999999 instead
// of overflowing.
TEST(InvoiceGoodsList, OptionsAreTheContentsLeadingDigits)
{
    const std::pair<std::wstring, int> cases[] = {
        {L"", 19}, {L"2", 2}, {L"31", 31}, {L"6x9", 6}, {L"x", 0}, {L"99999999999999", 999999},
    };
    for (const auto& [content, options] : cases)
        EXPECT_EQ(InvoiceGoodsListOptions(content), options) << WideToUtf8A(content);
}

TEST(InvoiceElementValues, KindsTitlesAndOneGoodsListPerNote)
{
    CPrintElementList elements;
    // The text starts out equal to the name, so an element that filling does not touch can be
    // recognised by still showing its name. Ownership moves to the list, and ids count up from 1.
    auto add = [&](int type, const std::wstring& name, const std::wstring& field,
                   const std::wstring& content = L"") {
        auto element = std::make_unique<_tag_PrintElement>();
        element->type = type;
        element->name = name;
        element->fieldname = field;
        element->content = content;
        element->text = name;
        element->id = static_cast<int>(elements.GetCount()) + 1;
        elements.AppendElement(std::move(element));
    };
    // A named field prints its name, a full-width colon and the value; without a name it prints
    // the value alone. The barcode has a name too but must hold just the value, since that is what
    // gets encoded.
    add(kPrintElementField, L"收货姓名", L"receiver_name");
    add(kPrintElementField, L"", L"receiver_name");
    add(kPrintElementBarcode, L"包裹号", L"package_code");
    add(kPrintElementConstString, L"谢谢惠顾", L"const_str");
    add(kPrintElementRectangle, L"框", L"const_rect");
    add(kPrintElementPicture, L"/tmp/logo.jpg", L"picture");
    add(kPrintElementGoodsList, L"宝贝列表", L"goodslist", L"2");
    // Asks for quantities only, yet is expected to show the same titles as the list before it: the
    // first goods list element decides the options for the whole note.
    add(kPrintElementGoodsList, L"宝贝列表", L"goodslist", L"16");
    add(kPrintElementField, L"未知", L"no_such_field");

    _tag_InvoicePrintTemplateFieldContent note = Goods(2, L"甲,乙", L"N1,N2", L"3,4");
    note.receiver_name = L"李四";
    note.package_code = L"P1";
    int lookups = 0;
    // Counts its calls and finds no short title, so the full titles are printed. Two sub-orders
    // need two lookups when the list is built once.
    FillInvoiceElementValues(elements, note, [&](const std::wstring&) {
        ++lookups;
        return std::wstring();
    });
    std::vector<std::wstring> texts;
    for (const auto& element : elements.GetElements())
        texts.push_back(element->text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"收货姓名：李四", L"李四", L"P1", L"谢谢惠顾",
                                                L"框", L"/tmp/logo.jpg", L"甲， \r\n乙， \r\n",
                                                L"甲， \r\n乙， \r\n", L"未知"}));
    EXPECT_EQ(lookups, 2) << "the goods list is built once per note";
}

// Each round uses its own package, one as a plain delivery note and one as a partner note, which
// counts as an express print too. The quotes in the template and printer names check that marking
// escapes them.
TEST_F(InvoiceNoteTest, MarkingRecordsThePackageItsSubOrdersAndTheLog)
{
    Store(1);
    Store(2);
    for (const bool partner : {false, true}) {
        SCOPED_TRACE(partner ? "partner note" : "delivery note");
        // Empties the log so that the expected rows below are those of the current round alone.
        ASSERT_GE(m_db.ExecDML("delete from oper_log;"), 0);
        const int id = partner ? 2 : 1;
        InvoicePrintMark mark{id, L"2026-12-27 10:11:12", L"模板 'A'", 5, L"打印机 'P'", partner};
        std::wstring error;
        ASSERT_TRUE(MarkInvoicePrinted(m_db, mark, error)) << WideToUtf8A(error);
        const std::string sid = std::to_string(id);
        // The delivery note leaves the express flag at 0 and the earlier express time in place,
        // while the partner note sets the flag and replaces that time with the one of the mark.
        EXPECT_EQ(Rows("select is_invoice_print,invoice_print_time,invoice_facesheet_templatename,"
                       "invoice_facesheet_templateid,invoice_printer_name,"
                       "ifnull(is_express_print,0),ifnull(express_print_time,'') from packageinfo "
                       "where id=" +
                       sid),
                  (std::vector<std::string>{
                      std::string("1|2026-12-27 10:11:12|模板 'A'|5|打印机 'P'|") +
                      (partner ? "1|2026-12-27 10:11:12" : "0|2026-12-01 10:00:00")}));
        const std::string order =
            std::string("1|2026-12-27 10:11:12|") + (partner ? "1|2026-12-27 10:11:12" : "0|");
        EXPECT_EQ(Rows("select printinvoice_flag,printinvoice_time,ifnull(printexpress_flag,0),"
                       "ifnull(printexpress_time,'') from tradeorder where tid='T" +
                       sid + "' order by oid"),
                  (std::vector<std::string>(3, order)));
        // The sub-order rows are expected grouped by type: three of type 3, then for a partner
        // note three of type 2. Their package id is empty.
        std::vector<std::string> log;
        for (const char* type :
             partner ? std::vector<const char*>{"3", "2"} : std::vector<const char*>{"3"})
            for (int k = 1; k <= 3; ++k)
                log.push_back("T" + sid + "|O" + sid + "-" + std::to_string(k) + "||" + type +
                              "||2026-12-27 10:11:12");
        EXPECT_EQ(Rows("select tid,oid,packageid,opertype,desc,created from oper_log where "
                       "packageid='' order by id"),
                  log);
        // The package itself is logged in separate rows that carry the package id but no tid or
        // oid, one per type.
        EXPECT_EQ(
            Rows("select tid,oid,opertype from oper_log where packageid='" + sid + "' order by id"),
            (partner ? std::vector<std::string>{"||3", "||2"} : std::vector<std::string>{"||3"}));
    }
    // Both packages are marked now, so marking the second did not disturb the first.
    EXPECT_EQ(Rows("select id from packageinfo where is_invoice_print=1 order by id"),
              (std::vector<std::string>{"1", "2"}));
}

// Without the log table the log cannot be written, so marking must fail as a whole. The error text
// has to name the table, and neither the package nor its orders may keep a print flag.
TEST_F(InvoiceNoteTest, FailedMarkingLeavesNothingAndSaysWhy)
{
    Store(1);
    ASSERT_GE(m_db.ExecDML("drop table oper_log;"), 0);
    std::wstring error;
    EXPECT_FALSE(
        MarkInvoicePrinted(m_db, {1, L"2026-12-27 10:11:12", L"t", 1, L"p", false}, error));
    EXPECT_NE(error.find(L"oper_log"), std::wstring::npos) << WideToUtf8A(error);
    // The flag was never set when the package was stored, so ifnull turns a missing value into 0
    // for the comparison.
    EXPECT_EQ(Rows("select ifnull(is_invoice_print,0) from packageinfo"),
              (std::vector<std::string>{"0"}));
    EXPECT_EQ(Rows("select count(*) from tradeorder where printinvoice_flag=1"),
              (std::vector<std::string>{"0"}));
    // The connection is usable afterwards: no transaction is left open.
    EXPECT_GE(m_db.ExecDML("begin transaction;"), 0);
    EXPECT_GE(m_db.ExecDML("commit;"), 0);
}
