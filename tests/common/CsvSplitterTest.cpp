/*
 * Checks the splitter that turns CSV text into rows, fed in pieces and closed with Finish. Rows go
 * either into a list given at construction or to a callback as each one ends. The separator is not
 * configured: the first comma or tab outside quotes decides it for the text. The tests cover the
 * grammar, cuts at arbitrary places, the reuse of row storage, the CSVFile entry point and random
 * input.
 */
#include "common/CsvSplitter.h"

#include "common/CSVFile.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Runs a whole text through a fresh splitter, so that no separator choice or pending cell carries
// over from an earlier text. Finish is needed because a last row without a line break is still
// pending after Feed.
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
    // Texts with zero characters are built with an explicit length, as the plain conversion would
    // stop at the first zero. The length also takes in the literal's own terminator: L"a\r\0\nb"
    // has five characters and 6 is passed, so the text ends in one more zero, which is skipped
    // too. Without a separator before them, doubled quotes and CR LF pairs must still be
    // recognised across a zero.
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
        {"zero characters are skipped",
         std::wstring(L"a,\0b\nc\0d,e\0", 12),
         {{L"a", L"b"}, {L"cd", L"e"}}},
        {"zero between the line breaks of one row end",
         std::wstring(L"a\r\0\nb", 6),
         {{L"a"}, {L"b"}}},
        {"zero between doubled quotes", std::wstring(L"\"x\"\0\"y\"", 8), {{L"x\"y"}}},
        {"zero before an opening quote", std::wstring(L"\0\"a,b\"", 7), {{L"a,b"}}},
        {"only zero characters", std::wstring(3, L'\0'), {}},
        {"only line breaks", L"\r\n\r\n", {{L""}}},
        {"long runs with characters just below the comma",
         L"a b!#$%&'()*+ c d e f g,12345678901234567\t8\n\"quoted run of many characters\"",
         {{L"a b!#$%&'()*+ c d e f g", L"12345678901234567\t8"},
          {L"quoted run of many characters"}}},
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
    // The length 50 covers each character written here, including the zeros, and leaves out the
    // terminator.
    const std::wstring text = std::wstring(
        L"a,\"b\"\"c\",\"\"\r\n\r\n\"x\ny\"\t,z,\n,\nlast\"q\",\"e\"tail\0\"\0\"\0\r\0\n", 50);
    const CsvRowList whole = Split(text);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        // The middle piece is 0, 3, 6 and so on characters long. A zero length makes an empty
        // Feed, which must not disturb a state such as "quote just seen" or "CR just seen".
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

// The sink sees each row when it ends, in storage reused from row to row:
// wider, narrower and empty-celled rows must not leak cells into each other.
TEST(CsvSplitterTest, RowSinkGetsEachRowAsItEnds)
{
    CsvRowList seen;
    // The row must be copied here, because the storage behind the reference is filled again for
    // the next row.
    CCsvSplitter splitter([&seen](const CsvRow& row) { seen.push_back(row); });
    splitter.Feed(L"long first cell,b,c\n");
    // The line break alone delivers the row; no Finish has been called yet.
    EXPECT_EQ(seen, (CsvRowList{{L"long first cell", L"b", L"c"}}));
    splitter.Feed(L"d\n,\nxyz,\"q\"\"\",z,w\nlast");
    EXPECT_EQ(seen.size(), 4u); // the last row is pending
    splitter.Finish();
    const CsvRowList expected = {{L"long first cell", L"b", L"c"},
                                 {L"d"},
                                 {L"", L""},
                                 {L"xyz", L"q\"", L"z", L"w"},
                                 {L"last"}};
    EXPECT_EQ(seen, expected);
}

TEST(CsvSplitterTest, SplitCsvTextResultAndLengths)
{
    CSVFile file([](const std::wstring&) {});
    // A negative length means up to the terminator, while 0 means no text at all even though the
    // pointer leads to "abc".
    EXPECT_EQ(file.SplitCsvText(nullptr, -1), 0);
    EXPECT_EQ(file.SplitCsvText(L"", -1), 0);
    EXPECT_EQ(file.SplitCsvText(L"abc", 0), 0);
    // The result tells whether the call produced rows, so text made only of skipped characters
    // counts as nothing.
    EXPECT_EQ(file.SplitCsvText(std::wstring(2, L'\0').c_str(), 2), 0); // nothing but zeros
    EXPECT_TRUE(file.TextRows().empty());

    EXPECT_EQ(file.SplitCsvText(L"a,b,c", 3), 1); // reads only "a,b"
    // Two rows are added but the result is 1: it is a success flag and not a count.
    EXPECT_EQ(file.SplitCsvText(L"x\ny", -1), 1); // appends to the rows
    EXPECT_EQ(file.SplitCsvText(std::wstring(L"p\0q", 3).c_str(), 3), 1);
    const CsvRowList expected = {{L"a", L"b"}, {L"x"}, {L"y"}, {L"pq"}};
    EXPECT_EQ(file.TextRows(), expected);
}

// Mangled input with a fixed seed: no crash, and no row ever without cells.
TEST(CsvSplitterTest, MangledInputIsSafe)
{
    std::mt19937 random(20261221);
    // A braced list adds no terminator, so std::size gives just the nine characters listed. They
    // are mostly structural, which makes quote and line break collisions frequent, and 0xD800 is a
    // surrogate without its partner.
    const wchar_t alphabet[] = {L'a', L',', L'\t', L'"', L'\r', L'\n', L'\0', L'中', 0xD800};
    for (int round = 0; round < 2000; ++round) {
        std::wstring text(random() % 40, L' ');
        for (wchar_t& c : text)
            c = alphabet[random() % std::size(alphabet)];
        // Lengths run from 0 to 39, and a text that gives no rows simply skips the loop.
        for (const CsvRow& row : Split(text))
            ASSERT_FALSE(row.empty());
    }
}

} // namespace
