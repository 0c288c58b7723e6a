/*
 * Builds a trade in memory, with no database: DetailTrade fills the head and has DetailOrder make
 * each sub-order with the same tid. CountOf and Has then look for those texts in what a page puts
 * out.
 */
#pragma once

// Small trades for the detail page tests: a trade of three sub-orders with
// every text the pages show set to a value of its own.

#include "db/TradeWithOrders.h"

#include <memory>
#include <string>

namespace daxtest {

// The oid goes into the title and the picture path, so mixed-up sub-orders show; price, number and
// discount are equal in all of them.
inline std::unique_ptr<CTBOrderItem> DetailOrder(const std::wstring& tid, const std::wstring& oid)
{
    auto order = std::make_unique<CTBOrderItem>();
    order->tid = tid;
    order->oid = oid;
    order->title = L"宝贝" + oid;
    order->pic_path = L"https://img.test/" + oid + L".jpg";
    order->price = L"12.50";
    order->num = 2;
    order->discount_fee = L"1.00";
    order->refund_status = L"NO_REFUND";
    order->status = L"WAIT_SELLER_SEND_GOODS";
    return order;
}

// Oids are "30" and the position, so the default gives 301, 302 and 303. Beware that 302 is also
// found inside the tid 3021.
inline TradeWithOrders DetailTrade(int orders = 3)
{
    TradeWithOrders trade;
    TradeRecord& t = trade.trade;
    t.tid = L"3021";
    t.seller_nick = L"小店";
    t.buyer_nick = L"买家甲";
    t.encrypt_buyer_nick = L"AAopen1";
    t.receiver_name = L"张*";
    t.receiver_mobile = L"138****0000";
    t.receiver_state = L"浙江省";
    t.receiver_city = L"杭州市";
    t.receiver_district = L"西湖区";
    t.receiver_address = L"文三路**";
    t.payment = L"48.00";
    t.post_fee = L"6.00";
    t.created = L"2023-11-14 10:00:00";
    t.pay_time = L"2023-11-14 10:05:00";
    t.seller_flag = 2;
    t.encrypt_receiver_address = L"OAID-1";
    for (int i = 1; i <= orders; ++i)
        trade.orders.push_back(DetailOrder(t.tid, L"30" + std::to_wstring(i)));
    return trade;
}

/// How often `part` occurs in `text`.
inline size_t CountOf(const std::wstring& text, const std::wstring& part)
{
    // The search moves on by one character, so overlapping hits count: "aa" is in "aaa" twice. An
    // empty part gives the text's length plus one.
    size_t count = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

inline bool Has(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

} // namespace daxtest
