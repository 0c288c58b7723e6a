/*
 * Loads receiver files through LoadAddressFile and tests the order numbers on their own. Each line
 * of a file goes to the address parser behind the relay, and accepted records and log text arrive
 * in a sink that plays the window's part. The load returns the number of records taken, 0 if it
 * was stopped before the first, or -1 if there was nothing to read. The number tests replace the
 * process-wide clock and must put it back at their end, or later tests would run on frozen time.
 */
#include "shipping/AddressFileImport.h"

#include "common/TimeTexts.h"
#include "tests/net/PlatformCallTestSupport.h"
#include "tests/shipping/SupplementTestSupport.h"
#include "tests/support/TestData.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace daxtest {
namespace {

class RecordingImportSink : public IAddressImportSink {
public:
    // Takes ownership of the record. Returning false tells the loader that the window is gone:
    // with closeAfter at 1 the first record is stored, 1 < 1 fails and the load ends.
    bool AddRecord(std::unique_ptr<CImportAddressRecord> record) override
    {
        records.push_back(std::move(record));
        return records.size() < closeAfter;
    }
    void AppendLog(const std::wstring& text) override { log += text; }

    std::vector<std::unique_ptr<CImportAddressRecord>> records;
    std::wstring log;
    // The default is never reached, so a sink accepts all records unless a test lowers it.
    size_t closeAfter = SIZE_MAX;
};

class AddressFileImportTest : public PlatformCallTest {
protected:
    void SetUp() override
    {
        PlatformCallTest::SetUp();
        ServeAddressParser(m_relay);
        m_dir = MakeTempDir("address-import");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(m_dir);
        PlatformCallTest::TearDown();
    }
    int Load(const std::wstring& path)
    {
        return LoadAddressFile(path, m_sink, m_stop, {AddressParserOf(m_dax, m_list), &m_numbers});
    }

