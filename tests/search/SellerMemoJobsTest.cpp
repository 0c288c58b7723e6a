/*
 * Runs the three jobs that change seller memos, an import from a file, a change of typed orders
 * and an append to historical orders, against a fake platform relay. Each job goes through its
 * orders one at a time, sends a call for each, and writes its progress to a sink. The tests
 * compare the calls the relay received, the lines in the sink and, for imports, the rows of the
 * local trade table. The fixture's relay, sink and stop event live for a whole test, so a test
 * that runs several jobs sees their calls add up. The text helpers that split and check order
 * numbers and name the flags are tested without the fixture.
 */
#include "search/SellerMemoJobs.h"

#include "common/ManualResetEvent.h"
#include "common/TextConversion.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/net/PlatformCallTestSupport.h"
#include "tests/search/SearchTestData.h"
#include "tests/support/RecordingJobSink.h"

#include <gtest/gtest.h>

namespace {

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxfake::RelayCall;
using daxtest::kShop;
using daxtest::SearchFixture;

// Update replaces a memo, while add appends to it. The import uses the second when its append
// field is set.
constexpr const char* kUpdate = "taobao.trade.memo.update";
constexpr const char* kAdd = "taobao.trade.memo.add";

class SellerMemoJobsTest : public daxtest::PlatformCallTest {
protected:
    void SetUp() override
    {
        PlatformCallTest::SetUp();
        // Both methods succeed by default. A test that needs a refusal or a side effect sets its
        // own answer over this one.
        for (const char* method : {kUpdate, kAdd})
            m_relay.Respond(method, [](const RelayCall& call) {
                return RelayAnswer{daxfake::MemoChangedAnswer(call)};
            });
    }
    SellerMemoRun Run() { return {m_sink, m_stop, &m_cancel, m_context}; }

    // Columns count from 0. A memoColumn of -1 means that the file has no memo column, and a flag
    // of -1 that no flag was chosen.
    SellerMemoImportJob ImportJob(const char* file, int orderColumn, int memoColumn, int flag = -1)
    {
        SellerMemoImportJob job;
        job.shopNick = kShop;
        job.filePath = SearchFixture(file);
        job.orderColumn = orderColumn;
        job.memoColumn = memoColumn;
        job.flag = flag;
        job.operatorId = L"99";
        return job;
    }
    TypedSellerMemoJob TypedJob(const wchar_t* ids, const wchar_t* memo, int flag)
    {
        return {kShop, memo, SplitTypedOrderNumbers(ids), flag, L"99"};
    }
    // The job is taken by reference because a run can change it: an append rewrites its flag,
    // which a test then reads.
    int RunImport(SellerMemoImportJob& job)
    {
        return RunImportSellerMemoJob(
            job, [this](const std::wstring& m) { m_messages.push_back(m); }, Run());
    }
    /// tid, memo, flag and flag_tag of each call of the method ("-" when absent).
    std::vector<std::string> Calls(const char* method)
    {
        std::vector<std::string> calls;
        for (const auto& params : Sent(method)) {
            auto get = [&](const char* key) {
                auto found = params.find(key);
                return found == params.end() ? std::string("-") : found->second;
            };
            // The operator comes last, as a fifth field. The update calls expected below end in
            // "-" because they carry none.
            calls.push_back(get("tid") + "|" + get("memo") + "|" + get("flag") + "|" +
                            get("flag_tag") + "|" + get("operator"));
        }
        return calls;
    }
    static std::wstring Done(const wchar_t* tid)
    {
        return L"店铺：店铺 订单号：" + std::wstring(tid) + L" 备注修改成功";
    }

