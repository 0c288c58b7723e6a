#pragma once

// A shop's trades as the platform holds them, served by FakePlatformRelay:
// "taobao.trades.sold.get" lists them by creation time (newest first),
// "taobao.trades.sold.increment.get" by modification time (oldest first),
// both filtered by the window and the status sent and cut into the pages
// asked for; "taobao.trade.fullinfo.get" answers one trade in full with its
// sub-orders; "alibaba.ascp.logistics.offline.send" ships a waiting trade
// and "alibaba.ascp.logistics.consign.resend" changes a shipped one's
// waybill (other trades are refused with the platform's error);
// "taobao.qimen.event.produce" is recorded. Scripts set on the
// relay for a method still go first; a trade may carry its own detail
// answer (an error, no "trade", non-JSON) and a delay.

#include "tests/fakes/FakePlatformRelay.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace daxfake {

struct WorldTrade {
    std::string tid;
    std::string status = "WAIT_SELLER_SEND_GOODS";
    std::string created;  ///< "YYYY-MM-DD hh:mm:ss"
    std::string modified; ///< the same
    int orders = 1;
    std::string buyerNick = "买家";
    std::string title = "商品";
    std::optional<RelayAnswer> detail; ///< answers the detail request instead
    int detailDelayMs = 0;
};

class FakeTradeWorld {
public:
    /// Serves the relay's trade methods from now on.
    explicit FakeTradeWorld(FakePlatformRelay& relay, std::string sellerNick = "店铺");
    FakeTradeWorld(const FakeTradeWorld&) = delete;
    FakeTradeWorld& operator=(const FakeTradeWorld&) = delete;

    /// Adds or replaces the trade with that tid.
    void Put(WorldTrade trade);
    /// Changes a stored trade's status and modified time.
    void Change(const std::string& tid, const std::string& status, const std::string& modified);
    /// Lists answer this total_results token instead of the true count
    /// (empty: the true count).
    void SetTotalResults(std::string token);
    /// Every listed page repeats its first row this many extra times.
    void SetRepeatFirstRow(int times);
    /// Lists answer pages of this many rows whatever page_size asks (0: as asked).
    void SetServedPageSize(int rows);

    /// List answers are sent this much later.
    void SetListDelay(int milliseconds);

    /// The full-details answer of a trade.
    static std::string FullinfoAnswer(const WorldTrade& trade, const std::string& sellerNick);
    /// The sub-order id of the trade's n-th sub-order (from 0).
    static std::string OidOf(const std::string& tid, int n);

private:
    RelayAnswer List(const RelayCall& call, bool increment);
    RelayAnswer Detail(const RelayCall& call);
    RelayAnswer Consign(const RelayCall& call, bool resend);

    std::string m_sellerNick;
    std::mutex m_mutex;
    std::map<std::string, WorldTrade> m_trades;
    std::string m_totalToken;
    int m_repeatFirstRow = 0;
    int m_servedPageSize = 0;
    int m_listDelayMs = 0;
};

} // namespace daxfake
