/*
 * Imports .xlsx and .xls workbooks and compares the rows, the result code and the user message
 * with what each file must give. Some tests go through CImportCSVFileManage, which keeps the rows
 * and reports problems by callback; others call ReadXlsxWorkbook or ReadXlsWorkbook directly.
 * Stored sample files cover real workbooks, while the XlsxReaderTest fixture zips markup written
 * in the test itself, so an expected row can be traced back to the text a few lines above it.
 */
#include "common/ImportCSVFileManage.h"
#include "common/TextConversion.h"
#include "common/WorkbookSheetRows.h"
#include "common/XlsReader.h"
#include "common/XlsxReader.h"
#include "tests/common/XlsxFixture.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace {

std::wstring Fixture(const char* name)
{
    return Utf8ToWide((daxtest::TestDataDir() / "import" / name).string());
}

// Workbooks saved by a real spreadsheet program: two sheets, shared strings
// with rich text runs, number and date formats.
TEST(WorkbookImportTest, RealWorkbooksGiveTheRowsOfBothSheets)
{
    // The rows of both sheets follow one another in one list, and each sheet keeps its own width.
    // The first is four columns wide, so the SF001 row ends in an empty cell; the second has two
    // columns, and its row isn't filled up to four.
    const CsvRowList xlsxRows = {
        {L"单号", L"金额", L"日期", L"备注"},
        {L"123456789012", L"1234.50", L"2024-03-05", L"有\"引号\",逗号"},
        {L"SF001", L"1,234,567.89", L"2024-03-06", L""},
        {L"第二页", L"7"}, // the second sheet's used range starts at B2
    };
    // .xls cells carry no format codes here: numbers show as General, dates
    // in the built-in short date form.
    const CsvRowList xlsRows = {
        {L"单号", L"金额", L"日期", L"备注"},
        {L"123456789012", L"1234.5", L"2024/3/5", L"有\"引号\",逗号"},
        {L"SF001", L"1234567.891", L"2024/3/6", L""},
        {L"第二页", L"7"},
    };
    struct Case {
        const char* name;
        int type;
        const CsvRowList& rows;
    };
    for (const Case& c : {Case{"two_sheets.xlsx", kImportTypeXlsx, xlsxRows},
                          Case{"two_sheets.xls", kImportTypeXls, xlsRows}}) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> messages;
        CImportCSVFileManage importer([&](const std::wstring& m) { messages.push_back(m); });
        ASSERT_TRUE(importer.ImportFile(Fixture(c.name)));
        EXPECT_EQ(importer.FileType(), c.type);
        EXPECT_EQ(importer.WorkbookRows(), c.rows);
        // A workbook fills WorkbookRows alone; the list for text files stays empty.
        EXPECT_TRUE(importer.TextRows().empty());
        EXPECT_TRUE(messages.empty());
    }
}