    daxtest::RecordingJobSink m_sink;
    CStopEvent m_stop;
    ManualResetEvent m_cancel;
    // What the importer tells the window, kept apart from the job's own lines in m_sink.
    std::vector<std::wstring> m_messages;
};

TEST(SellerMemoTextTest, TypedOrderNumbersSplitAtEverySeparator)
{
    // \r and \n each separate, so 3\r\n4 yields an empty piece between 3 and 4. Empty pieces stay
    // in the result, and the jobs have to pass over them.
    const struct {
        const char* note;
        const wchar_t* text;
        std::vector<std::wstring> pieces;
    } cases[] = {
        {"full-width comma, tab and line breaks", L"1，2\t3\r\n4", {L"1", L"2", L"3", L"", L"4"}},
        {"pieces are trimmed, empty ones stay", L" 5 ,, 6 ", {L"5", L"", L"6"}},
        {"one number", L"7", {L"7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(SplitTypedOrderNumbers(c.text), c.pieces);
    }

    // A large paste that cycles through the separators. Only the non-empty pieces are counted,
    // because every \r\n adds an empty one.
    std::wstring many;
    const wchar_t* separators[] = {L",", L"，", L"\t", L"\r\n", L"\n"};
    for (int i = 0; i < 10000; ++i)
        many += std::to_wstring(100000 + i) + separators[i % 5];
    size_t numbers = 0;
    for (const auto& piece : SplitTypedOrderNumbers(many))
        numbers += piece.empty() ? 0 : 1;
    EXPECT_EQ(numbers, 10000u);
}

// The \x85 literal is written in two parts because a hex escape takes in every hex digit after it,
// so the digits of 1002 would otherwise become part of the escape.
TEST(SellerMemoTextTest, EveryKindOfLineBreakSeparatesOrderNumbers)
{
    // A break the edit shows as a new line must never glue two numbers.
    for (const wchar_t* text : {L"1001\u20281002", L"1001\u20291002",
                                L"1001\x85"
                                L"1002",
                                L"1001\v1002", L"1001\f1002", L"1001\n1002", L"1001\r1002"}) {
        SCOPED_TRACE(testing::PrintToString(WideToUtf8A(text)));
        EXPECT_EQ(SplitTypedOrderNumbers(text), (std::vector<std::wstring>{L"1001", L"1002"}));
    }
}

// The upper limit is the largest signed 64-bit number, 9223372036854775807; one more is refused
// although it also has 19 digits. A leading zero, a sign, a blank or a full-width digit is refused
// as well.
TEST(SellerMemoTextTest, OnlyDigitsThatFitTheIdAreAnOrderNumber)
{
    const struct {
        const wchar_t* text;
        bool number;
    } cases[] = {
        {L"1001", true},
        {L"9923372036854775807", false}, // 19 digits above the largest id
        {L"9223372036854775807", true},
        {L"9223372036854775808", false},
        {L"12345678901234561234567890123456", false}, // two ids glued together
        {L"", false},
        {L"0123", false},
        {L"12a4", false},
        {L"-1001", false},
        {L"１００１", false}, // full-width digits
        {L"1001 1002", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8A(c.text));
        EXPECT_EQ(IsOrderNumberText(c.text), c.number);
    }
}

// The order of the choices is not the flag value: the first entry is -1 for no change, and grey,
// whose value is 0, comes last.
TEST(SellerMemoTextTest, FlagChoicesAndTags)
{
    const auto& choices = SellerFlagChoices();
    ASSERT_EQ(choices.size(), 12u);
    EXPECT_STREQ(choices.front().caption, L"不选(不修改)");
    EXPECT_EQ(choices.front().flag, -1);
    EXPECT_STREQ(choices.back().caption, L"灰旗");
    EXPECT_EQ(choices.back().flag, 0);
    EXPECT_EQ(choices[1].flag, 1);
    EXPECT_EQ(SellerFlagTag(1), L"红旗");
    EXPECT_EQ(SellerFlagTag(10), L"桃红");
    // Grey is also the fallback for values outside 1 to 10, so no choice at all (-1) gets the grey
    // tag.
    for (int other : {0, -1, 11})
        EXPECT_EQ(SellerFlagTag(other), L"灰旗") << other;
}

TEST_F(SellerMemoJobsTest, ImportChangesEveryRowWithAnOrderAndSkipsTheRest)
{
    auto job = ImportJob("memo.csv", 0, 2);
    EXPECT_EQ(RunImport(job), 0);
    // Commas, quotes and a line break inside a quoted CSV field must reach the platform unchanged.
    EXPECT_EQ(Calls(kUpdate), (std::vector<std::string>{
                                  "1001|发顺丰, 加急|-|-|-",
                                  "1002|它's \"好\"\r\n第二行|-|-|-",
                              }));
    // Calls leaves this parameter out of its strings, so it is checked separately.
    for (const auto& params : Sent(kUpdate))
        EXPECT_EQ(params.at("reset"), "false");
    // The lines follow the file's rows. Without a memo and a flag there is nothing to change, so
    // 1003 and 1004 are skipped with a plain line, whereas a row without an order number is logged
    // as an error.
    EXPECT_EQ(m_sink.Texts(), (std::vector<std::wstring>{
                                  L"开始修改订单备注",
                                  Done(L"1001"),
                                  Done(L"1002"),
                                  L"订单1003，备注为空，旗帜未选择，则跳过修改",
                                  L"读取订单号为空，跳过一行",
                                  L"订单1004，备注为空，旗帜未选择，则跳过修改",
                                  L"完成修改订单备注",
                              }));
    EXPECT_EQ(m_sink.Errors(), std::vector<std::wstring>{L"读取订单号为空，跳过一行"});
    EXPECT_EQ(m_sink.status, L"完成修改订单备注");
    EXPECT_TRUE(m_messages.empty());
    // The use counts are sent in a call of their own that may come after the job has returned, so
    // the test waits for it before it looks at the pending total.
    EXPECT_TRUE(WaitForCalls("dax.topapiuse.add", 1)) << "the two calls' counts are reported";
    EXPECT_EQ(m_counters->pendingTotal.load(), 0);
}

TEST_F(SellerMemoJobsTest, ImportWithoutMemoColumnSendsTheFlagWithAnEmptyMemo)
{
    // With a flag chosen, no row counts as empty any more: 1003 and 1004 are sent too, and only
    // the row without an order number is left out.
    auto job = ImportJob("memo.csv", 0, -1, 3);
    RunImport(job);
    // The request leaves an empty memo out: only the flag changes.
    EXPECT_EQ(Calls(kUpdate), (std::vector<std::string>{"1001|-|3|-|-", "1002|-|3|-|-",
                                                        "1003|-|3|-|-", "1004|-|3|-|-"}));
}

TEST_F(SellerMemoJobsTest, ImportAppendTurnsNoFlagAndGrayIntoRed)
{
    // An append always carries a flag, so both no choice (-1) and grey (0) become red (1).
    for (int flag : {-1, 0}) {
        SCOPED_TRACE(flag);
        auto job = ImportJob("memo.xlsx", 0, 1, flag);
        job.append = true;
        // The relay still holds the calls of the first pass, so the second one looks only at those
        // added after this count.
        const size_t before = Calls(kAdd).size();
        RunImport(job);
        EXPECT_EQ(job.flag, 1) << "for the rest of the run";
        const auto calls = Calls(kAdd);
        ASSERT_EQ(calls.size(), before + 2);
        EXPECT_EQ(calls[before], "4001|表格备注|1|红旗|99");
        EXPECT_EQ(calls[before + 1], "4002|-|1|红旗|99") << "a flag now, so not skipped";
    }
    EXPECT_TRUE(Calls(kUpdate).empty());
}

TEST_F(SellerMemoJobsTest, ImportReadsTextFilesAndOldWorkbooks)
{
    auto txt = ImportJob("memo.txt", 1, 0);
    RunImport(txt);
    // The file name is a placeholder: ImportJob looks in the search folder, but this workbook lies
    // in the import folder, so the path is replaced on the next line.
    auto xls = ImportJob("memo.txt", 0, 3);
    xls.filePath = daxtest::ImportFixture("two_sheets.xls");
    RunImport(xls);
    EXPECT_EQ(Calls(kUpdate), (std::vector<std::string>{
                                  "2001|红色|-|-|-",
                                  "123456789012|有\"引号\",逗号|-|-|-",
                              }));
}

TEST_F(SellerMemoJobsTest, ImportReportsEachFailureAndGoesOn)
{
    m_relay.Respond(kUpdate, [](const RelayCall& call) {
        if (call.params.at("tid") == "1001")
            return RelayAnswer{FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                                              "isv.trade-not-exist", "交易不存在")};
        return RelayAnswer{daxfake::MemoChangedAnswer(call)};
    });
    auto job = ImportJob("memo.csv", 0, 2);
    RunImport(job);
    const auto errors = m_sink.Errors();
    // The two errors are the platform's refusal of 1001 and the row without an order number.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].rfind(L"店铺：店铺 订单号：1001 备注修改失败错误：", 0), 0u);
    EXPECT_NE(errors[0].find(L"交易不存在"), std::wstring::npos);
    EXPECT_EQ(m_sink.Texts()[2], Done(L"1002"));
}

TEST_F(SellerMemoJobsTest, ImportStoresWhatThePlatformAcceptedInTheLocalTrades)
{
    // Order 1004 is in the file but not in this table. The platform accepts its change all the
    // same, and the missing local row must not be logged as an error.
    ASSERT_GE(m_db.ExecDML("insert into trade(tid,seller_memo,seller_flag) values"
                           "('1001','旧一',2),('1002','旧二',2),('1003','旧三',2),"
                           "('4001','旧的',0),('4002','留着',0);"),
              0);
    m_relay.Respond(kUpdate, [](const RelayCall& call) {
        if (call.params.at("tid") == "1002")
            return RelayAnswer{FakePlatformRelay::ErrorAnswer(15, "Remote service error",
                                                              "isv.trade-not-exist", "交易不存在")};
        return RelayAnswer{daxfake::MemoChangedAnswer(call)};
    });
    auto change = ImportJob("memo.csv", 0, 2, 4);
    RunImport(change);
    auto append = ImportJob("memo.xlsx", 0, 1);
    append.append = true;
    RunImport(append);
    // The stored rows mirror what was sent. The append joins the texts, 旧的 and 表格备注 giving 旧的表格备注,
    // and 4002, with an empty memo in the file, keeps its text and only turns red.
    EXPECT_EQ(Rows("select tid,seller_memo,seller_flag from trade order by tid;"),
              (std::vector<std::string>{
                  "1001|发顺丰, 加急|4",
                  "1002|旧二|2", // refused by the platform: nothing stored
                  "1003|旧三|4", // no memo in the file: only the flag was sent
                  "4001|旧的表格备注|1",
                  "4002|留着|1",
              }));
    for (const auto& error : m_sink.Errors())
        EXPECT_EQ(error.find(L"本地数据库"), std::wstring::npos) << error;
}

TEST_F(SellerMemoJobsTest, ImportOfAFileGoneSinceTheDialogEndsAfterOneLine)
{
    auto job = ImportJob("gone.csv", 0, 2);
    RunImport(job);
    // The run stops after the parse error, without the usual closing line and without a single
    // call.
    EXPECT_EQ(m_sink.Texts(), (std::vector<std::wstring>{L"开始修改订单备注", L"解析csv文件失败"}));
    EXPECT_FALSE(m_messages.empty()) << "the importer's message for the window";
    EXPECT_TRUE(m_relay.Calls().empty());
}

TEST_F(SellerMemoJobsTest, StopEndsEachJobBeforeItsNextOrder)
{
    // The stop comes while the first order's call runs.
    for (const char* method : {kUpdate, kAdd})
        m_relay.Respond(method, [this](const RelayCall& call) {
            // Set while a call is under way: that call still completes and is logged as done, and
            // the stop takes effect before the next order.
            m_stop.Set();
            return RelayAnswer{daxfake::MemoChangedAnswer(call)};
        });
    auto import = ImportJob("memo.csv", 0, 2);
    RunImport(import);
    EXPECT_EQ(m_sink.Texts(), (std::vector<std::wstring>{L"开始修改订单备注", Done(L"1001"),
                                                         L"取消任务", L"退出修改订单备注"}));

    // The event stays set until it is reset, and a job started with it set would end before its
    // first order. The old lines are cleared so that each job is compared on its own.
    m_stop.Reset();
    m_sink.lines.clear();
    RunTypedSellerMemoJob(TypedJob(L"1,2,3", L"m", 2), Run());
    EXPECT_EQ(m_sink.Texts(), (std::vector<std::wstring>{L"开始修改订单备注", Done(L"1"),
                                                         L"取消任务", L"退出修改订单备注"}));
    EXPECT_EQ(m_sink.status, L"退出修改订单备注");

    m_stop.Reset();
    m_sink.lines.clear();
    RunHistorySellerMemoAppendJob(TypedJob(L"4\n5", L"m", 2), Run());
    EXPECT_EQ(m_sink.Texts(), (std::vector<std::wstring>{L"开始追加历史订单备注", Done(L"4"),
                                                         L"取消任务", L"退出追加历史订单备注"}));
    // Totals over all three jobs: one update each from the import and the typed change, and one
    // add from the history append. No second order was sent.
    EXPECT_EQ(Calls(kUpdate).size(), 2u);
    EXPECT_EQ(Calls(kAdd).size(), 1u);
}

TEST_F(SellerMemoJobsTest, TypedChangeCallsOncePerNonEmptyNumber)
{
    RunTypedSellerMemoJob(TypedJob(L"11，12\r\n\r\n13", L"它's", -1), Run());
    EXPECT_EQ(Calls(kUpdate),
              (std::vector<std::string>{"11|它's|-|-|-", "12|它's|-|-|-", "13|它's|-|-|-"}));
    EXPECT_EQ(m_sink.Texts().back(), L"完成修改订单备注");
    // The start line, one line for each of the three numbers and the closing line.
    EXPECT_EQ(m_sink.Texts().size(), 5u) << "blank pieces get no line";
}

TEST_F(SellerMemoJobsTest, HistoryAppendSendsTheFlagTagAndTheOperator)
{
    RunHistorySellerMemoAppendJob(TypedJob(L"21,22", L"补", 5), Run());
    // Without a choice the history append sends grey, 0 with its tag, unlike the import's append,
    // which turns the same -1 into red.
    RunHistorySellerMemoAppendJob(TypedJob(L"23", L"补", -1), Run());
    EXPECT_EQ(Calls(kAdd),
              (std::vector<std::string>{"21|补|5|紫旗|99", "22|补|5|紫旗|99", "23|补|0|灰旗|99"}));
    EXPECT_EQ(m_sink.Texts().back(), L"完成追加历史订单备注");
}

} // namespace
