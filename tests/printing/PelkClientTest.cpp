/*
 * Tests the client from building a signed request to reading the reply, first in memory and then
 * over HTTP against FakePelkServer. Filled supplies the request, the build step adds type,
 * timestamp and sign to it, and the fake server records what arrived so that tests can inspect it.
 * PelkPostTest wires a client to a server for the posting tests. Several tests change timeouts or
 * the CA file on the shared g_HttpThreadPool and must put them back, or later tests would run with
 * the changed values.
 */
#include "printing/PelkClient.h"

#include "common/TextConversion.h"
#include "common/TimeTexts.h"
#include "net/HttpClient.h"
#include "tests/fakes/FakePelkServer.h"
#include "tests/fakes/TestCertificates.h"
#include "tests/support/FixedClock.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <json/reader.h>

using namespace std::chrono_literals;
using daxfake::FakePelkServer;

namespace {

// Client and fake server are given the same word, and expected signs are computed from it too.
constexpr const char* kWord = "ABCDEFGHIJ";

// Type, timestamp and sign are left out because building the request fills them in. The quotes,
// backslashes and rare character are there to exercise escaping and encoding.
PelkPrintDataRequest Filled()
{
    PelkPrintDataRequest request;
    request.waybillcode = L"YT0001";
    request.express = L"圆通";
    request.receiver_province = L"浙江省";
    request.receiver_city = L"杭州市";
    request.receiver_name = L"张三\"引号\"";
    request.receiver_mobile = L"13800001111";
    request.tid = L"3021";
    // At run time this holds two backslashes in a row, which must survive, whereas printcustom
    // below holds a single one, which is replaced.
    request.printdata = L"{\"k\":\"a\\\\b\"}";
    request.printcustom = L"单独\\斜杠 𠀋";
    request.userid = L"99";
    request.template_url = L"https://tpl/1";
    request.shop_session = L"SESSION-SECRET";
    return request;
}

Json::Value Parse(const std::string& text)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    // Invalid text is reported as a non-fatal failure and printed, and the caller then goes on
    // with whatever root holds.
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &root, nullptr)) << text;
    return root;
}

class PelkPostTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the server can already give its address.
    PelkPostTest()
    {
        m_client.SetUrl(m_server.Url());
        m_client.SetSignWord(kWord);
    }

    ApiResult Post(std::wstring& error)
    {
        // Made anew for each post because building writes into the request.
        PelkPrintDataRequest request = Filled();
        return PostPelkPrintData(m_client, request, nullptr, error);
    }

    FakePelkServer m_server{kWord};
    CPelkClient m_client;
};

} // namespace

TEST(PelkRequest, SixteenSortedStringMembersOnOneLineSignedWithTheWord)
{
    // Time stands still within this scope, so the FormatNow calls below give the same text as the
    // one the builder used.
    daxtest::FixedClockScope clock;
    PelkPrintDataRequest request = Filled();
    const std::string body = BuildPelkPrintDataRequest(request, kWord);

    EXPECT_EQ(request.type, L"TB");
    EXPECT_EQ(request.timestamp, FormatNow());
    // The sign depends on the word, the type, the waybill code and the timestamp.
    EXPECT_EQ(WideToUtf8A(request.sign),
              FakePelkServer::Sign(kWord, "TB", "YT0001", WideToUtf8A(FormatNow())));
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back(), '\n');
    // The first line break is also the last character, so the body cannot contain another one.
    EXPECT_EQ(body.find('\n'), body.size() - 1) << "one line";
    EXPECT_EQ(body.find(": "), std::string::npos) << "compact";
    EXPECT_EQ(body.rfind("{\"express\":\"", 0), 0u) << "members in ascending key order";
    EXPECT_NE(body.find("\"printdata_sign\":\"\""), std::string::npos) << "empty members stay";

    const Json::Value root = Parse(body);
    // Filled sets 12 members and the builder sets type, timestamp and sign, which makes 15. The
    // empty printdata_sign is the sixteenth.
    EXPECT_EQ(root.size(), 16u);
    EXPECT_EQ(root["receiver_name"].asString(), "张三\"引号\"");
    EXPECT_EQ(root["printdata"].asString(), "{\"k\":\"a\\\\b\"}") << "a backslash pair stays whole";
    EXPECT_EQ(root["printcustom"].asString(), "单独 斜杠 𠀋")
        << "a lone backslash is blanked; text outside GBK survives as UTF-8";
    EXPECT_NE(body.find("浙江省"), std::string::npos) << "GBK text written as UTF-8 bytes";
}