// Gives each test a temporary directory for its archives and removes it with its contents
// afterwards. The test framework makes a new fixture object per test, so m_count starts from 0
// each time.
class XlsxReaderTest : public testing::Test {
protected:
    void SetUp() override { m_dir = daxtest::MakeTempDir("xlsx"); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Packs the parts into a new archive and returns its wide path. The counter is raised before
    // use, giving book1.xlsx, book2.xlsx and so on, so a test can hold several archives at once. A
    // failed write is reported with EXPECT_TRUE because ASSERT_TRUE needs a function that returns
    // void.
    std::wstring Zip(const std::map<std::string, std::string>& parts)
    {
        const auto path = m_dir / ("book" + std::to_string(++m_count) + ".xlsx");
        EXPECT_TRUE(daxtest::WriteZip(path, parts));
        return Utf8ToWide(path.string());
    }

    std::filesystem::path m_dir;
    int m_count = 0;
};

TEST_F(XlsxReaderTest, CellKindsAndMarkupVariants)
{
    // The second string consists of two runs, which join to "rich"; the phonetic text under rPh
    // must stay out. The third holds a real tab character, which the rows drop: "tabhere".
    const std::string shared =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>plain</t></si>"
        "<si><r><t>ri</t></r><r><t>ch</t></r><rPh><t>phonetic</t></rPh></si>"
        "<si><t>tab\there</t></si></sst>";
    // A cell's s attribute counts the xf entries of cellXfs from 0: 0 is format 0, 1 is 14, 2 is
    // the custom 170 and 3 is 10. The xf under cellStyleXfs comes earlier in the part and mustn't
    // be counted, or the indexes would shift by one and s="1" would show 45356 as a plain number.
    const std::string styles =
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<numFmts><numFmt numFmtId=\"170\" "
        "formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
        "</numFmts><cellStyleXfs><xf numFmtId=\"10\"/></cellStyleXfs>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"170\"/>"
        "<xf numFmtId=\"10\"/></cellXfs></styleSheet>";
    // The third row and its first three cells have no r attribute and take the next place in
    // order, making them A3, B3 and C3 before the explicit D3. Style 99 lies past the four cellXfs
    // entries and falls back to the plain number 12. The elements carry the prefix x, which must
    // make no difference.
    const std::string sheet =
        daxtest::SheetXml("<x:row r=\"1\">"
                          "<x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c>"
                          "<x:c r=\"B1\" t=\"s\"><x:v>1</x:v></x:c>"
                          "<x:c r=\"C1\" t=\"s\"><x:v>2</x:v></x:c>"
                          "<x:c r=\"D1\" t=\"inlineStr\"><x:is><x:t>inline</x:t></x:is></x:c>"
                          "</x:row><x:row r=\"2\">"
                          "<x:c r=\"A2\" t=\"b\"><x:v>1</x:v></x:c>"
                          "<x:c r=\"B2\" t=\"e\"><x:v>#DIV/0!</x:v></x:c>"
                          "<x:c r=\"C2\" t=\"str\"><x:f>A1&amp;1</x:f><x:v>plain1</x:v></x:c>"
                          "<x:c r=\"D2\" s=\"1\"><x:v>45356</x:v></x:c>"
                          "</x:row><x:row>"
                          "<x:c s=\"2\"><x:v>45356.5</x:v></x:c>"
                          "<x:c s=\"3\"><x:v>0.125</x:v></x:c>"
                          "<x:c><x:v>0.30000000000000004</x:v></x:c>"
                          "<x:c r=\"D3\" s=\"99\"><x:v>12</x:v></x:c>"
                          "</x:row>",
                          "x");
    CsvRowList rows;
    ASSERT_EQ(ReadXlsxWorkbook(Zip(daxtest::WorkbookParts({sheet}, shared, styles)), rows),
              WorkbookReadResult::Read);
    // Serial 45356 is 2024-03-05; the half day in 45356.5 is lost because format 170 shows no
    // time. The formula cell gives its stored value, not its formula, and 0.30000000000000004 is
    // shortened to 0.3.
    const CsvRowList expected = {
        {L"plain", L"rich", L"tabhere", L"inline"},
        {L"TRUE", L"#DIV/0!", L"plain1", L"2024/3/5"},
        {L"2024年3月5日", L"12.50%", L"0.3", L"12"},
    };
    EXPECT_EQ(rows, expected);
}

// Order ids have 19 digits, more than a double holds: General number cells
// give the stored literal's digits, text cells their text.
TEST_F(XlsxReaderTest, LongIdsStayExact)
{
    const std::string shared =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<si><t>3456789012345678901</t></si></sst>";
    const std::string styles =
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"1\"/></cellXfs></styleSheet>";
    // No cell has a reference, so the six values fall into columns A to F in order. The exponent
    // form moves the point 18 places and must yield the same 19 digits as the plain literal.
    // Format 1 shows no decimals, turning 12.4 into 12, while the unstyled 2.5 keeps its fraction.
    const std::string sheet =
        daxtest::SheetXml("<row><c t=\"s\"><v>0</v></c>"
                          "<c t=\"inlineStr\"><is><t>2345678901234567890</t></is></c>"
                          "<c><v>1234567890123456789</v></c>"
                          "<c s=\"0\"><v>1.234567890123456789E+18</v></c>"
                          "<c s=\"1\"><v>12.4</v></c>"
                          "<c><v>2.5</v></c></row>");
    CsvRowList rows;
    ASSERT_EQ(ReadXlsxWorkbook(Zip(daxtest::WorkbookParts({sheet}, shared, styles)), rows),
              WorkbookReadResult::Read);
    const CsvRowList expected = {{L"3456789012345678901", L"2345678901234567890",
                                  L"1234567890123456789", L"1234567890123456789", L"12", L"2.5"}};
    EXPECT_EQ(rows, expected);
}

TEST_F(XlsxReaderTest, EmptySheetGivesNoRows)
{
    CsvRowList rows;
    // A sheet without cells counts as read, in contrast to a workbook without sheets, which gives
    // NoSheets.
    ASSERT_EQ(ReadXlsxWorkbook(Zip(daxtest::WorkbookParts({daxtest::SheetXml("")})), rows),
              WorkbookReadResult::Read);
    EXPECT_TRUE(rows.empty());
}

TEST_F(XlsxReaderTest, SheetsInWorkbookOrderWithGapsPadded)
{
    // The used range runs from B2 to D4, so column A and row 1 are left out. That gives three rows
    // of three cells, with a blank one for row 3, which the markup doesn't contain.
    const std::string first = daxtest::SheetXml("<row r=\"2\"><c r=\"B2\"><v>1</v></c></row>"
                                                "<row r=\"4\"><c r=\"D4\"><v>2</v></c></row>");
    const std::string second = daxtest::SheetXml("<row r=\"1\"><c r=\"A1\"><v>3</v></c></row>");
    CsvRowList rows;
    // The 1904 date setting must leave the numbers alone, as none of the cells has a date format.
    ASSERT_EQ(ReadXlsxWorkbook(Zip(daxtest::WorkbookParts({first, second}, "", "",
                                                          "<workbookPr date1904=\"1\"/>")),
                               rows),
              WorkbookReadResult::Read);
    const CsvRowList expected = {{L"1", L"", L""}, {L"", L"", L""}, {L"", L"", L"2"}, {L"3"}};
    EXPECT_EQ(rows, expected);
}

TEST_F(XlsxReaderTest, BrokenAndHugeWorkbooks)
{
    const auto notZip = m_dir / "text.xlsx";
    std::ofstream(notZip) << "a,b\n";
    auto noSheetParts = daxtest::WorkbookParts({});
    auto missingPart = daxtest::WorkbookParts({daxtest::SheetXml("")});
    // The workbook and its relationships still name this sheet; just the part itself is gone.
    missingPart.erase("xl/worksheets/sheet1.xml");
    // Two cells in opposite corners span 1048576 rows by 16384 columns, about 17 billion cells
    // once the gaps are padded, so the reader must refuse instead of building the rows.
    const std::string farApart =
        daxtest::SheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                          "<row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row>");
    // XFD is the last column and 1048576 the last row, so XFE1 and A1048577 are each one step
    // outside. They're skipped rather than refused, leaving the single row of A1.
    const std::string outside =
        daxtest::SheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFE1\"><v>2</v></c>"
                          "<c r=\"A1048577\"><v>3</v></c></row>");

    struct Case {
        const char* note;
        std::wstring path;
        WorkbookReadResult result;
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"not a zip archive", Utf8ToWide(notZip.string()), WorkbookReadResult::NotOpened, 0},
        {"zip without a workbook", Zip({{"readme.txt", "x"}}), WorkbookReadResult::NotOpened, 0},
        {"workbook without sheets", Zip(noSheetParts), WorkbookReadResult::NoSheets, 0},
        {"sheet part missing", Zip(missingPart), WorkbookReadResult::NoSheets, 0},
        {"used range of the whole sheet", Zip(daxtest::WorkbookParts({farApart})),
         WorkbookReadResult::TooLarge, 0},
        {"cells beyond the sheet's limits", Zip(daxtest::WorkbookParts({outside})),
         WorkbookReadResult::Read, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        CsvRowList rows;
        EXPECT_EQ(ReadXlsxWorkbook(c.path, rows), c.result);
        EXPECT_EQ(rows.size(), c.rows);
    }
}

