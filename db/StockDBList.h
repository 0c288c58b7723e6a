#pragma once

// The goods databases of the goods accounts, one per account name, created
// on first use and kept until the program exits. Safe from any thread.

#include "db/UserStockDB.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>

struct StockDBList {
    std::mutex lock;
    std::list<std::unique_ptr<CUserStockDB>> items;
};

extern StockDBList g_StockDBList;

/// The account's goods database (exact, case-sensitive name), opened on
/// first use; null when it cannot be opened (the error is logged).
CUserStockDB* FindUserStockDB(const std::wstring& accountName);
/// Opens a new goods database for the account and appends it to the list;
/// null when it cannot be opened.
CUserStockDB* CreateUserStockDB(const std::wstring& accountName);
/// Closes and destroys every goods database (at the program's exit).
void ReleaseUserStockDBs();
