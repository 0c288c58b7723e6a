/*
 * Runs the buyer nick import, on whole files or single rows, against a faked relay and a test
 * database, then checks the log lines, the calls sent and the stored nicks. SetUp gives the relay
 * an answer for each of the two methods and fills trade and tradeorder with nicks that carry a uid
 * in brackets. The uids the relay returns are chosen to fit those brackets, so the two sets of
 * data must change together. Tests that alter the stop event or the context do so before they
 * build the importer with Import().
 */
#include "search/BuyerNickUidImport.h"

#include "common/ManualResetEvent.h"
#include "tests/net/PlatformCallTestSupport.h"
#include "tests/search/SearchTestData.h"
#include "tests/support/RecordingJobSink.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxfake::RelayCall;
using daxtest::SearchFixture;

constexpr const char* kByOrder = "taobao.user.openuid.getbyorder";
constexpr const char* kByNick = "taobao.user.openuid.getbynick";

// The relay's uid per buyer nick (UTF-8): a uid, an empty uid, no open_uids
// or an error.
RelayAnswer UidAnswer(const std::string& method, const std::string& nick)
{
    // The answer is wrapped in an element named after the method, so the same nick needs a
    // different envelope for each of the two calls.
    const std::string name =
        std::string(method == kByOrder ? "user_openuid_getbyorder" : "user_openuid_getbynick") +
        "_response";
    if (nick == "空ID")
        return {"{\"" + name + "\":{\"open_uids\":[{\"buyer_open_uid\":\"\"}]}}"};
    if (nick == "无结果")
        return {"{\"" + name + "\":{\"request_id\":\"x\"}}"};
    if (nick == "出错")
        return {FakePlatformRelay::ErrorAnswer(40, "Missing required arguments", "", "参数错误")};
    // The size counts UTF-8 bytes: "买家'甲" is three characters of three bytes plus the apostrophe,
    // 10 in all, which gives "AAuid10" as in the rows of trade 5001. "买家乙" gets a uid made of LIKE
    // wildcards instead, to show that they are matched literally.
    const std::string uid = nick == "买家乙" ? "u_%1" : "AAuid" + std::to_string(nick.size());
    return {"{\"" + name + "\":{\"open_uids\":[{\"buyer_open_uid\":\"" + uid + "\"}]}}"};
}

class BuyerNickUidImportTest : public daxtest::PlatformCallTest {
protected:
    void SetUp() override
    {
        PlatformCallTest::SetUp();
        m_relay.Respond(kByOrder, [](const RelayCall& call) {
            const std::string infos = call.params.at("tid_infos");
            // 14 is the length of the searched text "buyer_nick":" with its quotes, so the
            // position lands on the first character of the nick, which then runs to the next
            // double quote.
            const size_t at = infos.find("\"buyer_nick\":\"") + 14;
            return UidAnswer(kByOrder, infos.substr(at, infos.find('"', at) - at));
        });
        m_relay.Respond(kByNick, [](const RelayCall& call) {
            return UidAnswer(kByNick, call.params.at("buyer_nicks"));
        });
        // Each row has a purpose: 7 holds the wildcard uid itself, 8 a text that the same uid
        // would also match as a LIKE pattern, and 9 empty brackets that an empty uid would match.
        ASSERT_GE(m_db.ExecDML("insert into trade(tid,buyer_nick) values"
                               "('5001','b1[AAuid10]'),('7','x[u_%1]'),('8','y[uX%1]'),"
                               "('9','z[]');"
                               "insert into tradeorder(tid,buyer_nick) values"
                               "('5001','b1[AAuid10]'),('7','x[u_%1]');"),
                  0);
    }
    CBuyerNickUidImport Import() { return {m_sink, m_stop, &m_cancel, m_context}; }
    // Builds a new importer for each run, while the log and the collected messages stay in the
    // fixture and add up over several runs.
    int RunFile(const char* file, int nickColumn, int orderColumn)
    {
        return Import().Run({SearchFixture(file), nickColumn, orderColumn},
                            [this](const std::wstring& m) { m_messages.push_back(m); });
    }

    daxtest::RecordingJobSink m_sink;
    CStopEvent m_stop;
    ManualResetEvent m_cancel;
    std::vector<std::wstring> m_messages;
};

// The row with an order number is asked by order and the one without by nick, one call each; the
// row with an empty nick is only logged. Trade 7 is found without any order number, through its
// uid, and the apostrophe in "买家'甲" has to survive the SQL update.
TEST_F(BuyerNickUidImportTest, RowsGoByOrderOrByNickAndWriteTheNick)
{
    EXPECT_EQ(RunFile("nicks.csv", 0, 1), 0);
    EXPECT_EQ(m_sink.Texts(), (std::vector<std::wstring>{
                                  L"开始导入买家旺旺+订单号检测订单",
                                  L"订单:5001 买家旺旺:买家'甲 旺旺ID:AAuid10\r\n",
                                  L"买家旺旺:买家乙 旺旺ID:u_%1\r\n",
                                  L"读取买家旺旺为空，跳过一行",
                                  L"完成检测",
                              }));
    EXPECT_EQ(m_sink.status, L"完成检测");
    const auto byOrder = Sent(kByOrder);
    ASSERT_EQ(byOrder.size(), 1u);
    EXPECT_EQ(byOrder[0].at("app_key"), "mainkey") << "the application's own credentials";
    EXPECT_EQ(byOrder[0].count("session"), 0u);
    EXPECT_EQ(Sent(kByNick).size(), 1u);
    // The uid's "_" and "%" are plain characters: "y[uX%1]" stays.
    EXPECT_EQ(Rows("select tid,buyer_nick from trade order by id"),
              (std::vector<std::string>{"5001|买家'甲", "7|买家乙", "8|y[uX%1]", "9|z[]"}));
    EXPECT_EQ(Rows("select tid,buyer_nick from tradeorder order by id"),
              (std::vector<std::string>{"5001|买家'甲", "7|买家乙"}));
}

