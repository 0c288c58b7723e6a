/*
 * Stores one package after the waybill service has answered for it. InsertPackages picks the
 * package's item from the answer, builds the insert text, then runs all writes as one transaction
 * under the statement lock. Inside it WritePackageRows adds the package row, links and updates the
 * sub-orders, and clears the waybill ledger's entries for the package. The trade ids it collects
 * feed the notice sent once the commit has succeeded. Totals change at the very end, so a failed
 * package adds nothing to the batch.
 */
#include "packages/PackageStore.h"

#include "common/Base64.h"
#include "common/Log.h"
#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/TidOidMap.h"
#include "db/UserDB.h"
#include "net/CloudPrintApplyJson.h"
#include "net/QimenCalls.h"
#include "packages/PackageGoodsText.h"
#include "packages/WaybillLedger.h"

#include <mutex>

namespace {

// Appends comma-separated quoted values straight to the caller's string, so that string must
// outlive the object. Number(12).Text(L"a") adds '12','a'.
class SqlValues {
public:
    explicit SqlValues(std::wstring& sql) : m_sql(sql) {}
    SqlValues& Text(std::wstring_view value)
    {
        Separate();
        AppendSqlQuoted(m_sql, value);
        return *this;
    }
    /// Quoted, so the statement cache compiles it as a parameter: texts of
    /// all packages then share one compiled statement. The integer columns'
    /// affinity stores the value as an integer.
    SqlValues& Number(int value) { return Text(std::to_wstring(value)); }

private:
    // The first value gets no comma. The text before it must therefore end with an open bracket or
    // with its own comma, as the link insert does with "values(0,".
    void Separate()
    {
        if (!m_first)
            m_sql += L',';
        m_first = false;
    }
    std::wstring& m_sql;
    bool m_first = true;
};

/// Writes the package's rows inside the caller's transaction; the new
/// package id, or a negative value at the first failed statement.
int WritePackageRows(CUserDB& db, const CPackageInfo& package, const std::wstring& insertSql,
                     std::vector<std::wstring>& tids)
{
    const int packageId = db.ExecInsertWide(insertSql);
    // Zero is no usable row id, so it becomes -2 and the caller sees a failure.
    if (packageId <= 0)
        return packageId < 0 ? packageId : -2;
    CTidOidMap map;
    // The pairs of trade and sub-order come from the package's tidex JSON. Each pair gets a link
    // row, an update of its tradeorder row and a log row.
    map.FromJson(package.tidex);
    std::vector<CPackageOid> pairs;
    map.ToPackageOidList(pairs);
    const std::wstring id = std::to_wstring(packageId);
    for (const CPackageOid& pair : pairs) {
        std::wstring link =
            L"insert into package_oid(dbflag,package_id,oid,tid,batch_id) values(0,";
        SqlValues(link).Number(packageId).Text(pair.oid).Text(pair.tid).Number(package.batch_id);
        link += L");";
        std::wstring update = L"update tradeorder set waybill_code=";
        AppendSqlQuoted(update, package.waybill_code);
        update += L",cp_code=";
        AppendSqlQuoted(update, package.cp_code);
        update += L",logistics_company=";
        AppendSqlQuoted(update, package.expressname);
        update += L",package_id=";
        AppendSqlQuoted(update, id);
        update += L" where oid=";
        AppendSqlQuoted(update, pair.oid);
        update += L';';
        // The three writes run from left to right and stop at the first negative result. The early
        // return leaves the transaction open; the caller rolls it back.
        if (db.ExecDMLWide(link) < 0 || db.ExecDMLWide(update) < 0 ||
            db.AddOperLog(pair.tid, pair.oid, L"", OperLogType::WaybillObtained,
                          package.waybill_code) < 0)
            return -2;
    }
    // Belongs to the same transaction as the package row: after a rollback the saved application
    // and any kept number are still there, so the number can be settled later.
    if (db.ExecDMLWide(SettledByStoredPackageSql(package.packagecode, package.waybill_code)) < 0)
        return -2;
    // Filled only once every statement has succeeded. The caller uses the list after its commit.
    map.GetTids(tids);
    return packageId;
}

} // namespace

std::wstring EncodeStoredPrintData(const std::wstring& printData)
{
    // The text "{}" becomes the bytes 7B 7D and is stored as "e30=".
    const std::string bytes = WideToUtf8A(printData);
    return Base64EncodeToString(bytes.data(), static_cast<long long>(bytes.size()));
}

std::wstring PackageNotStoredText(const std::wstring& waybillCode)
{
    return L"保存包裹失败，面单号" + waybillCode + L"未使用，请取消该面单";
}

