/*
 * Feeds text to a line splitter, whole and in pieces, and compares the lines its callback receives
 * with the expected ones. Split passes each piece to Feed and then calls Finish, which brings out
 * a last line that has no line feed. The callback's return value steers the splitter: true to go
 * on, false to stop.
 */
#include "shipping/AddressLineSplitter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::wstring>;

Lines Split(const std::vector<std::wstring>& pieces)
{
    Lines lines;
    CAddressLineSplitter splitter([&lines](const std::wstring& line) {
        lines.push_back(line);
        return true;
    });
    for (const std::wstring& piece : pieces)
        splitter.Feed(piece);
    splitter.Finish();
    return lines;
}

} // namespace

TEST(AddressLineSplitterTest, LinesOfTheText)
{
    const std::wstring longLine(5000, L'路');
    // 1,023 characters is the longest line handed over. The rest of a longer line is dropped up to
    // its line feed, and the next line starts afresh.
    const std::wstring kept(1023, L'路');
    const struct {
        std::wstring text;
        Lines lines;
        const char* note;
    } cases[] = {
        {L"张三 1380\r\n李四 1390\r\n王五 1370\r\n",
         {L"张三 1380", L"李四 1390", L"王五 1370"},
         "CR LF: the CR is dropped"},
        {L"张三 1380\n李四 1390", {L"张三 1380", L"李四 1390"}, "no final line feed"},
        {L"abc\nabcd\n\r\n \n", {L"abcd"}, "lines of at most 3 characters are skipped"},
        {L"abc\r\n", {}, "three characters before a CR LF"},
        {L"", {}, "empty text"},
        {L"\n\n\n", {}, "only line feeds"},
        {L"a\rb c\n", {L"a\rb c"}, "a CR inside a line stays"},
        {longLine + L"\r\nnext line\n", {kept, L"next line"}, "a 5,000-character line is cut"},
        {kept + L"\r\n", {kept}, "a CR right after the longest line"},
        {kept + L"x\r\n", {kept}, "one character more than kept"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(Split({row.text}), row.lines);
        // The same lines whatever the pieces the decoder hands over.
        std::vector<std::wstring> single;
        // One character per Feed puts a CR and its LF in separate calls, so the splitter has to
        // carry its state from one call to the next.
        for (wchar_t c : row.text)
            single.emplace_back(1, c);
        EXPECT_EQ(Split(single), row.lines);
    }
}

TEST(AddressLineSplitterTest, ReceiverStopsTheSplit)
{
    Lines lines;
    CAddressLineSplitter splitter([&lines](const std::wstring& line) {
        lines.push_back(line);
        // False on the second line makes Feed and the later Finish return false, and the
        // unfinished "line four" is not delivered.
        return lines.size() < 2;
    });
    EXPECT_FALSE(splitter.Feed(L"line one\nline two\nline three\nline four"));
    EXPECT_FALSE(splitter.Finish());
    EXPECT_EQ(lines, (Lines{L"line one", L"line two"}));
}
