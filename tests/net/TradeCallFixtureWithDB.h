/*
 * Gives each test a fresh trade database in a temporary folder. SetUp must set the root folder
 * before it opens the database, and TearDown closes the database before it deletes the folder
 * beneath it. Tests hand Targets() to the calls, then read the virtualmobile table back through
 * StoredNumber and VirtualRows.
 */
#pragma once

// The platform call fixture with a trade database of the test's own, for
// the calls that keep virtual receiver numbers.

#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "net/TradeCallTargets.h"
#include "tests/net/PlatformCallFixture.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <string>

namespace daxtest {

class TradeCallDBFixture : public PlatformCallFixture {
protected:
    void SetUp() override
    {
        m_root = MakeTempDir("tradecalls");
        SetDatabaseRootFolder(m_root);
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    }
    void TearDown() override
    {
        m_db.close();
        SetDatabaseRootFolder({});
        std::filesystem::remove_all(m_root);
    }

    struct VirtualRow {
        int rows = 0;
        std::wstring scene, secretNo, expireTime;
    };
    VirtualRow StoredNumber(const std::wstring& tid, const std::wstring& oaid)
    {
        VirtualRow row;
        row.rows = m_db.FindVirtualMobile(tid, oaid, row.scene, row.secretNo, row.expireTime);
        return row;
    }
    int VirtualRows() { return m_db.execScalar("select count(*) from virtualmobile;"); }

    // Points at the fixture's own members, so the result must not outlive the test.
    TradeCallTargets Targets() { return {&m_client, &m_list, &m_db}; }

    std::filesystem::path m_root;
    CUserTradeDB m_db;
};

} // namespace daxtest