TEST_F(XlsxReaderTest, SheetOfAMillionRows)
{
    // As many rows as in the refused corner-to-corner sheet, but one column wide: about a million
    // cells instead of 17 billion, so it must be read. The rows between the two cells come out as
    // one empty cell each.
    const std::string sheet = daxtest::SheetXml(
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>top</t></is></c></row>"
        "<row r=\"1048576\"><c r=\"A1048576\" t=\"inlineStr\"><is><t>bottom</t></is></c></row>");
    CsvRowList rows;
    ASSERT_EQ(ReadXlsxWorkbook(Zip(daxtest::WorkbookParts({sheet})), rows),
              WorkbookReadResult::Read);
    ASSERT_EQ(rows.size(), 1048576u);
    EXPECT_EQ(rows.front(), CsvRow{L"top"});
    EXPECT_EQ(rows[1], CsvRow{L""});
    EXPECT_EQ(rows.back(), CsvRow{L"bottom"});
}

TEST_F(XlsxReaderTest, ImporterShowsTheWorkbookMessage)
{
    std::vector<std::wstring> messages;
    CImportCSVFileManage importer([&](const std::wstring& m) { messages.push_back(m); });
    const auto fake = m_dir / "fake.xls";
    std::ofstream(fake) << "not a workbook";
    EXPECT_FALSE(importer.ImportFile(Utf8ToWide(fake.string())));
    // The type is set even though the import failed and the content is plain text.
    EXPECT_EQ(importer.FileType(), kImportTypeXls);
    // A workbook saved under the other extension is read by its content.
    const auto renamed = m_dir / "renamed.xls";
    std::filesystem::copy_file(daxtest::TestDataDir() / "import/two_sheets.xlsx", renamed);
    EXPECT_TRUE(importer.ImportFile(Utf8ToWide(renamed.string())));
    EXPECT_EQ(importer.WorkbookRows().size(), 4u);
    // The message says what is wrong with which file.
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 matches at the very start or not at all, so this tests for a prefix:
    // the fixed message comes first and the details follow.
    EXPECT_EQ(messages[0].rfind(kWorkbookImportErrorMessage, 0), 0u) << messages[0];
    EXPECT_NE(messages[0].find(L"fake.xls"), std::wstring::npos) << messages[0];
}

