/*
 * Checks the text rules behind the report editors: reading and writing dates, naming entries of an
 * editable list, and typing into a masked field. The functions work on plain strings, and text
 * that does not fit is refused through an empty optional or false.
 */
#include "common/DatePickerText.h"
#include "common/EditListNames.h"
#include "common/EditMask.h"

#include <gtest/gtest.h>

namespace {

TEST(DatePickerText, ParsesRealDaysOnly)
{
    struct Case {
        const wchar_t* text;
        std::optional<CalendarDate> date;
    } cases[] = {
        {L"2021-03-05", CalendarDate{2021, 3, 5}},
        {L" 2021/3/5 ", CalendarDate{2021, 3, 5}},
        {L"2024-02-29", CalendarDate{2024, 2, 29}}, // leap day
        {L"2023-02-29", std::nullopt},
        {L"2021-13-01", std::nullopt},
        {L"2021-03-05 - 2021-03-09", std::nullopt}, // a range is not a date
        {L"2021-03/05", std::nullopt},
        {L"明天", std::nullopt},
        {L"", std::nullopt},
        {L"21-03-05", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // Outer spaces and one-digit months or days are accepted, but the year needs four digits
        // and both separators must be the same.
        EXPECT_EQ(ParseDateText(c.text), c.date);
    }
}

TEST(DatePickerText, FormatsDayOrRange)
{
    EXPECT_EQ(FormatDateRangeText({2021, 3, 7}, {2021, 3, 7}), L"2021-03-07");
    EXPECT_EQ(FormatDateRangeText({2021, 3, 7}, {2021, 3, 9}), L"2021-03-07 - 2021-03-09");
}

TEST(EditListNames, DuplicatesIgnoreCaseButNotSelf)
{
    std::vector<std::wstring> entries{L"Express", L"顺丰", L"EMS"};
    // The last argument is the index of the entry being edited, which is left out of the
    // comparison; -1 leaves out none.
    EXPECT_TRUE(EditListHasDuplicate(entries, L"ems", 0));
    EXPECT_FALSE(EditListHasDuplicate(entries, L"EMS", 2)); // its own name
    EXPECT_FALSE(EditListHasDuplicate(entries, L"EM", 0));
    EXPECT_TRUE(EditListHasDuplicate(entries, L"顺丰", -1));
}

TEST(EditListNames, NewTextAvoidsPrefixes)
{
    // "_1" is added for as long as some entry begins with the text, ignoring case: 新建 gives way to
    // 新建_1, which is taken as well, so 新建_1_1 results. An empty text begins every entry and is
    // returned as it is.
    EXPECT_EQ(MakeNewEditListText({L"新建", L"新建_1"}, L"新建"), L"新建_1_1");
    EXPECT_EQ(MakeNewEditListText({L"其他"}, L"新建"), L"新建");
    EXPECT_EQ(MakeNewEditListText({L"NEW item"}, L"new"), L"new_1");
    EXPECT_EQ(MakeNewEditListText({L"x"}, L""), L"");
}

TEST(EditMask, TypingFollowsTheMask)
{
    CEditMask mask(L"0000-00-00", L"____-__-__", L"");
    std::wstring text = mask.InitialText();
    EXPECT_EQ(text, L"____-__-__");
    size_t pos = 0;
    for (wchar_t c : std::wstring(L"20210305")) {
        // Type moves pos on and steps over the fixed dashes, so eight digits fill ten places.
        auto typed = mask.Type(text, pos, c);
        ASSERT_TRUE(typed);
        text = *typed;
    }
    EXPECT_EQ(text, L"2021-03-05");
    size_t at = 0;
    EXPECT_FALSE(mask.Type(text, at, L'x'));
    at = 10;
    EXPECT_FALSE(mask.Type(text, at, L'1')); // past the end

    EXPECT_EQ(CEditMask(L"00", L"__", L"12").InitialText(), L"12");
    EXPECT_EQ(CEditMask(L"00", L"__", L"ab").InitialText(), L"__"); // default does not fit
    // Without a literal text, each mask place shows an underscore.
    EXPECT_EQ(CEditMask(L"LL", L"", L"").InitialText(), L"__");
    EXPECT_TRUE(CEditMask::Accepts(L'A', L'z'));
    // Mask character 0 demands a digit, while 9 also takes a space.
    EXPECT_FALSE(CEditMask::Accepts(L'0', L' '));
    EXPECT_TRUE(CEditMask::Accepts(L'9', L' '));
}

} // namespace
