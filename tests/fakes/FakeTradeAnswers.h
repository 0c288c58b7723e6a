#pragma once

// The platform's answers to the trade methods, as the relay gives them: the
// sold and increment lists ("trades_sold_get_response" and
// "trades_sold_increment_get_response" with total_results, has_next and
// trades.trade[]) and the full details of one trade (the fixtures under
// tests/data/). Tests script them on FakePlatformRelay.

#include <string>
#include <vector>

namespace daxfake {

/// One trade of a list page; empty members are left out.
struct SoldTrade {
    std::string tid;
    std::string status = "WAIT_SELLER_SEND_GOODS";
    std::string created;
    std::string modified;
    std::string buyerNick;
    std::string buyerOpenUid;
    std::string payment;
};

/// A page of the list method ("taobao.trades.sold.get" or the increment
/// one). totalResults and hasNext are written as the JSON tokens given
/// ("12", "\"12abc\"", "true", "\"TRUE\""); an empty token leaves the member out.
std::string TradeListAnswer(const std::string& method, const std::vector<SoldTrade>& trades,
                            const std::string& totalResults, const std::string& hasNext);

/// A fixture file of tests/data/ as text.
std::string FixtureText(const std::string& name);

/// The answer with its tid, oid, num_iid and sku_id members turned from
/// strings of digits into bare JSON numbers, as the platform also sends them.
std::string WithNumericIds(const std::string& answer);

} // namespace daxfake