// Archives that unpack to far more than they weigh, and parts that do not
// say what they hold, are refused with the reason, never read in part.
TEST_F(XlsxReaderTest, HostileWorkbooksAreRefusedWithTheReason)
{
    const auto inlineCell = [](const std::string& text) {
        return daxtest::SheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text +
                                 "</t></is></c></row>");
    };
    const auto sharedCell = [](const std::string& index) {
        return daxtest::SheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>" + index + "</v></c></row>");
    };
    const auto reference = [](const std::string& r) {
        return daxtest::SheetXml("<row r=\"1\"><c r=\"" + r + "\"><v>1</v></c></row>");
    };
    const std::string oneString = "<sst><si><t>a</t></si></sst>";
    std::string han;
    // Each of these characters takes three bytes in UTF-8, 98301 in all, so the case fails if the
    // cell limit of 32767 counts bytes instead of characters.
    for (int i = 0; i < 32767; ++i)
        han += "单";
    // The first number caps the size of a part, the second the length of a cell's text. With a cap
    // of 4096, a part holding 8192 spaces is enough to exceed it.
    const XlsxLimits small{4096, 32767};

    struct Case {
        const char* note;
        std::map<std::string, std::string> parts;
        XlsxLimits limits;
        WorkbookReadResult result;
    };
    // The length cases sit right at the edge: 32767 characters are read, 32768 are refused. The
    // index cases use a table of one string, so 0 is the sole valid index. "0x" must fail although
    // it starts with a valid digit, and the 20-digit index exceeds 64 bits, so it mustn't wrap
    // round to a small number. A broken styles part is refused even though the cell uses no style.
    // An empty initializer for limits selects the reader's defaults.
    const std::vector<Case> cases = {
        {"a cell as long as a cell holds",
         daxtest::WorkbookParts({inlineCell(std::string(32767, 'a'))}),
         {},
         WorkbookReadResult::Read},
        {"32767 Chinese characters",
         daxtest::WorkbookParts({inlineCell(han)}),
         {},
         WorkbookReadResult::Read},
        {"a cell one character longer",
         daxtest::WorkbookParts({inlineCell(std::string(32768, 'a'))}),
         {},
         WorkbookReadResult::CellTooLong},
        {"a cell of 64 MiB",
         daxtest::WorkbookParts({inlineCell(std::string(64 << 20, 'a'))}),
         {},
         WorkbookReadResult::CellTooLong},
        {"a number value of 1 MiB",
         daxtest::WorkbookParts(
             {daxtest::SheetXml("<row><c><v>" + std::string(1 << 20, '7') + "</v></c></row>")}),
         {},
         WorkbookReadResult::CellTooLong},
        {"a shared text too long",
         daxtest::WorkbookParts({sharedCell("0")},
                                "<sst><si><t>" + std::string(40000, 'b') + "</t></si></sst>"),
         {},
         WorkbookReadResult::CellTooLong},
        {"a sheet part beyond the cap",
         daxtest::WorkbookParts({daxtest::SheetXml(std::string(8192, ' '))}), small,
         WorkbookReadResult::PartTooLarge},
        {"shared strings beyond the cap",
         daxtest::WorkbookParts({sharedCell("0")}, "<sst>" + std::string(8192, ' ') + "</sst>"),
         small, WorkbookReadResult::PartTooLarge},
        {"a sheet within the cap", daxtest::WorkbookParts({sharedCell("0")}, oneString), small,
         WorkbookReadResult::Read},
        {"sheet markup not closed",
         daxtest::WorkbookParts({daxtest::SheetXml("<row><c><v>1</v></row>")}),
         {},
         WorkbookReadResult::Malformed},
        {"shared strings markup broken",
         daxtest::WorkbookParts({sharedCell("0")}, "<sst><si>"),
         {},
         WorkbookReadResult::Malformed},
        {"styles markup broken",
         daxtest::WorkbookParts({reference("A1")}, "", "<styleSheet"),
         {},
         WorkbookReadResult::Malformed},
        {"reference without a row",
         daxtest::WorkbookParts({reference("A")}),
         {},
         WorkbookReadResult::Malformed},
        {"reference without a column",
         daxtest::WorkbookParts({reference("12")}),
         {},
         WorkbookReadResult::Malformed},
        {"reference row 0",
         daxtest::WorkbookParts({reference("B0")}),
         {},
         WorkbookReadResult::Malformed},
        {"reference digits first",
         daxtest::WorkbookParts({reference("1A")}),
         {},
         WorkbookReadResult::Malformed},
        {"reference with a tail",
         daxtest::WorkbookParts({reference("A1x")}),
         {},
         WorkbookReadResult::Malformed},
        {"empty reference",
         daxtest::WorkbookParts({reference("")}),
         {},
         WorkbookReadResult::Malformed},
        {"shared index a word",
         daxtest::WorkbookParts({sharedCell("abc")}, oneString),
         {},
         WorkbookReadResult::Malformed},
        {"shared index with a tail",
         daxtest::WorkbookParts({sharedCell("0x")}, oneString),
         {},
         WorkbookReadResult::Malformed},
        {"shared index negative",
         daxtest::WorkbookParts({sharedCell("-1")}, oneString),
         {},
         WorkbookReadResult::Malformed},
        {"shared index empty",
         daxtest::WorkbookParts({sharedCell("")}, oneString),
         {},
         WorkbookReadResult::Malformed},
        {"shared index past the strings",
         daxtest::WorkbookParts({sharedCell("1")}, oneString),
         {},
         WorkbookReadResult::Malformed},
        {"shared index huge",
         daxtest::WorkbookParts({sharedCell("99999999999999999999")}, oneString),
         {},
         WorkbookReadResult::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        CsvRowList rows;
        EXPECT_EQ(ReadXlsxWorkbook(Zip(c.parts), rows, c.limits), c.result);
        // A refused workbook must leave no rows behind, whatever could be read before the bad
        // spot.
        if (c.result != WorkbookReadResult::Read)
            EXPECT_TRUE(rows.empty());
    }
}

