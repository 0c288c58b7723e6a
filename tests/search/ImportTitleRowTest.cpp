/*
 * Checks how the title row of an import file is read, over CSV, TXT, XLSX and XLS input.
 * ReadImportTitles takes a path, a callback for the importer's messages and a list to fill, and
 * returns a result that ImportTitleErrorText turns into a text. The fixture cases read files from
 * the test data, while the others write small CSV files into a temporary folder and remove it at
 * the end. The last test covers the helpers that use the list: FindImportTitle gives an index into
 * it, and CellAt picks a cell of a row.
 */
#include "search/ImportTitleRow.h"

#include "tests/search/SearchTestData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using daxtest::ImportFixture;
using daxtest::SearchFixture;

// Joins each title and its column into one string, so a single comparison covers both: {备注, 2}
// becomes 备注@2.
std::vector<std::wstring> TitleTexts(const std::vector<ImportColumnTitle>& titles)
{
    std::vector<std::wstring> texts;
    for (const auto& t : titles)
        texts.push_back(t.title + L"@" + std::to_wstring(t.column));
    return texts;
}

TEST(ImportTitleRowTest, TitlesOfEveryFileKindWithTheirColumns)
{
    const struct {
        const char* note;
        std::wstring path;
        ImportTitleResult result;
        std::vector<std::wstring> titles;
        size_t messages;
    } cases[] = {
        {"CSV with a byte-order mark",
         SearchFixture("memo.csv"),
         ImportTitleResult::Ok,
         {L"订单号@0", L"买家@1", L"备注@2"},
         0},
        {"TXT in code page 936",
         SearchFixture("memo.txt"),
         ImportTitleResult::Ok,
         {L"备注@0", L"订单号@1"},
         0},
        {"workbook",
         SearchFixture("memo.xlsx"),
         ImportTitleResult::Ok,
         {L"订单号@0", L"备注@1"},
         0},
        {"old workbook",
         ImportFixture("two_sheets.xls"),
         ImportTitleResult::Ok,
         {L"单号@0", L"金额@1", L"日期@2", L"备注@3"},
         0},
        {"a blank first row has nothing to map",
         SearchFixture("empty_title.csv"),
         ImportTitleResult::NoTitles,
         {},
         0},
        {"a file that is gone", SearchFixture("gone.csv"), ImportTitleResult::Unreadable, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        std::vector<std::wstring> messages;
        // The list starts with a stale entry. The cases that expect no titles therefore also prove
        // that the call empties the list when it fails.
        std::vector<ImportColumnTitle> titles{{L"old", 9}};
        EXPECT_EQ(ReadImportTitles(
                      c.path, [&](const std::wstring& m) { messages.push_back(m); }, titles),
                  c.result);
        EXPECT_EQ(TitleTexts(titles), c.titles);
        EXPECT_EQ(messages.size(), c.messages) << "the importer's own messages";
    }
}

TEST(ImportTitleRowTest, AnEmptyFileHasNoRows)
{
    const auto dir = daxtest::MakeTempDir("titles");
    const auto path = dir / "empty.csv";
    {
        // Writes a byte-order mark and nothing else. The stream is a temporary, so the file is
        // flushed and closed at the end of this statement, before it is read.
        std::ofstream(path) << "\xEF\xBB\xBF";
    }
    std::vector<ImportColumnTitle> titles;
    const auto result = ReadImportTitles(
        Utf8ToWide(path.string()), [](const std::wstring&) {}, titles);
    // Either result will do for a file that holds only the mark; what counts is that the caller
    // gets a text to show.
    EXPECT_TRUE(result == ImportTitleResult::NoRows || result == ImportTitleResult::Unreadable);
    EXPECT_NE(ImportTitleErrorText(result), nullptr);
    std::filesystem::remove_all(dir);
}

TEST(ImportTitleRowTest, AJobNeedsARowBelowTheTitles)
{
    const auto dir = daxtest::MakeTempDir("titles");
    const struct {
        const char* note;
        std::string bytes;
        // Passed as the last argument. When true, a title row alone is not enough: the same bytes
        // give NoRows with true and Ok with false.
        bool dataRows;
        ImportTitleResult result;
    } cases[] = {
        {"no bytes at all", "", true, ImportTitleResult::NoRows},
        {"no bytes, titles only asked", "", false, ImportTitleResult::NoRows},
        {"the title row alone", "订单号,备注\r\n", true, ImportTitleResult::NoRows},
        {"the title row alone, titles only asked", "订单号,备注\r\n", false, ImportTitleResult::Ok},
        {"a row below the titles", "订单号,备注\r\n1001,x\r\n", true, ImportTitleResult::Ok},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const auto path = dir / ("t" + std::to_string(++file) + ".csv");
        // Binary mode keeps the \r\n of the cases as written on every platform.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::vector<std::wstring> messages;
        std::vector<ImportColumnTitle> titles;
        EXPECT_EQ(ReadImportTitles(
                      Utf8ToWide(path.string()),
                      [&](const std::wstring& m) { messages.push_back(m); }, titles, c.dataRows),
                  c.result);
        EXPECT_TRUE(messages.empty()) << "the caller's one message says it all";
        // Titles come back with Ok alone, so even the title row that was found is withheld when
        // the data row below it is missing.
        EXPECT_EQ(titles.empty(), c.result != ImportTitleResult::Ok);
    }
    std::filesystem::remove_all(dir);
}

TEST(ImportTitleRowTest, ErrorTextsLookupsAndCells)
{
    EXPECT_EQ(ImportTitleErrorText(ImportTitleResult::Ok), nullptr);
    EXPECT_STREQ(ImportTitleErrorText(ImportTitleResult::NoTitles),
                 L"请检查你的CSV文件是否合法，文件第一行是导入字段标题");
    // The list index and the file column differ here: 订单号 is found at index 1, while its column is
    // 4.
    const std::vector<ImportColumnTitle> titles = {{L"备注", 2}, {L"订单号", 4}, {L"订单号", 5}};
    EXPECT_EQ(FindImportTitle(titles, L"订单号"), 1) << "the first equal title";
    EXPECT_EQ(FindImportTitle(titles, L"订单"), -1) << "equal, not a prefix";
    const CsvRow row = {L"a", L"b"};
    EXPECT_EQ(CellAt(row, 1), L"b");
    EXPECT_EQ(CellAt(row, 2), L"") << "beyond a short row";
    EXPECT_EQ(CellAt(row, -1), L"") << "no column";
}

} // namespace
