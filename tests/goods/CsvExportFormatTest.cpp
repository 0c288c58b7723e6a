/*
 * Pins the bytes of an exported file and the XML of a saved field template. The writer tests call
 * Open, WriteHeader, WriteCell, EndRow and Close in that order and read the file back raw, because
 * the mark, the quoting and the line ends are what they compare. HeaderPieces is checked directly
 * on single names. The template tests build XML from some rows and apply it to others, which are
 * matched by field id.
 */
#include "goods/CsvExportWriter.h"
#include "goods/ExportFieldTemplate.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::string Bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// UTF-16LE bytes of an ASCII text.
std::string Le(std::string_view ascii)
{
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

class CsvExportWriterTest : public ::testing::Test {
protected:
    void SetUp() override { m_dir = daxtest::MakeTempDir("csv"); }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(CsvExportWriterTest, WritesTheExampleByteForByte)
{
    const auto file = m_dir / "out.csv";
    CsvExportWriter writer;
    ASSERT_TRUE(writer.Open(file));
    writer.WriteHeader({L"A", L"B"});
    writer.WriteCell(L"1");
    writer.WriteCell(L"x\"y");
    writer.EndRow();
    ASSERT_TRUE(writer.Close());
    // The mark FF FE comes first. A TAB follows each cell, the last one too. The header is
    // unquoted here and ends in LF, while the data row is quoted and ends in CR LF; the quote in
    // x"y is doubled.
    EXPECT_EQ(Bytes(file), "\xFF\xFE" + Le("A\tB\t\n\"1\"\t\"x\"\"y\"\t\r\n"));
}

TEST_F(CsvExportWriterTest, LongIdsKeepATabAndCharactersBeyondTheBmpArePairs)
{
    const auto file = m_dir / "ids.csv";
    CsvExportWriter writer;
    ASSERT_TRUE(writer.Open(file));
    writer.WriteHeader({});
    writer.WriteCell(L"1234567890123456789", true);
    writer.WriteCell(L"😀");
    writer.EndRow();
    ASSERT_TRUE(writer.Close());
    // The flag true puts a TAB inside the quotes of the id. U+1F600 is the pair D83D DE00, so its
    // bytes are 3D D8 00 DE; the explicit length 4 keeps the zero byte in the string.
    EXPECT_EQ(Bytes(file), "\xFF\xFE" + Le("\n\"1234567890123456789\t\"\t\"") +
                               std::string("\x3D\xD8\x00\xDE", 4) + Le("\"\t\r\n"));
}

TEST_F(CsvExportWriterTest, AFileThatCannotBeCreatedIsAFailure)
{
    CsvExportWriter writer;
    EXPECT_FALSE(writer.Open(m_dir / "missing" / "out.csv"));
}

TEST(HeaderPieces, SplitAtBackslashTAfterTheFirstCharacter)
{
    struct Case {
        const char* what;
        std::wstring name;
        std::vector<std::wstring> pieces;
    };
    // A doubled backslash in these literals is one backslash, so the separator is the two
    // characters backslash and t, unlike the real TAB of the fifth case. There CR and LF become
    // one blank each, hence two.
    const Case cases[] = {
        {"split into two", L"颜色\\t尺码", {L"颜色", L"尺码"}},
        {"leading pair stays", L"\\t尺码", {L"\\t尺码"}},
        {"trailing pair gives an empty piece", L"a\\t", {L"a", L""}},
        {"empty name", L"", {L""}},
        {"tab and line breaks become blanks", L"a\tb\r\nc", {L"a b  c"}},
        {"a quote is quoted", L"5\" 屏", {L"\"5\"\" 屏\""}},
        {"markup characters stay", L"A&B<C>", {L"A&B<C>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(HeaderPieces(c.name), c.pieces);
    }
}

TEST(ExportFieldTemplate, SavedTextAndRoundTripByFieldId)
{
    const std::vector<ExportFieldRow> saved{{true, 2, L"A&B<C"}, {false, 0, L"订单号"}};
    const std::string text = BuildExportFieldTemplate(saved);
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><exportcsvfields><item><ischeck>1"
              "</ischeck><tradeid>2</tradeid><name>A&amp;B&lt;C</name></item><item><ischeck>0"
              "</ischeck><tradeid>0</tradeid><name>\xE8\xAE\xA2\xE5\x8D\x95\xE5\x8F\xB7</name>"
              "</item></exportcsvfields>");
    // Field 1 is absent from the template, so row 1 keeps its tick and name. Rows 0 and 2 are
    // found by id although the template lists 2 before 0.
    std::vector<ExportFieldRow> rows{{true, 0, L"a"}, {true, 1, L"b"}, {true, 2, L"c"}};
    ASSERT_EQ(ApplyExportFieldTemplate(text, rows), TemplateLoad::Loaded);
    EXPECT_FALSE(rows[0].checked);
    EXPECT_EQ(rows[0].name, L"订单号");
    EXPECT_TRUE(rows[1].checked);
    EXPECT_EQ(rows[1].name, L"b");
    EXPECT_EQ(rows[2].name, L"A&B<C");
    EXPECT_EQ(rows[2].fieldId, 2);
}

TEST(ExportFieldTemplate, BadTemplatesChangeNothing)
{
    std::vector<ExportFieldRow> rows{{true, 0, L"a"}};
    const auto before = rows;
    EXPECT_EQ(ApplyExportFieldTemplate("<exportcsvfields><item>", rows), TemplateLoad::Unparsable);
    EXPECT_EQ(ApplyExportFieldTemplate("<giftfields/>", rows), TemplateLoad::Foreign);
    // Field 7 matches none of the rows, yet the text parses and has the right root, so the result
    // is still Loaded.
    EXPECT_EQ(ApplyExportFieldTemplate("<exportcsvfields><item><tradeid>7</tradeid><ischeck>0"
                                       "</ischeck></item></exportcsvfields>",
                                       rows),
              TemplateLoad::Loaded);
    EXPECT_EQ(rows[0].checked, before[0].checked);
    EXPECT_EQ(rows[0].name, before[0].name);
}

} // namespace
