/*
 * Checks the calls that change or read one trade's memos, decrypt its receiver and extend its
 * virtual number. Each test scripts the relay's answer, makes the call with Targets() and then
 * looks at the parameters sent, the output texts, the counters and the virtualmobile table. A
 * successful envelope is not enough for the calls to succeed: the answer must also concern the
 * asked trade and hold usable values. When a call is refused, its outputs and the stored number
 * stay as they were, which the tests show by filling them beforehand.
 */
#include "net/TradeLevelCalls.h"

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "net/TradeLevelRequests.h"
#include "tests/fakes/TradeCallRelayAnswers.h"
#include "tests/net/TradeCallDBFixture.h"
#include "tests/support/MangledInput.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

using daxfake::FakePlatformRelay;
using daxfake::FakeReceiver;
using daxtest::kShopNick;

namespace {

using Param = std::optional<std::string>;

class TradeLevelCallsTest : public daxtest::TradeCallDBFixture {
protected:
    // Scripts a single answer, so tests call it again before the next call that needs one.
    void Answer(const std::string& method, const std::string& body)
    {
        m_relay.Script(method, {{body}});
    }
    // Asks for trade 3021 and OAID-1 whatever receivers are given, so tests can answer with
    // someone else's. The buyer text passed here comes back as texts[0].
    ApiResult Decrypt(const std::vector<FakeReceiver>& receivers, std::vector<std::wstring>& texts)
    {
        Answer("taobao.top.oaid.decrypt", daxfake::OaidDecryptAnswer(receivers));
        return OaidDecrypt(kShopNick, L"3021", L"OAID-1", nullptr, L"买家", nullptr, texts,
                           Targets());
    }
};

} // namespace

