/*
 * Keeps trades and refund applications in memory and answers relay requests from them, so a change
 * made by one request is seen by the next. The constructor ties method names to handlers, which
 * read their parameters as text, work on the stored state under one mutex and return JSON. Tests
 * change and read the same state through the public methods, under the same lock. A trade's
 * details come from FullinfoAnswer, for the detail request as well as for the relay's list, unless
 * the trade carries its own answer.
 */
#include "tests/fakes/FakeTradeWorld.h"

#include "tests/fakes/FakeTradeAnswers.h"
#include "tests/fakes/JsonText.h"
#include "tests/fakes/TradeCallRelayAnswers.h"

#include <algorithm>

namespace daxfake {

namespace {

// A missing parameter and one sent empty look the same here; a caller that must tell them apart,
// as MemoUpdate does, asks call.params itself.
std::string Param(const RelayCall& call, const char* key)
{
    const auto found = call.params.find(key);
    return found == call.params.end() ? std::string() : found->second;
}

// The fallback covers missing and empty text only. Anything else goes to std::stoi, which throws
// when the text does not start with a number.
int IntParam(const RelayCall& call, const char* key, int fallback)
{
    const std::string text = Param(call, key);
    return text.empty() ? fallback : std::stoi(text);
}

// The value always becomes a JSON string. Members that must be bare numbers, such as num,
// seller_flag and refund_id, are therefore written out by hand.
std::string Member(const char* key, const std::string& value)
{
    return JsonText(key) + ":" + JsonText(value);
}

std::string NotExist()
{
    return FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.trade-not-exist",
                                          "交易不存在");
}

} // namespace

// The handlers capture this, so the world must outlive every request the relay may still hand to
// them.
FakeTradeWorld::FakeTradeWorld(FakePlatformRelay& relay, std::string sellerNick)
    : m_sellerNick(std::move(sellerNick))
{
    relay.Respond("taobao.trades.sold.get",
                  [this](const RelayCall& call) { return List(call, false); });
    relay.Respond("taobao.trades.sold.increment.get",
                  [this](const RelayCall& call) { return List(call, true); });
    // Detail is the one handler registered for concurrent calls; it holds the lock only while it
    // copies the trade.
    relay.RespondConcurrently("taobao.trade.fullinfo.get",
                              [this](const RelayCall& call) { return Detail(call); });
    relay.Respond("alibaba.ascp.logistics.offline.send",
                  [this](const RelayCall& call) { return Consign(call, false); });
    relay.Respond("alibaba.ascp.logistics.consign.resend",
                  [this](const RelayCall& call) { return Consign(call, true); });
    // A dummy shipment follows the rule of a first shipment: the trade must still be waiting.
    relay.Respond("taobao.logistics.dummy.send",
                  [this](const RelayCall& call) { return Consign(call, false); });
    relay.Respond("taobao.trade.memo.update",
                  [this](const RelayCall& call) { return MemoUpdate(call); });
    relay.Respond("taobao.trade.receivetime.delay",
                  [this](const RelayCall& call) { return ReceiveTimeDelay(call); });
    relay.Respond("taobao.refunds.apply.get",
                  [this](const RelayCall& call) { return RefundList(call); });
    relay.Respond("taobao.rp.refunds.agree",
                  [this](const RelayCall& call) { return RefundAgree(call); });
    relay.Respond("dax.jdptbtradescount.get",
                  [this](const RelayCall& call) { return RelayTrades(call, true); });
    relay.Respond("dax.jdptbtrades.get",
                  [this](const RelayCall& call) { return RelayTrades(call, false); });
}

// Ships a trade, or with resend changes a shipment already made. Only the status is stored: the
// waybill sent is not kept, and the modified time stays as it was.
RelayAnswer FakeTradeWorld::Consign(const RelayCall& call, bool resend)
{
    std::lock_guard lock(m_mutex);
    const auto trade = m_trades.find(Param(call, "tid"));
    if (trade == m_trades.end())
        return {FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.trade-not-exist",
                                               "交易不存在")};
    const bool waiting = trade->second.status == "WAIT_SELLER_SEND_GOODS";
    // A first shipment needs a waiting trade and a resend needs one that is not waiting, so the
    // call is refused when both flags are equal: waiting with resend, or not waiting without it.
    if (waiting == resend)
        return {FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                               "isv.logistics-status-error", "订单状态不正确")};
    trade->second.status = "WAIT_BUYER_CONFIRM_GOODS";
    // Several methods share this handler, so the answer is built for the method name that was
    // called.
    return {SendConfirmedAnswer(Param(call, "method"))};
}

// Returns a copy, which the caller can read without the lock. An unknown tid makes at() throw
// std::out_of_range.
WorldTrade FakeTradeWorld::Get(const std::string& tid) const
{
    std::lock_guard lock(m_mutex);
    return m_trades.at(tid);
}

