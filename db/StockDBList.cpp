#include "db/StockDBList.h"

StockDBList g_StockDBList;

namespace {

constexpr int kStockKind = 2;

// Caller holds g_StockDBList.lock.
CUserStockDB* CreateLocked(const std::wstring& accountName)
{
    auto db = std::make_unique<CUserStockDB>();
    if (OpenUserDBLogged(*db, accountName, kStockKind) == 0)
        return nullptr;
    g_StockDBList.items.push_back(std::move(db));
    return g_StockDBList.items.back().get();
}

} // namespace

CUserStockDB* FindUserStockDB(const std::wstring& accountName)
{
    // Held across the opening, so two threads asking for a new account
    // cannot both create its database.
    std::lock_guard guard(g_StockDBList.lock);
    for (const auto& db : g_StockDBList.items) {
        if (db->GetKind() == kStockKind && db->GetFolderName() == accountName)
            return db.get();
    }
    return CreateLocked(accountName);
}

CUserStockDB* CreateUserStockDB(const std::wstring& accountName)
{
    std::lock_guard guard(g_StockDBList.lock);
    return CreateLocked(accountName);
}

void ReleaseUserStockDBs()
{
    std::lock_guard guard(g_StockDBList.lock);
    g_StockDBList.items.clear();
}
