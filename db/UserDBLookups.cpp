// Single trades and sub-orders, a trade's stored state and the download times.

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/OrderStatements.h"
#include "db/QueryRows.h"
#include "db/SqlText.h"
#include "db/TradeStatements.h"
#include "db/UserDB.h"

#include <unordered_map>

namespace {

// Selects one of a seller's rows in userconfig, where username and userkey together name a
// setting. The number is part of the stored data: with another value, times saved under the old
// one would no longer be found.
constexpr int kTopDownloadKey = 1;
constexpr int kRdsDownloadKey = 2;

// The first row's record read by `read`; null when none or on failure.
template <typename Record, typename Read>
std::unique_ptr<Record> LoadFirst(CUserDB& db, const std::wstring& sql, const char* what,
                                  Read&& read)
{
    std::unique_ptr<Record> record;
    ForEachRow(db, sql, what, [&](const CppSQLite3Query& query, int row) {
        if (row > 0)
            return;
        // Created only when a row arrives, so a null result means the callback never saw a first
        // row.
        record = std::make_unique<Record>();
        read(query, *record);
    });
    return record;
}

// Gives the first column of the first row. An empty result has three possible causes that the
// caller can't tell apart: no row, a failed select, or an empty stored text.
std::wstring FirstText(CUserDB& db, const std::wstring& sql, const char* what)
{
    std::wstring text;
    ForEachRow(db, sql, what, [&](const CppSQLite3Query& query, int row) {
        if (row == 0)
            text = Utf8ToWide(query.getStringField(0));
    });
    return text;
}

// LoadTrade and LoadTradeWithOrders share this select, so ReadTradeRow gets the same column list
// from both.
std::wstring TradeSelect(const std::wstring& tid)
{
    return L"select " + GetTradeColumnList() + L" from trade a where tid=" + SqlQuote(tid) + L';';
}

// The column name goes into the SQL as it is, so pass only a fixed name; just the key is quoted.
// With tid the select finds the sub-orders of a trade, with oid a single sub-order.
std::wstring OrdersSelect(const wchar_t* column, const std::wstring& key)
{
    return L"select " + GetOrderColumnList() + L" from tradeorder where " + column + L'=' +
           SqlQuote(key) + L';';
}

} // namespace

std::unique_ptr<TradeRecord> CUserDB::LoadTrade(const std::wstring& tid)
{
    return LoadFirst<TradeRecord>(*this, TradeSelect(tid), "trade load", ReadTradeRow);
}

// Runs two selects, the trade first and its sub-orders second. The result is null when the trade
// isn't found or either select fails; a trade without sub-orders comes back with an empty list.
std::unique_ptr<TradeWithOrders> CUserDB::LoadTradeWithOrders(const std::wstring& tid)
{
    auto record =
        LoadFirst<TradeWithOrders>(*this, TradeSelect(tid), "trade load",
                                   [](const CppSQLite3Query& query, TradeWithOrders& loaded) {
                                       // ReadTradeRow fills a TradeRecord, which here is only the
                                       // trade part of the result, hence the wrapper around it.
                                       ReadTradeRow(query, loaded.trade);
                                   });
    // The sub-order callback dereferences the record, so it must exist before the second select
    // runs.
    if (!record)
        return record;
    const int rows = ForEachRow(*this, OrdersSelect(L"tid", tid), "sub-order load",
                                [&](const CppSQLite3Query& query, int) {
                                    auto order = std::make_unique<CTBOrderItem>();
                                    ReadOrderRow(query, *order);
                                    record->orders.push_back(std::move(order));
                                });
    // A trade shown with part of its sub-orders would pass for complete.
    if (rows < 0)
        record.reset();
    return record;
}

std::unique_ptr<CTBOrderItem> CUserDB::LoadOrder(const std::wstring& oid)
{
    return LoadFirst<CTBOrderItem>(*this, OrdersSelect(L"oid", oid), "sub-order load",
                                   ReadOrderRow);
}

// An empty result covers both an unknown sub-order and a failed select, so it doesn't prove that
// the sub-order isn't stored.
std::wstring CUserDB::GetTidOfOid(const std::wstring& oid)
{
    return FirstText(*this, L"select tid from tradeorder where oid=" + SqlQuote(oid) + L';',
                     "trade of sub-order");
}

