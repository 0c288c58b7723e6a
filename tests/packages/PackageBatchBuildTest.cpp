#include "packages/PackageBatchBuild.h"

#include "common/Base64.h"
#include "packages/BuildPackageMarkup.h"
#include "tests/packages/PackageBuildFixture.h"
#include "tests/packages/RecordingBuildSink.h"
#include "tests/support/FixedClock.h"

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxtest::MakePackage;
using daxtest::RecordingBuildSink;

namespace {

class PackageBatchBuildTest : public daxtest::PackageBuildTest {
protected:
    void SetUp() override
    {
        PackageBuildTest::SetUp();
        m_run = std::make_unique<CPackageBatchBuild>(m_packages, m_db, m_context);
    }
    void AddPackages(int count)
    {
        for (int i = 0; i < count; ++i) {
            CPackageInfo& package =
                m_packages.AddTail(std::make_unique<CPackageInfo>(MakePackage({Tid(i)}, 1)));
            AddOrderRows(package);
        }
    }
    static std::wstring Tid(int i) { return L"T" + std::to_wstring(100 + i); }

    /// Opens and loads; the run is left ready to build.
    CPackageBatchBuild& Loaded(int templateId = daxtest::kTemplateId)
    {
        m_run->SetTemplate(templateId, L"一联<&>");
        m_run->Open();
        EXPECT_NE(m_run->LoadRows(m_sink, m_stop), PackageLoadOutcome::Stopped);
        return *m_run;
    }
    std::vector<std::string> ObjectIds()
    {
        std::vector<std::string> ids;
        for (const auto& call : m_relay.Calls())
            if (call.params.count("method") && call.params.at("method") == daxtest::kWaybillGet)
                ids.push_back(daxtest::RequestedObjectId(call));
        return ids;
    }
    /// Applications for these object ids fail with a platform error.
    void FailObjects(std::set<std::string> failing)
    {
        m_relay.Respond(daxtest::kWaybillGet, [failing](const daxfake::RelayCall& call) {
            const std::string id = daxtest::RequestedObjectId(call);
            if (failing.count(id))
                return RelayAnswer{FakePlatformRelay::ErrorAnswer(15, "余额不足<b>", "isv.balance",
                                                                  "余额不足<b>")};
            return RelayAnswer{daxtest::WaybillAnswer(daxtest::WaybillItem(id, "YT" + id))};
        });
    }

    CPackageInfoList m_packages;
    std::unique_ptr<CPackageBatchBuild> m_run; ///< made once the context is complete
    RecordingBuildSink m_sink;
    CStopEvent m_stop;
};

} // namespace

TEST_F(PackageBatchBuildTest, EverythingSucceedsAndTheBatchHoldsEveryPackage)
{
    AddPackages(3);
    Loaded();
    EXPECT_EQ(m_sink.outcome, PackageLoadOutcome::Loaded);
    EXPECT_EQ(m_sink.summaryMarkup, BuildSummaryMarkup({3, 3, 3}, L"一联<&>"));
    EXPECT_NE(m_sink.summaryMarkup.find(L"一联&lt;&amp;&gt;"), std::wstring::npos);
    EXPECT_EQ(m_relay.CallCount(daxtest::kReachableJudge), 3);

    EXPECT_TRUE(m_run->BuildBatch(m_sink, m_stop, L"波次'1\\"));
    EXPECT_EQ(m_sink.Captions(), (std::vector<std::wstring>{L"YT0", L"YT1", L"YT2"}));
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(m_run->GetSuccessCount(), 3);
    EXPECT_EQ(m_run->GetBatchIdText(), L"1");
    EXPECT_TRUE(m_sink.report.empty()) << "no report: the dialog closes with OK";
    EXPECT_EQ(Rows("select name,desc,oidcount,goodsnum,packagecount,expressname,"
                   "express_facesheet_templateid,express_facesheet_templatename from batchpackage"),
              (std::vector<std::string>{"波次'1\\||3|3|3|圆通|7|圆通<一联>"}));
    EXPECT_EQ(Rows("select batch_id,waybill_code,express_facesheet_templatename,cainiao_username "
                   "from packageinfo order by id"),
              (std::vector<std::string>{"1|YT0|圆通<一联>|店铺", "1|YT1|圆通<一联>|店铺",
                                        "1|YT2|圆通<一联>|店铺"}));
    const auto sent = Sent(daxtest::kWaybillGet);
    ASSERT_EQ(sent.size(), 3u);
    const std::string& request = sent[0].at("param_waybill_cloud_print_apply_new_request");
    EXPECT_NE(request.find("\"template_url\":\"http://tpl/1\""), std::string::npos);
    EXPECT_NE(request.find("\"province\":\"浙江省\""), std::string::npos)
        << "sender from the template";
}

