#pragma once

// The trade database of the list benchmarks: 50,000 trades waiting to ship
// of three shops, three sub-orders each, in the encrypted trade database of a temporary
// folder, filled once per run.

#include "bench/BenchFolder.h"
#include "common/SearchParams.h"
#include "common/TextConversion.h"
#include "db/DatabaseFolders.h"
#include "db/OrderStatements.h"
#include "db/TradeStatements.h"
#include "db/UserTradeDB.h"

#include <mutex>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace daxbench {

inline constexpr int kListTrades = 50000;
inline constexpr int kOrdersPerTrade = 3;
/// The trades' shops, in turn (one nick with an apostrophe).
inline constexpr const wchar_t* kListShops[] = {L"某某旗舰店", L"某某专营店", L"某某'小店"};

inline TradeRecord ListBenchTrade(int i)
{
    TradeRecord trade;
    trade.tid = std::to_wstring(4000000000000000LL + i);
    trade.seller_nick = kListShops[i % 3];
    trade.buyer_nick = L"t**" + std::to_wstring(i % 997);
    trade.encrypt_buyer_nick = L"AAHk5d-EAAeGwJedwSHpg8bT";
    trade.status = L"WAIT_SELLER_SEND_GOODS";
    trade.type = L"fixed";
    trade.payment = std::to_wstring(50 + i % 300) + L".00";
    trade.received_payment = trade.payment;
    trade.total_fee = trade.payment;
    trade.post_fee = L"0.00";
    trade.receiver_name = L"张*";
    trade.receiver_state = L"浙江省";
    trade.receiver_city = L"杭州市";
    trade.receiver_district = L"西湖区";
    trade.receiver_address = L"文一西路 ** 号";
    trade.receiver_mobile = L"138****5678";
    trade.titles = L"夏季新款纯棉短袖T恤男士宽松,休闲裤,帆布鞋";
    trade.outer_iids = L"TX-1,TX-2,TX-3";
    trade.num_iids = L"612345678901,612345678902,612345678903";
    trade.buyer_message = L"请尽快发货,谢谢!";
    trade.created = L"2024-06-18 20:" + std::to_wstring(10 + i % 50) + L":02";
    trade.pay_time = trade.created;
    trade.modified = trade.created;
    trade.ordernum = kOrdersPerTrade;
    trade.num_count = kOrdersPerTrade;
    trade.seller_flag = i % 6;
    return trade;
}

inline CTBOrderItem ListBenchOrder(const TradeRecord& trade, int index)
{
    CTBOrderItem order;
    order.tid = trade.tid;
    order.oid = trade.tid + std::to_wstring(index);
    order.title = L"夏季新款纯棉短袖T恤男士宽松 " + std::to_wstring(index);
    order.pic_path = L"https://img.example.com/bao/uploaded/i1/2200/O1CN01abcdefgh.jpg";
    order.sku_properties_name = L"颜色分类:白色;尺码:XL";
    order.outer_iid = L"TX-" + std::to_wstring(index);
    order.num_iid = L"61234567890" + std::to_wstring(index);
    order.price = L"49.00";
    order.payment = L"49.00";
    order.num = 1;
    order.status = L"WAIT_SELLER_SEND_GOODS";
    order.refund_status = L"NO_REFUND";
    order.seller_nick = trade.seller_nick;
    order.buyer_nick = trade.buyer_nick;
    // About 20,000 receivers: trades of every 20,000th number share one.
    order.tradeinfo = L"t**,138****5678,张*,浙江省杭州市西湖区文一西路" +
                      std::to_wstring(std::stoll(trade.tid) % 20000);
    return order;
}

/// The waybill-printing navigation's waiting search (newest first, one page
/// of 50,000 sub-orders).
inline PrintExpressSearchParam WaitingToPrintSearch()
{
    PrintExpressSearchParam search;
    search.status = 2;
    search.printState = 9;
    search.refund = 2;
    search.pageSize = kListTrades;
    search.pageNo = 1;
    return search;
}

/// The waiting-to-ship search of the navigation (newest first, one page).
inline TradeSearchParam WaitingToShipSearch(int view)
{
    TradeSearchParam search;
    search.view = view;
    search.status = 2;
    search.refund = 2;
    search.pageSize = kListTrades;
    search.pageNo = 1;
    return search;
}

/// Runs the statement by raw sqlite3 calls (prepare, step, every column as
/// text) under the connection's lock; the bytes of the column texts.
inline size_t ReadRawStatement(CUserTradeDB& db, const std::string& text)
{
    std::lock_guard lock(db.StatementLock());
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.handle(), text.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error("the statement does not compile");
    const int columns = sqlite3_column_count(statement);
    size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c) {
            sqlite3_column_text(statement, c);
            bytes += sqlite3_column_bytes(statement, c);
        }
    sqlite3_finalize(statement);
    return bytes;
}

inline CUserTradeDB& ListBenchDB()
{
    static CUserTradeDB db;
    if (db.IsOpened())
        return db;
    SetDatabaseRootFolder(ProcessTempFolder("dax-trade-lists-bench"));
    if (db.Open(L"tbtrade", 1) != 1)
        throw std::runtime_error("the trade database cannot be opened");
    for (int first = 0; first < kListTrades; first += 1000) {
        std::string text = "begin transaction;";
        for (int i = first; i < first + 1000; ++i) {
            TradeRecord trade = ListBenchTrade(i);
            text += WideToUtf8A(BuildTradeInsertSql(L"", trade));
            for (int o = 1; o <= kOrdersPerTrade; ++o)
                text += WideToUtf8A(BuildOrderInsertSql(L"", ListBenchOrder(trade, o)));
        }
        text += "commit;";
        if (db.ExecDML(text) < 0)
            throw std::runtime_error("the trade database cannot be filled");
    }
    return db;
}

} // namespace daxbench
