#pragma once

// A shop's trades as the platform holds them, served by FakePlatformRelay:
// "taobao.trades.sold.get" lists them by creation time (newest first),
// "taobao.trades.sold.increment.get" by modification time (oldest first),
// both filtered by the window and the status sent and cut into the pages
// asked for; "taobao.trade.fullinfo.get" answers one trade in full with its
// sub-orders; "taobao.qimen.event.produce" is recorded.
// "alibaba.ascp.logistics.offline.send" and "taobao.logistics.dummy.send"
// ship a waiting trade and
// "alibaba.ascp.logistics.consign.resend" changes a shipped one's waybill
// (other trades are refused with the platform's error). The seller's memo
// and flag ("taobao.trade.memo.update", with and without reset) and the
// receive-time delays ("taobao.trade.receivetime.delay") change the world's
// trades; unknown trades are refused. The refund applications waiting for
// the seller are listed ("taobao.refunds.apply.get", in the order put) and
// agreed ("taobao.rp.refunds.agree": an agreed one leaves the list, a
// refused one stays). The vendor's trade relay ("dax.jdptbtradescount.get",
// "dax.jdptbtrades.get" on "/dax/rest") lists the trades modified since
// start_modified, oldest first, each with its "jdp_modified" and its full
// details as text in "jdp_response". Scripts set on the relay for a method
// still go first; a trade may carry its own detail answer (an error, no
// "trade", non-JSON), its own relay text and change time, and a delay.

#include "tests/fakes/FakePlatformRelay.h"

#include <functional>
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
    std::function<void()> detailHold;         ///< runs before the detail answer is sent
    std::optional<std::string> relayResponse; ///< the relay's "jdp_response" instead
    std::optional<std::string> relayModified; ///< the relay's "jdp_modified" instead
    std::string sellerMemo;
    int sellerFlag = 0;
    int delayedDays = 0; ///< the receive-time extensions so far, summed
};

struct WorldRefund {
    std::string refundId;
    std::string tid;
    std::string refundFee = "10.00";
    bool refuse = false; ///< the agreement is answered "succ": false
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
    /// The trade as it stands now (it must exist).
    WorldTrade Get(const std::string& tid) const;
    /// Appends a refund application waiting for the seller.
    void PutRefund(WorldRefund refund);
    /// The ids of the applications still waiting, in list order.
    std::vector<std::string> WaitingRefunds() const;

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
    RelayAnswer MemoUpdate(const RelayCall& call);
    RelayAnswer ReceiveTimeDelay(const RelayCall& call);
    RelayAnswer RefundList(const RelayCall& call);
    RelayAnswer RefundAgree(const RelayCall& call);
    RelayAnswer RelayTrades(const RelayCall& call, bool countOnly);
    RelayAnswer Consign(const RelayCall& call, bool resend);

    std::string m_sellerNick;
    mutable std::mutex m_mutex;
    std::map<std::string, WorldTrade> m_trades;
    std::vector<WorldRefund> m_refunds;
    std::string m_totalToken;
    int m_repeatFirstRow = 0;
    int m_servedPageSize = 0;
    int m_listDelayMs = 0;
};

} // namespace daxfake
