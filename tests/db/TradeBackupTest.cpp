/*
 * Runs BackupAndClearTradeDB on a real trade database. A backup that succeeds leaves a second .db
 * file beside the live one and empties trade and tradeorder; one that fails must leave the rows in
 * place. SetUp provides two trades, one sub-order and a table named keep, which shows that other
 * tables are copied but not cleared.
 */
#include "db/TradeBackup.h"

#include "db/DatabaseKey.h"
#include "db/RowStatesSinceOpening.h"
#include "db/TradeDBSchema.h"
#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class TradeBackupTest : public daxtest::DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_TRUE(m_trades.OpenOnce(L"tbtrade", 1));
        m_trades.ExecDML("create table keep(x text);");
        // The expected 1 is the count of the last insert, not the total of the batch.
        ASSERT_EQ(m_trades.ExecDML("begin; insert into trade(tid) values('t1');"
                                   "insert into trade(tid) values('t2');"
                                   "insert into tradeorder(oid, tid) values('o1', 't1');"
                                   "insert into keep values('stays'); commit;"),
                  1);
    }

    // Takes the .db files other than the live tborder2.db. The test on the extension also passes
    // over companions such as a "-journal" file, whose extension is not exactly ".db".
    std::vector<fs::path> Backups() const
    {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(m_root / "tbtrade")) {
            if (entry.path().filename() != "tborder2.db" && entry.path().extension() == ".db")
                found.push_back(entry.path());
        }
        return found;
    }

    int Count(CSQLite3DBEx& db, const char* table)
    {
        return db.execScalar((std::string("select count(*) from ") + table).c_str());
    }

    CUserTradeDB m_trades;
};

TEST_F(TradeBackupTest, TradesMoveIntoATimeStampedBackup)
{
    ASSERT_TRUE(BackupAndClearTradeDB(m_trades));
    EXPECT_EQ(Count(m_trades, "trade"), 0);
    EXPECT_EQ(Count(m_trades, "tradeorder"), 0);
    EXPECT_EQ(Count(m_trades, "keep"), 1);

    const auto backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    CSQLite3DBEx backup;
    backup.open(backups[0].string().c_str());
    // The backup is encrypted with the same key as the live file, so it must be set before the
    // first count.
    backup.key(DatabaseKey());
    EXPECT_EQ(Count(backup, "trade"), 2);
    EXPECT_EQ(Count(backup, "tradeorder"), 1);
    EXPECT_EQ(Count(backup, "keep"), 1);
}

// Rows still waiting for the opening's reset reach the backup reset.
TEST_F(TradeBackupTest, BackupHoldsTheStatesOfTheOpening)
{
    // Two full batches, so the waiting work is larger than a single batch can settle.
    const int changed = 2 * static_cast<int>(RowStatesSinceOpening::kBatchRows);
    ASSERT_EQ(m_trades.ExecDML("with recursive n(i) as (select 1 union all select i+1 from n "
                               "where i<" +
                               std::to_string(changed) +
                               ") insert into trade(tid,dbstate) select 'c'||i,2 from n;"),
              changed);
    // As an opening of these rows leaves them, with no worker to race.
    auto states = RowStatesSinceOpening::Begin(m_trades, TradeDBOpeningIndexes(), false);
    ASSERT_TRUE(states->Pending());
    m_trades.setPendingValues(states);
    // Changed after the opening, so this 2 is a new state and must survive, while the 2 of the 'c'
    // rows is due for reset.
    ASSERT_EQ(m_trades.ExecDML("update trade set dbstate=2 where tid='t1';"), 1);

    ASSERT_TRUE(BackupAndClearTradeDB(m_trades));
    const auto backups = Backups();
    ASSERT_EQ(backups.size(), 1u);
    CSQLite3DBEx backup;
    backup.open(backups[0].string().c_str());
    backup.key(DatabaseKey());
    // Exactly one row may keep state 2, and the next query shows that it is t1.
    EXPECT_EQ(backup.execScalar("select count(*) from trade where dbstate=2;"), 1);
    EXPECT_EQ(backup.execScalar("select count(*) from trade where tid='t1' and dbstate=2;"), 1);
}

// A disk that fills during the copy must not cost the trades.
TEST_F(TradeBackupTest, FailedBackupKeepsTheTrades)
{
    // 3000 random bytes give 6000 hex digits, so 100 rows add about 600,000 bytes. That puts half
    // the file size well inside the copy.
    m_trades.ExecDML("insert into keep select hex(randomblob(3000)) from "
                     "(with recursive n(i) as (select 1 union all select i+1 from n where i<100) "
                     "select i from n);");
    const auto size = fs::file_size(m_trades.GetFilePath());
    ASSERT_GT(size, 400000u);

    daxtest::LogCapture log;
    bool done = false;
    {
        // The inner block ends the limit with the backup call, so the checks below run without it.
        daxtest::FileSizeLimit full(size / 2);
        done = BackupAndClearTradeDB(m_trades);
    }

    EXPECT_FALSE(done);
    EXPECT_EQ(Count(m_trades, "trade"), 2);
    EXPECT_EQ(Count(m_trades, "tradeorder"), 1);
    EXPECT_NE(log.All().find("trade backup failed"), std::string::npos);
    // A half-written copy must not stay behind where it could pass for a backup.
    EXPECT_TRUE(Backups().empty());
}

} // namespace
