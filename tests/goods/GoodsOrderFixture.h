#pragma once

// Sub-orders for the goods report and the summaries: a few items of two
// shops, in trades sold on given days, some waiting to ship.

#include "db/OrderStatements.h"
#include "db/TradeStatements.h"

#include <string>

namespace daxtest {

struct GoodsOrderLine {
    const wchar_t* tid;
    const wchar_t* oid;
    const wchar_t* numIid;
    const wchar_t* title;
    const wchar_t* outerIid;
    const wchar_t* skuId;
    const wchar_t* skuProperties;
    const wchar_t* price;
    int num;
    const wchar_t* payment;
    const wchar_t* status;
    const wchar_t* sellerNick;
    const wchar_t* created; ///< the trade's sale time
};

/// False when the sub-order cannot be stored.
inline bool StoreGoodsOrderLine(CSQLite3DBEx& db, const GoodsOrderLine& line)
{
    TradeRecord trade;
    trade.tid = line.tid;
    trade.seller_nick = line.sellerNick;
    trade.status = line.status;
    trade.created = line.created;
    trade.pay_time = line.created;
    InsertTrade(db, L"", trade); // a second line of the trade finds it stored
    CTBOrderItem order;
    order.tid = line.tid;
    order.oid = line.oid;
    order.num_iid = line.numIid;
    order.title = line.title;
    order.outer_iid = line.outerIid;
    order.sku_id = line.skuId;
    order.sku_properties_name = line.skuProperties;
    order.price = line.price;
    order.num = line.num;
    order.payment = line.payment;
    order.discount_fee = L"1.00";
    order.adjust_fee = L"0.50";
    order.status = line.status;
    order.refund_status = L"NO_REFUND";
    order.seller_nick = line.sellerNick;
    order.pic_path = std::wstring(L"/pics/") + line.numIid + L".jpg";
    return InsertOrder(db, L"", order) == 1;
}

/// Items 1001 (two lines, waiting, 店A), 1002 (finished, 店A), 1003
/// (waiting, 店B) and 1004 (waiting, 店A, an old sale; price beyond 100,000).
inline const GoodsOrderLine kGoodsOrderLines[] = {
    {L"T1", L"O1", L"1001", L"红色杯子", L"CUP-R", L"S1", L"颜色:红", L"12.50", 2, L"25.00",
     L"WAIT_SELLER_SEND_GOODS", L"店A", L"2024-05-30 10:00:00"},
    {L"T2", L"O2", L"1001", L"红色杯子", L"CUP-R", L"S2", L"颜色:蓝", L"12.50", 1, L"12.50",
     L"WAIT_SELLER_SEND_GOODS", L"店A", L"2024-05-31 10:00:00"},
    {L"T3", L"O3", L"1002", L"木勺", L"SPOON", L"S3", L"", L"3.00", 4, L"12.00", L"TRADE_FINISHED",
     L"店A", L"2024-05-20 10:00:00"},
    {L"T4", L"O4", L"1003", L"茶壶", L"POT", L"S4", L"", L"80.00", 1, L"80.00",
     L"WAIT_SELLER_SEND_GOODS", L"店B", L"2024-05-31 11:00:00"},
    {L"T5", L"O5", L"1004", L"红木桌", L"DESK", L"S5", L"", L"123456.78", 1, L"123456.78",
     L"WAIT_SELLER_SEND_GOODS", L"店A", L"2024-04-01 10:00:00"},
};

inline bool StoreGoodsOrderLines(CSQLite3DBEx& db)
{
    for (const GoodsOrderLine& line : kGoodsOrderLines)
        if (!StoreGoodsOrderLine(db, line))
            return false;
    return true;
}

} // namespace daxtest