TEST_F(TradeLevelCallsTest, MemoUpdateSendsTheFlagOnlyWhenSetAndReturnsModified)
{
    // In sentFlag, nullopt means the parameter must be missing from the request, which is not the
    // same as being sent empty or as 0. Flag 0 marks the border: it is sent, while -1 is not.
    const struct {
        const char* note;
        int32_t flag;
        Param sentFlag;
    } cases[] = {
        {"negative flag leaves the flag alone", -1, std::nullopt},
        {"flag 0 is a value", 0, "0"},
        {"flag 5", 5, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Answer("taobao.trade.memo.update",
               daxfake::TradeModifiedAnswer("trade_memo_update_response", 3021,
                                            "2023-11-15 08:00:00"));
        std::wstring modified = L"before";
        EXPECT_EQ(TradeMemoUpdate(kShopNick, L"3021", L"发顺丰 & 加急#1", c.flag, nullptr, modified,
                                  Targets()),
                  kApiOk);
        EXPECT_EQ(modified, L"2023-11-15 08:00:00");
        const auto call = LastCall();
        EXPECT_EQ(ParamOf(call, "method"), "taobao.trade.memo.update");
        EXPECT_EQ(ParamOf(call, "tid"), "3021");
        // The & and # in the memo have a meaning of their own in form and URL text. Sent without
        // escaping, the memo would be cut off at the &.
        EXPECT_EQ(ParamOf(call, "memo"), "发顺丰 & 加急#1");
        EXPECT_EQ(ParamOf(call, "reset"), "false");
        EXPECT_EQ(ParamOf(call, "flag"), c.sentFlag);
        EXPECT_EQ(ParamOf(call, "session"), "shop-session");
    }
}

TEST_F(TradeLevelCallsTest, MemoAddSendsFlagAndTagTogetherAndTheOperatorAlways)
{
    // Both cases pass the same tag, so the first one shows that the tag is held back along with
    // the flag. The operator does not depend on the flag and is expected in both.
    const struct {
        const char* note;
        int32_t flag;
        Param sentFlag, sentTag;
    } cases[] = {
        {"no flag: neither flag nor tag", -1, std::nullopt, std::nullopt},
        {"flag 2 with its tag", 2, "2", "加急"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Answer("taobao.trade.memo.add", daxfake::MemoAddAnswer(3021, "2023-11-15 09:00:00"));
        std::wstring created;
        EXPECT_EQ(TradeMemoAdd(kShopNick, L"3021", L"补发", c.flag, L"加急", L"客服小王", nullptr,
                               created, Targets()),
                  kApiOk);
        EXPECT_EQ(created, L"2023-11-15 09:00:00");
        const auto call = LastCall();
        EXPECT_EQ(ParamOf(call, "method"), "taobao.trade.memo.add");
        EXPECT_EQ(ParamOf(call, "memo"), "补发");
        EXPECT_EQ(ParamOf(call, "flag"), c.sentFlag);
        EXPECT_EQ(ParamOf(call, "flag_tag"), c.sentTag);
        EXPECT_EQ(ParamOf(call, "operator"), "客服小王");
    }
}

TEST_F(TradeLevelCallsTest, MemoChangesCountAsUpdatesOnlyWhenTheyWork)
{
    std::wstring out;
    Answer("taobao.trade.memo.update",
           daxfake::TradeModifiedAnswer("trade_memo_update_response", 3021, "2023-11-15 08:00:00"));
    ASSERT_EQ(TradeMemoUpdate(kShopNick, L"3021", L"a", -1, nullptr, out, Targets()), kApiOk);
    Answer("taobao.trade.memo.add", daxfake::MemoAddAnswer(3021, "2023-11-15 09:00:00"));
    ASSERT_EQ(TradeMemoAdd(kShopNick, L"3021", L"b", -1, L"", L"", nullptr, out, Targets()),
              kApiOk);
    // The update and the add count one each. The refused add and the history query that follow
    // must leave the total at 2.
    EXPECT_EQ(PendingUpdates(), 2);
    EXPECT_EQ(m_counters->pendingTotal.load(), 2);

    Answer("taobao.trade.memo.add", FakePlatformRelay::ErrorAnswer(27, "Invalid session"));
    EXPECT_NE(TradeMemoAdd(kShopNick, L"3021", L"b", -1, L"", L"", nullptr, out, Targets()),
              kApiOk);
    Answer("taobao.trade.sellermemos.get", daxfake::SellerMemosAnswer({{"1700000000", "m"}}));
    GetSellerMemoHistory(kShopNick, L"3021", Targets());
    EXPECT_EQ(m_counters->pendingTotal.load(), 2) << "failures and the history are not counted";
}

TEST_F(TradeLevelCallsTest, AFailedMemoCallKeepsTheOutputAndLeavesItsTextForTheCaller)
{
    Answer("taobao.trade.memo.update",
           FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.trade-not-exist",
                                          "交易不存在"));
    // A marker value: had the failed call cleared or filled its output, the comparison below would
    // notice.
    std::wstring modified = L"before";
    EXPECT_NE(TradeMemoUpdate(kShopNick, L"3021", L"memo", 1, nullptr, modified, Targets()),
              kApiOk);
    EXPECT_EQ(modified, L"before");
    // The platform's own explanation has to reach the shared error text, since the return code
    // alone gives the caller nothing to show.
    EXPECT_NE(g_TradeErrorText.Get().find(L"交易不存在"), std::wstring::npos);
}

TEST_F(TradeLevelCallsTest, AShopWithoutLoginDataSendsNothing)
{
    std::wstring created = L"before";
    // The missing login is found before a request goes out, so the relay sees no call, and the
    // error text names the shop that has to log in again.
    EXPECT_EQ(TradeMemoAdd(L"陌生店", L"1", L"m", 1, L"", L"", nullptr, created, Targets()),
              kApiNoLoginData);
    EXPECT_EQ(created, L"before");
    EXPECT_TRUE(m_relay.Calls().empty());
    EXPECT_NE(g_TradeErrorText.Get().find(L"陌生店"), std::wstring::npos);
}

TEST_F(TradeLevelCallsTest, ResetAndReceiveTimeRequestsCarryTheirFixedValues)
{
    JsonItemRef answer;
    // The time "m" is unreadable but does no harm here. ExecuteTopRequest hands the answer back
    // without the checks that make TradeMemoUpdate refuse such a time.
    Answer("taobao.trade.memo.update",
           daxfake::TradeModifiedAnswer("trade_memo_update_response", 3021, "m"));
    ASSERT_EQ(ExecuteTopRequest(g_TradeErrorText, kShopNick,
                                BuildTradeMemoResetRequest(kShopNick, L"3021", m_list), nullptr,
                                answer, m_client),
              kApiOk);
    auto call = LastCall();
    EXPECT_EQ(ParamOf(call, "reset"), "true");
    // A reset is sent with no memo parameter at all, not with an empty one.
    EXPECT_EQ(ParamOf(call, "memo"), std::nullopt);

    // Zero and negative days both turn into 3, while a positive value such as 7 is sent unchanged.
    const struct {
        const char* note;
        int32_t days;
        const char* sent;
    } cases[] = {
        {"no days: three", 0, "3"},
        {"negative days: three", -5, "3"},
        {"seven days", 7, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Answer("taobao.trade.receivetime.delay",
               daxfake::TradeModifiedAnswer("trade_receivetime_delay_response", 3021, "m"));
        JsonItemRef delayed;
        ASSERT_EQ(
            ExecuteTopRequest(g_TradeErrorText, kShopNick,
                              BuildReceiveTimeDelayRequest(kShopNick, L"3021", c.days, m_list),
                              nullptr, delayed, m_client),
            kApiOk);
        call = LastCall();
        EXPECT_EQ(ParamOf(call, "method"), "taobao.trade.receivetime.delay");
        EXPECT_EQ(ParamOf(call, "days"), c.sent);
    }
}

TEST_F(TradeLevelCallsTest, MemoHistoryHasOneLinePerEntryWithTheStampsFirstTenDigits)
{
    // Made with FormatTime itself, so the test fixes which second is taken from the stamp and not
    // how a time is written.
    const std::wstring at = FormatTime(1700000000);
    // The stamps go into the answer as raw JSON, so the escaped quotes make a text and the others
    // are numbers. Of 1700000000123 the first ten digits, 1700000000, are used as seconds;
    // 1700000060000 gives the time one minute later. A stamp of 7 digits leaves the time empty,
    // but the line and its memo are kept.
    const struct {
        const char* note;
        std::vector<daxfake::FakeMemoEntry> entries;
        std::wstring history;
    } cases[] = {
        {"13-digit stamp", {{"1700000000123", "第一条"}}, L"操作时间:" + at + L"第一条\r\n"},
        {"10-digit stamp as text", {{"\"1700000000\"", "m"}}, L"操作时间:" + at + L"m\r\n"},
        {"7 digits give no time", {{"1234567", "短"}}, L"操作时间:短\r\n"},
        {"two entries in order",
         {{"1700000000000", "a"}, {"1700000060000", "b"}},
         L"操作时间:" + at + L"a\r\n操作时间:" + FormatTime(1700000060) + L"b\r\n"},
        {"no entry", {}, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Answer("taobao.trade.sellermemos.get", daxfake::SellerMemosAnswer(c.entries));
        EXPECT_EQ(GetSellerMemoHistory(kShopNick, L"3021", Targets()), c.history);
        EXPECT_EQ(ParamOf(LastCall(), "tid"), "3021");
    }
    Answer("taobao.trade.sellermemos.get", FakePlatformRelay::ErrorAnswer(27, "Invalid session"));
    // A failed query returns the same empty text as a trade without memos, so the return value
    // alone cannot tell them apart.
    EXPECT_EQ(GetSellerMemoHistory(kShopNick, L"3021", Targets()), L"");
}

TEST_F(TradeLevelCallsTest, OaidDecryptAsksForTheTradeWithThirtyDays)
{
    std::vector<std::wstring> texts;
    ASSERT_EQ(Decrypt({{"张三", "13800000000", "0571-1", "文一路 1 号", "false"}}, texts), kApiOk);
    const auto call = LastCall();
    EXPECT_EQ(ParamOf(call, "method"), "taobao.top.oaid.decrypt");
    // Compared character by character, so key order, the numbers written as texts and the closing
    // line feed all count. A change of JSON writer or settings will show here.
    EXPECT_EQ(ParamOf(call, "query_list"),
              "[{\"oaid\":\"OAID-1\",\"scene\":\"1005\",\"secret_no_days\":\"30\","
              "\"tid\":\"3021\"}]\n");
    // The order callers rely on: the first text passed in, then name, address, mobile and phone.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"买家", L"张三", L"文一路 1 号", L"13800000000",
                                                L"0571-1"}));
    // The receiver's privacy value is "false", so nothing may be stored.
    EXPECT_EQ(VirtualRows(), 0);
}