TEST(PelkRequest, TwoRequestsInOneSecondCarryTheSameTimestampAndSign)
{
    daxtest::FixedClockScope clock;
    PelkPrintDataRequest first = Filled();
    PelkPrintDataRequest second = Filled();
    // The receiver is not part of the signed text, so changing the name leaves the sign as it was.
    // Changing the waybill code further down does alter it.
    second.receiver_name = L"李四";
    BuildPelkPrintDataRequest(first, kWord);
    BuildPelkPrintDataRequest(second, kWord);
    EXPECT_EQ(first.timestamp, second.timestamp);
    EXPECT_EQ(first.sign, second.sign);
    EXPECT_EQ(first.sign.size(), 32u);
    second.waybillcode = L"YT0002";
    BuildPelkPrintDataRequest(second, kWord);
    EXPECT_NE(first.sign, second.sign);
    // Building again replaces the earlier sign, using the word passed in this call.
    BuildPelkPrintDataRequest(second, "OTHERWORDS");
    EXPECT_EQ(WideToUtf8A(second.sign),
              FakePelkServer::Sign("OTHERWORDS", "TB", "YT0002", WideToUtf8A(second.timestamp)));
}

// Parsing alone, without a network. A code of 1000 is accepted as text or number and also below
// another member. JSON without it counts as cancelled, and text that is no JSON has its own
// result.
TEST(PelkReply, CodeThousandSucceedsEverythingElseFailsWithTheMessage)
{
    const struct {
        const char* note;
        std::string reply;
        ApiResult code;
        std::wstring error;
    } cases[] = {
        {"accepted", R"({"code":"1000","data":{"pelkcode":"PK1"}})", kApiOk, L""},
        {"code alone", R"({"code":"1000"})", kApiOk, L""},
        {"leading blanks and line breaks", " \r\n\t {\"code\":\"1000\"}", kApiOk, L""},
        {"code as a number", R"({"code":1000})", kApiOk, L""},
        {"code nested", R"({"result":{"code":"1000"}})", kApiOk, L""},
        {"refused", R"({"code":"2001","msg":"运单号重复"})", kApiCancelled, L"运单号重复"},
        {"no code", R"({"msg":"缺少参数"})", kApiCancelled, L"缺少参数"},
        {"no code, no message", R"({})", kApiCancelled, L""},
        {"not JSON", "<html>busy</html>", kApiNotJson, L"解析json失败"},
        {"empty", "", kApiNotJson, L"解析json失败"},
    };
    CPelkClient client;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        JsonItemRef json;
        // The old text must be overwritten even when the reply has no message, otherwise an
        // earlier error would seem to belong to this reply.
        std::wstring error = L"stale";
        EXPECT_EQ(client.ParseResult(row.reply, json, error), row.code);
        EXPECT_EQ(error, row.error);
        // A refusal is valid JSON too, yet the document is handed out only for kApiOk.
        EXPECT_EQ(json.Get() != nullptr, row.code == kApiOk) << "the document only on success";
    }
}