TEST_F(PackageBatchBuildTest, SomeFailTheReportShowsTheStoredOnesAndTheBatchKeepsThem)
{
    AddPackages(3);
    FailObjects({"0"});
    Loaded();
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L""));
    EXPECT_EQ(m_sink.Captions(), (std::vector<std::wstring>{L"失败", L"YT1", L"YT2"}));
    EXPECT_TRUE(m_sink.rows[0].error);
    EXPECT_FALSE(m_sink.rows[0].preview.empty());
    EXPECT_FALSE(m_sink.rows[1].error);
    EXPECT_EQ(m_run->GetSuccessCount(), 2);
    const PackageTotals stored{2, 2, 2};
    EXPECT_EQ(m_sink.report, BuildResultReportMarkup(m_run->LastError(), true, stored, L"一联<&>"));
    EXPECT_EQ(m_sink.report.find(L"<b>"), std::wstring::npos) << "the platform's text is escaped";
    const auto batch = Rows("select code,name,desc,packagecount from batchpackage");
    ASSERT_EQ(batch.size(), 1u);
    const std::string code = batch[0].substr(0, batch[0].find('|'));
    EXPECT_EQ(code.size(), 17u);
    EXPECT_EQ(batch[0],
              code + "|" + code + "|" + WideToUtf8A(BuildSummaryMarkup(stored, L"一联<&>")) + "|2")
        << "an empty name stores the code; desc and counts are those of the stored packages";
    EXPECT_EQ(Count("packageinfo"), "2");
}

TEST_F(PackageBatchBuildTest, AllFailingRemovesTheBatchRow)
{
    AddPackages(2);
    FailObjects({"0", "1"});
    Loaded();
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    EXPECT_EQ(m_sink.Captions(), (std::vector<std::wstring>{L"失败", L"失败"}));
    EXPECT_EQ(m_run->GetSuccessCount(), 0);
    EXPECT_EQ(Count("batchpackage"), "0");
    EXPECT_EQ(m_run->GetBatchIdText(), L"1") << "the id text stays set";
    EXPECT_NE(m_sink.report.find(L"包裹数量：<Run Foreground='Blue'>0</Run>"), std::wstring::npos);
}

TEST_F(PackageBatchBuildTest, RefusedDeliveryIsSkippedWithoutAnObjectId)
{
    AddPackages(3);
    int judged = 0;
    m_relay.Respond(daxtest::kReachableJudge, [&judged](const daxfake::RelayCall&) {
        const bool refused = judged++ == 1;
        return RelayAnswer{daxtest::ReachableAnswer(!refused, "不可达")};
    });
    Loaded();
    EXPECT_EQ(m_sink.rows[1].waybill, L"物流停发");
    EXPECT_EQ(m_sink.rows[1].preview, L"不可达");
    EXPECT_EQ(m_packages[1].id, 0);
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    EXPECT_EQ(m_sink.Captions(), (std::vector<std::wstring>{L"YT0", L"物流停发", L"YT1"}));
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(m_run->GetSuccessCount(), 2);
    EXPECT_FALSE(m_sink.report.empty()) << "a skipped package ends with the report";
}

TEST_F(PackageBatchBuildTest, StopLeavesTheStoredPackagesWholeAndTheRestUntouched)
{
    AddPackages(4);
    Loaded();
    m_sink.onUpdate = [this](size_t row, const PackageRowState& state) {
        if (row == 1 && state.waybill != L"正在获取")
            m_stop.Set();
    };
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    EXPECT_EQ(m_sink.Captions(), (std::vector<std::wstring>{L"YT0", L"YT1", L"待获取", L"待获取"}));
    EXPECT_EQ(Rows("select waybill_code from packageinfo order by id"),
              (std::vector<std::string>{"YT0", "YT1"}));
    EXPECT_EQ(Count("package_oid"), "2");
    EXPECT_EQ(Rows("select count(*) from tradeorder where waybill_code is null"),
              (std::vector<std::string>{"2"}));
    EXPECT_TRUE(m_packages[2].packagecode.empty()) << "untouched";
    EXPECT_EQ(m_relay.CallCount(daxtest::kWaybillGet), 2);
    EXPECT_FALSE(Rows("select desc from batchpackage")[0].empty());
}

