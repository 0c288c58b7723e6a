#include "shipping/ScanInput.h"

#include "db/UserTradeDB.h"
#include "tests/db/DbTestSupport.h"
#include "tests/db/TradeDBTestSupport.h"

#include <gtest/gtest.h>
#include <mutex>

using namespace daxtest;

namespace {

class RecordingScanView : public IScanView {
public:
    void ShowStatus(const std::wstring& text) override { statuses.push_back(text); }
    void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
    void AddResultRow(const ScanResultRow& row) override { rows.push_back(row); }
    std::vector<std::wstring> statuses;
    std::vector<std::wstring> messages;
    std::vector<ScanResultRow> rows;
};

class ScanInputTest : public DatabaseFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and its tear-down last, so the database is opened and the
        // clock scope lives only while the base's own state is in place. A fatal failure here also
        // keeps the test body from running.
        DatabaseFolderTest::SetUp();
        ASSERT_EQ(m_db.Open(L"tbtrade", 1), 1);
        m_clock.emplace(120);
    }
    void TearDown() override
    {
        m_clock.reset();
        DatabaseFolderTest::TearDown();
    }
    // Derives the package fields from the id: id 7 gives package code P7, mobile 1387 and outer id
    // H7, so expected texts can be worked out from the number. Values are joined into the SQL as
    // they stand, so a waybill or partner code passed here must not hold an apostrophe.
    void AddPackage(int id, int dbflag, const std::string& waybill, const std::string& ex = "")
    {
        const std::string n = std::to_string(id);
        const std::string sql =
            "insert into packageinfo(id,dbflag,type,batch_id,packagecode,cp_code,waybill_code,"
            "receiver_name,receiver_mobile,buyer_messages,seller_memos,goods_num,"
            "sku_property_names,outer_iids,package_ex) values(" +
            n + "," + std::to_string(dbflag) + ",0,1,'P" + n + "','YTO','" + waybill + "','收件" +
            n + "','138" + n + "','留言','备注',3,'红色','H" + n + "','" + ex + "');";
        ASSERT_GE(m_db.ExecDML(sql), 0) << sql;
    }
    // Both lambdas capture the fixture, so the processor must not outlive the test. The action
    // reads m_actionOk at the moment of the call, which lets one processor succeed, fail and
    // succeed again within a test.
    CScanPackageProcessor Processor(ScanCodeKind kind)
    {
        return CScanPackageProcessor(
            m_view, kind, [this] { return static_cast<CSQLite3DBEx*>(&m_db); },
            [this](int id) {
                m_actions.push_back(id);
                return m_actionOk;
            });
    }

    CUserTradeDB m_db;
    RecordingScanView m_view;
    std::vector<int> m_actions;
    bool m_actionOk = true;
    std::optional<TradeClockScope> m_clock;
};

} // namespace