TEST_F(TradeLevelCallsTest, VirtualNumbersGetOneMarkerAndOnlyProtectedOnesAreStored)
{
    // Marking and storing are separate decisions. The marker is shown when the number is protected
    // or has an extension, and having both still gives one marker. Storing depends on the
    // protection flag alone, so 13800001111-12 with "false" is marked but leaves 0 rows. The flag
    // is read regardless of case and surrounding spaces, and a dash at the very start does not
    // count as an extension.
    const struct {
        const char* note;
        std::string mobile, privacy;
        std::wstring shown;
        int rows;
    } cases[] = {
        {"protected number", "17100001111", "true", L"17100001111[虚拟号]", 1},
        {"protected with extension: one marker", "17100001111-2345", "true",
         L"17100001111-2345[虚拟号]", 1},
        {"protection flag in any case", "17100002222", " TRUE ", L"17100002222[虚拟号]", 1},
        {"extension alone marks but is not stored", "13800001111-12", "false",
         L"13800001111-12[虚拟号]", 0},
        {"leading dash is no extension", "-13800001111", "false", L"-13800001111", 0},
        {"no flag, plain number", "13800003333", "", L"13800003333", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // The cases share one database, so a row left by the case before would spoil the count.
        m_db.ExecDML("delete from virtualmobile;");
        std::vector<std::wstring> texts;
        ASSERT_EQ(Decrypt({{"李四", c.mobile, "", "地址", c.privacy}}, texts), kApiOk);
        ASSERT_EQ(texts.size(), 5u);
        EXPECT_EQ(texts[3], c.shown);
        EXPECT_EQ(VirtualRows(), c.rows);
        if (c.rows == 1) {
            const auto row = StoredNumber(L"3021", L"OAID-1");
            // The row keeps the scene of the request that brought the number: 1005 after a
            // decrypt, 1006 after an extension.
            EXPECT_EQ(row.scene, L"1005");
            EXPECT_EQ(row.secretNo, Utf8ToWide(c.mobile)); // as received, no marker
        }
    }
}

TEST_F(TradeLevelCallsTest, ReceiverListEdgesAndFailures)
{
    std::vector<std::wstring> texts{L"untouched"};
    // The call itself went through, but without a receiver there is nothing to show, so it is
    // refused and the caller's list stays untouched.
    EXPECT_EQ(Decrypt({}, texts), kApiBadAnswer) << "an empty list decrypts nobody";
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"untouched"}));

    ASSERT_EQ(Decrypt({{"first", "1", "", "a1", ""}, {"second", "2", "", "a2", ""}}, texts),
              kApiOk);
    // With two receivers the first one is used. Finding it at index 1 also shows that the old list
    // was replaced: appending would have put the buyer text there.
    EXPECT_EQ(texts[1], L"first");

    texts = {L"untouched"};
    Answer("taobao.top.oaid.decrypt",
           FakePlatformRelay::ErrorAnswer(15, "Remote service error", "isv.oaid-invalid", "无效"));
    EXPECT_NE(
        OaidDecrypt(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, nullptr, texts, Targets()),
        kApiOk);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"untouched"}));

    Answer("taobao.top.oaid.decrypt", daxfake::OaidDecryptAnswer({{"n", "1", "", "a", ""}}));
    EXPECT_EQ(
        OaidDecrypt(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, nullptr, texts, Targets()),
        kApiOk);
    EXPECT_EQ(texts[0], L"") << "a null first text is empty";
}

