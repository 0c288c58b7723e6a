// The memo histories of listed trades against the relay: one call per row in
// order, a failed call giving an empty text, and a stop between rows.

#include "trades/SellerMemoHistoryJob.h"

#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/trades/TradeOperationFixture.h"

namespace daxtest {
namespace {

using daxfake::FakePlatformRelay;

const std::string kMemos = "taobao.trade.sellermemos.get";

class SellerMemoHistoryJobTest : public TradeOperationTest {
protected:
    std::vector<SellerMemoHistoryRow> Rows(const std::vector<std::wstring>& tids)
    {
        std::vector<SellerMemoHistoryRow> rows;
        for (const std::wstring& tid : tids)
            rows.push_back({kShop, tid});
        return rows;
    }
};

// The expected return of 1 matches the single row, 9002, whose call fails. A failed row still gets
// a place in the texts, so the texts stay aligned with the rows by index.
TEST_F(SellerMemoHistoryJobTest, EachRowGetsItsOwnHistoryAndAFailureLeavesItEmpty)
{
    // The answer depends on the tid alone: 9002 is an error, 9003 a successful but empty history,
    // and the others two memos an hour apart.
    m_relay.Respond(kMemos, [](const daxfake::RelayCall& call) -> daxfake::RelayAnswer {
        const std::string tid = call.params.at("tid");
        if (tid == "9002")
            return {FakePlatformRelay::ErrorAnswer(15, "Remote service error")};
        if (tid == "9003")
            return {daxfake::SellerMemosAnswer({})};
        return {
            daxfake::SellerMemosAnswer({{"1700000000000", "备注" + tid}, {"1700003600000", "二"}})};
    });
    std::vector<std::wstring> texts;

    EXPECT_EQ(RunSellerMemoHistoryJob(Rows({L"9001", L"9002", L"9003", L"9004"}),
                                      PlatformSellerMemoHistory(m_context), Run(), texts),
              1);

    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].find(L"操作时间:"), 0u);
    // The first memo must be followed by a line break and the label of the second, which shows
    // that both entries are in the text and in the order answered.
    EXPECT_NE(texts[0].find(L"备注9001\r\n操作时间:"), std::wstring::npos);
    // A failed call and an empty history look the same here; only the returned count tells them
    // apart.
    EXPECT_EQ(texts[1], L"");
    EXPECT_EQ(texts[2], L"");
    EXPECT_NE(texts[3].find(L"备注9004"), std::wstring::npos);
    std::vector<std::string> sent;
    for (const auto& params : Sent(kMemos))
        sent.push_back(params.at("tid"));
    EXPECT_EQ(sent, (std::vector<std::string>{"9001", "9002", "9003", "9004"}));
    EXPECT_EQ(Texts().front(), L"开始获取订单备注信息");
    EXPECT_EQ(Texts().back(), L"完成获取订单备注信息");
    // Four steps for four rows: the failed row moves the progress on too, so the bar still reaches
    // its range of 4.
    EXPECT_EQ(m_sink.Steps(), 4);
    EXPECT_EQ(m_sink.Ranges(), std::vector<int>{4});
}

TEST_F(SellerMemoHistoryJobTest, AStopBetweenRowsEndsTheRunWithTheRowsReached)
{
    // The stop is set inside the second fetch, which still returns its text. Row 2 is therefore
    // kept, row 3 is never fetched, and the return stays 0 because a stop is not a failure.
    int calls = 0;
    const SellerMemoHistoryFetch fetch = [&](const SellerMemoHistoryRow& row, ManualResetEvent*) {
        if (++calls == 2)
            m_windowStop.Set();
        return L"h" + row.tid;
    };
    std::vector<std::wstring> texts;

    EXPECT_EQ(RunSellerMemoHistoryJob(Rows({L"1", L"2", L"3"}), fetch, Run(), texts), 0);

    EXPECT_EQ(texts, (std::vector<std::wstring>{L"h1", L"h2"}));
    EXPECT_EQ(Texts().back(), L"退出获取订单备注信息");
}

} // namespace
} // namespace daxtest