TEST_F(XlsxReaderTest, RefusalNamesTheFileAndWhy)
{
    const auto path = m_dir / "订单 O'Neil 3月.xlsx";
    ASSERT_TRUE(daxtest::WriteZip(
        path, daxtest::WorkbookParts({daxtest::SheetXml("<row><c r=\"A\"><v>1</v></c></row>")})));
    std::vector<std::wstring> messages;
    CImportCSVFileManage importer([&](const std::wstring& m) { messages.push_back(m); });
    EXPECT_FALSE(importer.ImportFile(Utf8ToWide(path.string())));
    // The reference "A" lacks a row number, which makes the sheet Malformed. The text gives the
    // file name unchanged, without its directory, and then the reason.
    EXPECT_EQ(importer.ReadProblem(), L"文件“订单 O'Neil 3月.xlsx”无法导入：工作表内容格式错误");

    const auto good = m_dir / "good.xlsx";
    std::filesystem::copy_file(daxtest::TestDataDir() / "import/two_sheets.xlsx", good);
    // The same importer is used again: a good import must clear the problem left by the failed
    // one.
    EXPECT_TRUE(importer.ImportFile(Utf8ToWide(good.string())));
    EXPECT_EQ(importer.ReadProblem(), L"");
}

// The system's .xls reader crashes on this damaged file: the import says so
// and the program goes on; a sound file reads as it does in this process.
TEST_F(XlsxReaderTest, AnXlsTheReaderCrashesOnIsRefusedAndTheProgramGoesOn)
{
    const auto damaged = m_dir / "订单 O'Neil 损坏.xls";
    std::filesystem::copy_file(daxtest::TestDataDir() / "import/crashes_the_reader.xls", damaged);
    // The list starts with a row so that an untouched list can be told from a cleared one: on
    // Damaged the caller's rows stay as they were.
    CsvRowList rows{{L"kept"}};
    EXPECT_EQ(ReadXlsWorkbook(Utf8ToWide(damaged.string()), rows), WorkbookReadResult::Damaged);
    EXPECT_EQ(rows, (CsvRowList{{L"kept"}}));
    std::vector<std::wstring> messages;
    CImportCSVFileManage importer([&](const std::wstring& m) { messages.push_back(m); });
    EXPECT_FALSE(importer.ImportFile(Utf8ToWide(damaged.string())));
    EXPECT_EQ(importer.ReadProblem(), L"文件“订单 O'Neil 损坏.xls”无法导入：文件已损坏，无法读取");

    const std::wstring sound =
        Utf8ToWide((daxtest::TestDataDir() / "import/two_sheets.xls").string());
    CsvRowList here, apart;
    ASSERT_EQ(ReadXlsWorkbookHere(sound, here), WorkbookReadResult::Read);
    EXPECT_EQ(ReadXlsWorkbook(sound, apart), WorkbookReadResult::Read);
    EXPECT_EQ(apart, here);
    // Two empty lists would be equal as well, so the comparison needs this check to mean
    // something.
    EXPECT_FALSE(apart.empty());
}

