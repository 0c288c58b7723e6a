// The memo and flag of ticked trades: what the platform receives, the lines,
// the result and the stored rows, per mode and for the failures.

#include "trades/TradeSellerMemoJob.h"

#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/trades/TradeOperationFixture.h"

namespace daxtest {
namespace {

using daxfake::FakePlatformRelay;

// Names the call both when answers are scripted and when the sent requests are picked out.
const std::string kMemoUpdate = "taobao.trade.memo.update";

// Runs the job with the fixture's sinks and stop events and reads back the two columns it may
// change. A trade has to be stored with Store first, because the job refuses one that has no local
// row.
class TradeSellerMemoJobTest : public TradeOperationTest {
protected:
    int RunJob(TradeMemoMode mode, const std::wstring& memo, int flag,
               std::vector<std::wstring> tids)
    {
        return RunTradeSellerMemoJob({mode, memo, flag, std::move(tids)}, Run());
    }
    std::string StoredMemoAndFlag(const std::string& tid)
    {
        const auto rows =
            Rows("select seller_memo,seller_flag from trade where tid='" + tid + "';");
        return rows.empty() ? "<none>" : rows.front();
    }
};

TEST_F(TradeSellerMemoJobTest, EachModeChangesThePlatformThenTheStoredRow)
{
    // Quotes, backslashes and a character beyond the BMP travel unchanged.
    const std::wstring text = L"加急'\"\\😀";
    struct Case {
        const char* what;
        TradeMemoMode mode;
        int flag;
        std::string sentMemo; // "-": no memo parameter
        std::string sentFlag; // "-": no flag parameter
        std::string sentReset;
        std::string stored; // seller_memo|seller_flag afterwards
        std::wstring first, success;
    };
    const std::string utf8 = WideToUtf8A(text);
    // Append sends the whole new memo, the old one included, with nothing between the parts.
    // Append and Replace are run with flag 0, yet no flag is sent and the stored 2 stays. Clear
    // ignores the text it is given, sends only the reset and leaves "|2": an empty memo with its
    // flag kept.
    const std::vector<Case> cases = {
        {"append: the old memo directly followed by the text", TradeMemoMode::Append, 0,
         "旧备注" + utf8, "-", "false", "旧备注" + utf8 + "|2", L"开始追加卖家备注",
         L"订单号：7001追加卖家备注成功"},
        {"replace", TradeMemoMode::Replace, 0, utf8, "-", "false", utf8 + "|2", L"开始修改卖家备注",
         L"订单号：7001修改卖家备注成功"},
        {"flag: only the flag changes locally", TradeMemoMode::Flag, 5, "-", "5", "false",
         "旧备注|5", L"开始修改卖家旗帜", L"订单号：7001修改卖家旗帜成功"},
        {"clear: the platform's reset", TradeMemoMode::Clear, 0, "-", "-", "true", "|2",
         L"开始删除卖家备注", L"订单号：7001删除卖家备注成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Store("7001", "旧备注", 2);
        // Requests, counted calls and lines add up over the rounds, so each round compares with
        // the values taken just before its run.
        const size_t before = Sent(kMemoUpdate).size();
        const int counted = m_counters->pending[3].load();
        const size_t lines = m_sink.Lines().size();

        EXPECT_EQ(RunJob(c.mode, text, c.flag, {L"7001"}), 1);

        const auto sent = Sent(kMemoUpdate);
        ASSERT_EQ(sent.size(), before + 1);
        const FormParams& params = sent.back();
        EXPECT_EQ(params.at("tid"), "7001");
        // The dash stands for an absent parameter, so a memo sent empty would not pass for one
        // that was not sent.
        EXPECT_EQ(params.count("memo") ? params.at("memo") : "-", c.sentMemo);
        EXPECT_EQ(params.count("flag") ? params.at("flag") : "-", c.sentFlag);
        EXPECT_EQ(params.at("reset"), c.sentReset);
        EXPECT_EQ(StoredMemoAndFlag("7001"), c.stored);
        EXPECT_EQ(m_counters->pending[3].load(), counted + 1); // one update call counted
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), lines + 3);
        EXPECT_EQ(texts[lines], c.first);
        EXPECT_EQ(texts[lines + 1], c.success);
        EXPECT_EQ(texts.back(), L"完成修改");
        // With both tables emptied, the next round stores the trade anew with the old memo and
        // flag 2, instead of meeting the row this mode changed.
        m_db.execDML("delete from trade; delete from tradeorder;");
    }
}

TEST_F(TradeSellerMemoJobTest, APlatformFailureAndAMissingRowFailTheRunWhileTheOthersGoOn)
{
    Store("7101", "a");
    Store("7102", "b");
    Store("7103", "c");
    // The platform refuses the second trade.
    m_relay.Script(
        kMemoUpdate,
        {{daxfake::TradeModifiedAnswer("trade_memo_update_response", 7101, "2024-03-01 10:00:00")},
         {FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.invalid-parameter",
                                         "备注过长")}});

    // The two scripted answers go to 7101 and 7102. The empty id and 7199 make no call, so 7103 is
    // the third request, past the script, and succeeds. One failed trade is enough for the result
    // 0.
    EXPECT_EQ(RunJob(TradeMemoMode::Replace, L"新", 0, {L"7101", L"7102", L"", L"7199", L"7103"}),
              0);