// Ids are not checked for duplicates; RefundAgree acts on the first application with a matching
// id.
void FakeTradeWorld::PutRefund(WorldRefund refund)
{
    std::lock_guard lock(m_mutex);
    m_refunds.push_back(std::move(refund));
}

std::vector<std::string> FakeTradeWorld::WaitingRefunds() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> ids;
    for (const WorldRefund& refund : m_refunds)
        ids.push_back(refund.refundId);
    return ids;
}

// Replacing a trade drops everything gathered on the old one, including its memo, flag and delayed
// days.
void FakeTradeWorld::Put(WorldTrade trade)
{
    std::lock_guard lock(m_mutex);
    const std::string tid = trade.tid;
    m_trades[tid] = std::move(trade);
}

// An unknown tid throws before anything is changed. The new time decides where the increment and
// relay lists place the trade.
void FakeTradeWorld::Change(const std::string& tid, const std::string& status,
                            const std::string& modified)
{
    std::lock_guard lock(m_mutex);
    m_trades.at(tid).status = status;
    m_trades.at(tid).modified = modified;
}

// The token reaches the JSON as given, so a string value needs its own quotes. Only List uses it;
// the refund and relay counts stay true.
void FakeTradeWorld::SetTotalResults(std::string token)
{
    std::lock_guard lock(m_mutex);
    m_totalToken = std::move(token);
}

void FakeTradeWorld::SetRepeatFirstRow(int times)
{
    std::lock_guard lock(m_mutex);
    m_repeatFirstRow = times;
}

// The size also moves the start of later pages: with 2 rows served, page_no 2 starts at the third
// match even if page_size asks for 40.
void FakeTradeWorld::SetServedPageSize(int rows)
{
    std::lock_guard lock(m_mutex);
    m_servedPageSize = rows;
}

void FakeTradeWorld::SetListDelay(int milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_listDelayMs = milliseconds;
}

// Counting from 10 keeps the suffix at two digits for the first 90 sub-orders: tid "1001" gives
// "100110" for n = 0 and "100111" for n = 1.
std::string FakeTradeWorld::OidOf(const std::string& tid, int n)
{
    return tid + std::to_string(10 + n);
}

// Serves both list methods; increment switches the window, the compared time and the sort order
// together.
RelayAnswer FakeTradeWorld::List(const RelayCall& call, bool increment)
{
    std::lock_guard lock(m_mutex);
    const std::string start = Param(call, increment ? "start_modified" : "start_created");
    const std::string end = Param(call, increment ? "end_modified" : "end_created");
    const std::string status = Param(call, "status");
    // The pointers lead into m_trades, so the lock must be held until the rows have been copied
    // out.
    std::vector<const WorldTrade*> matching;
    for (const auto& [tid, trade] : m_trades) {
        const std::string& time = increment ? trade.modified : trade.created;
        // Times are compared as text, which matches time order only because the format has a fixed
        // width with the largest unit first. Both ends of the window are inclusive, and an empty
        // bound or status does not filter.
        if ((start.empty() || time >= start) && (end.empty() || time <= end) &&
            (status.empty() || trade.status == status))
            matching.push_back(&trade);
    }
    // Trades with equal times keep the map's tid order, so repeated requests cut the same pages.
    std::stable_sort(matching.begin(), matching.end(), [&](const auto* a, const auto* b) {
        return increment ? a->modified < b->modified : a->created > b->created;
    });
    // The lower limit of 1 keeps a page_size of 0 or less from giving pages that never advance.
    const int pageSize =
        m_servedPageSize > 0 ? m_servedPageSize : std::max(1, IntParam(call, "page_size", 40));
    const int pageNo = std::max(1, IntParam(call, "page_no", 1));
    // Page 3 of 40 rows starts at index 80. A start past the last match gives an empty page with
    // has_next false.
    const size_t first = static_cast<size_t>(pageNo - 1) * pageSize;
    std::vector<SoldTrade> rows;
    // Buyer and payment members stay empty and so are left out of the row; a client gets them from
    // the full details.
    for (size_t i = first; i < matching.size() && i < first + pageSize; ++i)
        rows.push_back({matching[i]->tid, matching[i]->status, matching[i]->created,
                        matching[i]->modified, "", "", ""});
    // The copies come after the page is cut, so they go beyond the page size and are not counted:
    // rows A, B with one repeat become A, B, A.
    for (int i = 0; i < m_repeatFirstRow && !rows.empty(); ++i)
        rows.push_back(rows.front());
    // This follows the true number of matches even when a total token is set. With 5 matches and 2
    // rows a page, page 2 gives 4 < 5, true, and page 3 gives 6 < 5, false.
    const bool hasNext = first + pageSize < matching.size();
    const std::string total = m_totalToken.empty() ? std::to_string(matching.size()) : m_totalToken;
    return {TradeListAnswer(Param(call, "method"), rows, total, hasNext ? "true" : "false"), 200,
            m_listDelayMs};
}

