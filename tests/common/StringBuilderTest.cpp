/*
 * Checks text assembly: chained appends and the quoted name list for SQL.
 */
#include "common/StringBuilder.h"

#include <gtest/gtest.h>

namespace {

TEST(StringBuilderTest, JoinsPiecesInOrderAndCountsUtf16Units)
{
    CStringBuilder empty;
    EXPECT_EQ(empty.ToString(), L"");
    EXPECT_EQ(empty.Length(), 0);

    CStringBuilder builder;
    // Null and empty pieces add nothing, so 7 + 1 + 2 units make 10.
    builder.AppendString(L"select ").Append(nullptr).Append(L"a").AppendString(L"").Append(L",b");
    EXPECT_EQ(builder.ToString(), L"select a,b");
    EXPECT_EQ(builder.Length(), 10);

    // A character above U+FFFF is two UTF-16 units, whatever wchar_t holds.
    CStringBuilder wide;
    wide.AppendString(L"\U0001F600x");
    EXPECT_EQ(wide.Length(), 3);
    EXPECT_EQ(wide.ToString(), L"\U0001F600x");
}

TEST(StringBuilderTest, QuotedNickListDoublesQuotes)
{
    EXPECT_EQ(QuotedNickList({}), L"");
    EXPECT_EQ(QuotedNickList({L"a"}), L"'a'");
    // In the last entry two quotes become four, and the enclosing pair makes six.
    EXPECT_EQ(QuotedNickList({L"a", L"a'b", L"''"}), L"'a','a''b',''''''");
    // The explicit length carries the NUL into the string; a plain literal would be cut short
    // there.
    EXPECT_EQ(QuotedNickList({std::wstring(L"x\0y", 3)}), L"'xy'"); // NUL would end the statement
}

} // namespace
