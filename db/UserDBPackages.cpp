// Packages with their batch, the operation log and virtual numbers.

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/OperLogStatements.h"
#include "db/PackageStatements.h"
#include "db/QueryRows.h"
#include "db/RecordStatements.h"
#include "db/SqlText.h"
#include "db/UserDB.h"

namespace {

// The 64-bit type keeps a product with an int day count from overflowing: 30000 days are
// 2592000000 seconds, more than a 32-bit int can hold.
constexpr int64_t kSecondsPerDay = 86400;

// The packages linked through package_oid rows whose `column` equals `key`.
int LoadLinkedPackages(CUserDB& db, const wchar_t* column, const std::wstring& key,
                       PackageBatchRecords& records)
{
    // Filtering with a subselect yields each package once, even when several package_oid rows link
    // to it. Two sub-orders of a trade sent in the same package would give that package twice with
    // a plain join.
    const std::wstring sql = GetPackageSelect() +
                             L" where a.id in (select package_id from package_oid where " + column +
                             L'=' + SqlQuote(key) + L") order by a.id asc;";
    // Counted here instead of taking the result of ForEachRow, so a failed select gives the number
    // of records really appended and never a negative number.
    int appended = 0;
    ForEachRow(db, sql, "package load", [&](const CppSQLite3Query& query, int) {
        auto record = std::make_unique<PackageBatchRecord>();
        ReadPackageRow(query, *record);
        records.push_back(std::move(record));
        ++appended;
    });
    return appended;
}

// A given expiry is kept only when it reads as a whole date-time text;
// anything shorter reads as "now" and would never expire.
bool IsDateTimeText(std::wstring_view text)
{
    // The parser takes a C string, and a string_view need not end in a null character.
    const std::wstring copy(text);
    // The length is tested first, so a bare date such as 2024-01-01, with 10 characters, is
    // refused without being parsed.
    return copy.size() >= 16 && ParseDateTimeToTime(copy.c_str()) != -1;
}

// One lookup result. Without a matching row, found stays false and the other fields keep their
// defaults.
struct StoredVirtualNumber {
    bool found = false;
    int id = 0;
    std::wstring secretNo;
    std::wstring expireTime;
    std::wstring scene;
};

// The first virtualmobile row of the trade and oaid: the number of rows, or
// -1 when the lookup failed.
int LookUpVirtualNumber(CUserDB& db, std::wstring_view tid, std::wstring_view oaid,
                        StoredVirtualNumber& stored)
{
    return ForEachRow(db,
                      L"select id,secret_no,expire_time,scene from virtualmobile where tid=" +
                          SqlQuote(tid) + L" and oaid=" + SqlQuote(oaid) + L';',
                      "virtual number lookup", [&](const CppSQLite3Query& query, int row) {
                          if (row > 0)
                              return;
                          stored.found = true;
                          stored.id = query.getIntField(0);
                          stored.secretNo = Utf8ToWide(query.getStringField(1));
                          stored.expireTime = Utf8ToWide(query.getStringField(2));
                          stored.scene = Utf8ToWide(query.getStringField(3));
                      });
}

} // namespace

std::unique_ptr<PackageBatchRecord> CUserDB::LoadPackage(const std::wstring& id)
{
    std::unique_ptr<PackageBatchRecord> record;
    ForEachRow(*this, GetPackageSelect() + L" where a.id=" + SqlQuote(id) + L';', "package load",
               [&](const CppSQLite3Query& query, int row) {
                   if (row > 0)
                       return;
                   record = std::make_unique<PackageBatchRecord>();
                   ReadPackageRow(query, *record);
               });
    return record;
}

// Adds to the end of the records and doesn't clear them, so the return value is the number added
// by this call, not the size of the list.
int CUserDB::LoadPackagesOfOid(const std::wstring& oid, PackageBatchRecords& records)
{
    return LoadLinkedPackages(*this, L"oid", oid, records);
}

