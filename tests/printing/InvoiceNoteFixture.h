/*
 * Opens the database for the delivery-note tests and gives them ways to write packages and read
 * rows back. Simple() builds a numbered package that a test may change before passing it to
 * Store(), which inserts one packageinfo row and then a package_oid and a tradeorder row for each
 * sub-order. Rows() returns query results as joined text for comparison.
 */
#pragma once

// The delivery-note tests' fixture: a fresh trade database with packages
// of one shop written row by row (packageinfo, package_oid, tradeorder), so
// each test states exactly the columns it prints.

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"

#include <string>
#include <vector>

namespace daxtest {

/// A package as stored: its sub-orders' lists joined with ",".
struct StoredPackage {
    int id = 0;
    std::wstring packagecode;
    std::wstring waybill_code;
    // Kept as separate ids because Store() needs them one by one and takes oidcount from their
    // number. The lists below are already joined, and nothing here makes their entry counts agree
    // with it.
    std::vector<std::wstring> oids;
    std::wstring titles;
    std::wstring num_iids;
    std::wstring nums;
    std::wstring sku_property_names;
    std::wstring outer_iids;
    std::wstring invoice_print_time;
    std::wstring package_ex;
    int dbflag = 0;
};

class InvoiceNoteTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
    }
    std::vector<std::string> Rows(const std::string& sql) { return JoinedRows(m_db, sql); }

    /// Stores the package, one package_oid and tradeorder row per sub-order
    /// (tid "T<id>"), the receiver "张三 O'Neil" in 浙江省 杭州市 西湖区.
    void Store(const StoredPackage& p)
    {
        std::wstring oids;
        for (const std::wstring& oid : p.oids)
            oids += (oids.empty() ? L"" : L",") + oid;
        // Quoted once, then pasted as it stands into the inserts below, so it must not be quoted
        // again. The sub-orders of a package share this one tid.
        const std::wstring tid = SqlQuote(L"T" + std::to_wstring(p.id));
        // Values from the package go through SqlQuote, while the fixed ones are written as
        // literals with doubled apostrophes. The express print time is set in advance so that a
        // test can see whether marking a note leaves it or replaces it.
        const std::wstring sql =
            L"insert into packageinfo(id,dbflag,packagecode,waybill_code,cp_code,receiver_name,"
            L"receiver_state,receiver_city,receiver_district,receiver_address,receiver_mobile,"
            L"receiver_phone,buyer_nick,seller_nick,tid,oids,oidcount,titles,num_iids,nums,"
            L"sku_property_names,outer_iids,invoice_print_time,package_ex,seller_flags,"
            L"buyer_messages,seller_memos,express_print_time,print_data,customarea_print_data) "
            L"values(" +
            std::to_wstring(p.id) + L"," + std::to_wstring(p.dbflag) + L"," +
            SqlQuote(p.packagecode) + L"," + SqlQuote(p.waybill_code) +
            L",'YTO','张三 O''Neil','浙江省','杭州市','西湖区','文一路 1 号','13800000001',"
            L"'0571-1','buyer''s','店铺'," +
            tid + L"," + SqlQuote(oids) + L"," + std::to_wstring(p.oids.size()) + L"," +
            SqlQuote(p.titles) + L"," + SqlQuote(p.num_iids) + L"," + SqlQuote(p.nums) + L"," +
            SqlQuote(p.sku_property_names) + L"," + SqlQuote(p.outer_iids) + L"," +
            SqlQuote(p.invoice_print_time) + L"," + SqlQuote(p.package_ex) +
            L",'1','快点','易碎','2026-12-01 10:00:00','{\"w\":1}','{\"c\":2}');";
        // A failed ASSERT leaves this function only; the calling test continues, with the rows
        // written so far in place.
        ASSERT_GE(m_db.ExecDMLWide(sql), 0);
        for (const std::wstring& oid : p.oids) {
            ASSERT_GE(
                m_db.ExecDMLWide(L"insert into package_oid(dbflag,package_id,oid,tid) values(0," +
                                 std::to_wstring(p.id) + L"," + SqlQuote(oid) + L"," + tid + L");"),
                0);
            // The print flags and times are not set here, so tests reading them wrap the express
            // ones in ifnull.
            ASSERT_GE(m_db.ExecDMLWide(L"insert into tradeorder(oid,tid) values(" + SqlQuote(oid) +
                                       L"," + tid + L");"),
                      0);
        }
    }
    /// A package of n sub-orders "O<id>-<k>" with titles "商品<k>".
    StoredPackage Simple(int id, int n = 3)
    {
        // For id 7 and n = 2 this gives code P7, waybill W7, oids O7-1 and O7-2, titles 商品1,商品2
        // and quantities 1,2. Properties and outer ids stay empty until a test sets them.
        StoredPackage p;
        p.id = id;
        p.packagecode = L"P" + std::to_wstring(id);
        p.waybill_code = L"W" + std::to_wstring(id);
        for (int k = 1; k <= n; ++k) {
            const std::wstring sep = k == 1 ? L"" : L",";
            p.oids.push_back(L"O" + std::to_wstring(id) + L"-" + std::to_wstring(k));
            p.titles += sep + L"商品" + std::to_wstring(k);
            p.num_iids += sep + L"N" + std::to_wstring(k);
            p.nums += sep + std::to_wstring(k);
        }
        return p;
    }
    void Store(int id, int n = 3) { Store(Simple(id, n)); }

    CUserTradeDB m_db;
};

} // namespace daxtest
