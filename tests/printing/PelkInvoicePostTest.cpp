/*
 * Follows one stored package from the database through PostInvoicePrintData to the fake service,
 * and the returned code back into the package_ex column. SetUp points the client at the server and
 * stores package 4, Post loads that package and sends it, and StoredCode reads what was kept. The
 * rule under test is that a code is handed to the caller only when it was both received and
 * stored.
 */
#include "printing/PelkInvoicePost.h"

#include "net/HttpClient.h"
#include "printing/PelkClient.h"
#include "tests/fakes/FakePelkServer.h"
#include "tests/printing/InvoiceNoteFixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using daxfake::FakePelkServer;

namespace {

constexpr const char* kWord = "SIGNWORD";

class PelkInvoicePostTest : public daxtest::InvoiceNoteTest {
protected:
    void SetUp() override
    {
        InvoiceNoteTest::SetUp();
        m_client.SetUrl(m_server.Url());
        m_client.SetSignWord(kWord);
        Store(4, 2);
    }
    // A package that cannot be loaded is recorded as a failure and gives false, so the pointer is
    // never followed when empty.
    bool Post(std::wstring& code, std::wstring& error)
    {
        const auto package = m_db.LoadPackage(L"4");
        EXPECT_TRUE(package);
        return package && PostInvoicePrintData(m_db, m_client, *package, nullptr, code, error);
    }
    // A null column and an empty one both read as empty text. The index relies on the package
    // stored in SetUp.
    std::string StoredCode() { return Rows("select ifnull(package_ex,'') from packageinfo")[0]; }

    FakePelkServer m_server{kWord};
    CPelkClient m_client;
};

} // namespace

TEST_F(PelkInvoicePostTest, AnAcceptedPostStoresTheCodeAndSendsThePackage)
{
    std::wstring code, error;
    ASSERT_TRUE(Post(code, error)) << WideToUtf8A(error);
    EXPECT_EQ(code, L"PKW4") << "pelkcode is found below data";
    EXPECT_EQ(StoredCode(), "PKW4");

    const auto requests = m_server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fault, "");
    // This text differs in spacing and case from the content type that PostPelkPrintData sends.
    EXPECT_EQ(requests[0].contentType, "application/json; charset=utf-8");
    // Timestamp and sign are left out of the 16 members because they change with the clock.
    const std::map<std::string, std::string> expected = {
        {"type", "TB"},
        {"waybillcode", "W4"},
        {"express", "YTO"},
        {"receiver_province", "浙江省"},
        {"receiver_city", "杭州市"},
        {"receiver_name", "张三 O'Neil"},
        {"receiver_mobile", "13800000001"},
        {"tid", "T4"},
        {"printdata", "{\"w\":1}"},
        {"printcustom", "{\"c\":2}"},
        {"printdata_sign", ""},
        {"template_url", ""},
        {"shop_session", ""},
        {"userid", "店铺"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(requests[0].members.at(key), value) << key;
}

TEST_F(PelkInvoicePostTest, AFailedPostKeepsNoCodeAndSaysWhy)
{
    // In the first case the service accepts the data but sends no code, which is a failure here
    // because there is nothing to print.
    const struct {
        const char* note;
        FakePelkServer::Reply reply;
        std::wstring error;
    } cases[] = {
        {"accepted without a code", FakePelkServer::Reply::AcceptedWithoutPelkcode,
         kPelkNoCodeText},
        {"refused with a message", FakePelkServer::Reply::Refused, L"运单号重复"},
        {"no JSON", FakePelkServer::Reply::NotJson, L"解析json失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        m_server.SetReply(c.reply);
        // Starts with old text to show that a failed post clears it.
        std::wstring code = L"stale", error;
        EXPECT_FALSE(Post(code, error));
        EXPECT_EQ(code, L"");
        EXPECT_EQ(error, c.error) << WideToUtf8A(error);
        EXPECT_EQ(StoredCode(), "");
    }

    m_server.SetReply(FakePelkServer::Reply::Silent);
    // Shortens the wait for a server that never answers. The defaults must be put back afterwards
    // because the pool is shared.
    g_HttpThreadPool->SetTimeouts(2000ms, 800ms);
    std::wstring code, error;
    EXPECT_FALSE(Post(code, error));
    g_HttpThreadPool->SetTimeouts(xnet::HttpClient::kDefaultConnectTimeout,
                                  xnet::HttpClient::kDefaultTransferTimeout);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(StoredCode(), "");
}

TEST_F(PelkInvoicePostTest, ACodeThatCannotBeKeptIsNotPrinted)
{
    const auto package = m_db.LoadPackage(L"4");
    ASSERT_TRUE(package);
    // The trigger aborts any update of package_ex, so the post itself succeeds and only the
    // storing of its code fails.
    ASSERT_GE(m_db.ExecDML("create trigger no_ex before update of package_ex on packageinfo "
                           "begin select raise(abort,'read only'); end;"),
              0);
    std::wstring code, error;
    EXPECT_FALSE(PostInvoicePrintData(m_db, m_client, *package, nullptr, code, error));
    EXPECT_EQ(code, L"");
    EXPECT_NE(error.find(L"read only"), std::wstring::npos) << WideToUtf8A(error);
    // One request went out, so the service had already been asked when storing failed, and the
    // post was not repeated.
    EXPECT_EQ(m_server.Requests().size(), 1u);
}
