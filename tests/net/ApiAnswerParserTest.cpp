/*
 * Pins how replies from the platform, the vendor server, Doudian and the print-data service become
 * a result code, an error text and a JSON document. The four parsers share one signature, so
 * ParseWith can run any of them and ExpectAnswers can check whole tables. Both helpers start with
 * a stale error text and demand a document exactly when the code is kApiOk. Separate tests fix the
 * numeric codes and their retry classes, and the last one feeds damaged replies to all the
 * parsers.
 */
#include "net/ApiAnswerParser.h"

#include "common/JsonReadHelpers.h"
#include "tests/net/AnswerCases.h"
#include "tests/support/MangledInput.h"

#include <gtest/gtest.h>

namespace {

struct Parsed {
    ApiResult code;
    std::wstring errorText;
    bool handedOut;
};

// The stale text shows whether a parser sets the error text itself, since success has to leave it
// empty. The document check sits here so that each test using this helper repeats it, the
// damaged-input test included.
Parsed ParseWith(ApiResult (*parser)(const std::string&, JsonItemRef&, std::wstring&),
                 const std::string& reply)
{
    JsonItemRef json;
    std::wstring errorText = L"stale";
    const ApiResult code = parser(reply, json, errorText);
    EXPECT_EQ(json.Get() != nullptr, code == kApiOk) << "document handed out only on success";
    return {code, errorText, json.Get() != nullptr};
}

// The code goes in without quotes, so the caller picks the JSON type: 7 makes a number, "\"7\"" a
// string. The sub-code is copied unescaped, so a tab in it reaches the parser as a raw control
// character.
std::string PlatformError(const std::string& code, const std::string& subCode)
{
    return R"({"error_response":{"code":)" + code + R"(,"msg":"m","sub_code":")" + subCode +
           R"(","sub_msg":"sm"}})";
}

} // namespace

TEST(ApiResultCodes, KeepTheirValues)
{
    EXPECT_EQ(kApiOk, 0u);
    EXPECT_EQ(kApiCancelled, 0x80000000u);
    EXPECT_EQ(kApiNoLoginData, 0x80000001u);
    EXPECT_EQ(kApiSessionInvalid, 0x80FF0000u);
    EXPECT_EQ(kApiCallLimit, 0x80FE0000u);
    EXPECT_EQ(kApiIspError, 0x80FD0000u);
    EXPECT_EQ(kApiTradeHold, 0x80FC0000u);
    EXPECT_EQ(kApiConsignRefused, 0x80FB0000u);
    EXPECT_EQ(kApiNotJson, 0x81010101u);
    EXPECT_EQ(kApiError, 0x81010102u);
    EXPECT_EQ(kApiErrorHigh, 0x81010103u);
    EXPECT_EQ(kApiBadAnswer, 0x81010104u);
    // Each failure code listed above has its top bit set, so it turns negative in a signed 32-bit
    // int; 0x80000000 becomes the lowest value. Code that stores results this way must compare for
    // equality, not for greater than zero.
    EXPECT_EQ(static_cast<int>(kApiCancelled), INT32_MIN) << "kept in a signed int";
}

