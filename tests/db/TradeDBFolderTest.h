#pragma once

// A fresh shop trade database ("tbtrade") in the test's own root folder.

#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"

#include <gtest/gtest.h>

namespace daxtest {

class TradeDBFolderTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    }

    CUserTradeDB m_db;
};

} // namespace daxtest
