// dax_write_trade_fixture <program folder>: stores the trades read from
// standard input in the folder's trade database, through the program's own
// database layer and with the key of the folder's daxClient.ini, so the
// program started there lists them. Run it before the program starts.
//
// One trade a line, TAB-separated key=value fields:
//   tid=T1  orders=3  status=WAIT_SELLER_SEND_GOODS  seller_nick=甲店  order.refund_status=SUCCESS
// "tid" is required; "orders" is the number of sub-orders (default 1, oids
// "<tid>-1", "<tid>-2", ...); any other key sets that column of the trade
// table, "order.<column>" that column of every sub-order of the trade,
// "order<n>.<column>" that column of its n-th sub-order (from 1). Texts
// are UTF-8 and stored as given. Unset columns get plain defaults (shop
// "小店", buyer "买家<tid>", paid 2023-11-05 10:00:00, 浙江省, waiting to
// ship; sub-orders "宝贝<n>", goods "NI<n>"/"OI<n>", the trade's status).
//
// Exit codes: 1 usage or a bad line (named on standard error), 2 when the
// database cannot be opened or a trade cannot be stored.

#include "common/SqlLiteral.h"
#include "common/TextConversion.h"
#include "db/OrderStatements.h"
#include "db/TradeStatements.h"
#include "db/UserTradeDB.h"
#include "tests/acceptance/tools/ProgramFolder.h"

#include <cstdio>
#include <cwctype>
#include <iostream>
#include <map>
#include <string>

namespace {

struct FixtureTrade {
    std::wstring tid;
    int orders = 1;
    std::map<std::wstring, std::wstring> tradeColumns;
    std::map<std::wstring, std::wstring> orderColumns;
    std::map<int, std::map<std::wstring, std::wstring>> nthOrderColumns; ///< by n, from 1
};

bool IsColumnName(const std::wstring& name)
{
    if (name.empty())
        return false;
    for (wchar_t c : name) {
        if (!(std::iswalnum(c) || c == L'_') || c > 0x7F)
            return false;
    }
    return true;
}

// Reads one line into `trade`; an error text when the line is malformed.
std::string ParseLine(const std::string& line, FixtureTrade& trade)
{
    size_t start = 0;
    while (start <= line.size()) {
        size_t end = line.find('\t', start);
        if (end == std::string::npos)
            end = line.size();
        const std::wstring field = Utf8ToWide(std::string_view(line).substr(start, end - start));
        start = end + 1;
        if (field.empty())
            continue;
        const size_t equals = field.find(L'=');
        if (equals == std::wstring::npos)
            return "a field without '='";
        std::wstring key = field.substr(0, equals);
        std::wstring value = field.substr(equals + 1);
        if (key == L"tid") {
            trade.tid = value;
        } else if (key == L"orders") {
            trade.orders = std::stoi(value.empty() ? L"x" : value);
        } else if (key.rfind(L"order.", 0) == 0) {
            key.erase(0, 6);
            if (!IsColumnName(key))
                return "a bad column name";
            trade.orderColumns[key] = value;
        } else if (key.rfind(L"order", 0) == 0 && key.find(L'.') != std::wstring::npos) {
            const std::wstring number = key.substr(5, key.find(L'.') - 5);
            key.erase(0, key.find(L'.') + 1);
            if (number.empty() || number.find_first_not_of(L"0123456789") != std::wstring::npos ||
                !IsColumnName(key))
                return "a bad sub-order column";
            trade.nthOrderColumns[std::stoi(number)][key] = value;
        } else {
            if (!IsColumnName(key))
                return "a bad column name";
            trade.tradeColumns[key] = value;
        }
    }
    if (trade.tid.empty())
        return "no tid";
    if (trade.orders < 0)
        return "a negative order count";
    return {};
}

std::wstring ColumnOr(const std::map<std::wstring, std::wstring>& columns, const wchar_t* name,
                      std::wstring fallback)
{
    const auto found = columns.find(name);
    return found == columns.end() ? fallback : found->second;
}

// "update <table> set a='x',b='y' where <key>='<value>'", or "" without columns.
std::wstring UpdateStatement(const wchar_t* table, const std::map<std::wstring, std::wstring>& set,
                             const wchar_t* key, const std::wstring& value)
{
    if (set.empty())
        return {};
    std::wstring sql = std::wstring(L"update ") + table + L" set ";
    for (const auto& [column, text] : set) {
        if (sql.back() != L' ')
            sql += L',';
        sql += column + L"=" + SqlQuote(text);
    }
    return sql + L" where " + key + L"=" + SqlQuote(value);
}

bool StoreTrade(CSQLite3DBEx& db, const FixtureTrade& fixture)
{
    const std::wstring status =
        ColumnOr(fixture.tradeColumns, L"status", L"WAIT_SELLER_SEND_GOODS");
    TradeRecord trade;
    trade.tid = fixture.tid;
    trade.seller_nick = L"小店";
    trade.buyer_nick = L"买家" + fixture.tid;
    trade.status = status;
    trade.pay_time = L"2023-11-05 10:00:00";
    trade.created = trade.pay_time;
    trade.payment = L"10.50";
    trade.receiver_state = L"浙江省";
    trade.ordernum = fixture.orders;
    trade.num_count = fixture.orders;
    if (InsertTrade(db, L"", trade) != 1)
        return false;
    const std::wstring tradeUpdate =
        UpdateStatement(L"trade", fixture.tradeColumns, L"tid", fixture.tid);
    if (!tradeUpdate.empty() && db.ExecDMLWide(tradeUpdate) != 1)
        return false;
    for (int i = 1; i <= fixture.orders; ++i) {
        CTBOrderItem order;
        order.tid = fixture.tid;
        order.oid = fixture.tid + L"-" + std::to_wstring(i);
        order.title = L"宝贝" + std::to_wstring(i);
        order.num_iid = L"NI" + std::to_wstring(i);
        order.outer_iid = L"OI" + std::to_wstring(i);
        order.price = L"5.25";
        order.payment = L"5.25";
        order.num = 1;
        order.status = status;
        order.refund_status = L"NO_REFUND";
        if (InsertOrder(db, L"", order) != 1)
            return false;
        std::map<std::wstring, std::wstring> columns = fixture.orderColumns;
        if (const auto nth = fixture.nthOrderColumns.find(i); nth != fixture.nthOrderColumns.end())
            for (const auto& [column, text] : nth->second)
                columns[column] = text;
        const std::wstring orderUpdate = UpdateStatement(L"tradeorder", columns, L"oid", order.oid);
        if (!orderUpdate.empty() && db.ExecDMLWide(orderUpdate) != 1)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dax_write_trade_fixture <program folder> < trades\n");
        return 1;
    }
    UseProgramFolder(argv[1]);
    CUserTradeDB db;
    if (!db.OpenOnce(L"tbtrade", 1))
        return 2;
    std::string line;
    int number = 0;
    db.ExecDML("begin");
    while (std::getline(std::cin, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        FixtureTrade trade;
        std::string error;
        try {
            error = ParseLine(line, trade);
        } catch (const std::exception&) {
            error = "an order count that is not a number";
        }
        if (!error.empty()) {
            std::fprintf(stderr, "line %d: %s\n", number, error.c_str());
            return 1;
        }
        if (!StoreTrade(db, trade)) {
            std::fprintf(stderr, "line %d: trade %s not stored\n", number,
                         WideToUtf8A(trade.tid).c_str());
            return 2;
        }
    }
    return db.ExecDML("commit") == -2 ? 2 : 0;
}
