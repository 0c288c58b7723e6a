/*
 * Checks line breaking and stacking with a recording device whose glyph sizes are fixed, so each
 * expected width can be worked out by counting characters. Lines runs the wrapping alone; the
 * second test lets AddText wrap and place the lines on a page, then reads back the recorded calls.
 */
#include "printing/PrintTextLayout.h"

#include "printing/PrintPage.h"
#include "printing/PrintPageRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// At 72 ppi the recorder's 12-point font (index 4) is 12 pixels high, ASCII
// 6 and CJK 12 pixels wide.
constexpr int kFont = 4;

// Copies each line into a string of its own, so the result does not depend on the layout and
// device that end with this function.
std::vector<std::wstring> Lines(std::wstring_view text, int width)
{
    CPrintPageRecorder device({72, 72});
    CPrintTextLayout layout(device);
    std::vector<std::wstring> lines;
    for (const auto line : layout.WrapLines(text, kFont, width))
        lines.emplace_back(line);
    return lines;
}

using Texts = std::vector<std::wstring>;

} // namespace

TEST(PrintTextLayoutTest, BreaksAtSpacesBetweenCjkCharactersAndAtLineFeeds)
{
    // A width of 36 holds six ASCII or three CJK characters. In "ab浙江" the first three take 6 + 6
    // + 12 = 24 of 30, and the next would need 36. A line takes at least one character even when
    // it is too wide, or wrapping would not advance.
    struct Case {
        std::wstring text;
        int width;
        Texts lines;
        const char* note;
    } cases[] = {
        {L"abc def", 60, {L"abc def"}, "fits"},
        {L"abc def", 30, {L"abc", L"def"}, "at the space"},
        {L"abc  def ghi", 36, {L"abc", L"def", L"ghi"}, "spaces at the break go"},
        {L"浙江省杭州市", 36, {L"浙江省", L"杭州市"}, "between CJK characters"},
        {L"ab浙江", 30, {L"ab浙", L"江"}, "before a CJK character"},
        {L"abcdefghij", 30, {L"abcde", L"fghij"}, "a word wider than the box"},
        {L"ab\r\ncd\nef", 100, {L"ab", L"cd", L"ef"}, "line feeds"},
        {L"a", 3, {L"a"}, "one character wider than the box"},
        {L"", 30, {L""}, "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(Lines(c.text, c.width), c.lines);
    }
}

TEST(PrintTextLayoutTest, LinesStackFromTheTopAndAreClippedAtTheBottom)
{
    CPrintPageRecorder device({72, 72});
    CPrintTextLayout layout(device);
    CPrintPage page;
    // Lines start at 20, 32 and 44. The third would reach 56 and is cut at 50; the fourth would
    // start at 56.
    layout.AddText(page, {10, 20, 40, 50}, kFont, L"abc def ghi jkl");
    ASSERT_EQ(page.Calls().size(), 3u) << "the fourth line starts below the box";
    EXPECT_EQ(page.Calls()[0].rect, (PixelRect{10, 20, 40, 32}));
    EXPECT_EQ(page.Calls()[0].text, L"abc");
    EXPECT_FALSE(page.Calls()[0].clipped);
    EXPECT_EQ(page.Calls()[2].rect, (PixelRect{10, 44, 40, 50}));
    EXPECT_TRUE(page.Calls()[2].clipped);

    CPrintPage none;
    layout.AddText(none, {10, 20, 10, 50}, kFont, L"abc");
    layout.AddText(none, {10, 50, 40, 20}, kFont, L"abc");
    EXPECT_TRUE(none.Calls().empty()) << "empty and inverted boxes draw nothing";
}