int CUserDB::LoadPackagesOfTid(const std::wstring& tid, PackageBatchRecords& records)
{
    return LoadLinkedPackages(*this, L"tid", tid, records);
}

int CUserDB::AddOperLog(std::wstring_view tid, std::wstring_view oid, std::wstring_view packageid,
                        OperLogType type, std::wstring_view desc)
{
    // The log time is taken here, at the moment of writing; callers can't supply their own.
    const std::wstring sql = BuildOperLogInsertSql(tid, oid, packageid, type, desc, FormatNow());
    return ExecDML(WideToUtf8A(sql));
}

// Keeps the virtual number of a trade and oaid: inserts it when none is stored, updates it when
// the number differs or the expiry moves later, and otherwise leaves the row alone. Nothing is
// returned, so a failed lookup or write isn't reported to the caller.
void CUserDB::UpsertVirtualMobile(std::wstring_view sellerNick, std::wstring_view tid,
                                  std::wstring_view oaid, std::wstring_view scene,
                                  std::wstring_view secretNo, int days,
                                  std::wstring_view expireTime)
{
    // A usable expiry text takes precedence over the day count. Otherwise the expiry is counted
    // from now, so 2 days add 172800 seconds.
    const std::wstring expiry = IsDateTimeText(expireTime)
                                    ? std::wstring(expireTime)
                                    : FormatNowPlusSeconds(days * kSecondsPerDay);
    StoredVirtualNumber stored;
    const int rows = LookUpVirtualNumber(*this, tid, oaid, stored);
    if (rows < 0)
        return; // unknown: an insert could duplicate the stored row

    // Taken once, so that dbcreated and dbmodified of a new row are equal.
    const std::wstring now = FormatNow();
    std::wstring sql;
    if (rows == 0) {
        sql = L"insert into virtualmobile(ver,seller_nick,tid,oaid,scene,dbcreated,dbmodified,"
              L"secret_no,secret_no_days,expire_time) values (1,";
        // These seven texts must stay in the order of the columns from seller_nick to secret_no
        // above, since the values are matched by position. The leading 1 is the starting ver.
        for (std::wstring_view text : {sellerNick, tid, oaid, scene, std::wstring_view(now),
                                       std::wstring_view(now), secretNo}) {
            AppendSqlQuoted(sql, text);
            sql += L',';
        }
        AppendDecimal(sql, days);
        sql += L',';
        AppendSqlQuoted(sql, expiry);
        sql += L");";
    } else if (stored.secretNo != secretNo ||
               CompareDateTime(expiry.c_str(), stored.expireTime.c_str()) > 0) {
        // A different number is stored with its expiry even if that is earlier. For the same
        // number only a later expiry gets here: with May 10 stored, May 12 is written and May 8 is
        // not. The version goes up with each such update.
        sql = L"update virtualmobile set ver=ver+1,dbmodified=" + SqlQuote(now) + L",secret_no=" +
              SqlQuote(secretNo) + L",expire_time=" + SqlQuote(expiry) + L",secret_no_days=";
        AppendDecimal(sql, days);
        sql += L" where id=";
        AppendDecimal(sql, stored.id);
        sql += L';';
    } else {
        // Nothing new to store, so ver and dbmodified stay as they are.
        return;
    }
    ExecDML(WideToUtf8A(sql));
}

// Returns the number of matching rows, or -1 when the lookup failed. The three output texts are
// written only if a row was found; otherwise they keep what the caller had in them, so check the
// result before using them.
int CUserDB::FindVirtualMobile(std::wstring_view tid, std::wstring_view oaid, std::wstring& scene,
                               std::wstring& secretNo, std::wstring& expireTime)
{
    StoredVirtualNumber stored;
    const int rows = LookUpVirtualNumber(*this, tid, oaid, stored);
    if (stored.found) {
        secretNo = std::move(stored.secretNo);
        expireTime = std::move(stored.expireTime);
        scene = std::move(stored.scene);
    }
    return rows;
}
