/*
 * Covers what the trade detail view reads: operation log rows and stored virtual numbers from a
 * real test database, and the decrypted buyer card through replaceable calls. The database tests
 * write rows first and then look them up by trade or sub-order. The card tests replace both
 * decryption calls with recorders, so they can check which path was chosen, what it was given and
 * whose error text comes back.
 */
#include "trades/TradeDetailData.h"

#include "net/DaxHttpClient.h"
#include "net/EndpointDecrypt.h"
#include "tests/db/TradeDBTestSupport.h"
#include "tests/trades/DetailSamples.h"
#include "trades/TradeDetailCalls.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::wstring>;

class TradeDetailDataTest : public daxtest::TradeDBTest {
protected:
    void AddLog(const std::string& tid, const std::string& oid, int type, const std::string& desc)
    {
        // One inserted row is expected. A failed assertion leaves only this helper, not the
        // calling test, which would then fail on its row checks.
        ASSERT_EQ(m_db.ExecDML("insert into oper_log(tid,oid,opertype,desc,created) values (" +
                               SqlQuote(tid) + "," + SqlQuote(oid) + "," + std::to_string(type) +
                               "," + SqlQuote(desc) + ",'2023-11-14 10:00:00');"),
                  1);
    }
    static std::vector<std::wstring> Descs(const std::vector<OperLogRow>& rows)
    {
        std::vector<std::wstring> descs;
        for (const OperLogRow& row : rows)
            descs.push_back(row.desc);
        return descs;
    }
};

// Keys with an apostrophe, T'1 and O'3, run through both writing and reading, so missing quoting
// on the reading side would break the query.
TEST_F(TradeDetailDataTest, LogRowsOfATradeOrASubOrderInTheOrderWritten)
{
    AddLog("T'1", "O1", 4, "ZT1");
    AddLog("T2", "O2", 7, "P2");
    AddLog("T'1", "O'3", 2, "打印");
    AddLog("T'1", "O1", 5, "ZT1");

    std::vector<OperLogRow> rows;
    ASSERT_TRUE(LoadOperLogRows(m_db, OperLogKey::Tid, L"T'1", rows));
    // The types were written as 4, 2, 5 and all rows share one time, so neither column explains
    // this order; it is the order of insertion. The row of T2 must be absent.
    EXPECT_EQ(Descs(rows), (std::vector<std::wstring>{L"ZT1", L"打印", L"ZT1"}));
    EXPECT_EQ(rows[1].created, L"2023-11-14 10:00:00");
    EXPECT_EQ(rows[1].tid, L"T'1");
    EXPECT_EQ(rows[1].oid, L"O'3");
    EXPECT_EQ(rows[1].opertype, 2);

    rows.clear();
    ASSERT_TRUE(LoadOperLogRows(m_db, OperLogKey::Oid, L"O1", rows));
    EXPECT_EQ(rows.size(), 2u);
    rows.clear();
    // Pasted unquoted between apostrophes, this key would make the condition true for all four
    // rows. Quoted, it matches none.
    ASSERT_TRUE(LoadOperLogRows(m_db, OperLogKey::Oid, L"O' or '1'='1", rows));
    EXPECT_TRUE(rows.empty()) << "the key is a literal, not SQL";
}

