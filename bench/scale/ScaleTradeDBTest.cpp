// The seller's year, written small: the program opens it, it holds the rows
// its shape asks for, linked as the program links them, and the cache keeps
// one file per shape.

#include "bench/scale/ScaleTradeDB.h"

#include "db/DatabaseKey.h"
#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class ScaleTradeDBTest : public daxtest::DatabaseFolderTest {
protected:
    int Scalar(CSQLite3DBEx& db, const char* sql) { return db.execScalar(sql); }
};

TEST_F(ScaleTradeDBTest, ProgramOpensTheYearWithTheRowsOfItsShape)
{
    const daxbench::ScaleShape shape = daxbench::ScaledYear(5000);
    ASSERT_EQ(shape.packages, 1000);
    ASSERT_EQ(shape.logRows, 10000);
    ASSERT_EQ(shape.changedTrades, 1000);
    fs::create_directories(m_root / "tbtrade");
    daxbench::CreateScaleTradeDBFile(m_root / "tbtrade" / "tborder2.db", shape, nullptr);

    CUserTradeDB db;
    {
        // Before the program's opening resets them, the newest trades are new or changed.
        CSQLite3DBEx raw;
        raw.open((m_root / "tbtrade" / "tborder2.db").c_str());
        raw.key(DatabaseKey());
        EXPECT_EQ(Scalar(raw, "select count(*) from trade where dbstate<>1"), 1000);
        EXPECT_EQ(Scalar(raw, "select min(id) from trade where dbstate<>1"), 4001);
        EXPECT_EQ(Scalar(raw, "select count(*) from tradeorder where dbstate<>1"),
                  Scalar(raw, "select sum(ordernum) from trade where id>4000"));
    }
    ASSERT_EQ(db.Open(L"tbtrade", 1), 1);
    struct Count {
        const char* sql;
        int expected;
    };
    const Count counts[] = {
        {"select count(*) from trade", 5000},
        {"select count(*) from tradeorder", 15000},
        {"select count(*) from packageinfo", 1000},
        {"select count(*) from package_oid", -1}, // checked against the sub-orders below
        {"select count(*) from batchpackage", 10},
        {"select count(*) from oper_log", 10000},
        {"select count(*) from trade where dbstate<>1", 0},
        {"select count(distinct seller_nick) from trade", 4},
        {"select count(*) from trade where seller_nick='某某''小店'", 1000},
        // Every sub-order belongs to a stored trade and the trade counts it.
        {"select count(*) from tradeorder a left join trade b on a.tid=b.tid where b.id is null",
         0},
        {"select count(*) from trade b where ordernum<>(select count(*) from tradeorder a "
         "where a.tid=b.tid)",
         0},
        // A packed sub-order's package holds it, and only shipped trades are packed.
        {"select count(*) from tradeorder a where package_id>0 and not exists(select 1 from "
         "package_oid p where p.package_id=a.package_id and p.oid=a.oid)",
         0},
        {"select count(*) from tradeorder where package_id>0 and status not in "
         "('WAIT_BUYER_CONFIRM_GOODS','TRADE_FINISHED')",
         0},
        {"select count(*) from trade where created<'2025-01-01' or created>'2025-12-31 23:59:59'",
         0},
    };
    for (const Count& count : counts) {
        SCOPED_TRACE(count.sql);
        if (count.expected >= 0) {
            EXPECT_EQ(Scalar(db, count.sql), count.expected);
        }
    }
    EXPECT_EQ(Scalar(db, "select count(*) from package_oid"),
              Scalar(db, "select count(*) from tradeorder where package_id>0"));
    // The newest trades wait to ship, enough for more than one list page of a shop.
    EXPECT_GT(Scalar(db, "select count(*) from trade where status='WAIT_SELLER_SEND_GOODS'"), 40);
    EXPECT_EQ(Scalar(db, "select count(*) from trade where status='WAIT_SELLER_SEND_GOODS' and "
                         "created<'2025-12-20'"),
              0);
    // Receivers of the later months carry an OAID and masked values, the older ones plain values.
    EXPECT_EQ(Scalar(db, "select count(*) from trade where created>'2025-06-01' and "
                         "(length(encrypt_receiver_address)<>44 or receiver_mobile not like "
                         "'*******%')"),
              0);
    EXPECT_EQ(Scalar(db, "select count(*) from trade where created<'2025-04-01' and "
                         "encrypt_receiver_mobile<>receiver_mobile"),
              0);
}

TEST_F(ScaleTradeDBTest, CacheWritesEachShapeOnceAndNeverLeavesAPartialFile)
{
    setenv("DAX_BENCH_CACHE", m_root.c_str(), 1);
    const daxbench::ScaleShape shape = daxbench::ScaledYear(300);
    const fs::path file = daxbench::CachedScaleTradeDB(shape, nullptr);
    EXPECT_EQ(file.parent_path().parent_path(), m_root);
    const auto written = fs::last_write_time(file);
    EXPECT_EQ(daxbench::CachedScaleTradeDB(shape, nullptr), file);
    EXPECT_EQ(fs::last_write_time(file), written);
    EXPECT_NE(daxbench::CachedScaleTradeDB(daxbench::ScaledYear(400), nullptr), file);
    for (const auto& entry : fs::directory_iterator(m_root))
        EXPECT_EQ(entry.path().string().find(".partial"), std::string::npos) << entry.path();
    unsetenv("DAX_BENCH_CACHE");
}

} // namespace