// An answer may hold several receivers, and showing the wrong one would send a parcel to a
// stranger. The receiver is therefore looked up by OAID, and by tid where the answer gives one.
TEST_F(TradeLevelCallsTest, OnlyTheAskedOrdersReceiverIsShownAndStored)
{
    const auto receiver = [](std::string name, std::string address, std::string oaid,
                             std::string tid) {
        // The number is protected in each case, so an accepted receiver must leave a row. Zero
        // rows then shows that a receiver was refused before anything was stored.
        FakeReceiver r{std::move(name), "17100001111", "", std::move(address), "true"};
        r.oaid = std::move(oaid);
        r.tid = std::move(tid);
        return r;
    };
    // Position does not decide: with OAID-9 first and OAID-1 second, the second is taken. A
    // matching OAID with trade 4000 is refused, while an empty tid is tolerated. A receiver with
    // neither name nor address counts as no answer, but a name alone is enough.
    const struct {
        const char* note;
        std::vector<FakeReceiver> receivers;
        std::wstring name; // empty: refused
    } cases[] = {
        {"another order's OAID", {receiver("别人", "别处", "OAID-9", "3021")}, L""},
        {"the OAID of another trade", {receiver("别人", "别处", "OAID-1", "4000")}, L""},
        {"no tid: the OAID decides", {receiver("张三", "文一路", "OAID-1", "")}, L"张三"},
        {"another order first, then this one",
         {receiver("别人", "别处", "OAID-9", "4000"), receiver("张三", "文一路", "OAID-1", "3021")},
         L"张三"},
        {"neither name nor address", {receiver("", "", "OAID-1", "3021")}, L""},
        {"a name without address", {receiver("张三", "", "OAID-1", "3021")}, L"张三"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        m_db.ExecDML("delete from virtualmobile;");
        // The error text is global and outlives a call. Clearing it ensures that the text checked
        // below was set by this case.
        g_TradeErrorText.Set(L"");
        std::vector<std::wstring> texts{L"untouched"};
        const ApiResult result = Decrypt(c.receivers, texts);
        if (c.name.empty()) {
            EXPECT_EQ(result, kApiBadAnswer);
            EXPECT_EQ(texts, (std::vector<std::wstring>{L"untouched"}));
            EXPECT_FALSE(g_TradeErrorText.Get().empty()) << "the caller has a reason to show";
            EXPECT_EQ(VirtualRows(), 0);
        } else {
            ASSERT_EQ(result, kApiOk);
            ASSERT_EQ(texts.size(), 5u);
            EXPECT_EQ(texts[1], c.name);
            EXPECT_EQ(StoredNumber(L"3021", L"OAID-1").rows, 1);
        }
    }
}

TEST_F(TradeLevelCallsTest, SecretExtendStoresTheNewNumberWithItsExpiry)
{
    Answer("taobao.top.secret.extend",
           daxfake::SecretExtendAnswer("17100009999-88", "2023-11-25 10:00:00"));
    std::wstring secretNo, expireTime;
    // The result is not a plain ApiResult: kSecretExtended means a new number was stored, 0 that
    // the platform answered without a usable one, and a failed call gives its error code, such as
    // kApiSessionInvalid.
    EXPECT_EQ(SecretExtend(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, secretNo, expireTime,
                           Targets()),
              kSecretExtended);
    EXPECT_EQ(secretNo, L"17100009999-88");
    EXPECT_EQ(expireTime, L"2023-11-25 10:00:00");
    const auto call = LastCall();
    EXPECT_EQ(ParamOf(call, "method"), "taobao.top.secret.extend");
    // The trade travels as order_id here, where the decrypt query calls it tid. The text is again
    // compared to the last line feed.
    EXPECT_EQ(ParamOf(call, "extend_request"),
              "{\"extend_days\":\"10\",\"oaid\":\"OAID-1\",\"order_id\":\"3021\","
              "\"scene\":\"1006\"}\n");
    // The table must agree with what the caller received, including the extension after the dash.
    const auto row = StoredNumber(L"3021", L"OAID-1");
    EXPECT_EQ(row.rows, 1);
    EXPECT_EQ(row.scene, L"1006");
    EXPECT_EQ(row.secretNo, L"17100009999-88");
    EXPECT_EQ(row.expireTime, L"2023-11-25 10:00:00");
}

TEST_F(TradeLevelCallsTest, SecretExtendWithoutResultOrWithAnErrorStoresNothing)
{
    Answer("taobao.top.secret.extend",
           FakePlatformRelay::SuccessAnswer("taobao.top.secret.extend"));
    // Both calls share these values, so the check after the second one covers them both.
    std::wstring secretNo = L"old", expireTime = L"old";
    EXPECT_EQ(SecretExtend(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, secretNo, expireTime,
                           Targets()),
              0u);
    Answer("taobao.top.secret.extend", FakePlatformRelay::ErrorAnswer(27, "Invalid session"));
    EXPECT_EQ(SecretExtend(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, secretNo, expireTime,
                           Targets()),
              kApiSessionInvalid);
    EXPECT_EQ(secretNo, L"old");
    EXPECT_EQ(VirtualRows(), 0);
}

TEST_F(TradeLevelCallsTest, SecretExtendWithoutAUsableNumberKeepsTheStoredOne)
{
    // In the last case the number itself is fine, but its expiry cannot be read as a time, and
    // that is enough to refuse the pair. A number is taken over together with its expiry or not at
    // all.
    const struct {
        const char* note;
        std::string answer;
    } cases[] = {
        {"empty result", R"({"top_secret_extend_response":{"result":{},"request_id":"x1"}})"},
        {"empty number", daxfake::SecretExtendAnswer("", "2023-11-25 10:00:00")},
        {"unreadable expiry", daxfake::SecretExtendAnswer("17100009999", "十天后")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        m_db.ExecDML("delete from virtualmobile;");
        // A decrypt puts a number into the table first. Without that row the test could not tell a
        // kept number from one that was never there.
        Answer("taobao.top.oaid.decrypt",
               daxfake::OaidDecryptAnswer({{"李四", "17100001111", "", "地址", "true"}}));
        std::vector<std::wstring> texts;
        ASSERT_EQ(
            OaidDecrypt(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, nullptr, texts, Targets()),
            kApiOk);
        const auto before = StoredNumber(L"3021", L"OAID-1");
        ASSERT_EQ(before.rows, 1);

        Answer("taobao.top.secret.extend", c.answer);
        std::wstring secretNo = L"old", expireTime = L"old";
        EXPECT_EQ(SecretExtend(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, secretNo,
                               expireTime, Targets()),
                  0u);
        EXPECT_EQ(secretNo, L"old");
        EXPECT_EQ(expireTime, L"old");
        const auto after = StoredNumber(L"3021", L"OAID-1");
        // Still the scene of the decrypt: an extension that wrote its row would have left 1006
        // here.
        EXPECT_EQ(after.scene, L"1005");
        EXPECT_EQ(after.secretNo, L"17100001111");
        // Compared with the row read earlier, because the test does not fix which expiry the
        // decrypt stores.
        EXPECT_EQ(after.expireTime, before.expireTime);
    }
}

TEST_F(TradeLevelCallsTest, MemoChangesNeedTheAskedTradeInTheAnswer)
{
    // The platform reports no error in these answers, so the refusal has to come from their
    // content. The trade must be present, its id must be 3021 and its time must be readable.
    // Otherwise the caller would show a memo as saved without proof.
    const struct {
        const char* note;
        const char* method;
        std::string answer;
    } cases[] = {
        {"update: the envelope alone", "taobao.trade.memo.update",
         R"({"trade_memo_update_response":{"request_id":"m1"}})"},
        {"update: another trade", "taobao.trade.memo.update",
         daxfake::TradeModifiedAnswer("trade_memo_update_response", 4000, "2023-11-15 08:00:00")},
        {"update: unreadable modified time", "taobao.trade.memo.update",
         daxfake::TradeModifiedAnswer("trade_memo_update_response", 3021, "刚才")},
        {"update: trade without its time", "taobao.trade.memo.update",
         R"({"trade_memo_update_response":{"trade":{"tid":3021}}})"},
        {"add: the envelope alone", "taobao.trade.memo.add", R"({"trade_memo_add_response":{}})"},
        {"add: another trade", "taobao.trade.memo.add",
         daxfake::MemoAddAnswer(4000, "2023-11-15 09:00:00")},
        {"add: unreadable created time", "taobao.trade.memo.add", daxfake::MemoAddAnswer(3021, "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        Answer(c.method, c.answer);
        g_TradeErrorText.Set(L"");
        std::wstring out = L"before";
        // The two calls differ in their parameters but share the output: the modified time for an
        // update, the created time for an add.
        const ApiResult result =
            std::string(c.method) == "taobao.trade.memo.add"
                ? TradeMemoAdd(kShopNick, L"3021", L"m", 1, L"", L"", nullptr, out, Targets())
                : TradeMemoUpdate(kShopNick, L"3021", L"m", 1, nullptr, out, Targets());
        EXPECT_EQ(result, kApiBadAnswer);
        EXPECT_EQ(out, L"before");
        EXPECT_FALSE(g_TradeErrorText.Get().empty());
    }
    // Counting happens after the answer has been checked, so seven refused answers leave the total
    // at 0.
    EXPECT_EQ(m_counters->pendingTotal.load(), 0) << "no change was confirmed";
}

TEST_F(TradeLevelCallsTest, MangledAnswersNeverCrash)
{
    // Declared before the samples because their lambdas capture these by reference and run later,
    // in the loop.
    std::vector<std::wstring> texts;
    std::wstring secretNo, expireTime;
    const struct {
        const char* method;
        std::string sample;
        std::function<void()> call;
    } samples[] = {
        {"taobao.trade.sellermemos.get",
         daxfake::SellerMemosAnswer({{"1700000000123", "备注"}, {"\"17\"", "b"}}),
         [&] { GetSellerMemoHistory(kShopNick, L"3021", Targets()); }},
        {"taobao.top.oaid.decrypt",
         daxfake::OaidDecryptAnswer({{"张三", "171-2", "0571", "地址", "true"}}),
         [&] {
             texts.clear();
             OaidDecrypt(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, nullptr, texts,
                         Targets());
             // Callers read the texts by fixed index, so a partly filled list would send them past
             // its end. The list holds five texts or none.
             EXPECT_TRUE(texts.empty() || texts.size() == 5u);
         }},
        {"taobao.top.secret.extend", daxfake::SecretExtendAnswer("171-3", "2023-11-25 10:00:00"),
         [&] {
             // The result is ignored: a damaged copy may still be readable, so success and refusal
             // are both acceptable as long as the call returns.
             SecretExtend(kShopNick, L"3021", L"OAID-1", nullptr, nullptr, secretNo, expireTime,
                          Targets());
         }},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.method);
        std::vector<daxfake::RelayAnswer> answers;
        // The copies are collected first and scripted in one go, so that each call below gets a
        // damaged answer of its own.
        daxtest::ForEachMangledCopy(s.sample, "{}[]\":,-\\ ", 60, 7u,
                                    [&](const std::string& text) { answers.push_back({text}); });
        m_relay.Script(s.method, answers);
        for (size_t i = 0; i < answers.size(); ++i)
            s.call();
        // One request for each answer shows that no call stopped before sending and that none was
        // repeated after a damaged answer, which would have used up the answer meant for the next
        // call.
        EXPECT_EQ(m_relay.CallCount(s.method), static_cast<int>(answers.size()));
    }
}