RelayAnswer FakeTradeWorld::Detail(const RelayCall& call)
{
    // The answer is made from a copy, outside the lock: details are asked
    // for side by side.
    WorldTrade trade;
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_trades.find(Param(call, "tid"));
        if (found == m_trades.end())
            return {NotExist()};
        trade = found->second;
    }
    RelayAnswer answer =
        trade.detail ? *trade.detail : RelayAnswer{FullinfoAnswer(trade, m_sellerNick)};
    // The longer delay wins when the trade's own answer already carries one.
    answer.delayMs = std::max(answer.delayMs, trade.detailDelayMs);
    // The world's lock is released before the hold runs, so a hold may call the world's methods
    // without blocking itself.
    if (trade.detailHold)
        answer.hold = trade.detailHold;
    return answer;
}

// Memo and flag are changed independently, so one request may set either or both. The modified
// time is answered but not advanced.
RelayAnswer FakeTradeWorld::MemoUpdate(const RelayCall& call)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_trades.find(Param(call, "tid"));
    if (found == m_trades.end())
        return {NotExist()};
    WorldTrade& trade = found->second;
    // A reset wins over a memo sent along with it. Without a reset, a memo sent empty clears the
    // text, while a missing one leaves it alone.
    if (Param(call, "reset") == "true")
        trade.sellerMemo.clear();
    else if (call.params.count("memo") != 0)
        trade.sellerMemo = Param(call, "memo");
    if (call.params.count("flag") != 0)
        trade.sellerFlag = IntParam(call, "flag", 0);
    // The tid must start with digits here, since std::stoll throws otherwise.
    return {
        TradeModifiedAnswer("trade_memo_update_response", std::stoll(trade.tid), trade.modified)};
}

RelayAnswer FakeTradeWorld::ReceiveTimeDelay(const RelayCall& call)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_trades.find(Param(call, "tid"));
    if (found == m_trades.end())
        return {NotExist()};
    // Extensions add up: 3 days and then 5 leave 8. A request without days adds 0 and is still
    // answered as done.
    found->second.delayedDays += IntParam(call, "days", 0);
    return {TradeModifiedAnswer("trade_receivetime_delay_response", std::stoll(found->first),
                                found->second.modified)};
}

RelayAnswer FakeTradeWorld::RefundList(const RelayCall& call)
{
    std::lock_guard lock(m_mutex);
    // Every stored application is waiting for the seller, so any other status, or none, gets an
    // empty list.
    if (Param(call, "status") != "WAIT_SELLER_AGREE")
        return {RefundsApplyGetAnswer({}, 0)};
    const int pageSize = std::max(1, IntParam(call, "page_size", 40));
    const size_t first =
        static_cast<size_t>(std::max(1, IntParam(call, "page_no", 1)) - 1) * pageSize;
    std::vector<std::string> listed;
    for (size_t i = first; i < m_refunds.size() && i < first + pageSize; ++i) {
        const WorldRefund& refund = m_refunds[i];
        // refund_id is written without quotes, so a test must give it as digits for the answer to
        // be valid JSON.
        listed.push_back("{\"refund_id\":" + refund.refundId + "," + Member("tid", refund.tid) +
                         "," + Member("title", "商品") + "," + Member("buyer_nick", "买家") + "," +
                         Member("seller_nick", m_sellerNick) + "," +
                         Member("total_fee", refund.refundFee) + "," +
                         Member("status", "WAIT_SELLER_AGREE") + "," +
                         Member("created", "2024-03-01 09:00:00") + "," +
                         Member("refund_fee", refund.refundFee) + "}");
    }
    // The total counts all waiting applications, not just those on this page.
    return {RefundsApplyGetAnswer(listed, static_cast<int>(m_refunds.size()))};
}

RelayAnswer FakeTradeWorld::RefundAgree(const RelayCall& call)
{
    std::lock_guard lock(m_mutex);
    // refund_infos: "refund_id|amount in fen|version|phase".
    const std::string infos = Param(call, "refund_infos");
    // Only the id is used; amount, version and phase are not compared. "77|1000|1|x" gives "77",
    // and text without a bar is taken whole.
    const std::string id = infos.substr(0, infos.find('|'));
    const auto found = std::find_if(m_refunds.begin(), m_refunds.end(),
                                    [&](const WorldRefund& r) { return r.refundId == id; });
    // An unknown id and a refund set to refuse get the same answer, and nothing is removed. The id
    // is a bare number in the JSON, so an empty one is written as 0.
    if (found == m_refunds.end() || found->refuse)
        return {RefundsAgreeAnswer("[{\"refund_id\":" + (id.empty() ? "0" : id) +
                                   ",\"succ\":false,\"message\":\"退款状态不正确\"}]")};
    m_refunds.erase(found);
    return {RefundsAgreeAnswer("[{\"refund_id\":" + id + ",\"succ\":true,\"message\":\"ok\"}]")};
}

