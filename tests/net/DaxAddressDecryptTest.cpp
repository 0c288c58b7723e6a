/*
 * Runs the address parsing and batch decryption calls against a local fake server and checks what
 * is sent and how answers are turned into results. Each test scripts an answer for a method name,
 * makes the call through a real CDaxHttpClient and compares return code, output and error text.
 * Both calls need the main application's credentials from the list, so the fixture registers the
 * same key and secret on the server and in the list.
 */
#include "net/DaxAddress.h"
#include "net/DaxDecrypt.h"
#include "tests/fakes/FakeVendorServer.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

using daxfake::FakePlatformRelay;
using daxfake::FakeVendorServer;
using Texts = std::vector<std::wstring>;

namespace {

constexpr const char* kDecrypt = "dax.open.decrypt.batch";

class DaxServiceCallTest : public ::testing::Test {
protected:
    // Only the third application, main, is filled; the two empty ones are left out of the list.
    // The client gets both server addresses, and the requests in these tests are looked up on the
    // first.
    DaxServiceCallTest()
    {
        m_server.AddApp("main-key", "main-secret");
        m_list.BuildAppCredentialList({{}, {}, {L"main-key", L"main-secret", L""}});
        m_client.SetServerUrls(m_server.FirstUrl(), m_server.SecondUrl());
    }

    FakeVendorServer m_server;
    CCredentialList m_list;
    CDaxHttpClient m_client;
};

} // namespace

// A field holding the text "null" and a field holding a JSON null must both end up empty instead
// of showing "null" as an address part.
TEST_F(DaxServiceCallTest, AddressFieldsWithNullTextsEmptied)
{
    m_server.First().Script(
        "dax.address.parse",
        {{R"({"address_parse_response":{"content":{"name":"张三","phone":"null","mobile":"null",
            "province":"浙江省","city":"杭州市","area":"西湖区","detail":"文三路 1 号",
            "type":null}}})"}});
    DaxAddress address;
    ASSERT_EQ(ParseAddressByDax(L"张三 浙江省杭州市西湖区文三路 1 号", address, m_client, m_list),
              0);
    EXPECT_EQ(address.name, L"张三");
    EXPECT_EQ(address.phone, L"");
    EXPECT_EQ(address.mobile, L"");
    EXPECT_EQ(address.province, L"浙江省");
    EXPECT_EQ(address.city, L"杭州市");
    EXPECT_EQ(address.area, L"西湖区");
    EXPECT_EQ(address.detail, L"文三路 1 号");
    EXPECT_EQ(address.type, L"") << "a JSON null prints as \"null\" too";
    EXPECT_EQ(m_server.First().Calls().at(0).params.at("context"),
              "张三 浙江省杭州市西湖区文三路 1 号");
}

// An answer without content still returns 0 and leaves the address as it was, so 0 alone does not
// mean that fields were filled. An error answer returns -1 and sets g_DaxErrorText.
TEST_F(DaxServiceCallTest, AddressAnswerWithoutContentOrWithAnError)
{
    m_server.First().Script("dax.address.parse",
                            {{R"({"address_parse_response":{"result":"none"}})"},
                             {FakePlatformRelay::ErrorAnswer(41, "unparsable")}});
    DaxAddress address;
    address.city = L"kept";
    EXPECT_EQ(ParseAddressByDax(L"x", address, m_client, m_list), 0);
    EXPECT_EQ(address.city, L"kept");
    EXPECT_EQ(ParseAddressByDax(L"x", address, m_client, m_list), -1);
    EXPECT_EQ(g_DaxErrorText.Get(), L"(41)unparsable()");
    // Without an application entry the call fails before sending, which is why the server still
    // counts just the two earlier calls.
    CCredentialList noApp;
    EXPECT_EQ(ParseAddressByDax(L"x", address, m_client, noApp), -1);
    EXPECT_EQ(m_server.First().Calls().size(), 2u);
}

// The position in the input list is sent as object_id, so an answer can be matched to its value
// whatever its order. The expected text ends with a line feed.
TEST_F(DaxServiceCallTest, DecryptRequestListsTheValuesByIndex)
{
    Texts results;
    ASSERT_EQ(DecryptDataListByDax({L"~enc0~", L"~enc1~"}, results, m_client, m_list), kApiOk);
    // The result list is sized to the input even though the default answer names no value.
    EXPECT_EQ(results, (Texts{L"", L""})) << "values the answer does not mention stay empty";
    const auto call = m_server.First().Calls().at(0);
    EXPECT_TRUE(call.signatureValid);
    EXPECT_EQ(call.params.at("data_list"),
              R"([{"data_type":0,"encrypted_data":"~enc0~","object_id":"0"},)"
              R"({"data_type":0,"encrypted_data":"~enc1~","object_id":"1"}])"
              "\n");
}

// Results are placed by object_id, given as text or number. An index outside the list stops the
// call with kApiCancelled, but results stored before it remain.
TEST_F(DaxServiceCallTest, DecryptAnswers)
{
    // Distinct encrypted texts make it visible which input was put back: with error code 15 on
    // index 1 the result there is "~b~", while index 2, not mentioned, stays empty.
    const Texts values = {L"~a~", L"~b~", L"~c~"};
    const struct {
        const char* note;
        std::string answer;
        ApiResult code;
        Texts results;
    } cases[] = {
        {"every value decrypted, out of order",
         R"({"open_decrypt_batch_response":{"data_decrypt_list":[
             {"object_id":"2","error_code":"0","decrypted_data":"丙"},
             {"object_id":"0","decrypted_data":"甲"},
             {"object_id":1,"error_code":0,"decrypted_data":"乙"}]}})",
         kApiOk,
         {L"甲", L"乙", L"丙"}},
        {"an error code keeps that value encrypted",
         R"({"open_decrypt_batch_response":{"data_decrypt_list":[{"object_id":"0","decrypted_data":"甲"},
             {"object_id":"1","error_code":"15","decrypted_data":""}]}})",
         kApiOk,
         {L"甲", L"~b~", L""}},
        {"an object id past the list ends the call; earlier results stay",
         R"({"open_decrypt_batch_response":{"data_decrypt_list":[{"object_id":"0","decrypted_data":"甲"},
             {"object_id":"3","decrypted_data":"X"},{"object_id":"1","decrypted_data":"乙"}]}})",
         kApiCancelled,
         {L"甲", L"", L""}},
        {"a negative object id ends the call",
         R"({"open_decrypt_batch_response":{"data_decrypt_list":[{"object_id":"-1","decrypted_data":"X"}]}})",
         kApiCancelled,
         {L"", L"", L""}},
        {"no list in the answer",
         R"({"open_decrypt_batch_response":{"total":0}})",
         kApiOk,
         {L"", L"", L""}},
        {"error envelope",
         FakePlatformRelay::ErrorAnswer(50, "denied"),
         kApiCancelled,
         {L"", L"", L""}},
        {"not JSON", "gateway timeout", kApiCancelled, {L"", L"", L""}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_server.First().Script(kDecrypt, {{row.answer}});
        // A leftover element checks that old contents are discarded, even when the call fails.
        Texts results = {L"stale"};
        EXPECT_EQ(DecryptDataListByDax(values, results, m_client, m_list), row.code);
        EXPECT_EQ(results, row.results);
    }
    // Depends on the row order: the text comes from the last row, whose answer is not JSON.
    EXPECT_EQ(g_DecryptErrorText.Get(), L"解析json失败");
}
