/*
 * Runs whole export jobs against a small trade database and checks the result code, the progress
 * calls and the file. SetUp stores two trades with one order line each and prepares a request; a
 * test then sets the keys and, where needed, other fields, and passes the request to RunCsvExport
 * with the row writer of its kind. The file is examined as UTF-16LE bytes, either by counting row
 * ends or by decoding it.
 */
#include "goods/CsvExportJob.h"

#include "common/TextConversion.h"
#include "tests/db/TradeDBFolderTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace daxtest {
namespace {

class CsvExportJobTest : public TradeDBFolderTest {
protected:
    void SetUp() override
    {
        TradeDBFolderTest::SetUp();
        ASSERT_GE(m_db.ExecDML(
                      "insert into trade(tid,seller_nick,status,dbflag) values"
                      "('T1','shop','WAIT_SELLER_SEND_GOODS',0),('T2','shop','TRADE_FINISHED',0);"
                      "insert into tradeorder(tid,oid,title,num) values"
                      "('T1','O1','裙',1),('T2','O2','衫',3);"),
                  0);
        m_request.path = m_root / "out.csv";
        m_request.headerNames = {L"订单号", L"状态"};
        m_request.fieldIds = {0, 30};
    }
    std::string File() const
    {
        std::ifstream in(m_request.path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    /// Rows of the file: CR LF pairs.
    size_t Rows() const
    {
        const std::string text = File();
        size_t rows = 0;
        // The pattern holds zero bytes, so its length 4 must be given. The header ends in LF
        // without CR and is therefore not counted.
        for (size_t at = text.find(std::string("\r\0\n\0", 4)); at != std::string::npos;
             at = text.find(std::string("\r\0\n\0", 4), at + 4))
            ++rows;
        return rows;
    }

    CsvExportRequest m_request;
    CStopEvent m_stop;
};

TEST_F(CsvExportJobTest, OneRowPerStoredKeyAndProgressPerKey)
{
    m_request.keys = {L"T2", L"gone", L"T1"};
    std::vector<size_t> steps;
    EXPECT_EQ(RunCsvExport(m_request, TradeRowWriter(m_db), m_stop,
                           [&](size_t done) { steps.push_back(done); }),
              CsvExportResult::Done);
    // The key without a trade writes no row but still reports its step, so three keys give steps
    // 1, 2, 3 and two rows.
    EXPECT_EQ(Rows(), 2u);
    EXPECT_EQ(steps, (std::vector<size_t>{1, 2, 3}));
}

TEST_F(CsvExportJobTest, OrderLinesByOid)
{
    m_request.keys = {L"O2"};
    m_request.fieldIds = {1, 4};
    EXPECT_EQ(RunCsvExport(m_request, OrderLineRowWriter(m_db), m_stop, {}), CsvExportResult::Done);
    // Nine UTF-16 units: "T2 with its TAB inside the quotes, the TAB after the cell, then "3". The
    // digits are written in hex because a digit right after \0 would be read as part of the octal
    // escape.
    EXPECT_NE(File().find(std::string("\"\0T\0\x32\0\t\0\"\0\t\0\"\0\x33\0\"\0", 18)),
              std::string::npos);
}

TEST_F(CsvExportJobTest, OrderLinesWithLongIdsAndSplitAttributes)
{
    ASSERT_GE(m_db.ExecDML("insert into tradeorder(tid,oid,title,num,sku_properties_name) values"
                           "('T3','1234567890123456789','连衣裙 \"夏\"',2,"
                           "'颜色分类:红色;款式:\"a\"\"b\"'),('T3','O4','x',1,'');"),
              0);
    m_request.headerNames = {L"子订单", L"商品标题", L"数量", L"颜色\\t尺码", L"x"};
    m_request.fieldIds = {0, 2, 4, 27, 99};
    m_request.keys = {L"1234567890123456789", L"O4"};
    ASSERT_EQ(RunCsvExport(m_request, OrderLineRowWriter(m_db), m_stop, {}), CsvExportResult::Done);
    const std::string bytes = File();
    std::u16string units;
    // Starts behind the two mark bytes and takes the low byte first. The casts to unsigned char
    // keep bytes from 0x80 up from being sign-extended into the high half.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
    // Field 27 becomes one cell per attribute and the unknown field 99 one empty cell. Row one
    // thus has six cells like the header; O4 has no attributes and ends after four.
    EXPECT_EQ(
        Utf16ToWide(units),
        L"子订单\t商品标题\t数量\t颜色\t尺码\tx\t\n"
        L"\"1234567890123456789\t\"\t\"连衣裙 \"\"夏\"\"\"\t\"2\"\t\"红色\"\t\"a\"\"b\"\t\"\"\t\r\n"
        L"\"O4\t\"\t\"x\"\t\"1\"\t\"\"\t\r\n");
}

TEST_F(CsvExportJobTest, StopAndFailures)
{
    m_request.keys = {L"T1", L"T2"};
    m_stop.Set();
    EXPECT_EQ(RunCsvExport(m_request, TradeRowWriter(m_db), m_stop, {}), CsvExportResult::Stopped);
    EXPECT_EQ(Rows(), 0u);
    m_request.path = m_root / "no" / "such" / "folder.csv";
    // The stop event is still set, yet the answer is CannotCreate: the file is opened before a
    // stop can end the run.
    EXPECT_EQ(RunCsvExport(m_request, TradeRowWriter(m_db), m_stop, {}),
              CsvExportResult::CannotCreate);
}

TEST_F(CsvExportJobTest, ExchangeSlipsRunOutBeforeTheKeys)
{
    m_request.keys = {L"", L"", L""};
    m_request.fieldIds = {0};
    ExchangeSlipValues slip;
    slip.orderNumbers = L"T1";
    EXPECT_EQ(RunCsvExport(m_request, ExchangeSlipRowWriter({slip, slip}), m_stop, {}),
              CsvExportResult::Done);
    EXPECT_EQ(Rows(), 2u);
}

} // namespace
} // namespace daxtest
