// The userconfig settings of the trade and gift databases, and the gift
// database's default rows and parcel writers.

#include "common/TextConversion.h"
#include "db/GiftPackageStatements.h"
#include "db/QueryRows.h"
#include "db/RecordStatements.h"
#include "db/SqlText.h"
#include "db/UserDB.h"

#include <string>

namespace {

// Together with the key below this names the userconfig row that holds the gift authorisation
// text. Both must match the stored row, or GetGiftAuthString returns an empty text.
constexpr const wchar_t* kGiftAccountName = L"TB";
constexpr int kGiftAuthKey = 1;

// The first userconfig row of (username, userkey): the number of rows, or -1
// when the select failed.
int ReadUserConfig(CUserDB& db, std::wstring_view username, int userkey, std::wstring& value,
                   int& ivalue)
{
    std::wstring sql = L"select value,ivalue from userconfig where userkey=";
    AppendDecimal(sql, userkey);
    sql += L" and username=" + SqlQuote(username) + L';';
    // The outputs are set by the first row only. Without a row they keep the caller's values,
    // which therefore act as defaults.
    return ForEachRow(db, sql, "setting lookup", [&](const CppSQLite3Query& query, int row) {
        if (row > 0)
            return;
        value = Utf8ToWide(query.getStringField(0));
        ivalue = query.getIntField(1);
    });
}

// The id of the first row with isdefault=1: 0 when none, -1 when the select
// failed.
int FirstDefaultRowId(CUserDB& db, const wchar_t* table)
{
    // Zero can stand for "no default row" because WriteDefaultRow treats only ids above zero as
    // existing rows.
    int id = 0;
    const int rows =
        ForEachRow(db, std::wstring(L"select id from ") + table + L" where isdefault=1;",
                   "default row lookup", [&](const CppSQLite3Query& query, int row) {
                       if (row == 0)
                           id = query.getIntField(0);
                   });
    // A failure must not look like 0, which would lead the caller to insert a second default row.
    return rows < 0 ? -1 : id;
}

// Writes the default row of the table: an update of row `id`, or an insert
// when it is 0. Columns and values are in the same order. False when the
// database refused it.
bool WriteDefaultRow(CUserDB& db, const wchar_t* table, int id,
                     std::initializer_list<const wchar_t*> columns,
                     std::initializer_list<std::wstring> values)
{
    std::wstring sql;
    if (id > 0) {
        sql = std::wstring(L"update ") + table + L" set ";
        // Walks in step with the columns and has no end check of its own, so both lists must have
        // the same length. The values are finished SQL: texts already quoted, numbers as digits.
        auto value = values.begin();
        for (const wchar_t* column : columns) {
            sql += column;
            sql += L'=';
            sql += *value++;
            sql += L',';
        }
        // Each pair before this ends in a comma, and isdefault closes the list, so no comma has to
        // be trimmed. Column express_price with value 12 and id 3 gives: update express set
        // express_price=12,isdefault=1 where id=3;
        sql += L"isdefault=1 where id=";
        AppendDecimal(sql, id);
        sql += L';';
    } else {
        // The same input without a stored row gives: insert into express(express_price,isdefault)
        // values (12,1);
        sql = std::wstring(L"insert into ") + table + L'(';
        for (const wchar_t* column : columns) {
            sql += column;
            sql += L',';
        }
        sql += L"isdefault) values (";
        for (const std::wstring& value : values) {
            sql += value;
            sql += L',';
        }
        sql += L"1);";
    }
    // Only a negative result counts as refused; an update that touched no row still returns true.
    return db.ExecDML(WideToUtf8A(sql)) >= 0;
}

std::wstring Decimal(int value)
{
    std::wstring text;
    AppendDecimal(text, value);
    return text;
}

} // namespace

// Folds a failed select into 0, so callers see it as a setting that isn't there, with value and
// ivalue unchanged. Code that must tell the two apart needs ReadUserConfig, as SetUserConfig does.
int CUserDB::GetUserConfig(std::wstring_view username, int userkey, std::wstring& value,
                           int& ivalue)
{
    return std::max(ReadUserConfig(*this, username, userkey, value, ivalue), 0);
}

// Reads the stored pair first and then chooses between no write, an insert and an update. True
// means the setting now holds the given values, whether or not a write was needed.
bool CUserDB::SetUserConfig(std::wstring_view username, int userkey, std::wstring_view value,
                            int ivalue)
{
    std::wstring storedValue;
    int storedIvalue = 0;
    const int rows = ReadUserConfig(*this, username, userkey, storedValue, storedIvalue);
    if (rows < 0)
        return false; // unknown: an insert could add a second row for the pair
    // An equal setting is left alone, which saves a write to the database. Both the text and the
    // number must match.
    if (rows > 0 && storedValue == value && storedIvalue == ivalue)
        return true;

    std::wstring sql;
    if (rows == 0) {
        sql = L"insert into userconfig(username,userkey,value,ivalue) values (" +
              SqlQuote(username) + L',';
        AppendDecimal(sql, userkey);
        sql += L',' + SqlQuote(value) + L',';
        AppendDecimal(sql, ivalue);
        sql += L");";
    } else {
        // The row is addressed by key and username, not by id, so if the pair had several rows all
        // of them would get the new values.
        sql = L"update userconfig set value=" + SqlQuote(value) + L",ivalue=";
        AppendDecimal(sql, ivalue);
        sql += L" where userkey=";
        AppendDecimal(sql, userkey);
        sql += L" and username=" + SqlQuote(username) + L';';
    }
    return ExecDML(WideToUtf8A(sql)) >= 0;
}

