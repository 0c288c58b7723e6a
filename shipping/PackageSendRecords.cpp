/*
 * Builds and queries the package_send rows, which are keyed by package id and trade id. The two
 * Build functions only return SQL text, so the caller decides which transaction the write or the
 * clear belongs to, while the two Has functions query at once through AnyRecord.
 * EnsurePackageSendTable must have succeeded before any of that SQL runs.
 */
#include "shipping/PackageSendRecords.h"

#include "common/StringHelpers.h"
#include "db/SqlText.h"
#include "db/UserDB.h"

bool EnsurePackageSendTable(CUserDB& db)
{
    // Both statements do nothing when their object exists, so this may be called before every use.
    return db.ExecDML("create table if not exists package_send(id integer primary key,"
                      "package_id integer,tid varchar(32),oids varchar(256),"
                      "waybill_code varchar(32),cp_code varchar(16),created varchar(19));"
                      "create index if not exists index_package_send on "
                      "package_send(package_id,tid);") >= 0;
}

std::wstring BuildPackageSendRecordSql(const CPackageInfo& package, const std::wstring& tid,
                                       const std::vector<std::wstring>& oids,
                                       const std::wstring& created)
{
    // The index on package_id and tid is not unique, so this leading delete is what keeps one row
    // per package and trade.
    return BuildPackageSendClearSql(package.id, tid) +
           L"insert into package_send(package_id,tid,oids,waybill_code,cp_code,created) values(" +
           std::to_wstring(package.id) + L"," + SqlQuote(tid) + L"," +
           SqlQuote(JoinWithQuotes(oids, 0)) + L"," + SqlQuote(package.waybill_code) + L"," +
           SqlQuote(package.cp_code) + L"," + SqlQuote(created) + L");";
}

std::wstring BuildPackageSendClearSql(int packageId, const std::wstring& tid)
{
    return L"delete from package_send where package_id=" + std::to_wstring(packageId) +
           L" and tid=" + SqlQuote(tid) + L";";
}

namespace {

// The condition goes into the statement as it is, so callers must quote texts first.
bool AnyRecord(CUserDB& db, const std::wstring& condition)
{
    CppSQLite3Table table =
        db.GetTableWide(L"select count(*) from package_send where " + condition + L";");
    return table.numRows() > 0 && table.getIntField(0, 0) > 0;
}

} // namespace

bool HasPackageSendRecord(CUserDB& db, int packageId, const std::wstring& tid)
{
    return AnyRecord(db,
                     L"package_id=" + std::to_wstring(packageId) + L" and tid=" + SqlQuote(tid));
}

bool HasAnyPackageSendRecord(CUserDB& db, int packageId)
{
    return AnyRecord(db, L"package_id=" + std::to_wstring(packageId));
}