    // The trade not stored is never sent; the empty id is skipped.
    std::vector<std::string> asked;
    for (const auto& params : Sent(kMemoUpdate))
        asked.push_back(params.at("tid"));
    EXPECT_EQ(asked, (std::vector<std::string>{"7101", "7102", "7103"}));
    EXPECT_EQ(m_sink.Count(L"修改卖家备注成功"), 2);
    const auto errors = ErrorTexts();
    ASSERT_EQ(errors.size(), 2u);
    // A find from the end limited to position 0 matches only at the start, so the line must begin
    // with this text; the platform's reason is looked for separately.
    EXPECT_EQ(errors[0].rfind(L"订单号：7102修改卖家备注失败，错误原因：", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(L"备注过长"), std::wstring::npos);
    EXPECT_EQ(errors[1], L"订单号：7199  本地数据不存在");
    EXPECT_EQ(StoredMemoAndFlag("7102"), "b|0"); // the refused trade's row is untouched
    EXPECT_EQ(StoredMemoAndFlag("7103"), "新|0");
    // The range counts all five ids given, and the empty and the missing one take their step too,
    // so the progress reaches its end.
    EXPECT_EQ(m_sink.Ranges(), std::vector<int>{5});
    EXPECT_EQ(m_sink.Steps(), 5);
}

TEST_F(TradeSellerMemoJobTest, AnAnswerThatDoesNotNameTheTradeChangesNothingLocally)
{
    // Neither answer is an error: one names no trade, the other names 7499 instead of 7401. The
    // job must take both as failures, or the local row would show a change the platform never
    // confirmed.
    const struct {
        const char* note;
        std::string answer;
    } cases[] = {
        {"the envelope alone", R"({"trade_memo_update_response":{"request_id":"m1"}})"},
        {"another trade",
         daxfake::TradeModifiedAnswer("trade_memo_update_response", 7499, "2024-03-01 10:00:00")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        for (const TradeMemoMode mode :
             {TradeMemoMode::Replace, TradeMemoMode::Flag, TradeMemoMode::Clear}) {
            // Each mode sends different parameters but must leave the same row behind, so memo and
            // flag are checked together against the stored values.
            Store("7401", "旧", 2);
            const size_t before = ErrorTexts().size();
            m_relay.Script(kMemoUpdate, {{c.answer}});
            EXPECT_EQ(RunJob(mode, L"新", 5, {L"7401"}), 0);
            EXPECT_EQ(StoredMemoAndFlag("7401"), "旧|2");
            const auto errors = ErrorTexts();
            ASSERT_EQ(errors.size(), before + 1);
            EXPECT_NE(errors.back().find(L"失败，错误原因：返回"), std::wstring::npos)
                << errors.back();
        }
    }
}

TEST_F(TradeSellerMemoJobTest, ARefusedLocalWriteIsARedLineAndFailsTheRun)
{
    Store("7201", "旧");
    // The trigger fires only when seller_memo is updated, so the trade is stored normally and just
    // the job's own write is refused, after the platform has accepted the change.
    m_db.execDML("create trigger refuse_memo before update of seller_memo on trade "
                 "begin select raise(abort,'refused'); end;");

    EXPECT_EQ(RunJob(TradeMemoMode::Append, L"新", 0, {L"7201"}), 0);

    // The platform now holds 旧 followed by 新 while the local row keeps 旧. The two differ, which is
    // why the run returns 0 and its line reports both the success and the failed save.
    EXPECT_EQ(m_world->Get("7201").sellerMemo, "旧新"); // the platform change stands
    EXPECT_EQ(StoredMemoAndFlag("7201"), "旧|0");
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::wstring>{L"订单号：7201追加卖家备注成功，但保存到本地数据库失败"});
    EXPECT_EQ(m_sink.Count(L"完成修改"), 1);
}

TEST_F(TradeSellerMemoJobTest, StopBeforeTheNextTradeSendsNothingMore)
{
    Store("7301");
    // Set before the run, so the job meets the stop ahead of its first trade: the opening line is
    // still written, but no request goes out.
    m_windowStop.Set();

    EXPECT_EQ(RunJob(TradeMemoMode::Flag, L"", 3, {L"7301"}), 0);

    EXPECT_EQ(Sent(kMemoUpdate).size(), 0u);
    // A stopped run ends with the leaving line in place of 完成修改. Only the cancel line is red, and
    // the leaving line also goes to the status.
    EXPECT_EQ(Texts(),
              (std::vector<std::wstring>{L"开始修改卖家旗帜", L"取消修改任务", L"退出修改"}));
    EXPECT_EQ(ErrorTexts(), std::vector<std::wstring>{L"取消修改任务"});
    EXPECT_EQ(m_sink.Status(), std::vector<std::wstring>{L"退出修改"});
}

TEST(TradeMemoTitleTest, EachModeHasItsTitle)
{
    // The titles are the words that the start, success and failure lines are built around, so a
    // changed title also changes the lines expected above.
    EXPECT_STREQ(TradeMemoTitle(TradeMemoMode::Append), L"追加卖家备注");
    EXPECT_STREQ(TradeMemoTitle(TradeMemoMode::Replace), L"修改卖家备注");
    EXPECT_STREQ(TradeMemoTitle(TradeMemoMode::Flag), L"修改卖家旗帜");
    EXPECT_STREQ(TradeMemoTitle(TradeMemoMode::Clear), L"删除卖家备注");
}

} // namespace
} // namespace daxtest