TEST_F(PackageBatchBuildTest, WithoutATemplateRowsLoadButNothingIsBuilt)
{
    AddPackages(2);
    m_run->SetTemplate(99, L"x");
    EXPECT_FALSE(m_run->Open());
    EXPECT_EQ(m_run->LastError(), kNoTemplateText);
    EXPECT_EQ(m_run->LoadRows(m_sink, m_stop), PackageLoadOutcome::LoadedWithoutTemplate);
    EXPECT_EQ(m_sink.rows.size(), 2u);
    EXPECT_EQ(m_relay.CallCount(daxtest::kReachableJudge), 0);
    EXPECT_EQ(m_run->ResultReportMarkup(),
              BuildResultReportMarkup(kNoTemplateText, false, m_run->Totals(), L"x"));
    EXPECT_NE(m_run->ResultReportMarkup().find(L"获取面单成功包裹信息为0"), std::wstring::npos);
}

TEST_F(PackageBatchBuildTest, StoppedLoadingAndARefusedBatchRow)
{
    AddPackages(3);
    m_stop.Set();
    m_run->SetTemplate(daxtest::kTemplateId, L"t");
    m_run->Open();
    EXPECT_EQ(m_run->LoadRows(m_sink, m_stop), PackageLoadOutcome::Stopped);
    EXPECT_TRUE(m_sink.rows.empty());
    m_stop.Reset();

    ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on batchpackage begin "
                           "select raise(abort,'no'); end;"),
              0);
    ASSERT_EQ(m_run->LoadRows(m_sink, m_stop), PackageLoadOutcome::Loaded);
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    EXPECT_EQ(m_run->LastError(), kBatchRowFailedText);
    EXPECT_NE(m_sink.report.find(L"获取面单成功包裹信息为0"), std::wstring::npos);
    EXPECT_EQ(m_relay.CallCount(daxtest::kWaybillGet), 0);
}

TEST_F(PackageBatchBuildTest, PackagesOfOneTradeInOneSecondGetDistinctCodes)
{
    daxtest::FixedClockScope clock;
    m_packages.AddTail(std::make_unique<CPackageInfo>(MakePackage({L"T1"})));
    m_packages.AddTail(std::make_unique<CPackageInfo>(MakePackage({L"T1"})));
    m_packages.AddTail(std::make_unique<CPackageInfo>(MakePackage({L"T2"})));
    Loaded();
    EXPECT_TRUE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    // The fixed clock's seconds end in 3689.
    EXPECT_EQ(m_packages[0].packagecode, L"T13689");
    EXPECT_EQ(m_packages[1].packagecode, L"T13690") << "the same second: the suffix is bumped";
    EXPECT_EQ(m_packages[2].packagecode, L"T23689");
    const auto sent = Sent(daxtest::kWaybillGet);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_NE(sent[1].at("param_waybill_cloud_print_apply_new_request").find("\"id\":\"T13690\""),
              std::string::npos)
        << "the request's package id";
}

TEST_F(PackageBatchBuildTest, AnswersWithoutTheRequestsWaybillFailOnlyTheirPackage)
{
    AddPackages(4);
    m_relay.Script(
        daxtest::kWaybillGet,
        {{daxtest::WaybillAnswer("")},
         {daxtest::WaybillAnswer(daxtest::WaybillItem("9", "FOREIGN"))},
         {daxtest::WaybillAnswer(daxtest::WaybillItem("7", "OTHER") + "," +
                                 daxtest::WaybillItem("2", "YT2"))},
         {daxtest::WaybillAnswer(daxtest::WaybillItem("3", "YT3", "{\\\"n\\\":\\\"😀\\\"}"))}});
    Loaded();
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    EXPECT_EQ(m_sink.Captions(), (std::vector<std::wstring>{L"失败", L"失败", L"YT2", L"YT3"}));
    EXPECT_EQ(Rows("select waybill_code,parent_waybill_code from packageinfo order by id"),
              (std::vector<std::string>{"YT2|PYT2", "YT3|PYT3"}));
    const std::string printData = Rows("select print_data from packageinfo where id=2")[0];
    EXPECT_EQ(Base64DecodeToBytes(printData), "{\"n\":\"😀\"}") << "kept beyond GBK";
    ASSERT_TRUE(WaitForCalls("dax.topapiuse.add", 1)) << "the usage is reported at the end";
}

TEST_F(PackageBatchBuildTest, ThePrintItemOrderComesFromItsTable)
{
    ASSERT_GE(m_db.ExecDML("insert into print_custom_content_order(id,printid) "
                           "values(2,16),(1,128),(3,32);"),
              0);
    m_run->SetTemplate(daxtest::kTemplateId, L"t");
    ASSERT_TRUE(m_run->Open());
    EXPECT_EQ(m_run->PrintItemOrder(), (std::vector<int>{128, 16, 32}));
    ASSERT_GE(m_db.ExecDML("drop table print_custom_content_order;"), 0);
    ASSERT_TRUE(m_run->Open());
    EXPECT_TRUE(m_run->PrintItemOrder().empty()) << "a failing query leaves the order empty";
}