// Three nicks asked both ways give six errors, with the answer by nick at the even indexes and the
// one by order at the odd ones. Index 5 is therefore "出错" asked by order. Order 9 is used because
// its empty brackets would show a write made with an empty uid.
TEST_F(BuyerNickUidImportTest, AnswersWithoutAUidAreErrorsAndWriteNothing)
{
    auto import = Import();
    for (const wchar_t* nick : {L"空ID", L"无结果", L"出错"}) {
        import.CheckByNick(nick);
        import.CheckByOrder(nick, L"9");
    }
    const auto errors = m_sink.Errors();
    // Stops the test here if the count differs, since the checks below index into the list.
    ASSERT_EQ(errors.size(), 6u);
    EXPECT_EQ(errors[0].rfind(L"买家旺旺：空ID 生成ID返回错误：", 0), 0u);
    EXPECT_EQ(errors[1].rfind(L"订单：9 买家旺旺：空ID 生成ID返回错误：", 0), 0u);
    EXPECT_NE(errors[5].find(L"参数错误"), std::wstring::npos) << "the platform's reason";
    EXPECT_EQ(m_sink.Texts().size(), 6u) << "no success line";
    EXPECT_EQ(Rows("select buyer_nick from trade where tid='9'"), std::vector<std::string>{"z[]"});
}

TEST_F(BuyerNickUidImportTest, OneColumnChosenTwiceIsTheNickOnly)
{
    RunFile("nicks.xlsx", 1, 1);
    EXPECT_TRUE(Sent(kByOrder).empty());
    EXPECT_EQ(Sent(kByNick).size(), 1u);
}

TEST_F(BuyerNickUidImportTest, AFailedWriteGetsAnErrorLine)
{
    // The context is changed before Import() so that the new importer gets no database. The relay
    // still returns a uid, so the error comes from the write and not from the question.
    m_context.tradeDB = [] { return static_cast<CUserDB*>(nullptr); };
    Import().CheckRow(L"买家'甲", L"5001");
    EXPECT_EQ(m_sink.Errors(),
              std::vector<std::wstring>{L"订单：5001 买家旺旺：买家'甲 写入本地订单失败"});
}

// A stop set beforehand ends the run after the opening line and before any call to the relay. A
// file that cannot be read still ends with the usual closing line.
TEST_F(BuyerNickUidImportTest, StopAndUnreadableFiles)
{
    m_stop.Set();
    RunFile("nicks.csv", 0, 1);
    EXPECT_EQ(m_sink.Texts(), (std::vector<std::wstring>{L"开始导入买家旺旺+订单号检测订单",
                                                         L"取消任务", L"退出检测"}));
    EXPECT_TRUE(m_relay.Calls().empty());

    // The event stays set until it is reset, and the log must be emptied because Texts() would
    // otherwise still hold the lines of the stopped run.
    m_stop.Reset();
    m_sink.lines.clear();
    RunFile("gone.csv", 0, 1);
    EXPECT_EQ(m_sink.Texts(), (std::vector<std::wstring>{L"开始导入买家旺旺+订单号检测订单",
                                                         L"解析csv文件失败", L"完成检测"}));
    EXPECT_FALSE(m_messages.empty());
}

} // namespace

namespace {

// Mangled answers with a fixed seed: each row gets exactly one line and
// nothing is written unless a uid came back.
TEST_F(BuyerNickUidImportTest, MangledAnswersGiveOneLineEach)
{
    const std::string valid =
        R"({"user_openuid_getbynick_response":{"open_uids":[{"buyer_open_uid":"AAzz"}]}})";
    std::mt19937 random(3325);
    // Up to three bytes are overwritten, fewer if a position repeats or gets the byte it had. The
    // values stay below 128, so the damage hits the JSON syntax, the names or the uid but never
    // forms a multibyte character. The generator is shared by all rounds, so each one continues
    // the same sequence.
    m_relay.Respond(kByNick, [&](const RelayCall&) {
        std::string body = valid;
        for (int n = 0; n < 3; ++n)
            body[random() % body.size()] = static_cast<char>(random() % 128);
        return RelayAnswer{body};
    });
    auto import = Import();
    constexpr int kRounds = 60;
    for (int round = 0; round < kRounds; ++round)
        import.CheckByNick(L"买家乙");
    EXPECT_EQ(m_sink.lines.size(), static_cast<size_t>(kRounds));
    EXPECT_EQ(Rows("select buyer_nick from trade where tid='8'"),
              std::vector<std::string>{"y[uX%1]"});
}

} // namespace
