/*
 * Reads and writes the two ledger tables, waybill_application and waybill_uncancelled. An
 * application is saved with its JSON, then either emptied by ForgetWaybillApplication or deleted
 * by the SQL that runs in a stored package's transaction. A number that could not be cancelled
 * gets a single row, which is deleted once a package uses it or a cancellation succeeds. An empty
 * apply_json marks a settled application: loading skips it, but the check for used package codes
 * still finds it.
 */
#include "packages/WaybillLedger.h"

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/QueryRows.h"
#include "db/UserDB.h"

namespace {

std::wstring Field(const CppSQLite3Table& table, int field)
{
    return Utf8ToWide(table.getStringField(field));
}

// Lets callers leave the time empty. Forgetting an application compares this text with a cutoff,
// so a supplied time must have the same format as FormatNow.
std::wstring CreatedOrNow(const std::wstring& created)
{
    return created.empty() ? FormatNow() : created;
}

// Rows kept by older versions have no order columns: they read as empty.
constexpr const wchar_t* kUncancelledColumns =
    L"select id,seller_nick,waybill_code,cp_code,created,ifnull(tids,''),"
    L"ifnull(request_digest,'') from waybill_uncancelled";

// Reads by position, so the indexes must follow the order of kUncancelledColumns, and the braces
// the field order of UncancelledWaybill. Column 1, seller_nick, becomes account.
UncancelledWaybill Uncancelled(const CppSQLite3Query& query)
{
    auto text = [&query](int field) { return Utf8ToWide(query.getStringField(field)); };
    return {query.getIntField(0), text(1), text(2), text(3), text(4), text(5), text(6)};
}

} // namespace

int SaveWaybillApplication(CUserDB& db, const SavedWaybillApplication& application)
{
    return db.ExecInsertWide(
        L"insert into waybill_application(seller_nick,cp_code,packagecode,apply_json,created) "
        L"values(" +
        SqlQuote(application.account) + L',' + SqlQuote(application.cpCode) + L',' +
        SqlQuote(application.packageCode) + L',' + SqlQuote(application.applyJson) + L',' +
        SqlQuote(CreatedOrNow(application.created)) + L");");
}

std::vector<SavedWaybillApplication> LoadWaybillApplications(CUserDB& db)
{
    // Rows with an empty apply_json are already settled and remain only to reserve their package
    // code, so they are not sent again.
    CppSQLite3Table table = db.GetTable("select id,seller_nick,cp_code,packagecode,apply_json,"
                                        "created from waybill_application where apply_json<>'' "
                                        "order by id;");
    std::vector<SavedWaybillApplication> rows;
    for (int row = 0; row < table.numRows(); ++row) {
        table.setRow(row);
        rows.push_back({table.getIntField(0), Field(table, 1), Field(table, 2), Field(table, 3),
                        Field(table, 4), Field(table, 5)});
    }
    return rows;
}

bool ForgetWaybillApplication(CUserDB& db, const std::wstring& packageCode)
{
    // Codes repeat after 10000 seconds, so a day's settled rows are enough.
    return db.ExecDMLWide(L"update waybill_application set apply_json='' where packagecode=" +
                          SqlQuote(packageCode) +
                          L";delete from waybill_application where apply_json='' and created<" +
                          SqlQuote(FormatNowPlusSeconds(-86400)) + L';') >= 0;
}

bool IsPackageCodeSent(CUserDB& db, const std::wstring& tid, const std::wstring& packageCode)
{
    // The stored package must match both trade and code, while an application matches by code
    // alone, whatever its trade. One row from either table is enough.
    const std::wstring code = SqlQuote(packageCode);
    return db.GetTableWide(L"select 1 from packageinfo where tid=" + SqlQuote(tid) +
                           L" and packagecode=" + code +
                           L" union all select 1 from waybill_application where packagecode=" +
                           code + L" limit 1;")
               .numRows() > 0;
}

std::wstring SettledByStoredPackageSql(const std::wstring& packageCode,
                                       const std::wstring& waybillCode)
{
    // The application is deleted outright rather than emptied, because the packageinfo row now
    // answers IsPackageCodeSent for that trade. Both values are quoted here, so the caller can run
    // the text as it is.
    return L"delete from waybill_application where packagecode=" + SqlQuote(packageCode) +
           L";delete from waybill_uncancelled where waybill_code=" + SqlQuote(waybillCode) + L';';
}

bool KeepUncancelledWaybill(CUserDB& db, const UncancelledWaybill& waybill)
{
    // When the number already has a row nothing is inserted, and the first row keeps its time,
    // order and digest. The test accepts zero as well as a new id, so only a negative result means
    // the number was not kept.
    return db.ExecInsertWide(
               L"insert into waybill_uncancelled(seller_nick,waybill_code,cp_code,created,tids,"
               L"request_digest) select " +
               SqlQuote(waybill.account) + L',' + SqlQuote(waybill.waybillCode) + L',' +
               SqlQuote(waybill.cpCode) + L',' + SqlQuote(CreatedOrNow(waybill.created)) + L',' +
               SqlQuote(waybill.tids) + L',' + SqlQuote(waybill.requestDigest) +
               // One row per number, however often its cancellation failed.
               L" where not exists(select 1 from waybill_uncancelled where waybill_code=" +
               SqlQuote(waybill.waybillCode) + L");") >= 0;
}

std::vector<UncancelledWaybill> LoadUncancelledWaybills(CUserDB& db)
{
    std::vector<UncancelledWaybill> rows;
    // The result of ForEachRow is not passed on, so an empty list alone does not tell an empty
    // table from a failed read. LoadUncancelledWaybillsOfOrder does report that difference.
    ForEachRow(db, std::wstring(kUncancelledColumns) + L" order by id;", "kept waybills",
               [&rows](const CppSQLite3Query& query, int) { rows.push_back(Uncancelled(query)); });
    return rows;
}

bool LoadUncancelledWaybillsOfOrder(CUserDB& db, const std::wstring& account,
                                    const std::wstring& tids, std::vector<UncancelledWaybill>& kept)
{
    // Drops what the caller's vector held before, so the result has only this order's rows.
    kept.clear();
    // No matching row still counts as success, with kept left empty. Ordering by id puts the
    // oldest number first, which FindKeptGiftWaybill relies on when no digest matches.
    return ForEachRow(db,
                      std::wstring(kUncancelledColumns) + L" where seller_nick=" +
                          SqlQuote(account) + L" and tids=" + SqlQuote(tids) + L" order by id;",
                      "kept waybills of an order", [&kept](const CppSQLite3Query& query, int) {
                          kept.push_back(Uncancelled(query));
                      }) >= 0;
}

bool ForgetUncancelledWaybill(CUserDB& db, const std::wstring& waybillCode)
{
    // Deleting a number that has no row is no failure, so callers need not check first whether it
    // was kept.
    return db.ExecDMLWide(L"delete from waybill_uncancelled where waybill_code=" +
                          SqlQuote(waybillCode) + L';') >= 0;
}
