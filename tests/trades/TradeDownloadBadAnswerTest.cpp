// Answers a hostile or broken platform may give during a download: none of
// them may change a stored trade, and none may let the run count as complete
// (the stored download time stays, so the window is listed again).

#include "tests/trades/TradeDownloadFixture.h"

#include <functional>
#include <ostream>

namespace daxtest {
namespace {

const std::string kIncrement = "taobao.trades.sold.increment.get";
const char* const kTids[] = {"8101", "8102", "8103"};

/// The text with its n-th (from 0) occurrence of `from` replaced.
std::string ReplaceNth(std::string text, const std::string& from, const std::string& to, int n = 0)
{
    // Each further search starts behind the previous match, so n counts matches that do not
    // overlap; n = 0 takes the first.
    size_t at = text.find(from);
    for (; n > 0 && at != std::string::npos; --n)
        at = text.find(from, at + from.size());
    // A pattern that is not found fails the test. Otherwise the answer would stay good and the
    // case would no longer check what its note says.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

/// Turns the good details answer of a trade into the bad one.
using DetailChange = std::function<std::string(const std::string& answer, const std::string& tid)>;

// The same answer is given for every trade, whatever was asked for, so it suits cases where the
// good answer plays no part.
DetailChange Whole(const std::string& answer)
{
    return [answer](const std::string&, const std::string&) { return answer; };
}

// The texts are captured by copy because the change runs long after the arguments of this call are
// gone.
DetailChange Replaced(const std::string& from, const std::string& to, int n = 0)
{
    return [=](const std::string& answer, const std::string&) {
        return ReplaceNth(answer, from, to, n);
    };
}

// A case fills either the detail change or the listing. An empty change leaves the details answers
// good, and an empty listing leaves the list to the trade world.
struct BadAnswerCase {
    const char* note;
    DetailChange detail;                       ///< applied to every trade's details answer
    std::vector<daxfake::RelayAnswer> listing; ///< scripted on the changes list instead
    std::wstring reason;                       ///< in an error line
};

// GoogleTest finds this function by argument lookup and shows the note for a failing case instead
// of the raw bytes of the struct.
void PrintTo(const BadAnswerCase& bad, std::ostream* out)
{
    *out << bad.note;
}

class TradeDownloadBadAnswerTest : public TradeDownloadTest,
                                   public ::testing::WithParamInterface<BadAnswerCase> {
protected:
    // Trades and sub-orders are put into one list, each sorted by its key, so one comparison finds
    // any changed, added or lost row regardless of how the tables store them.
    std::vector<std::string> StoredTrades()
    {
        std::vector<std::string> rows = Rows("select * from trade order by tid;");
        const std::vector<std::string> orders = Rows("select * from tradeorder order by oid;");
        rows.insert(rows.end(), orders.begin(), orders.end());
        return rows;
    }
};

// A good download first stores three trades with two sub-orders each. Then all three change on the
// platform, the bad answer is put in place, and a second download must return 0 and leave the rows
// and the download time as they were.
TEST_P(TradeDownloadBadAnswerTest, StoredTradesAndDownloadTimeStay)
{
    const BadAnswerCase& bad = GetParam();
    StoreDownloadTime(L"2024-03-07 08:00:00");
    for (const char* tid : kTids)
        m_world->Put(Trade(tid, "2024-03-07 09:00:00", 2));
    // The baseline has to be complete: without stored trades the comparison below would hold for a
    // run that did nothing.
    ASSERT_EQ(m_downloader->DownloadShopTrades(kShop), 1);
    const std::vector<std::string> before = StoredTrades();
    ASSERT_EQ(TradeRows(), 3);

    // Every trade changed since, so a good answer would update each of them.
    StoreDownloadTime(L"2024-03-07 08:00:00");
    for (const char* tid : kTids) {
        m_world->Change(tid, "TRADE_CLOSED", "2024-03-07 10:00:00");
        // The change is applied to the answer built after the trade was closed, so it already
        // holds TRADE_CLOSED and the modified time 10:00:00. The patterns of the cases rely on
        // exactly these values.
        if (bad.detail) {
            daxfake::WorldTrade trade = m_world->Get(tid);
            trade.detail = daxfake::RelayAnswer{
                bad.detail(daxfake::FakeTradeWorld::FullinfoAnswer(trade, "店铺"), tid)};
            m_world->Put(trade);
        }
    }
    // Scripted only now, because the first download needs the list to answer normally.
    if (!bad.listing.empty())
        m_relay.Script(kIncrement, bad.listing);

    EXPECT_EQ(m_downloader->DownloadShopTrades(kShop), 0);

    EXPECT_EQ(StoredTrades(), before);
    EXPECT_EQ(StoredDownloadTime(), L"2024-03-07 08:00:00");
    // The reason is searched as a part of an error line, so a run that fails for some other cause
    // does not pass.
    EXPECT_TRUE(m_sink.HasErrorWith(bad.reason)) << "no error line with the reason";
    // The trades did change, so an update line here would mean that a bad answer was reported as a
    // success.
    EXPECT_EQ(m_sink.Count(L"-- 更新"), 0);
}

// Both values are inserted as JSON text, so a caller can give a number, a quoted text or a form
// such as 1e30. The list itself holds no trades.
daxfake::RelayAnswer ListAnswer(const std::string& total, const std::string& hasNext)
{
    return {daxfake::TradeListAnswer(kIncrement, {}, total, hasNext)};
}

// This opens the outer object, so each text appended to it has to close one brace more than it
// opens.
const std::string kResponse = "{\"trade_fullinfo_get_response\":";

// Bad details come first, bad lists last. Number cases sit at the borders: 2147483648 is one above
// the largest int, and 1e999 is beyond a double. The last case needs two list answers: the first
// gives a total of 3, the second is an empty page that claims a next one, which could keep a
// download paging without end. Tests are named by index because the notes contain spaces, which
// GoogleTest does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    Answers, TradeDownloadBadAnswerTest,
    ::testing::Values(
        BadAnswerCase{"trade is a text",
                      Whole(kResponse + "{\"trade\":\"oops\"}}"),
                      {},
                      L"返回的订单不是对象"},
        BadAnswerCase{"trade is a list",
                      Whole(kResponse + "{\"trade\":[{\"tid\":8101}]}}"),
                      {},
                      L"返回的订单不是对象"},
        BadAnswerCase{
            "trade is null", Whole(kResponse + "{\"trade\":null}}"), {}, L"返回的订单不是对象"},
        BadAnswerCase{
            "trade is empty", Whole(kResponse + "{\"trade\":{}}}"), {}, L"返回的订单没有订单号"},
        BadAnswerCase{"another, closed trade",
                      Whole(kResponse + "{\"trade\":{\"tid\":1,\"status\":\"TRADE_CLOSED\"}}}"),
                      {},
                      L"返回的订单号1不是所请求的订单"},
        BadAnswerCase{"a whole answer of another trade",
                      [](const std::string& answer, const std::string& tid) {
                          // A 9 is put in front, so 8101 becomes 98101: everything else in the
                          // answer is valid and only the comparison with the requested number can
                          // reject it.
                          return ReplaceNth(answer, "\"tid\":\"" + tid + "\"",
                                            "\"tid\":\"9" + tid + "\"");
                      },
                      {},
                      L"不是所请求的订单"},
        BadAnswerCase{"the tid as a longer number",
                      [](const std::string& answer, const std::string& tid) {
                          // Fifteen zeros turn 8101 into 8101000000000000000, which still fits a
                          // signed 64-bit integer. The answer is thus rejected for naming another
                          // trade, not for an unreadable number.
                          return ReplaceNth(answer, "\"tid\":\"" + tid + "\"",
                                            "\"tid\":" + tid + "000000000000000");
                      },
                      {},
                      L"不是所请求的订单"},
        BadAnswerCase{"no status",
                      Replaced("\"status\":\"TRADE_CLOSED\"", "\"status\":\"\""),
                      {},
                      L"返回的订单没有状态"},
        BadAnswerCase{"modified is no time",
                      Replaced("\"modified\":\"2024-03-07 10:00:00\"", "\"modified\":\"昨天\""),
                      {},
                      L"返回的订单修改时间不可读"},
        BadAnswerCase{"modified is a number",
                      Replaced("\"modified\":\"2024-03-07 10:00:00\"", "\"modified\":1709776800"),
                      {},
                      L"返回的订单修改时间不可读"},
        BadAnswerCase{
            "created out of the calendar",
            Replaced("\"created\":\"2024-03-07 09:00:00\"", "\"created\":\"2024-13-45 99:00:00\""),
            {},
            L"返回的订单字段created不是时间"},
        BadAnswerCase{"payment is no amount",
                      Replaced("\"payment\":\"10.00\"", "\"payment\":\"10.00元\""),
                      {},
                      L"返回的订单字段payment不是金额"},
        BadAnswerCase{"payment beyond a double",
                      Replaced("\"payment\":\"10.00\"", "\"payment\":1e999"),
                      {},
                      L"返回的订单字段payment不是金额"},
        BadAnswerCase{"seller flag beyond int",
                      Replaced("\"seller_flag\":0", "\"seller_flag\":99999999999"),
                      {},
                      L"返回的订单字段seller_flag超出范围"},
        BadAnswerCase{"negative seller flag",
                      Replaced("\"seller_flag\":0", "\"seller_flag\":-1"),
                      {},
                      L"返回的订单字段seller_flag超出范围"},
        BadAnswerCase{"a quantity beyond int",
                      Replaced("\"num\":1", "\"num\":2147483648"),
                      {},
                      L"返回的订单商品数量超出范围"},
        BadAnswerCase{"a negative quantity",
                      Replaced("\"num\":1", "\"num\":-1"),
                      {},
                      L"返回的订单商品数量超出范围"},
        BadAnswerCase{"a quantity as a fraction",
                      Replaced("\"num\":1", "\"num\":1.5"),
                      {},
                      L"返回的订单商品数量超出范围"},
        BadAnswerCase{"quantities whose sum passes int",
                      [](const std::string& answer, const std::string&) {
                          // Each quantity fits an int, but 2147483647 + 6 does not. The inner call
                          // changes the first quantity; the outer one then finds the next that is
                          // still 1, since the first no longer matches.
                          return ReplaceNth(ReplaceNth(answer, "\"num\":1", "\"num\":2147483647"),
                                            "\"num\":1,", "\"num\":6,");
                      },
                      {},
                      L"返回的订单商品数量超出范围"},
        BadAnswerCase{
            "total is a text", {}, {ListAnswer("\"oops\"", "false")}, L"返回的订单总数不是数字"},
        BadAnswerCase{
            "total is negative", {}, {ListAnswer("-3", "false")}, L"返回的订单总数不是数字"},
        BadAnswerCase{
            "total beyond int", {}, {ListAnswer("1e30", "false")}, L"返回的订单总数不是数字"},
        BadAnswerCase{"total missing", {}, {ListAnswer("", "false")}, L"返回的订单总数不是数字"},
        BadAnswerCase{"a next page announced on an empty page",
                      {},
                      {ListAnswer("3", "false"), ListAnswer("3", "true")},
                      L"返回的订单页没有订单却说还有下一页"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

} // namespace
} // namespace daxtest