// Mangled parts and files with a fixed seed: reading may fail but must not
// crash or hang.
TEST_F(XlsxReaderTest, MangledWorkbooksAreSafe)
{
    // The standard fixes the output of mt19937 for a given seed, so each run does the same damage
    // and a crash can be repeated.
    std::mt19937 random(1128);
    const std::string sheet = daxtest::SheetXml(
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>45356.25</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>x</t></is></c></row>");
    const std::string shared = "<sst><si><t>a</t></si></sst>";
    const std::string styles = "<styleSheet><cellXfs><xf numFmtId=\"22\"/></cellXfs></styleSheet>";
    const char noise[] = {'<', '>', '"', '/', '0', '9', 'r', '=', '&', ';', '\xE4', '\0'};
    // The damage is done before zipping, so the archive itself stays valid and the altered bytes
    // reach the parsing of the parts. Six parts with three writes each get up to 18 changed bytes
    // a round, and building the parts anew keeps damage from adding up. The modulo needs non-empty
    // parts, which holds for these six.
    for (int round = 0; round < 300; ++round) {
        auto parts = daxtest::WorkbookParts({sheet}, shared, styles);
        for (auto& [name, content] : parts) {
            for (int n = 0; n < 3; ++n)
                content[random() % content.size()] = noise[random() % std::size(noise)];
        }
        CsvRowList rows;
        ReadXlsxWorkbook(Zip(parts), rows);
    }

    std::ifstream in(daxtest::TestDataDir() / "import/two_sheets.xls", std::ios::binary);
    const std::string xls{std::istreambuf_iterator<char>(in), {}};
    // A file that can't be opened yields an empty string, and the size minus 512 further down
    // would then wrap round to a huge number.
    ASSERT_FALSE(xls.empty());
    const auto mangled = m_dir / "mangled.xls";
    for (int round = 0; round < 300; ++round) {
        std::string bytes = xls;
        // The first 512 bytes, the header of the compound file, stay intact so that the reader
        // gets on to the contents. In a file of 2048 bytes the positions would run from 512 to
        // 2047; the file must be longer than 512 bytes, or there is no position to pick.
        for (int n = 0; n < 8; ++n)
            bytes[512 + random() % (bytes.size() - 512)] = static_cast<char>(random());
        // The temporary stream is flushed and closed at the end of the statement, before the
        // reader opens the file, and trunc replaces the previous round's bytes.
        std::ofstream(mangled, std::ios::binary | std::ios::trunc) << bytes;
        CsvRowList rows;
        ReadXlsWorkbook(Utf8ToWide(mangled.string()), rows);
    }
}

} // namespace
