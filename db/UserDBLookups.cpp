// Single trades and sub-orders, a trade's stored state and the download times.

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "db/OrderStatements.h"
#include "db/QueryRows.h"
#include "db/SqlText.h"
#include "db/TradeStatements.h"
#include "db/UserDB.h"

namespace {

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
        record = std::make_unique<Record>();
        read(query, *record);
    });
    return record;
}

std::wstring FirstText(CUserDB& db, const std::wstring& sql, const char* what)
{
    std::wstring text;
    ForEachRow(db, sql, what, [&](const CppSQLite3Query& query, int row) {
        if (row == 0)
            text = Utf8ToWide(query.getStringField(0));
    });
    return text;
}

std::wstring TradeSelect(const std::wstring& tid)
{
    return L"select " + GetTradeColumnList() + L" from trade a where tid=" + SqlQuote(tid) + L';';
}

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

std::unique_ptr<TradeWithOrders> CUserDB::LoadTradeWithOrders(const std::wstring& tid)
{
    auto record =
        LoadFirst<TradeWithOrders>(*this, TradeSelect(tid), "trade load",
                                   [](const CppSQLite3Query& query, TradeWithOrders& loaded) {
                                       ReadTradeRow(query, loaded.trade);
                                   });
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

TradeChange CUserDB::CheckTradeChanged(const std::wstring& tid, const std::wstring& modified,
                                       const std::wstring& status)
{
    std::wstring storedModified;
    std::wstring storedStatus;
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
    if (CompareDateTime(storedModified.c_str(), modified.c_str()) < 0)
        return TradeChange::Changed;
    return storedStatus == status ? TradeChange::Unchanged : TradeChange::Changed;
}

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
    int ivalue = 0;
    GetUserConfig(sellerNick, kRdsDownloadKey, value, ivalue);
    return value;
}