TEST_F(ScanInputTest, LiveNewestPackageFirstAndARemovedOneIsNeverActedOn)
{
    AddPackage(1, 0, "YT1");
    AddPackage(2, 0, "YT1"); // two live packages with one waybill: the newest
    AddPackage(3, 1, "YT1");
    AddPackage(4, 1, "YT4"); // only removed packages carry YT4
    AddPackage(5, 0, "YT5", "EX5");
    const struct {
        const char* note;
        ScanCodeKind kind;
        std::wstring code;
        ScanLookup::Status status;
        int id;
    } cases[] = {
        {"newest live one", ScanCodeKind::WaybillCode, L"YT1", ScanLookup::Status::Found, 2},
        {"removed only", ScanCodeKind::WaybillCode, L"YT4", ScanLookup::Status::RemovedOnly, 4},
        {"package number", ScanCodeKind::PackageCode, L"P5", ScanLookup::Status::Found, 5},
        {"partner code", ScanCodeKind::PackageEx, L"EX5", ScanLookup::Status::Found, 5},
        {"codes are exact", ScanCodeKind::WaybillCode, L"yt1", ScanLookup::Status::NotFound, 0},
        {"apostrophe", ScanCodeKind::WaybillCode, L"x' or '1'='1", ScanLookup::Status::NotFound, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        const ScanLookup lookup = FindScanPackage(m_db, c.kind, c.code);
        EXPECT_EQ(lookup.status, c.status);
        // An unmatched code must leave the package id at 0, so the id is compared in the not-found
        // cases too.
        EXPECT_EQ(lookup.package.id, c.id);
    }

    CScanPackageProcessor processor = Processor(ScanCodeKind::WaybillCode);
    // A removed package still gives a row, marked as an error, but the scan returns false and the
    // action is not reached.
    EXPECT_FALSE(processor.ProcessInput(L"YT4"));
    EXPECT_TRUE(m_actions.empty());
    ASSERT_EQ(m_view.rows.size(), 1u);
    EXPECT_EQ(m_view.rows[0].result, kScanRemovedText);
    EXPECT_TRUE(m_view.rows[0].error);
}

TEST_F(ScanInputTest, SubmitRuleAndTheLastProcessedText)
{
    AddPackage(1, 0, "YT1");
    AddPackage(2, 0, "YT2");
    CScanPackageProcessor processor = Processor(ScanCodeKind::WaybillCode);
    CScanSubmitRule rule;
    // Rule and processor are captured by reference, so what one scan leaves behind decides how the
    // next is treated.
    auto process = [&](const std::wstring& text) {
        ProcessScanItem(m_view, rule, text,
                        [&](const std::wstring& item) { return processor.ProcessInput(item); });
    };
    using S = CScanSubmitRule::Submit;
    EXPECT_EQ(rule.Check(L""), S::Empty);
    process(L"YT1");
    EXPECT_EQ(rule.Check(L"YT1"), S::Repeated);
    EXPECT_EQ(rule.Check(L"yt1"), S::Queue); // case counts
    process(L"NONE");                        // not found: no row, last text kept
    EXPECT_EQ(rule.Check(L"YT1"), S::Repeated);
    m_actionOk = false;
    process(L"YT2"); // a failed action can be scanned again at once
    EXPECT_EQ(rule.Check(L"YT2"), S::Queue);
    // The failed YT2 did not replace the remembered text, so YT1 is still the repeated one.
    EXPECT_EQ(rule.Check(L"YT1"), S::Repeated);
    m_actionOk = true;
    process(L"YT2");
    // Only the last successful text is blocked: once YT2 succeeds, YT1 may be queued again.
    EXPECT_EQ(rule.Check(L"YT1"), S::Queue);
    EXPECT_EQ(rule.LastProcessedText(), L"YT2");
    process(L"YT2"); // queued twice before the first was processed
    EXPECT_EQ(m_view.messages.back(), kScanRepeatedText);

    // One action for YT1, one for the failed YT2 and one for its retry. NONE and the final
    // repeated YT2 never get that far.
    EXPECT_EQ(m_actions, (std::vector<int>{1, 2, 2}));
    ASSERT_EQ(m_view.rows.size(), 3u);
    EXPECT_EQ(m_view.rows[0].task, 1);
    EXPECT_EQ(m_view.rows[1].task, 2); // the not-found scan took no number
    EXPECT_EQ(m_view.rows[1].result, L"出错");
    EXPECT_TRUE(m_view.rows[1].error);
    EXPECT_EQ(m_view.rows[2].result, L"成功");
    EXPECT_EQ(m_view.rows[2].waybillCode, L"YT2");
    EXPECT_EQ(m_view.rows[2].packageCode, L"P2");
    EXPECT_EQ(m_view.rows[2].receiverName, L"收件2");
    EXPECT_EQ(m_view.rows[2].receiverMobile, L"1382");
    EXPECT_EQ(m_view.rows[2].time, L"2023-11-15 06:15:20");
    EXPECT_EQ(m_view.messages[1], L"录入信息：NONE\r\n没有找到匹配的包裹信息");
    EXPECT_EQ(m_view.statuses.front(), L"开始处理录入信息:YT1");
    EXPECT_EQ(m_view.statuses[1], L"处理完成录入信息:YT1");
}

TEST_F(ScanInputTest, SummaryHasTenLines)
{
    AddPackage(7, 0, "YT7");
    const ScanLookup lookup = FindScanPackage(m_db, ScanCodeKind::PackageCode, L"P7");
    // Each of the ten lines, the last included, ends with CR LF, so the expected text ends with a
    // line break.
    EXPECT_EQ(
        BuildPackageSummary(L"P7", lookup.package),
        L"录入信息：P7\r\n包裹号：P7\r\n快递单号：YT7\r\n收件人：收件7\r\n收件人电话：1387\r\n"
        L"买家留言：留言\r\n卖家备注：备注\r\n商品数量：3\r\n商品属性：红色\r\n货号：H7\r\n");
    EXPECT_EQ(std::wstring(ScanPromptText(PackageScanKind(1))), L"");
    EXPECT_EQ(std::wstring(ScanPromptText(PackageScanKind(0))), L"包裹号:");
    EXPECT_EQ(std::wstring(ScanPromptText(ScanCodeKind::WaybillCode)), L"快递单号:");
}