std::wstring CUserDB::GetSubTitle(const std::wstring& numIid)
{
    return FirstText(*this,
                     L"select sub_title from sub_title where num_iid=" + SqlQuote(numIid) + L';',
                     "short title");
}

namespace {

// A stored trade older than the listed one, or in another status, changed.
TradeChange ChangeFromStored(const std::wstring& storedModified, const std::wstring& storedStatus,
                             const std::wstring& modified, const std::wstring& status)
{
    // Only a strictly older stored time counts here. Stored 10:00 against listed 10:05 on the same
    // day gives Changed; equal times, or a listed time behind the stored one, leave the decision
    // to the status.
    if (CompareDateTime(storedModified.c_str(), modified.c_str()) < 0)
        return TradeChange::Changed;
    return storedStatus == status ? TradeChange::Unchanged : TradeChange::Changed;
}

} // namespace

TradeChange CUserDB::CheckTradeChanged(const std::wstring& tid, const std::wstring& modified,
                                       const std::wstring& status)
{
    std::wstring storedModified;
    std::wstring storedStatus;
    // The row count separates the outcomes: negative for a failed select, zero for a trade that
    // isn't stored, and above zero when the two texts above hold its state.
    const int rows =
        ForEachRow(*this, L"select modified,status from trade where tid=" + SqlQuote(tid) + L';',
                   "trade state", [&](const CppSQLite3Query& query, int row) {
                       if (row > 0)
                           return;
                       storedModified = Utf8ToWide(query.getStringField(0));
                       storedStatus = Utf8ToWide(query.getStringField(1));
                   });
    if (rows < 0)
        return TradeChange::Failed;
    if (rows == 0)
        return TradeChange::NotStored;
    return ChangeFromStored(storedModified, storedStatus, modified, status);
}

// Runs the check on this object's own connection; the overload below lets the caller choose
// another one.
std::vector<TradeChange> CUserDB::CheckTradesChanged(const std::vector<ListedTrade>& listed)
{
    return CheckTradesChanged(*this, listed);
}

// Asks for all trades in one select and then answers from memory. The result has the length and
// order of the list, so entry i belongs to listed[i], and a tid listed twice gets two answers.
std::vector<TradeChange> CUserDB::CheckTradesChanged(CSQLite3DBEx& connection,
                                                     const std::vector<ListedTrade>& listed)
{
    if (listed.empty())
        return {};
    std::wstring sql = L"select tid,modified,status from trade where tid in (";
    for (size_t i = 0; i < listed.size(); ++i) {
        if (i > 0)
            sql += L',';
        AppendSqlQuoted(sql, listed[i].tid);
    }
    sql += L");";
    // Maps tid to the pair of modified time and status. Both halves are plain texts, so swapping
    // them would compile and still break the comparison below.
    std::unordered_map<std::wstring, std::pair<std::wstring, std::wstring>> stored;
    const int rows =
        ForEachRow(connection, sql, "trade states", [&](const CppSQLite3Query& query, int) {
            // The first row of a tid wins and later ones are ignored, as in the single check.
            stored.try_emplace(Utf8ToWide(query.getStringField(0)),
                               Utf8ToWide(query.getStringField(1)),
                               Utf8ToWide(query.getStringField(2)));
        });
    std::vector<TradeChange> changes;
    changes.reserve(listed.size());
    for (const ListedTrade& trade : listed) {
        const auto found = stored.find(trade.tid);
        // The failure test comes first because the map may then be empty or only partly filled,
        // and a trade absent from it would wrongly be reported as NotStored.
        changes.push_back(rows < 0 ? TradeChange::Failed
                          : found == stored.end()
                              ? TradeChange::NotStored
                              : ChangeFromStored(found->second.first, found->second.second,
                                                 trade.modified, trade.status));
    }
    return changes;
}

// Empty when no time is stored or the lookup failed, because GetUserConfig then leaves the value
// untouched.
std::wstring CUserDB::GetLastTopDownloadTime(const std::wstring& sellerNick)
{
    std::wstring value;
    int ivalue = 0;
    GetUserConfig(sellerNick, kTopDownloadKey, value, ivalue);
    return value;
}

std::wstring CUserDB::GetLastRdsDownloadTime(const std::wstring& sellerNick)
{
    std::wstring value;
    // GetUserConfig needs a target for the number column too; the download time is taken from the
    // text alone.
    int ivalue = 0;
    GetUserConfig(sellerNick, kRdsDownloadKey, value, ivalue);
    return value;
}