std::wstring CUserDB::GetGiftAuthString()
{
    std::wstring value;
    int ivalue = 0;
    GetUserConfig(kGiftAccountName, kGiftAuthKey, value, ivalue);
    return value;
}

// Returns the number of rows marked as default, with a failed select counted as 0. It can exceed
// 1, yet only the first row fills the info; at 0 the info is unchanged.
int CUserDB::GetDefaultExpress(GiftExpressInfo& info)
{
    const int rows = ForEachRow(
        *this,
        L"select express_name,express_code,express_desc,goods_name,goods_code,express_price,"
        L"goods_price from express where isdefault=1;",
        "default express", [&](const CppSQLite3Query& query, int row) {
            if (row > 0)
                return;
            // The indexes follow the column order of the select above. Inserting a column in the
            // middle means renumbering those after it.
            info.express_name = Utf8ToWide(query.getStringField(0));
            info.express_code = Utf8ToWide(query.getStringField(1));
            info.express_desc = Utf8ToWide(query.getStringField(2));
            info.goods_name = Utf8ToWide(query.getStringField(3));
            info.goods_code = Utf8ToWide(query.getStringField(4));
            info.express_price = query.getIntField(5);
            info.goods_price = query.getIntField(6);
        });
    return std::max(rows, 0);
}

int CUserDB::GetDefaultSender(SenderInfo& info)
{
    // Entry i is the member that receives column i of the select below, so both lists must change
    // together. Index 4, for example, is sender_detail in each.
    std::wstring SenderInfo::*const fields[] = {
        &SenderInfo::sender_provice, &SenderInfo::sender_city,   &SenderInfo::sender_district,
        &SenderInfo::sender_town,    &SenderInfo::sender_detail, &SenderInfo::sender_name,
        &SenderInfo::sender_mobile,  &SenderInfo::sender_phone};
    const int rows =
        ForEachRow(*this,
                   L"select sender_provice,sender_city,sender_district,sender_town,sender_detail,"
                   L"sender_name,sender_mobile,sender_phone from senderinfo where isdefault=1;",
                   "default sender", [&](const CppSQLite3Query& query, int row) {
                       if (row > 0)
                           return;
                       for (int field = 0; field < static_cast<int>(std::size(fields)); ++field)
                           info.*fields[field] = Utf8ToWide(query.getStringField(field));
                   });
    return std::max(rows, 0);
}

// Replaces the default in place when there is one and inserts it otherwise, finding the row by the
// same isdefault mark that GetDefaultExpress reads.
bool CUserDB::SetDefaultExpress(const GiftExpressInfo& info)
{
    const int id = FirstDefaultRowId(*this, L"express");
    if (id < 0)
        return false; // unknown: an insert would add a default row no one reads
    // Names and values pair up by position. The two prices go in as bare digits because they are
    // integers, while the texts must be quoted here, as WriteDefaultRow does no quoting.
    return WriteDefaultRow(*this, L"express", id,
                           {L"express_name", L"express_code", L"express_desc", L"goods_name",
                            L"goods_code", L"express_price", L"goods_price"},
                           {SqlQuote(info.express_name), SqlQuote(info.express_code),
                            SqlQuote(info.express_desc), SqlQuote(info.goods_name),
                            SqlQuote(info.goods_code), Decimal(info.express_price),
                            Decimal(info.goods_price)});
}

bool CUserDB::SetDefaultSender(const SenderInfo& info)
{
    const int id = FirstDefaultRowId(*this, L"senderinfo");
    // Passing -1 on would land in the insert branch of WriteDefaultRow and could leave two default
    // senders.
    if (id < 0)
        return false;
    return WriteDefaultRow(*this, L"senderinfo", id,
                           {L"sender_provice", L"sender_city", L"sender_district", L"sender_town",
                            L"sender_detail", L"sender_name", L"sender_mobile", L"sender_phone"},
                           {SqlQuote(info.sender_provice), SqlQuote(info.sender_city),
                            SqlQuote(info.sender_district), SqlQuote(info.sender_town),
                            SqlQuote(info.sender_detail), SqlQuote(info.sender_name),
                            SqlQuote(info.sender_mobile), SqlQuote(info.sender_phone)});
}

int CUserDB::UpdateGiftPackageConsign(std::wstring_view fieldList, const GiftPackageRow& row)
{
    return ExecDML(WideToUtf8A(BuildGiftPackageConsignSql(fieldList, row)));
}

// Runs through ExecInsert, so the return value has that call's meaning and not that of ExecDML
// used for the consign update.
int CUserDB::InsertGiftPackage(std::wstring_view fieldList, const GiftPackageRow& row)
{
    return ExecInsert(WideToUtf8A(BuildGiftPackageInsertSql(fieldList, row)));
}