// The count and the list share one filter, so the count equals the rows over all pages. Without
// start_modified every trade matches, as no text sorts before an empty one.
RelayAnswer FakeTradeWorld::RelayTrades(const RelayCall& call, bool countOnly)
{
    std::lock_guard lock(m_mutex);
    const std::string start = Param(call, "start_modified");
    std::vector<const WorldTrade*> changed;
    for (const auto& [tid, trade] : m_trades)
        if (trade.modified >= start)
            changed.push_back(&trade);
    std::stable_sort(changed.begin(), changed.end(),
                     [](const auto* a, const auto* b) { return a->modified < b->modified; });
    if (countOnly)
        return {"{\"jdptbtradescount_get_response\":{\"total_results\":" +
                std::to_string(changed.size()) + ",\"request_id\":\"c1\"}}"};
    const int pageSize = std::max(1, IntParam(call, "page_size", 80));
    const size_t first =
        static_cast<size_t>(std::max(1, IntParam(call, "page_no", 1)) - 1) * pageSize;
    std::string list;
    for (size_t i = first; i < changed.size() && i < first + pageSize; ++i) {
        const WorldTrade& trade = *changed[i];
        const std::string response =
            trade.relayResponse ? *trade.relayResponse : FullinfoAnswer(trade, m_sellerNick);
        // Selection and order go by the trade's real modified time; relayModified changes only the
        // time shown. The details are JSON inside a JSON string, hence the second quoting by
        // Member.
        list += (list.empty() ? "{" : ",{") +
                Member("jdp_modified", trade.relayModified.value_or(trade.modified)) + "," +
                Member("jdp_response", response) + "}";
    }
    return {"{\"jdptbtrades_get_response\":{\"trades\":{\"trade\":[" + list +
            "]},\"request_id\":\"j1\"}}"};
}

// Uses nothing but its arguments, which lets Detail call it without the lock.
std::string FakeTradeWorld::FullinfoAnswer(const WorldTrade& trade, const std::string& sellerNick)
{
    std::string orders;
    // Each sub-order repeats the trade's status, title and modified time. The trade's payment
    // below stays "10.00" however many there are, and 0 gives an empty order array.
    for (int n = 0; n < trade.orders; ++n) {
        orders +=
            (n == 0 ? "{" : ",{") + Member("oid", OidOf(trade.tid, n)) + "," +
            Member("num_iid", "6000" + std::to_string(n)) + "," + Member("title", trade.title) +
            "," + Member("sku_properties_name", "颜色分类:蓝;尺码:" + std::to_string(n)) +
            ",\"num\":1," + Member("price", "10.00") + "," + Member("payment", "10.00") + "," +
            Member("status", trade.status) + "," + Member("refund_status", "NO_REFUND") + "," +
            Member("outer_iid", "SKU-" + std::to_string(n)) + "," +
            Member("modified", trade.modified) + "}";
    }
    // seller_memo is left out while the memo is empty, but seller_flag is always sent. pay_time
    // repeats the creation time whatever the status.
    return "{\"trade_fullinfo_get_response\":{\"trade\":{" + Member("tid", trade.tid) + "," +
           Member("status", trade.status) + "," + Member("created", trade.created) + "," +
           Member("pay_time", trade.created) + "," + Member("modified", trade.modified) + "," +
           Member("seller_nick", sellerNick) + "," + Member("buyer_nick", trade.buyerNick) + "," +
           Member("buyer_open_uid", "AAF" + trade.tid) + "," + Member("payment", "10.00") + "," +
           Member("total_fee", "10.00") + "," + Member("post_fee", "0.00") + "," +
           Member("receiver_name", "收件人") + "," + Member("receiver_state", "浙江省") + "," +
           Member("receiver_city", "杭州市") + "," + Member("receiver_district", "西湖区") + "," +
           Member("receiver_address", "文三路1号") + "," +
           Member("receiver_mobile", "13800000000") + "," + Member("type", "fixed") +
           (trade.sellerMemo.empty() ? "" : "," + Member("seller_memo", trade.sellerMemo)) +
           ",\"seller_flag\":" + std::to_string(trade.sellerFlag) + ",\"orders\":{\"order\":[" +
           orders + "]}},\"request_id\":\"w0rld\"}}";
}

} // namespace daxfake