    std::filesystem::path m_dir;
    RecordingImportSink m_sink;
    // Stays set until Reset is called, so a test that loads again after a stop has to reset it
    // first.
    ManualResetEvent m_stop;
    CSupplementOrderNumbers m_numbers;
};

// The fields are name, mobile, telephone, province, city, district and address. The second
// receiver has no mobile number and the third line has no line end, two cases the loader must
// accept.
const std::wstring kThreeReceivers = L"张三|13800000001||浙江省|杭州市|西湖区|文三路1号\r\n"
                                     L"李四||0571-1234|浙江省|宁波市|海曙区|中山路2号\r\n"
                                     L"王五|13800000003||江苏省|南京市|玄武区|北京东路3号";

TEST_F(AddressFileImportTest, ThreeReceiversInEveryEncoding)
{
    const struct {
        FileEncoding encoding;
        const char* note;
    } cases[] = {{FileEncoding::Utf8, "UTF-8 without mark"},
                 {FileEncoding::Utf8Mark, "UTF-8 with mark"},
                 {FileEncoding::Utf16Le, "UTF-16 LE"},
                 {FileEncoding::Utf16Be, "UTF-16 BE"},
                 {FileEncoding::Gbk, "GBK"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        // The sink belongs to the fixture, so without a fresh one the records and log of the
        // previous encoding would add to this one's.
        m_sink = RecordingImportSink();
        const std::wstring path =
            WriteBytes(m_dir / "receivers.txt", EncodeText(kThreeReceivers, row.encoding));
        ASSERT_EQ(Load(path), 3);
        ASSERT_EQ(m_sink.records.size(), 3u);
        const CImportAddressRecord& first = *m_sink.records[0];
        EXPECT_EQ(first.waybill_code.GetValue(), L"待获取");
        EXPECT_EQ(first.receiver_name.GetValue(), L"张三");
        EXPECT_EQ(first.receiver_mobile.GetValue(), L"13800000001");
        EXPECT_EQ(first.receiver_state.GetValue(), L"浙江省");
        EXPECT_EQ(first.receiver_district.GetValue(), L"西湖区");
        // The CR before the line feed never reaches the stored address.
        EXPECT_EQ(first.receiver_address.GetValue(), L"文三路1号");
        EXPECT_EQ(first.import_state, CImportAddressRecord::kWaiting);
        // A telephone number without a mobile number is enough.
        EXPECT_EQ(m_sink.records[1]->receiver_mobile.GetValue(), L"");
        EXPECT_EQ(m_sink.records[1]->receiver_phone.GetValue(), L"0571-1234");
        // The last line has no line feed.
        EXPECT_EQ(m_sink.records[2]->receiver_address.GetValue(), L"北京东路3号");
        EXPECT_EQ(m_sink.log,
                  L"分析语句：张三|13800000001||浙江省|杭州市|西湖区|文三路1号   成功\r\n"
                  L"分析语句：李四||0571-1234|浙江省|宁波市|海曙区|中山路2号   成功\r\n"
                  L"分析语句：王五|13800000003||江苏省|南京市|玄武区|北京东路3号   成功\r\n");
    }
}

TEST_F(AddressFileImportTest, RejectedLinesAreLoggedAndSkipped)
{
    // In order: no name, no telephone, a line the parser fails on, a line too short to parse, and
    // a good one whose quotes must come through unchanged.
    const std::wstring text = L"|13800000001||浙江省|杭州市|西湖区|没有名字\n"
                              L"赵六|||浙江省|杭州市|西湖区|没有电话\n"
                              L"down for maintenance\n"
                              L"abc\n"
                              L"周七 O'Brien|13800000007||浙江省|杭州市|西湖区|文一路\"7\"号\n";
    ASSERT_EQ(Load(WriteBytes(m_dir / "mixed.txt", WideToUtf8A(text))), 1);
    ASSERT_EQ(m_sink.records.size(), 1u);
    EXPECT_EQ(m_sink.records[0]->receiver_name.GetValue(), L"周七 O'Brien");
    EXPECT_EQ(m_sink.records[0]->receiver_address.GetValue(), L"文一路\"7\"号");
    // The parser is asked once per line longer than three characters, even
    // after it failed for one.
    EXPECT_EQ(m_relay.CallCount(kAddressParse), 4);
    // Five lines went in but four are logged: "abc" is passed over without a call and without a
    // log entry.
    EXPECT_EQ(m_sink.log,
              L"分析语句：|13800000001||浙江省|杭州市|西湖区|没有名字   失败：缺少收件人姓名\r\n"
              L"分析语句：赵六|||浙江省|杭州市|西湖区|没有电话   失败：缺少手机或电话\r\n"
              L"分析语句：down for maintenance   失败：地址解析失败\r\n"
              L"分析语句：周七 O'Brien|13800000007||浙江省|杭州市|西湖区|文一路\"7\"号"
              L"   成功\r\n");
}

TEST_F(AddressFileImportTest, ARejectedLineNamesEveryMissingPart)
{
    // The missing parts are named in the fixed order name, telephone, address, joined by 、. An
    // absent address alone does not reject a line, as the 赵六 row with a mobile number shows. It is
    // named only when the name or the telephone is absent too.
    const struct {
        const wchar_t* line;
        const wchar_t* log;
    } cases[] = {
        {L"|13800000001||浙江省|杭州市|西湖区|文三路1号", L"   失败：缺少收件人姓名\r\n"},
        {L"赵六|||浙江省|杭州市|西湖区|文三路1号", L"   失败：缺少手机或电话\r\n"},
        {L"|||浙江省|杭州市|西湖区|文三路1号", L"   失败：缺少收件人姓名、手机或电话\r\n"},
        {L"赵六|||浙江省|杭州市|西湖区|", L"   失败：缺少手机或电话、收件地址\r\n"},
        {L"|||浙江省|杭州市|西湖区|", L"   失败：缺少收件人姓名、手机或电话、收件地址\r\n"},
        {L"赵六|13800000001||浙江省|杭州市|西湖区|", L"   成功\r\n"},
        {L"down again", L"   失败：地址解析失败\r\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(WideToUtf8A(row.line));
        m_sink = RecordingImportSink();
        Load(WriteBytes(m_dir / "one line.txt", WideToUtf8A(row.line)));
        EXPECT_EQ(m_sink.log, L"分析语句：" + std::wstring(row.line) + row.log);
    }
}

TEST_F(AddressFileImportTest, UnreadableOrEmptyFilesAndStops)
{
    // A path without a file and a file without bytes both give -1, which keeps them apart from the
    // 0 of a stopped load.
    EXPECT_EQ(Load((m_dir / "missing.txt").wstring()), -1);
    EXPECT_EQ(Load(WriteBytes(m_dir / "empty.txt", "")), -1);
    EXPECT_EQ(m_relay.CallCount(kAddressParse), 0);

    const std::wstring path = WriteBytes(m_dir / "three.txt", WideToUtf8A(kThreeReceivers));
    // Set before the load begins, so not even the first line is sent to the parser.
    m_stop.Set();
    EXPECT_EQ(Load(path), 0);
    EXPECT_EQ(m_relay.CallCount(kAddressParse), 0);

    // A stop during the load keeps what was read so far.
    m_stop.Reset();
    int parsed = 0;
    const AddressParseFn parse = [&](const std::wstring& line, DaxAddress& address,
                                     ManualResetEvent* cancel) {
        // The stop comes while the second line is being parsed. That line is still finished and
        // counted, and the third is never begun, hence 2 for both the result and the parser calls.
        if (++parsed == 2)
            m_stop.Set();
        return AddressParserOf(m_dax, m_list)(line, address, cancel);
    };
    EXPECT_EQ(LoadAddressFile(path, m_sink, m_stop, {parse, &m_numbers}), 2);
    EXPECT_EQ(parsed, 2);

    // The window closing ends the load at once.
    m_stop.Reset();
    m_sink = RecordingImportSink();
    m_sink.closeAfter = 1;
    // The sink refuses the first record, so it is not counted and its line is not logged.
    EXPECT_EQ(Load(path), 0);
    EXPECT_EQ(m_sink.log, L"");
}

// The clock stands still: every number of a run shares the time part.
std::chrono::system_clock::time_point FrozenClock()
{
    // These ten digits are the time part at the end of the numbers below.
    return std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
}

TEST(SupplementOrderNumbersTest, UniqueUnderAFrozenClock)
{
    SetClock(FrozenClock);
    std::vector<int> draws = {5, 5, 7, 9, 11, 12};
    size_t next = 0;
    // A fixed series of draws. at() throws past its end, so a draw more than expected fails the
    // test instead of passing unseen.
    CSupplementOrderNumbers numbers([&] { return draws.at(next++); },
                                    [](const std::wstring& no) { return no == L"91700000000"; });
    // The number is the random part followed by the seconds, without padding: 0 and 1700000000
    // give 01700000000.
    EXPECT_EQ(MakeSupplementOrderNo(0, 1700000000), L"01700000000");
    EXPECT_EQ(numbers.Next(), L"51700000000");
    // The second 5 was handed out already, 9 is stored.
    EXPECT_EQ(numbers.Next(), L"71700000000");
    EXPECT_EQ(numbers.Next(), L"111700000000");
    // A number the user typed is not handed out again.
    numbers.Reserve(L"121700000000");
    // The 12 left in the series and this one are both refused because of the reservation, so the 3
    // is the first draw that can be used.
    draws.push_back(12);
    draws.push_back(3);
    EXPECT_EQ(numbers.Next(), L"31700000000");
    SetClock(nullptr);
}

TEST(SupplementOrderNumbersTest, FullSecondMovesOnAndRandomPartsStayInRange)
{
    SetClock(FrozenClock);
    // A draw that never changes exhausts the second: the next one is used.
    CSupplementOrderNumbers stuck([] { return 42; });
    // 42 is free for the first number. For the second, each draw repeats a used number, so the
    // time part moves on by one second although the clock stands still.
    EXPECT_EQ(stuck.Next(), L"421700000000");
    EXPECT_EQ(stuck.Next(), L"421700000001");

    CSupplementOrderNumbers seeded;
    for (int i = 0; i < 2000; ++i) {
        const std::wstring number = seeded.Next();
        // The ending shows that 2000 numbers fit into one second without moving on to the next.
        ASSERT_TRUE(number.ends_with(L"1700000000")) << i;
        // Cutting off the ten digits of the time leaves the random part, which has one to five
        // digits.
        const int randomPart = std::stoi(number.substr(0, number.size() - 10));
        ASSERT_GE(randomPart, 0);
        ASSERT_LE(randomPart, 32766);
    }
    SetClock(nullptr);
}

} // namespace
} // namespace daxtest