std::wstring BuildPackageInsertSql(const CPackageInfo& p, const std::wstring& printData,
                                   const std::wstring& customAreaPrintData,
                                   const std::wstring& parentWaybillCode,
                                   const PackagePrintSettings& settings,
                                   const std::wstring& packageMemo)
{
    // The values are matched to these 51 columns by position alone. A column added, moved or
    // removed here needs the same change in the chain below, or later values land in the wrong
    // columns.
    std::wstring sql =
        L"insert into packageinfo(dbflag,type,batch_id,packagecode,cp_code,waybill_code,"
        L"expressname,cainiao_username,cainiao_userid,buyer_nick,seller_nick,user_id,print_data,"
        L"customarea_print_data,parent_waybill_code,receiver_name,receiver_state,receiver_address,"
        L"receiver_mobile,receiver_phone,receiver_town,receiver_city,receiver_district,tidcount,"
        L"tid,"
        L"tidex,oidcount,oids,seller_flags,buyer_messages,seller_memos,num_iids,titles,pic_paths,"
        L"nums,goods_num,sku_property_names,outer_iids,is_consign,consign_time,is_express_print,"
        L"express_print_time,express_facesheet_templatename,express_facesheet_templateid,"
        L"express_printer_name,is_invoice_print,invoice_print_time,invoice_facesheet_templatename,"
        L"invoice_facesheet_templateid,invoice_printer_name,package_memo) values (";
    // A new package starts as not consigned, with 0 and an empty time. The two print flags are
    // reduced to 0 or 1, so a 3 in is_express_print is stored as 1. The invoice printer name
    // starts empty, while the express printer comes from the settings.
    SqlValues(sql)
        .Number(0)
        .Number(p.type)
        .Number(p.batch_id)
        .Text(p.packagecode)
        .Text(p.cp_code)
        .Text(p.waybill_code)
        .Text(p.expressname)
        .Text(p.cainiao_username)
        .Text(p.cainiao_userid)
        .Text(p.buyer_nick)
        .Text(p.seller_nick)
        .Text(p.user_id)
        .Text(printData)
        .Text(customAreaPrintData)
        .Text(parentWaybillCode)
        .Text(p.receiver_name)
        .Text(p.receiver_state)
        .Text(p.receiver_address)
        .Text(p.receiver_mobile)
        .Text(p.receiver_phone)
        .Text(p.receiver_town)
        .Text(p.receiver_city)
        .Text(p.receiver_district)
        .Number(p.tidcount)
        .Text(p.tid)
        .Text(p.tidex)
        .Number(p.oidcount)
        .Text(p.oids)
        .Text(p.seller_flags)
        .Text(p.buyer_messages)
        .Text(p.seller_memos)
        .Text(p.num_iids)
        .Text(p.titles)
        .Text(p.pic_paths)
        .Text(p.nums)
        .Number(p.goods_num)
        .Text(p.sku_property_names)
        .Text(p.outer_iids)
        .Number(0)
        .Text(L"")
        .Number(p.is_express_print != 0 ? 1 : 0)
        .Text(p.express_print_time)
        .Text(p.express_facesheet_templatename)
        .Number(p.express_facesheet_templateid)
        .Text(settings.printer_name)
        .Number(p.is_invoice_print != 0 ? 1 : 0)
        .Text(p.invoice_print_time)
        .Text(p.invoice_facesheet_templatename)
        .Number(p.invoice_facesheet_templateid)
        .Text(L"")
        .Text(packageMemo);
    sql += L");";
    return sql;
}

PackageStoreResult InsertPackages(CUserDB& db, CPackageInfo& package, const std::wstring& objectId,
                                  const std::vector<CloudPrintWaybillItem>& items,
                                  const PackagePrintSettings& settings, PackageTotals& totals,
                                  std::wstring& errorText, const PlatformCallContext& context)
{
    // Null when no item qualifies; otherwise it points into items, which the address comparison
    // below relies on.
    const CloudPrintWaybillItem* item = FindCloudPrintWaybillItem(items, objectId);
    for (const CloudPrintWaybillItem& candidate : items) {
        // Compared by address, not by object id, so a second item for the same object is logged
        // too. Without a match every item is logged before NoItem is returned.
        if (&candidate != item)
            LogError("waybill %ls (object %ls) not stored for package %ls",
                     candidate.waybill_code.c_str(), candidate.object_id.c_str(),
                     package.packagecode.c_str());
    }
    if (!item) {
        errorText = kNoWaybillOfPackageText;
        return PackageStoreResult::NoItem;
    }

    package.waybill_code = item->waybill_code;
    // Built after waybill_code is set, because the insert text reads it from the package, and
    // before the lock is taken, so the encoding does not lengthen the transaction.
    const std::wstring insertSql = BuildPackageInsertSql(
        package, EncodeStoredPrintData(item->print_data),
        BuildCustomAreaPrintData(package, settings, db), item->parent_waybill_code, settings);
    std::vector<std::wstring> tids;
    // Stays negative if the transaction cannot begin, which leads to the failure branch below.
    int packageId = -2;
    {
        // Held from begin to commit or rollback. An SQLite transaction belongs to the connection,
        // so another thread's statement in between would be committed or rolled back with this
        // package.
        std::lock_guard guard(db.StatementLock());
        if (db.ExecDML("begin transaction;") >= 0) {
            packageId = WritePackageRows(db, package, insertSql, tids);
            if (packageId <= 0 || db.ExecDML("commit;") < 0) {
                // When only the commit failed, packageId still holds the id of a row that is about
                // to be rolled back. Resetting it keeps that id from passing as success.
                packageId = -2;
                db.ExecDML("rollback;");
            }
        }
    }
    if (packageId <= 0) {
        LogError("package %ls with waybill %ls could not be stored: the waybill must be cancelled",
                 package.packagecode.c_str(), package.waybill_code.c_str());
        errorText = PackageNotStoredText(package.waybill_code);
        return PackageStoreResult::Failed;
    }
    // Sent outside the lock and after the commit, so it never announces a package that was rolled
    // back. The result stays Stored whatever becomes of the notice.
    if (!tids.empty())
        ProduceQimenEvents(package.seller_nick, tids, L"QIMEN_CP_NOTIFY", context);
    // orderCount grows by sub-orders, not trades. A package with 3 goods and 2 sub-orders turns 4
    // packages, 10 goods and 7 orders into 5, 13 and 9.
    totals.goodsTotal += package.goods_num;
    totals.orderCount += package.oidcount;
    totals.packageCount += 1;
    return PackageStoreResult::Stored;
}
