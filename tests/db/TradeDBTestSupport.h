#pragma once

// A fresh trade database per test, on a fixed clock in UTC+8 with a platform
// clock offset of one hour, and the loads the trade statement tests share.

#include "common/TimeTexts.h"
#include "db/OrderStatements.h"
#include "db/SqlText.h"
#include "db/TradeStatements.h"
#include "db/UserTradeDB.h"
#include "platform/SystemSettings.h"
#include "tests/db/DbTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace daxtest {

/// 2023-11-15 06:13:20 in UTC+8; statements stamp it one hour later.
inline std::chrono::system_clock::time_point TradeTestClock()
{
    return std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
}
inline const std::wstring kTradeTestStamp = L"2023-11-15 07:13:20";

/// UTC+8, the fixed clock and a platform clock offset for the scope's life.
class TradeClockScope {
public:
    explicit TradeClockScope(int32_t platformOffset)
    {
        if (const char* tz = std::getenv("TZ"))
            m_oldTz = tz;
        setenv("TZ", "CST-8", 1);
        tzset();
        SetClock(&TradeTestClock);
        g_Settings.m_platformClockOffset = platformOffset;
    }
    ~TradeClockScope()
    {
        g_Settings.m_platformClockOffset = 0;
        SetClock(nullptr);
        if (m_oldTz)
            setenv("TZ", m_oldTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    TradeClockScope(const TradeClockScope&) = delete;
    TradeClockScope& operator=(const TradeClockScope&) = delete;

private:
    std::optional<std::string> m_oldTz;
};

class TradeDBTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        m_clock.emplace(3600);
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    }
    void TearDown() override
    {
        m_clock.reset();
        DatabaseFolderTest::TearDown();
    }

    int Scalar(const std::string& sql) { return m_db.execScalar(sql.c_str()); }

    /// The trade stored under `tid`, read with the column list; nullopt when none.
    std::optional<TradeRecord> LoadTrade(const std::wstring& tid)
    {
        return LoadRecord<TradeRecord>(L"select " + GetTradeColumnList() +
                                           L" from trade where tid=" + SqlQuote(tid),
                                       &ReadTradeRow, 65);
    }

    std::optional<CTBOrderItem> LoadOrder(const std::wstring& oid)
    {
        return LoadRecord<CTBOrderItem>(L"select " + GetOrderColumnList() +
                                            L" from tradeorder where oid=" + SqlQuote(oid),
                                        &ReadOrderRow, 73);
    }

    /// Every column of the first row the select finds, as text; NULL as "<null>".
    std::map<std::string, std::string> RowTexts(const std::string& sql)
    {
        std::map<std::string, std::string> row;
        CppSQLite3Query query = m_db.ExecQuery(sql);
        if (query.eof())
            return row;
        for (int field = 0; field < query.numFields(); ++field)
            row[query.fieldName(field)] =
                query.fieldIsNull(field) ? "<null>" : query.getStringField(field);
        return row;
    }

    CUserTradeDB m_db;

private:
    /// The first row the select finds, through the reader, which must fill
    /// `columns` fields; nullopt when none.
    template <typename Record>
    std::optional<Record> LoadRecord(const std::wstring& sql,
                                     int (*read)(const CppSQLite3Query&, Record&), int columns)
    {
        CppSQLite3Query query = m_db.ExecQueryWide(sql);
        if (query.eof())
            return std::nullopt;
        Record record;
        EXPECT_EQ(read(query, record), columns);
        return record;
    }

    std::optional<TradeClockScope> m_clock;
};

} // namespace daxtest