TEST(ApiResultCodes, RetryClasses)
{
    // The shared class is the narrower one: in this table a shared code is also a platform code,
    // but kApiConsignRefused is a platform code only. A held trade or an invalid session belongs
    // to neither.
    const struct {
        ApiResult code;
        bool platform;
        bool shared;
    } cases[] = {
        {kApiCallLimit, true, true},
        {kApiIspError, true, true},
        {kApiConsignRefused, true, false},
        {kApiTradeHold, false, false},
        {kApiSessionInvalid, false, false},
        {kApiCancelled, false, false},
        {kApiOk, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(IsPlatformRetryCode(row.code), row.platform);
        EXPECT_EQ(IsSharedRetryCode(row.code), row.shared);
    }
}

TEST(ApiResultCodes, NoLoginDataTextNamesTheAccount)
{
    EXPECT_EQ(NoLoginDataText(L"店铺A"), L"读取店铺A登录信息失败,请重新登录该账号");
}

TEST(PlatformAnswer, ErrorCodesMapByCodeAndSubCode)
{
    // The rows show the order of the decisions. Session codes 26, 27 and 53 and call limit 7 win
    // over any sub-code. Next, "isp." anywhere in the sub-code gives kApiIspError, even with a low
    // code such as 40. Trade hold and refused consignment are recognised by sub-code under code
    // 15, in any letter case. Code 15 with no known sub-code gives kApiErrorHigh although 15 is
    // below 100; otherwise the limit lies between 100 and 101.
    const struct {
        const char* note;
        std::string code;
        std::string subCode;
        ApiResult result;
    } cases[] = {
        {"session missing", "26", "", kApiSessionInvalid},
        {"session invalid", "27", "", kApiSessionInvalid},
        {"session expired", "53", "isp.whatever", kApiSessionInvalid},
        {"call limit", "7", "", kApiCallLimit},
        {"call limit wins over isp.", "7", "isp.call-limited", kApiCallLimit},
        {"remote error, isp. inside", "15", "x.isp.y", kApiIspError},
        {"trade on hold", "15", "isv.trade-hold", kApiTradeHold},
        {"trade on hold, any case", "15", "ISV.Trade-Hold", kApiTradeHold},
        {"trade on hold, blanks trimmed", "15", "  isv.trade-hold\t", kApiTradeHold},
        {"consign refused", "15", "CD01", kApiConsignRefused},
        {"consign refused, lower case", "15", "cd01", kApiConsignRefused},
        {"consign refused, other name", "15", "other_consign_fail", kApiConsignRefused},
        {"remote error, unknown sub-code", "15", "isv.invalid", kApiErrorHigh},
        {"remote error, no sub-code", "15", "", kApiErrorHigh},
        {"low code", "40", "", kApiError},
        {"code 100 is still low", "100", "", kApiError},
        {"code 101 is high", "101", "", kApiErrorHigh},
        {"high code", "1000", "", kApiErrorHigh},
        {"high code with isp.", "1000", "isp.top-remote", kApiIspError},
        {"low code with isp.", "40", "isp.x", kApiIspError},
        {"zero", "0", "", kApiError},
        {"negative counts as above 100", "-5", "", kApiErrorHigh},
        {"code as a string", "\"7\"", "", kApiCallLimit},
        {"string with blanks and sign", "\" +27\"", "", kApiSessionInvalid},
        {"digits then letters", "\"26abc\"", "", kApiSessionInvalid},
        {"letters only read as 0", "\"abc\"", "", kApiError},
        {"huge number", "\"99999999999999999999999\"", "", kApiErrorHigh},
        {"huge negative", "\"-99999999999999999999999\"", "", kApiErrorHigh},
        {"number beyond 32 bits", "4294967303", "", kApiErrorHigh},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // Leading digits are enough, so "26abc" counts as 26, and "abc" as 0. Numbers must not be
        // cut to 32 bits: 4294967303 is 2^32 + 7 and would turn into call limit 7. A negative code
        // such as -5 lands on the high side.
        const Parsed parsed = ParseWith(ParsePlatformAnswer, PlatformError(row.code, row.subCode));
        EXPECT_EQ(parsed.code, row.result);
    }
}

TEST(PlatformAnswer, ErrorTextShowsTheValuesAsRead)
{
    // The text is built as (code)msg(sub_code)sub_msg with blanks trimmed. Missing parts stay
    // empty but the brackets remain, as in (7)limit(). The code is shown as received, so 26x keeps
    // its letter although only 26 is used for the mapping.
    const struct {
        const char* note;
        std::string reply;
        std::wstring text;
    } cases[] = {
        {"all four, trimmed",
         R"({"error_response":{"code":15,"msg":" 远程服务错误 ","sub_code":" isv.trade-hold ","sub_msg":"挂起"}})",
         L"(15)远程服务错误(isv.trade-hold)挂起"},
        {"error_code stands in for code", R"({"error_response":{"error_code":7,"msg":"limit"}})",
         L"(7)limit()"},
        {"code text before conversion", R"({"error_response":{"code":"  26x","msg":"s"}})",
         L"(26x)s()"},
        {"values found deeper down",
         R"({"error_response":{"detail":{"code":40,"sub_msg":"deep"}}})", L"(40)()deep"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        EXPECT_EQ(ParseWith(ParsePlatformAnswer, row.reply).errorText, row.text);
    }
    // error_code decides the result as well as the text: 7 is still the call limit.
    EXPECT_EQ(ParseWith(ParsePlatformAnswer, R"({"error_response":{"error_code":7}})").code,
              kApiCallLimit);
}

// Apart from errors, the name of the root's first member decides: it has to contain "response",
// and a later member does not help. Leading bytes up to 0x20 are skipped, but 0x7f is not. An item
// update also needs an item directly below the response member, otherwise it becomes kApiIspError,
// one of the codes that may be retried.
TEST(PlatformAnswer, ShapesOfTheAnswer)
{
    // The two NUL rows give their length, because a plain literal would end at the NUL: 2 + 17 =
    // 19 bytes and 17 + 1 + 4 = 22. Text stops at a NUL, so one before the JSON leaves nothing to
    // parse, and one after it hides the junk.
    daxtest::ExpectAnswers(
        ParsePlatformAnswer,
        {
            {"response member", R"({"trade_get_response":{"trade":{}}})", kApiOk, L""},
            {"leading blanks and line breaks", " \t\r\n {\"time_get_response\":{}}", kApiOk, L""},
            {"leading control bytes", "\x01\x1f\x7f{\"a_response\":{}}", kApiNotJson, kNotJsonText},
            {"control bytes up to 0x20", std::string("\x01\x02\x1f ") + "{\"a_response\":{}}",
             kApiOk, L""},
            {"error member in any case", R"({"Error_Response":{"code":7}})", kApiCallLimit,
             L"(7)()"},
            {"first member without response", R"({"result":{},"x_response":{}})", kApiBadAnswer,
             L""},
            {"response member later only", R"({"x":1,"y_response":{}})", kApiBadAnswer, L""},
            {"array root", R"([{"a_response":{}}])", kApiBadAnswer, L""},
            {"empty object", "{}", kApiBadAnswer, L""},
            {"number root", "42", kApiBadAnswer, L""},
            {"not JSON", "<html>busy</html>", kApiNotJson, kNotJsonText},
            {"empty body", "", kApiNotJson, kNotJsonText},
            {"blanks only", "   \r\n", kApiNotJson, kNotJsonText},
            {"empty-body stand-in", "receive data is empty!", kApiNotJson, kNotJsonText},
            {"NUL before the JSON", std::string(" \0{\"a_response\":{}}", 19), kApiNotJson,
             kNotJsonText},
            {"NUL after the JSON", std::string("{\"a_response\":{}}\0junk", 22), kApiOk, L""},
            {"truncated", R"({"a_response":{"x":)", kApiNotJson, kNotJsonText},
            {"invalid UTF-8 inside a value", "{\"a_response\":{\"x\":\"\xff\xfe\"}}", kApiOk, L""},
            {"item update without item", R"({"item_update_response":{}})", kApiIspError,
             kItemUpdateEmptyText},
            {"item update with item", R"({"item_update_response":{"item":{"num_iid":1}}})", kApiOk,
             L""},
            {"item only deeper down does not count",
             R"({"item_update_response":{"x":{"item":{}}}})", kApiIspError, kItemUpdateEmptyText},
        });
}

TEST(PlatformAnswer, SuccessHandsOutTheWholeRoot)
{
    JsonItemRef json;
    std::wstring errorText;
    ASSERT_EQ(
        ParsePlatformAnswer(R"({"trade_get_response":{"trade":{"tid":42}}})", json, errorText),
        kApiOk);
    // The reference owns the document, so it can be read after the parser has returned. Finding
    // tid from the root shows that the response wrapper is still searched through, and the number
    // 42 is read as text.
    EXPECT_TRUE(json.Owns());
    EXPECT_EQ(JsonGetString(json, "tid"), L"42");
}

TEST(ServerAnswers, VendorDoudianAndPrintData)
{
    using Parser = ApiResult (*)(const std::string&, JsonItemRef&, std::wstring&);
    // Each service has its own rules. The vendor server turns any error into kApiCancelled, even
    // code 7, and has no item rule. Doudian succeeds with 10000, as number or text, and a reply
    // without a code is cancelled with the bare brackets "()()". Print data succeeds with "1000"
    // and otherwise gives only the trimmed msg, without the code.
    const struct {
        const char* note;
        Parser parser;
        std::string reply;
        ApiResult code;
        std::wstring text;
    } cases[] = {
        {"vendor: error is cancelled whatever the code", ParseDaxServerAnswer,
         R"({"error_response":{"code":7,"msg":"busy","sub_code":"isp.x"}})", kApiCancelled,
         L"(7)busy(isp.x)"},
        {"vendor: response", ParseDaxServerAnswer, R"({"dax_usage_response":{}})", kApiOk, L""},
        {"vendor: no item rule", ParseDaxServerAnswer, R"({"item_update_response":{}})", kApiOk,
         L""},
        {"vendor: bad answer", ParseDaxServerAnswer, R"({"ok":1})", kApiBadAnswer, L""},
        {"vendor: not JSON", ParseDaxServerAnswer, "oops", kApiNotJson, kNotJsonText},
        {"doudian: success", ParseDoudianAnswer, R"({"code":10000,"data":{}})", kApiOk, L""},
        {"doudian: success as text", ParseDoudianAnswer, R"({"code":"10000"})", kApiOk, L""},
        {"doudian: session", ParseDoudianAnswer,
         R"({"code":10019,"msg":"token","sub_code":"isv.x","sub_msg":"expired"})",
         kApiSessionInvalid, L"(10019)token(isv.x)expired"},
        {"doudian: call limit", ParseDoudianAnswer, R"({"code":70033,"msg":"m"})", kApiCallLimit,
         L"(70033)m()"},
        {"doudian: other", ParseDoudianAnswer, R"({"code":50002,"msg":"m"})", kApiCancelled,
         L"(50002)m()"},
        {"doudian: no code", ParseDoudianAnswer, R"({"data":{}})", kApiCancelled, L"()()"},
        {"print data: success", ParsePrintDataAnswer, R"({"code":"1000","data":[]})", kApiOk, L""},
        {"print data: failure", ParsePrintDataAnswer, R"({"code":"1001","msg":" 无模板 "})",
         kApiCancelled, L"无模板"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        const Parsed parsed = ParseWith(row.parser, row.reply);
        EXPECT_EQ(parsed.code, row.code);
        EXPECT_EQ(parsed.errorText, row.text);
    }
}

TEST(ServerAnswers, RouterErrorCodes)
{
    // The codes are matched one by one. In the second list, 52104 lies just past 52103 and -10019
    // is the session code with its sign turned, so a range test or a dropped sign would show up.
    for (long long code : {52101, 52102, 52103, 70031, 70033, 70036})
        EXPECT_EQ(MapRouterErrorCode(code), kApiCallLimit) << code;
    EXPECT_EQ(MapRouterErrorCode(10019), kApiSessionInvalid);
    for (long long code : {0LL, 7LL, 52104LL, -10019LL, 1LL << 40})
        EXPECT_EQ(MapRouterErrorCode(code), kApiCancelled) << code;
}

TEST(ServerAnswers, MangledInputNeverCrashes)
{
    // The sample combines an error object, a quoted code, an array and a number with an exponent,
    // so the damage can hit different paths of the parsers.
    const std::string sample =
        R"({"error_response":{"code":"15","msg":"m","sub_code":"isp.x"},"item":[1,2.5e3]})";
    daxtest::ForEachMangledCopy(sample, "{}[]\":,\\ 0-e\x01\xff", 2000, 12345u,
                                [](const std::string& text) {
                                    // The codes are ignored because damaged text may rightly give
                                    // any of them; what still counts is the document check inside
                                    // ParseWith. The list compiles only while all four parsers
                                    // have the same function type.
                                    for (auto parser : {ParsePlatformAnswer, ParseDaxServerAnswer,
                                                        ParseDoudianAnswer, ParsePrintDataAnswer})
                                        ParseWith(parser, text);
                                });
}
