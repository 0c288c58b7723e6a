/*
 * Fills two SQLite databases with the same generated rows through one function, so that a
 * benchmark can set work on the program's database against work on a plain file. The fixture's
 * constructor points the program at the bench folder, opens and fills its database, fills the
 * plain copy, and lists the row ids as text. Its destructor undoes this in reverse: it closes the
 * database, then deletes the folder.
 */
#pragma once

// 50,000 gift parcels in the encrypted gift database of a bench folder, and
// the same rows in an unencrypted copy for the sqlite3 shell.

#include "bench/BenchFolder.h"
#include "db/DatabaseFolders.h"
#include "db/GiftDB.h"

#include <filesystem>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace daxbench {

inline constexpr int kGiftParcels = 50000;

/// The nineteen columns the export reads, in its order.
inline constexpr char kGiftExportColumns[] =
    "id,express_name,goods_name,price,seller_nick,buyer_nick,tids,receiver_city,receiver_detail,"
    "receiver_district,receiver_provice,receiver_town,receiver_mobile,receiver_phone,"
    "receiver_name,cp_code,waybill_code,created,dbcreated";

inline void FillGiftParcels(sqlite3* db, bool createTable)
{
    // The copy starts as an empty file and needs the table; in the gift database the inserts rely
    // on the one already there after Open.
    if (createTable)
        sqlite3_exec(db, (std::string("create table package(") + kGiftExportColumns + ");").c_str(),
                     nullptr, nullptr, nullptr);
    sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr);
    for (int start = 1; start <= kGiftParcels; start += 500) {
        std::string sql = std::string("insert into package(") + kGiftExportColumns + ") values";
        // The second bound would cut a short last batch; with 50,000 rows the last batch runs from
        // 49501 to 50000 in full.
        for (int i = start; i < start + 500 && i <= kGiftParcels; ++i) {
            const std::string n = std::to_string(i);
            sql += std::string(i > start ? "," : "") + "(" + n + ",'圆通速递','定制礼品 \"小\"'," +
                   std::to_string(150 + i % 1000) + ",'某某旗舰店','t**3','" +
                   std::to_string(3000000000000000000LL + i) +
                   "','杭州市','文一西路 100 号 2 幢 301 室','西湖区','浙江省','文新街道',"
                   "'138****5678','0571-88888888','张*','YTO','YT" +
                   std::to_string(8000000000000LL + i) +
                   "','2026-06-18 20:01:02','2026-06-18 20:05:09')";
        }
        sqlite3_exec(db, (sql + ";").c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr);
}

struct GiftParcelFixture {
    std::filesystem::path folder;
    CGiftDB db;
    std::filesystem::path plain;
    std::vector<std::wstring> ids;

    explicit GiftParcelFixture(const std::string& name)
        : folder(ProcessTempFolder(name)), plain(folder / "plain.db")
    {
        // Open is given only a name, so the root has to be set first for the database to land in
        // the bench folder.
        SetDatabaseRootFolder(folder);
        if (db.Open(L"tbgift", 102) != 1)
            throw std::runtime_error("the gift database cannot be opened");
        FillGiftParcels(db.handle(), false);
        sqlite3* copy = nullptr;
        sqlite3_open(plain.string().c_str(), &copy);
        FillGiftParcels(copy, true);
        sqlite3_close(copy);
        for (int i = 1; i <= kGiftParcels; ++i)
            ids.push_back(std::to_wstring(i));
    }
    ~GiftParcelFixture()
    {
        db.close();
        std::filesystem::remove_all(folder);
    }
};

} // namespace daxbench
