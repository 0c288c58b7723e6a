/*
 * Checks the SQL condition text that BuildConditionSql makes from a list of condition items and a
 * fixed current time. Each item yields a piece of SQL or nothing, and the pieces are joined by the
 * relation of the later item, with bracket items grouping those between them. The fixture fixes
 * the time zone because day counts are turned into local date and time text.
 */
#include "search/ConditionSql.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Leaves id, depth and type at their defaults, since the SQL depends on the field, relation, word
// and values.
CustomConditionItem Row(int fieldid, int relation, std::wstring word,
                        std::vector<std::wstring> params)
{
    CustomConditionItem item;
    item.fieldid = fieldid;
    item.relation = relation;
    item.condition = std::move(word);
    item.params = std::move(params);
    return item;
}

CustomConditionItem Open(int relation)
{
    return Row(1, relation, L"", {});
}

// The end of a bracket carries no joiner; the one in front of the group comes from the relation
// given to Open().
CustomConditionItem Close()
{
    return Row(2, -1, L"", {});
}

class ConditionSqlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In a POSIX zone string the sign is reversed, so "CST-8" lies eight hours ahead of UTC.
        // The C library takes up the new value with tzset().
        setenv("TZ", "CST-8", 1);
        tzset();
    }
    void TearDown() override
    {
        // Without this the forced zone would carry over into later tests of the same process.
        unsetenv("TZ");
        tzset();
    }

    /// 2023-11-15 06:13:20 in UTC+8.
    static constexpr TimeValue kNow = 1700000000;
};

// Relation 1 gives "and", 0 gives "or", and the -1 of the first row gives nothing. No brackets are
// added between rows, so SQL's own precedence applies and "and" binds tighter than "or".
TEST_F(ConditionSqlTest, StatusQuantityAndMessageExample)
{
    const CustomConditionItems items{
        Row(4, -1, L"包含", {L"等待卖家发货"}),
        Row(10, 1, L">=", {L"2"}),
        Row(22, 0, L"包含", {L"急"}),
    };
    EXPECT_EQ(BuildConditionSql(items, kNow),
              L"a.status in ('WAIT_SELLER_SEND_GOODS') and a.num>=2 or "
              L"(b.buyer_message like '%急%')");
}

TEST_F(ConditionSqlTest, RowsToExpressions)
{
    struct Case {
        const char* what;
        CustomConditionItems items;
        std::wstring sql;
    };
    // A joiner is written only when a piece already stands before it on the same level. With an
    // empty status row first, the "and" of the quantity row is dropped and "a.num>=2" remains. An
    // empty bracket vanishes with its own joiner, but the next row keeps its "and". Comparison
    // words go into the SQL unquoted, so only the fixed set is accepted, while text values are
    // quoted with apostrophes doubled. Two days back from 06:13:20 on the 15th is the same time on
    // the 13th.
    const Case cases[] = {
        {"empty condition", {}, L""},
        {"negated coded list",
         {Row(5, -1, L"不包含", {L"退款成功", L"无退款"})},
         L"a.refund_status not in ('SUCCESS','NO_REFUND')"},
        {"captions without a code are dropped",
         {Row(24, -1, L"包含", {L"红旗", L"金旗", L"灰旗"})},
         L"b.seller_flag in ('1','0')"},
        {"nothing checked gives nothing", {Row(4, -1, L"包含", {})}, L""},
        {"value list skips empty values, quotes doubled",
         {Row(8, -1, L"包含", {L"", L"A'1", L"B2"})},
         L"a.outer_iid in ('A''1','B2')"},
        {"text match joins values with or, also negated",
         {Row(6, -1, L"不包含", {L"赠品", L"", L"O'Neil"})},
         L"(a.title not like '%赠品%' or a.title not like '%O''Neil%')"},
        {"LIKE wildcards kept",
         {Row(23, -1, L"包含", {L"50%_"})},
         L"(b.seller_memo like '%50%_%')"},
        {"two text rows get their own groups",
         {Row(22, -1, L"包含", {L"急"}), Row(23, 1, L"包含", {L"礼"})},
         L"(b.buyer_message like '%急%') and (b.seller_memo like '%礼%')"},
        {"price as a number", {Row(13, -1, L"<", {L"8.88"})}, L"CAST(b.payment as NUMERIC)<8.88"},
        {"price that is not a number is a literal",
         {Row(11, -1, L"!=", {L"1'0"})},
         L"CAST(a.price as NUMERIC)!='1''0'"},
        {"empty number gives nothing", {Row(10, -1, L">=", {L""})}, L""},
        {"relation word outside the six gives nothing",
         {Row(10, -1, L">=0 or 1=1 --", {L"2"}), Row(12, 1, L"==", {L"3"})},
         L"b.ordernum==3"},
        {"zero days compare with now",
         {Row(25, -1, L">=", {L"0"})},
         L"b.created>='2023-11-15 06:13:20'"},
        {"empty days count as zero, N days back",
         {Row(30, -1, L"<", {L""}), Row(26, 0, L">=", {L"2"})},
         L"a.consign_time<'2023-11-15 06:13:20' or b.pay_time>='2023-11-13 06:13:20'"},
        {"yes and no",
         {Row(31, -1, L"等于", {L"有"}), Row(32, 1, L"等于", {L"无"})},
         L"b.has_buyer_message = 1 and b.dbflag = 0"},
        {"reserved and unknown fields give nothing",
         {Row(16, -1, L">=", {L"1"}), Row(99, 1, L"包含", {L"x"}), Row(10, 1, L">", {L"1"})},
         L"a.num>1"},
        {"leading joiner of a level is dropped",
         {Row(4, -1, L"包含", {}), Row(10, 1, L">=", {L"2"})},
         L"a.num>=2"},
        {"brackets",
         {Row(10, -1, L">=", {L"2"}), Open(0), Row(19, -1, L"包含", {L"浙江省"}),
          Row(20, 1, L"包含", {L"杭州市"}), Close()},
         L"a.num>=2 or (b.receiver_state in ('浙江省') and b.receiver_city in ('杭州市'))"},
        {"empty bracket leaves no () and no joiner",
         {Row(10, -1, L">=", {L"2"}), Open(1), Row(4, -1, L"包含", {}), Close(),
          Row(12, 1, L">", {L"1"})},
         L"a.num>=2 and b.ordernum>1"},
        {"first piece in a bracket loses its joiner",
         {Open(-1), Row(4, -1, L"包含", {}), Row(10, 0, L">=", {L"2"}), Close()},
         L"(a.num>=2)"},
        {"an open bracket is closed", {Open(-1), Row(10, -1, L">=", {L"2"})}, L"(a.num>=2)"},
        {"a stray bracket end is ignored", {Close(), Row(10, -1, L">=", {L"2"})}, L"a.num>=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildConditionSql(c.items, kNow), c.sql);
    }
}

// Grouping comes from the bracket items alone: a depth of 3 without any bracket adds no
// parentheses. The field decides the form of the expression, so the odd type and id leave the SQL
// as it was.
TEST_F(ConditionSqlTest, TypeIdAndDepthAreNotTrusted)
{
    CustomConditionItem row = Row(10, -1, L">=", {L"2"});
    row.type = 6;
    row.depth = 3;
    row.id = 99;
    EXPECT_EQ(BuildConditionSql({row}, kNow), L"a.num>=2");
}

} // namespace