TEST_F(PelkPostTest, EachReplyOfTheServiceGivesItsResult)
{
    // A reply accepted without a pelkcode is still kApiOk at this level. PostInvoicePrintData is
    // the one that treats the missing code as a failure.
    const struct {
        const char* note;
        FakePelkServer::Reply reply;
        ApiResult code;
        std::wstring error;
    } cases[] = {
        {"accepted with a code", FakePelkServer::Reply::Accepted, kApiOk, L""},
        {"refused", FakePelkServer::Reply::Refused, kApiCancelled, L"运单号重复"},
        {"accepted without a code", FakePelkServer::Reply::AcceptedWithoutPelkcode, kApiOk, L""},
        {"leading blanks", FakePelkServer::Reply::LeadingBlanks, kApiOk, L""},
        {"not JSON", FakePelkServer::Reply::NotJson, kApiNotJson, L"解析json失败"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_server.SetReply(row.reply);
        std::wstring error;
        EXPECT_EQ(Post(error), row.code);
        EXPECT_EQ(error, row.error);
        // The client keeps the same text that the error parameter receives, and it is empty again
        // after a success.
        EXPECT_EQ(m_client.LastErrorText(), row.error);
        // Fatal, because taking the last element of an empty list is undefined.
        ASSERT_FALSE(m_server.Requests().empty());
        const daxfake::PelkRequest sent = m_server.Requests().back();
        EXPECT_EQ(sent.fault, "") << sent.body;
        EXPECT_EQ(sent.contentType, "application/json;charset=UTF-8");
        EXPECT_EQ(sent.members.at("receiver_name"), "张三\"引号\"");
        EXPECT_EQ(sent.members.at("shop_session"), "SESSION-SECRET");
    }
}

TEST_F(PelkPostTest, ASilentServiceFailsAfterTheTransferTimeOut)
{
    m_server.SetReply(FakePelkServer::Reply::Silent);
    // The server takes the connection but never answers, so it is the shorter second limit of 800
    // ms that ends the post.
    g_HttpThreadPool->SetTimeouts(2000ms, 800ms);
    std::wstring error;
    const ApiResult code = Post(error);
    // Restored before the checks, since the pool is shared by the whole process.
    g_HttpThreadPool->SetTimeouts(xnet::HttpClient::kDefaultConnectTimeout,
                                  xnet::HttpClient::kDefaultTransferTimeout);
    EXPECT_NE(code, kApiOk);
    EXPECT_FALSE(error.empty());
}

TEST_F(PelkPostTest, WithoutTheAddressOrTheWordNothingIsSent)
{
    // The first pass sets neither value and expects the address error, which shows that the
    // address is checked before the word. The second pass sets only the address.
    for (const bool withUrl : {false, true}) {
        SCOPED_TRACE(withUrl ? "no word" : "no address");
        CPelkClient client;
        if (withUrl)
            client.SetUrl(m_server.Url());
        std::wstring error;
        PelkPrintDataRequest request = Filled();
        EXPECT_EQ(PostPelkPrintData(client, request, nullptr, error), kApiCancelled);
        EXPECT_EQ(error, withUrl ? kPelkNoWordText : kPelkNoUrlText);
        EXPECT_EQ(client.LastErrorText(), error);
    }
    EXPECT_TRUE(m_server.Requests().empty());
}

TEST_F(PelkPostTest, TheLogNeverShowsTheSessionTheSignOrTheReceiver)
{
    daxtest::LogCapture log;
    // Two paths write to the log: a refused reply, and below it a transfer that times out and logs
    // its request data. Both have to mask the private values.
    m_server.SetReply(FakePelkServer::Reply::Refused);
    std::wstring error;
    EXPECT_EQ(Post(error), kApiCancelled);
    m_server.SetReply(FakePelkServer::Reply::Silent);
    g_HttpThreadPool->SetTimeouts(2000ms, 500ms);
    Post(error);
    g_HttpThreadPool->SetTimeouts(xnet::HttpClient::kDefaultConnectTimeout,
                                  xnet::HttpClient::kDefaultTransferTimeout);
    const std::string all = log.All();
    EXPECT_NE(all.find("\"waybillcode\":\"YT0001\""), std::string::npos) << all;
    EXPECT_NE(all.find("\"shop_session\":\"******\""), std::string::npos) << all;
    EXPECT_NE(all.find("requestData:{"), std::string::npos) << "the failed transfer's line";
    // The sign depends on the time of the post, so it is read back from what the server received
    // in the first one.
    const std::string sign = m_server.Requests().front().members.at("sign");
    for (const std::string& secret :
         std::vector<std::string>{"SESSION-SECRET", "13800001111", "张三", sign})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
}

TEST(PelkPost, HttpsWithTheTestAuthorityIsVerifiedAndAccepted)
{
    // The certificate comes from a test authority, which the pool accepts only while its CA file
    // is set.
    FakePelkServer server(kWord, /*tls=*/true);
    CPelkClient client;
    client.SetUrl(server.Url());
    client.SetSignWord(kWord);
    PelkPrintDataRequest request = Filled();
    std::wstring error;
    g_HttpThreadPool->SetCaFile(daxfake::GetTestCertificates().caFile);
    const ApiResult verified = PostPelkPrintData(client, request, nullptr, error);
    // Has to come before the second post, which is expected to fail because the authority is no
    // longer known.
    g_HttpThreadPool->SetCaFile("");
    EXPECT_EQ(verified, kApiOk) << WideToUtf8A(error);
    EXPECT_NE(PostPelkPrintData(client, request, nullptr, error), kApiOk)
        << "the test authority is not trusted by the system store";
    // The second post fails while the connection is being verified, so its request never reaches
    // the server.
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(PelkSettings, AddressAndWordComeFromTheSettingsFile)
{
    const auto folder = daxtest::MakeTempDir("pelk-settings");
    const auto file = folder / "daxClient.ini";
    std::ofstream(file) << "[pelk]\nurl=https://partner.example:8099/pelk/postPelkPrintData\n"
                           "signword=QWERTYUIOP\n";
    CPelkClient client;
    LoadPelkSettings(client, file);
    EXPECT_EQ(client.GetUrl(0), "https://partner.example:8099/pelk/postPelkPrintData");
    EXPECT_EQ(client.SignWord(), "QWERTYUIOP");
    // The same client is used again on purpose: a missing file clears both values instead of
    // keeping those loaded before.
    LoadPelkSettings(client, folder / "missing.ini");
    EXPECT_EQ(client.GetUrl(0), "");
    EXPECT_EQ(client.SignWord(), "");
}