TEST_F(TradeDetailDataTest, ALogThatCannotBeReadIsLoggedNotThrown)
{
    // Removing the table makes the query itself fail, which must give false and a log line, unlike
    // a query that finds nothing and gives true.
    ASSERT_GE(m_db.ExecDML("drop table oper_log;"), 0);
    daxtest::LogCapture log;
    std::vector<OperLogRow> rows;
    EXPECT_FALSE(LoadOperLogRows(m_db, OperLogKey::Tid, L"T1", rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(log.Contains("operation log of trade cannot be read: 1000"));
}

TEST_F(TradeDetailDataTest, StoredVirtualNumberOfTheTradeAndBuyer)
{
    // Looked up before anything is stored, so the later hit can only come from the row written in
    // between.
    EXPECT_EQ(FindStoredVirtualNumber(m_db, L"3021", L"OAID-1"), std::nullopt);
    m_db.UpsertVirtualMobile(L"小店", L"3021", L"OAID-1", L"1005", L"170-1", 0,
                             L"2023-11-20 10:00:00");
    const auto number = FindStoredVirtualNumber(m_db, L"3021", L"OAID-1");
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(number->secretNo, L"170-1");
    EXPECT_EQ(number->scene, L"1005");
    EXPECT_EQ(number->expireTime, L"2023-11-20 10:00:00");
    // The same trade with another OAID finds nothing: both parts of the key must match.
    EXPECT_EQ(FindStoredVirtualNumber(m_db, L"3021", L"OAID-2"), std::nullopt);
}

// The card's two decryption paths, on calls that record what they got.
class BuyerCardDecryptTest : public ::testing::Test {
protected:
    // Both recorders read m_result when they are called, so a test can set it after construction
    // and make either path fail.
    BuyerCardDecryptTest()
    {
        m_calls.decryptByVendor = [this](const Texts& values, Texts& outputs, ManualResetEvent*) {
            m_paths.push_back("vendor");
            m_vendorInputs = values;
            outputs = {L"nick", L"name", L"address", L"mobile", L"phone"};
            return m_result;
        };
        m_calls.decryptByOaid = [this](const TradeRecord& trade, Texts& outputs,
                                       ManualResetEvent*) {
            // The size of the encrypted address goes into the entry, as in "oaid:6", which shows
            // that the trade's own data reached the call.
            m_paths.push_back("oaid:" + std::to_string(trade.encrypt_receiver_address.size()));
            outputs = {trade.buyer_nick, L"n", L"a", L"m", L"p"};
            return m_result;
        };
    }
    TradeDetailCalls m_calls;
    ApiResult m_result = kApiOk;
    std::vector<std::string> m_paths;
    Texts m_vendorInputs;
};

// The encrypted receiver name decides the path: the sample trade goes by OAID first, and filling
// in the name switches the same trade to the vendor.
TEST_F(BuyerCardDecryptTest, AnEncryptedNameGoesToTheVendorOtherwiseTheOaid)
{
    TradeWithOrders trade = daxtest::DetailTrade(1);
    BuyerCardAnswer answer = DecryptBuyerCard(trade.trade, m_calls, nullptr);
    EXPECT_EQ(answer.result, kApiOk);
    EXPECT_EQ(answer.values[0], L"买家甲") << "the OAID path returns the buyer nick first";
    EXPECT_EQ(m_paths, std::vector<std::string>{"oaid:6"});

    trade.trade.encrypt_receiver_name = L"~n~";
    trade.trade.encrypt_receiver_mobile = L"~m~";
    trade.trade.encrypt_receiver_phone = L"~p~";
    answer = DecryptBuyerCard(trade.trade, m_calls, nullptr);
    EXPECT_EQ(m_paths.back(), "vendor");
    // The order of the inputs matters, since the outputs are read by position. The third place,
    // where the address comes back, is given the OAID.
    EXPECT_EQ(m_vendorInputs, (Texts{L"AAopen1", L"~n~", L"OAID-1", L"~m~", L"~p~"}));
    EXPECT_EQ(answer.values[0], L"nick");
}

// Both error texts are set to different values before either call, so the answer shows which one
// was read. Taking the text of the wrong path would show an unrelated failure.
TEST_F(BuyerCardDecryptTest, AFailureCarriesTheErrorTextOfItsPath)
{
    m_result = kApiCancelled;
    g_EndpointDecryptError.Set(L"oaid failed");
    g_DecryptErrorText.Set(L"vendor failed");
    TradeWithOrders trade = daxtest::DetailTrade(1);
    EXPECT_EQ(DecryptBuyerCard(trade.trade, m_calls, nullptr).errorText, L"oaid failed");
    trade.trade.encrypt_receiver_name = L"~n~";
    EXPECT_EQ(DecryptBuyerCard(trade.trade, m_calls, nullptr).errorText, L"vendor failed");
    // These texts are global and would otherwise still be set when later tests of the same program
    // run.
    g_EndpointDecryptError.Set(L"");
    g_DecryptErrorText.Set(L"");
}

} // namespace
