#include "packages/PackageCommands.h"

#include "common/TextConversion.h"
#include "tests/db/TradeDBTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::wstring>;

TEST(PackageFilter, QuotedIdsWithALeadingBlank)
{
    EXPECT_EQ(PackageFilter({L"12", L"15"}), L" id in('12','15')");
    EXPECT_EQ(PackageFilter({L"", L"7", L""}), L" id in('7')");
    EXPECT_EQ(PackageFilter({L"1'2"}), L" id in('1''2')");
    EXPECT_EQ(PackageFilter({}), L"");
    EXPECT_EQ(PackageFilter({L""}), L"");
}

class PackageMemoOnDb : public daxtest::TradeDBTest {
protected:
    std::string MemoOf(int id)
    {
        CppSQLite3Query query = m_db.ExecQueryWide(
            L"select package_memo from packageinfo where id=" + std::to_wstring(id) + L";");
        return query.eof() ? "<none>" : query.getStringField(0);
    }
};

TEST_F(PackageMemoOnDb, MemosAreStoredAsTyped)
{
    ASSERT_EQ(m_db.ExecDML("insert into packageinfo(id,package_memo) values(1,'old'),(2,'');"), 2);
    const std::wstring memos[] = {L"O'Brien's", L"line1\nline2", L"", L"中文 & <b>"};
    for (const std::wstring& memo : memos) {
        ASSERT_TRUE(UpdatePackageMemo(m_db, L"1", memo));
        EXPECT_EQ(MemoOf(1), WideToUtf8A(memo));
    }
    EXPECT_EQ(MemoOf(2), "") << "only the given package";
    // An id cannot widen the update.
    ASSERT_TRUE(UpdatePackageMemo(m_db, L"1 or 1=1", L"x"));
    EXPECT_EQ(MemoOf(2), "");
}

TEST_F(PackageMemoOnDb, AFailedWriteIsReported)
{
    ASSERT_EQ(m_db.ExecDML("drop table packageinfo;"), 0);
    EXPECT_FALSE(UpdatePackageMemo(m_db, L"1", L"x"));
}

} // namespace
