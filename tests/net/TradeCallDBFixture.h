/*
 * Gives each test a temporary database folder, an open trade database and a call context whose
 * lookups lead back to the fixture. A call that receives Targets() therefore writes to the same
 * database and counters that StoredNumber, VirtualRows and PendingUpdates read.
 */
#pragma once

// The platform call fixture with a trade database of the test's own, for
// the calls that keep virtual receiver numbers, and the shop's usage block
// for the calls that count themselves.

#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"
#include "net/PlatformCallContext.h"
#include "tests/net/PlatformCallFixture.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <memory>
#include <string>

namespace daxtest {

class TradeCallDBFixture : public PlatformCallFixture {
protected:
    void SetUp() override
    {
        m_root = MakeTempDir("tradecalls");
        SetDatabaseRootFolder(m_root);
        // The root folder is set first so that the database opens inside it. A failure here ends
        // SetUp, and the test body is skipped.
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        m_context.top = &m_client;
        m_context.credentials = &m_list;
        // The two lookups capture this, so the context must not be used after the fixture is gone.
        m_context.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
        m_context.findShop = [this](const std::wstring& nick) {
            // Any other nick gets an empty ShopApiUse, without counters.
            return nick == kShopNick ? ShopApiUse{L"4242", m_counters} : ShopApiUse{};
        };
    }
    void TearDown() override
    {
        // Closed before the folder is removed, since Windows keeps open files from being deleted.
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
    int PendingUpdates() const
    {
        return m_counters->pending[static_cast<size_t>(TopApiCounter::UpdateApi)].load();
    }

    const PlatformCallContext& Targets() const { return m_context; }

    std::filesystem::path m_root;
    CUserTradeDB m_db;
    std::shared_ptr<TopApiUseCounters> m_counters = std::make_shared<TopApiUseCounters>();
    PlatformCallContext m_context;
};

} // namespace daxtest
