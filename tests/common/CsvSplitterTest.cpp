#include "common/CsvSplitter.h"

#include "common/CSVFile.h"

#include <gtest/gtest.h>
#include <random>

namespace {

CsvRowList Split(std::wstring_view text)
{
    CsvRowList rows;
    CCsvSplitter splitter(rows);
    splitter.Feed(text);
    splitter.Finish();
    return rows;
}

struct GrammarCase {
    const char* note;
    std::wstring text;
    CsvRowList rows;
};

TEST(CsvSplitterTest, GrammarTable)
{
    const std::vector<GrammarCase> cases = {
        {"quoted cell holds the separator",
         L"a,b,c\n1,\"2,3\",4",
         {{L"a", L"b", L"c"}, {L"1", L"2,3", L"4"}}},
        {"two quotes inside quotes are one", L"\"say \"\"hi\"\"\",x", {{L"say \"hi\"", L"x"}}},
        {"first separator is tab", L"a\tb,c", {{L"a", L"b,c"}}},
        {"first separator is comma", L"a,b\tc", {{L"a", L"b\tc"}}},
        {"separator before line break ends an empty cell", L"1,2,\n", {{L"1", L"2", L""}}},
        {"separator at the end adds no cell", L"1,2,", {{L"1", L"2"}}},
        {"blank lines give no rows", L"a\r\n\r\n\n\rb\r\n", {{L"a"}, {L"b"}}},
        {"a line of only a comma", L"x\n,\ny", {{L"x"}, {L"", L""}, {L"y"}}},
        {"line break at the start", L"\na,b", {{L""}, {L"a", L"b"}}},
        {"quoted line break stays in the cell", L"\"l1\r\nl2\",z", {{L"l1\r\nl2", L"z"}}},
        {"quoted value then tab in comma mode", L"x,\"v\"\t,w", {{L"x", L"v", L"w"}}},
        {"tab decides before a later comma", L"\"v\"\t,w", {{L"v", L",w"}}},
        {"quote inside a cell is ordinary", L"ab\"c,d", {{L"ab\"c", L"d"}}},
        {"characters after the closing quote join the cell", L"\"ab\"cd,e", {{L"abcd", L"e"}}},
        {"empty quoted cell", L"\"\",x", {{L"", L"x"}}},
        {"unclosed quote runs to the end", L"\"abc\ndef", {{L"abc\ndef"}}},
        {"short and long rows", L"a\nb,c,d\ne,f", {{L"a"}, {L"b", L"c", L"d"}, {L"e", L"f"}}},
        {"missing final line break", L"a,b\nc,d", {{L"a", L"b"}, {L"c", L"d"}}},
        {"zero character ends the text", std::wstring(L"a,b\nc\0d,e", 9), {{L"a", L"b"}, {L"c"}}},
        {"only line breaks", L"\r\n\r\n", {{L""}}},
        {"chinese text", L"单号,备注\n123,你好", {{L"单号", L"备注"}, {L"123", L"你好"}}},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(Split(c.text), c.rows);
    }
}

// Decoded pieces end anywhere: at a quote, between CR and LF, inside a run.
// Every cut must give the rows of the whole text.
TEST(CsvSplitterTest, AnyPieceBoundaryGivesTheSameRows)
{
    const std::wstring text = L"a,\"b\"\"c\",\"\"\r\n\r\n\"x\ny\"\t,z,\n,\nlast\"q\",\"e\"tail";
    const CsvRowList whole = Split(text);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        for (size_t second = cut; second <= text.size(); second += 3) {
            SCOPED_TRACE(testing::Message() << "cuts " << cut << ", " << second);
            CsvRowList rows;
            CCsvSplitter splitter(rows);
            splitter.Feed(std::wstring_view(text).substr(0, cut));
            splitter.Feed(std::wstring_view(text).substr(cut, second - cut));
            splitter.Feed(std::wstring_view(text).substr(second));
            splitter.Finish();
            ASSERT_EQ(rows, whole);
        }
    }
}

TEST(CsvSplitterTest, SplitCsvTextResultAndLengths)
{
    CSVFile file([](const std::wstring&) {});
    EXPECT_EQ(file.SplitCsvText(nullptr, -1), 0);
    EXPECT_EQ(file.SplitCsvText(L"", -1), 0);
    EXPECT_EQ(file.SplitCsvText(L"abc", 0), 0);
    EXPECT_TRUE(file.TextRows().empty());

    EXPECT_EQ(file.SplitCsvText(L"a,b,c", 3), 1); // reads only "a,b"
    EXPECT_EQ(file.SplitCsvText(L"x\ny", -1), 1); // appends to the rows
    const CsvRowList expected = {{L"a", L"b"}, {L"x"}, {L"y"}};
    EXPECT_EQ(file.TextRows(), expected);
}

// Mangled input with a fixed seed: no crash, and no row ever without cells.
TEST(CsvSplitterTest, MangledInputIsSafe)
{
    std::mt19937 random(20261221);
    const wchar_t alphabet[] = {L'a', L',', L'\t', L'"', L'\r', L'\n', L'\0', L'中', 0xD800};
    for (int round = 0; round < 2000; ++round) {
        std::wstring text(random() % 40, L' ');
        for (wchar_t& c : text)
            c = alphabet[random() % std::size(alphabet)];
        for (const CsvRow& row : Split(text))
            ASSERT_FALSE(row.empty());
    }
}

} // namespace
