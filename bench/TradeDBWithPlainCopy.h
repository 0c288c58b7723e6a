#pragma once

// The program's encrypted trade database and an unencrypted file with the
// same rows, for the benches that put the program beside the sqlite3 shell.

#include "bench/BenchFolder.h"
#include "db/DatabaseFolders.h"
#include "db/UserTradeDB.h"

#include <filesystem>
#include <functional>
#include <sqlite3.h>
#include <string>

namespace daxbench {

struct TradeDBWithPlainCopy {
    /// Fills the program's database, then the copy; `program` is null for the
    /// program's own and its handle for the copy (to read its schema from).
    using Filler = std::function<void(sqlite3* target, sqlite3* program)>;

    TradeDBWithPlainCopy(const std::string& name, const Filler& fill)
        : folder(ProcessTempFolder(name)), plain(folder / "plain.db")
    {
        SetDatabaseRootFolder(folder);
        db.Open(L"tbtrade", 1);
        fill(db.handle(), nullptr);
        sqlite3* copy = nullptr;
        sqlite3_open(plain.string().c_str(), &copy);
        fill(copy, db.handle());
        sqlite3_close(copy);
    }
    ~TradeDBWithPlainCopy() { std::filesystem::remove_all(folder); }
    TradeDBWithPlainCopy(const TradeDBWithPlainCopy&) = delete;
    TradeDBWithPlainCopy& operator=(const TradeDBWithPlainCopy&) = delete;

    std::filesystem::path folder;
    CUserTradeDB db;
    std::filesystem::path plain;
};

} // namespace daxbench
