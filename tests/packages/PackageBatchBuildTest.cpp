/*
 * Drives a package batch build from start to finish against a scripted relay and a test database,
 * then compares four traces of the run: the rows and report shown to the sink, the tables written,
 * the calls the relay received and the run's own getters. A test first puts packages and their
 * order rows in place, then sets a template, opens the run, loads the rows and builds, because
 * each step relies on the one before. The first fixture answers waybill requests with fixed or
 * scripted replies. The second derives from it and puts a stateful waybill service behind the same
 * relay, so tests can follow a purchased number until it is stored, cancelled or kept for later.
 */
#include "packages/PackageBatchBuild.h"

#include "common/Base64.h"
#include "net/CloudPrintApplyJson.h"
#include "net/WaybillCalls.h"
#include "packages/BuildPackageMarkup.h"
#include "packages/UnstoredWaybills.h"
#include "packages/WaybillLedger.h"
#include "tests/fakes/FakeWaybillService.h"
#include "tests/packages/PackageBuildFixture.h"
#include "tests/packages/RecordingBuildSink.h"
#include "tests/support/FixedClock.h"

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxtest::MakePackage;
using daxtest::RecordingBuildSink;

namespace {

// Holds one package list, one run, one sink and one stop event per test. The helpers work on these
// shared members, so a test that needs a second independent run makes its own local ones.
class PackageBatchBuildTest : public daxtest::PackageBuildTest {
protected:
    void SetUp() override
    {
        PackageBuildTest::SetUp();
        // The run works on the fixture's list itself and not on a snapshot, which is why tests can
        // add packages after this point and still see them loaded and built.
        m_run = std::make_unique<CPackageBatchBuild>(m_packages, m_db, m_context);
    }
    void AddPackages(int count)
    {
        for (int i = 0; i < count; ++i) {
            // AddTail takes ownership and hands back the stored object, so the order rows below
            // are written for the very package the run will build.
            CPackageInfo& package =
                m_packages.AddTail(std::make_unique<CPackageInfo>(MakePackage({Tid(i)}, 1)));
            AddOrderRows(package);
        }
    }
    // Gives trade ids of equal length for small indexes: 0 becomes T100 and 3 becomes T103.
    // Package codes begin with this id, so T100 shows up again in the codes checked further down.
    static std::wstring Tid(int i) { return L"T" + std::to_wstring(100 + i); }

    /// Opens and loads; the run is left ready to build.
    CPackageBatchBuild& Loaded(int templateId = daxtest::kTemplateId)
    {
        // The template name carries markup characters on purpose, so every summary or report built
        // from it also exercises escaping.
        m_run->SetTemplate(templateId, L"一联<&>");
        m_run->Open();
        // Only a stopped load is ruled out here. Whether the load had a usable template is left to
        // the test, which can read the outcome from the sink.
        EXPECT_NE(m_run->LoadRows(m_sink, m_stop), PackageLoadOutcome::Stopped);
        return *m_run;
    }
    // Lists the object ids of the waybill requests in the order the relay received them, which
    // shows both which packages were asked for and how they were numbered.
    std::vector<std::string> ObjectIds()
    {
        std::vector<std::string> ids;
        // The relay records calls of every kind, and at() throws on a missing key, so the presence
        // of a method is tested before its value is compared.
        for (const auto& call : m_relay.Calls())
            if (call.params.count("method") && call.params.at("method") == daxtest::kWaybillGet)
                ids.push_back(daxtest::RequestedObjectId(call));
        return ids;
    }
    /// Applications for these object ids fail with a platform error.
    void FailObjects(std::set<std::string> failing)
    {
        // The set is captured by value because the handler stays with the relay after this
        // function has returned.
        m_relay.Respond(daxtest::kWaybillGet, [failing](const daxfake::RelayCall& call) {
            const std::string id = daxtest::RequestedObjectId(call);
            // With {"0"} as the failing set, object 0 gets the platform error while object 1 is
            // answered with number YT1.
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
    // Three packages of one trade each give the totals 3, 3, 3 that the summary and the batch row
    // are compared with.
    AddPackages(3);
    Loaded();
    EXPECT_EQ(m_sink.outcome, PackageLoadOutcome::Loaded);
    EXPECT_EQ(m_sink.summaryMarkup, BuildSummaryMarkup({3, 3, 3}, L"一联<&>"));
    // The line above builds its expected value with the same function as the code under test, so
    // this literal check is what proves that the name is escaped.
    EXPECT_NE(m_sink.summaryMarkup.find(L"一联&lt;&amp;&gt;"), std::wstring::npos);
    EXPECT_EQ(m_relay.CallCount(daxtest::kReachableJudge), 3);

    // The quote and the backslash in the batch name must reach the table unchanged; a name pasted
    // into SQL text without quoting would break the statement.
    EXPECT_TRUE(m_run->BuildBatch(m_sink, m_stop, L"波次'1\\"));
    EXPECT_EQ(m_sink.Captions(), (std::vector<std::wstring>{L"YT0", L"YT1", L"YT2"}));
    EXPECT_EQ(ObjectIds(), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(m_run->GetSuccessCount(), 3);
    EXPECT_EQ(m_run->GetBatchIdText(), L"1");
    EXPECT_TRUE(m_sink.report.empty()) << "no report: the dialog closes with OK";
    // The second column, desc, is empty here: a build that stores every package under a given name
    // writes no summary into it, unlike the partly failed build in the next test.
    EXPECT_EQ(Rows("select name,desc,oidcount,goodsnum,packagecount,expressname,"
                   "express_facesheet_templateid,express_facesheet_templatename from batchpackage"),
              (std::vector<std::string>{"波次'1\\||3|3|3|圆通|7|圆通<一联>"}));
    EXPECT_EQ(Rows("select batch_id,waybill_code,express_facesheet_templatename,cainiao_username "
                   "from packageinfo order by id"),
              (std::vector<std::string>{"1|YT0|圆通<一联>|店铺", "1|YT1|圆通<一联>|店铺",
                                        "1|YT2|圆通<一联>|店铺"}));
    const auto sent = Sent(daxtest::kWaybillGet);
    // A fatal check, since the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(sent.size(), 3u);
    const std::string& request = sent[0].at("param_waybill_cloud_print_apply_new_request");
    EXPECT_NE(request.find("\"template_url\":\"http://tpl/1\""), std::string::npos);
    EXPECT_NE(request.find("\"province\":\"浙江省\""), std::string::npos)
        << "sender from the template";
}

// Object 0 fails and objects 1 and 2 are stored. The build returns false as soon as one package is
// missing, yet what was stored stays and the totals shrink from 3 to 2.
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
    // These totals are used twice below, for the report and for the batch description, so both
    // must count stored packages and not loaded ones.
    const PackageTotals stored{2, 2, 2};
    EXPECT_EQ(m_sink.report, BuildResultReportMarkup(m_run->LastError(), true, stored, L"一联<&>"));
    EXPECT_EQ(m_sink.report.find(L"<b>"), std::wstring::npos) << "the platform's text is escaped";
    const auto batch = Rows("select code,name,desc,packagecount from batchpackage");
    ASSERT_EQ(batch.size(), 1u);
    // The generated code cannot be known in advance, so it is cut from the row up to the first
    // separator and then used to build the expected row.
    const std::string code = batch[0].substr(0, batch[0].find('|'));
    EXPECT_EQ(code.size(), 17u);
    EXPECT_EQ(batch[0],
              code + "|" + code + "|" + WideToUtf8A(BuildSummaryMarkup(stored, L"一联<&>")) + "|2")
        << "an empty name stores the code; desc and counts are those of the stored packages";
    EXPECT_EQ(Count("packageinfo"), "2");
}

// The batch row is written before any waybill is requested, so a build that stores nothing has to
// delete it again or an empty batch would remain.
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
        // The post-increment makes the counter 0, 1, 2 over the three packages, so only the second
        // one is refused.
        const bool refused = judged++ == 1;
        return RelayAnswer{daxtest::ReachableAnswer(!refused, "不可达")};
    });
    Loaded();
    EXPECT_EQ(m_sink.rows[1].waybill, L"物流停发");
    EXPECT_EQ(m_sink.rows[1].preview, L"不可达");
    // Still zero after loading: the refusal is known before the build starts and nothing has been
    // written for this package.
    EXPECT_EQ(m_packages[1].id, 0);
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    // Object ids number the requests actually sent, not the list positions. The third package is
    // therefore sent as object 1 and comes back as YT1, while the refused one uses up no id.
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
        // The first update of a row only says that its number is being fetched. Waiting for a
        // different text sets the stop once package 1 has its result, so the run must notice it
        // before package 2.
        if (row == 1 && state.waybill != L"正在获取")
            m_stop.Set();
    };
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    EXPECT_EQ(m_sink.Captions(), (std::vector<std::wstring>{L"YT0", L"YT1", L"待获取", L"待获取"}));
    EXPECT_EQ(Rows("select waybill_code from packageinfo order by id"),
              (std::vector<std::string>{"YT0", "YT1"}));
    EXPECT_EQ(Count("package_oid"), "2");
    // Four trades were added and two packages stored, so exactly two order rows must still be
    // without a number and open to a later build.
    EXPECT_EQ(Rows("select count(*) from tradeorder where waybill_code is null"),
              (std::vector<std::string>{"2"}));
    EXPECT_TRUE(m_packages[2].packagecode.empty()) << "untouched";
    EXPECT_EQ(m_relay.CallCount(daxtest::kWaybillGet), 2);
    // A stopped build still finishes its batch row: the description is filled in although packages
    // remain unbuilt.
    EXPECT_FALSE(Rows("select desc from batchpackage")[0].empty());
}

// A missing template is no reason to hide the packages. The rows load for display, but with no
// template to ship by, the relay is not even asked whether the addresses can be reached.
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
    // Set before loading begins, so the load must give up before it adds its first row.
    m_stop.Set();
    m_run->SetTemplate(daxtest::kTemplateId, L"t");
    m_run->Open();
    EXPECT_EQ(m_run->LoadRows(m_sink, m_stop), PackageLoadOutcome::Stopped);
    EXPECT_TRUE(m_sink.rows.empty());
    // The same opened run is loaded again after the reset, which shows that a stopped load leaves
    // it usable.
    m_stop.Reset();

    // The trigger aborts every insert into the batch table, the simplest way to make that one
    // statement fail while the rest of the database works.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on batchpackage begin "
                           "select raise(abort,'no'); end;"),
              0);
    ASSERT_EQ(m_run->LoadRows(m_sink, m_stop), PackageLoadOutcome::Loaded);
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    EXPECT_EQ(m_run->LastError(), kBatchRowFailedText);
    EXPECT_NE(m_sink.report.find(L"获取面单成功包裹信息为0"), std::wstring::npos);
    // The batch row comes first, so when it cannot be written no number is bought that would have
    // no batch to belong to.
    EXPECT_EQ(m_relay.CallCount(daxtest::kWaybillGet), 0);
}

TEST_F(PackageBatchBuildTest, PackagesOfOneTradeInOneSecondGetDistinctCodes)
{
    // Time stands still for the whole build, so all three packages fall into the same second and
    // the codes can be written out literally.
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
    // The answers are used in call order, one per package. Package 0 gets an empty list and
    // package 1 only a foreign id 9, so both fail; package 2 must pick its own id 2 from behind id
    // 7; package 3 gets print data with a character outside the basic plane.
    m_relay.Script(
        daxtest::kWaybillGet,
        {{daxtest::WaybillAnswer("")},
         {daxtest::WaybillAnswer(daxtest::WaybillItem("9", "FOREIGN"))},
         {daxtest::WaybillAnswer(daxtest::WaybillItem("7", "OTHER") + "," +
                                 daxtest::WaybillItem("2", "YT2"))},
         {daxtest::WaybillAnswer(daxtest::WaybillItem("3", "YT3", "{\\\"n\\\":\\\"😀\\\"}"))}});
    Loaded();
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    // A failed request does use up its object id: the third package is still sent as object 2, in
    // contrast to one refused before sending.
    EXPECT_EQ(m_sink.Captions(), (std::vector<std::wstring>{L"失败", L"失败", L"YT2", L"YT3"}));
    EXPECT_EQ(Rows("select waybill_code,parent_waybill_code from packageinfo order by id"),
              (std::vector<std::string>{"YT2|PYT2", "YT3|PYT3"}));
    // Row 2 is the package with YT3, because the two failed packages never took a row.
    const std::string printData = Rows("select print_data from packageinfo where id=2")[0];
    EXPECT_EQ(Base64DecodeToBytes(printData), "{\"n\":\"😀\"}") << "kept beyond GBK";
    // The call is waited for because it may arrive after BuildBatch has returned.
    ASSERT_TRUE(WaitForCalls("dax.topapiuse.add", 1)) << "the usage is reported at the end";
}

TEST_F(PackageBatchBuildTest, ThePrintItemOrderComesFromItsTable)
{
    // The rows go in out of order on purpose. Sorted by id, 1, 2, 3, they give 128, 16, 32, which
    // matches neither the insertion order nor the numeric order of the values.
    ASSERT_GE(m_db.ExecDML("insert into print_custom_content_order(id,printid) "
                           "values(2,16),(1,128),(3,32);"),
              0);
    m_run->SetTemplate(daxtest::kTemplateId, L"t");
    ASSERT_TRUE(m_run->Open());
    EXPECT_EQ(m_run->PrintItemOrder(), (std::vector<int>{128, 16, 32}));
    ASSERT_GE(m_db.ExecDML("drop table print_custom_content_order;"), 0);
    // Opening again rereads the table. The order from the first opening must not survive, and the
    // failing query must not make Open itself fail.
    ASSERT_TRUE(m_run->Open());
    EXPECT_TRUE(m_run->PrintItemOrder().empty()) << "a failing query leaves the order empty";
}

namespace {

/// The builder against a waybill service that keeps a ledger of its numbers.
class PackageBuildLedgerTest : public PackageBatchBuildTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the relay has to be ready before the service takes
        // over its waybill calls.
        PackageBatchBuildTest::SetUp();
        m_service.Serve(m_relay);
    }
    // Makes every insert into one table fail. The trigger has a fixed name, so it must be dropped
    // before a second one is created in the same test. A failed ASSERT leaves only this helper,
    // not the calling test.
    void RefuseRowsOf(const char* table)
    {
        ASSERT_GE(m_db.ExecDML(std::string("create trigger refuse before insert on ") + table +
                               " begin select raise(abort,'disk full'); end;"),
                  0);
    }
    /// A whole build of `count` new packages, trades from Tid(first).
    struct Round {
        bool succeeded = false;
        std::wstring lastError;
        RecordingBuildSink sink;
    };
    // Builds with a run and a list of its own, both gone on return; what a test needs afterwards
    // has to come from the returned round or from the database. Callers move first on between
    // rounds so that each works on fresh trades.
    std::unique_ptr<Round> BuildNew(int first, int count)
    {
        auto round = std::make_unique<Round>();
        CPackageInfoList packages;
        for (int i = first; i < first + count; ++i)
            AddOrderRows(packages.AddTail(std::make_unique<CPackageInfo>(MakePackage({Tid(i)}))));
        CPackageBatchBuild run(packages, m_db, m_context);
        run.SetTemplate(daxtest::kTemplateId, L"t");
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(run.Open());
        run.LoadRows(round->sink, m_stop);
        round->succeeded = run.BuildBatch(round->sink, m_stop, L"b");
        round->lastError = run.LastError();
        return round;
    }
    // Turns the set into a vector that compares with a literal list. The order is that of strings,
    // so YT10 would come before YT2.
    static std::vector<std::string> Sorted(const std::set<std::string>& numbers)
    {
        return {numbers.begin(), numbers.end()};
    }
    /// An application as a run sends it, for package code `code`.
    static std::wstring ApplicationJson(const std::wstring& code)
    {
        // Only the package id varies with the argument; it is the part by which the service
        // recognises an application it has already answered.
        CloudPrintApplyRequest request;
        request.cp_code = L"YTO";
        CloudPrintTradeOrderInfo order;
        order.object_id = L"0";
        order.package_info.id = code;
        request.trade_order_infos = {order};
        return BuildCloudPrintApplyJson(request, L"99");
    }

    daxfake::FakeWaybillService m_service;
};

} // namespace

// Once a number is bought but no package holds it, it must end up in one of two places: cancelled
// at the service, or in the table of uncancelled numbers for a later run. Each case checks both
// places, so a number can be neither lost nor listed twice.
TEST_F(PackageBuildLedgerTest, ANumberNoPackageHoldsIsCancelledAtOnceOrKeptUncancelled)
{
    struct Case {
        const char* note;
        // Null installs no trigger; the failure then comes from the answer itself.
        const char* refusedTable;   ///< a statement of the package's store fails
        std::string answerObjectId; ///< empty: the request's
        bool cancelRefused;
        std::vector<std::string> cancelled;
        std::vector<std::string> kept; ///< shop|number|company
        const wchar_t* reportText;
    };
    // The case that leaves a kept row stands last. That table is not emptied between cases, so a
    // case placed after it would start with the row still there.
    const Case cases[] = {
        {"the package row is refused",
         "packageinfo",
         "",
         false,
         {"YT1"},
         {},
         L"面单号YT1未能保存，已在平台取消"},
        {"a sub-order link is refused",
         "package_oid",
         "",
         false,
         {"YT1"},
         {},
         L"面单号YT1未能保存，已在平台取消"},
        {"the answer carries another object id",
         nullptr,
         "9",
         false,
         {"YT1"},
         {},
         L"面单号YT1未能保存，已在平台取消"},
        {"the service does not cancel",
         "packageinfo",
         "",
         true,
         {},
         {"店铺|YT1|YTO"},
         L"面单号YT1未能保存，取消失败"},
    };
    int first = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.note);
        daxfake::FakeWaybillService service; // numbers from YT1 again
        service.Serve(m_relay);
        service.AnswerObjectId(row.answerObjectId);
        service.RefuseCancels(row.cancelRefused);
        if (row.refusedTable)
            RefuseRowsOf(row.refusedTable);
        const auto round = BuildNew(first++, 1);
        // Dropped before the checks so that the next case starts without it, whichever table it
        // was on.
        ASSERT_GE(m_db.ExecDML("drop trigger if exists refuse;"), 0);
        EXPECT_FALSE(round->succeeded);
        // Also holds when only the sub-order link was refused: a package is stored with all its
        // rows or not at all.
        EXPECT_EQ(Count("packageinfo"), "0");
        EXPECT_EQ(Sorted(service.Cancelled()), row.cancelled);
        EXPECT_EQ(Rows("select seller_nick,waybill_code,cp_code from waybill_uncancelled"),
                  row.kept);
        if (!row.kept.empty()) {
            EXPECT_EQ(Rows("select length(created) from waybill_uncancelled"),
                      std::vector<std::string>{"19"});
        }
        EXPECT_NE(round->lastError.find(row.reportText), std::wstring::npos)
            << WideToUtf8A(round->lastError);
        EXPECT_NE(round->sink.report.find(row.reportText), std::wstring::npos)
            << "the seller is told";
        // A settled application may leave its row behind with the JSON emptied, so only rows that
        // still hold JSON count as open.
        EXPECT_EQ(Rows("select count(*) from waybill_application where apply_json<>''"),
                  std::vector<std::string>{"0"})
            << "nothing left for a later run to find";
    }
}

// Each case blanks one member of the answer and states the expected error, the numbers cancelled
// and the applications left open. Whatever is missing, the package must fail as a whole and leave
// its order rows free.
TEST_F(PackageBuildLedgerTest, AnAnswerWithoutNumberOrPrintDataBuildsNoPackage)
{
    int first = 0;
    for (const auto& row : daxtest::UnusableWaybillAnswerCases()) {
        SCOPED_TRACE(row.note);
        // An application left open by the previous case would be taken up by the next build and
        // would also spoil the count at the end of the loop.
        ASSERT_GE(m_db.ExecDML("delete from waybill_application;"), 0);
        daxfake::FakeWaybillService service; // numbers from YT1 again
        service.Serve(m_relay);
        service.AnswerEmpty(row.emptyMember);
        const auto round = BuildNew(first++, 1);
        EXPECT_FALSE(round->succeeded);
        ASSERT_EQ(round->sink.rows.size(), 1u);
        EXPECT_EQ(round->sink.Captions(), std::vector<std::wstring>{L"失败"});
        EXPECT_EQ(round->sink.rows[0].preview, row.error);
        EXPECT_EQ(round->lastError, row.error);
        EXPECT_EQ(Count("packageinfo"), "0");
        EXPECT_EQ(Count("package_oid"), "0");
        // Order rows that were never packaged hold NULL, and a comparison with NULL is not true in
        // SQL, so they are not counted here.
        EXPECT_EQ(Rows("select count(*) from tradeorder where package_id>0 or waybill_code<>''"),
                  std::vector<std::string>{"0"})
            << "its sub-orders are still to be packaged";
        EXPECT_EQ(Sorted(service.Cancelled()), row.cancelled);
        EXPECT_EQ(Count("waybill_uncancelled"), "0");
        EXPECT_EQ(Rows("select count(*) from waybill_application where apply_json<>''"),
                  std::vector<std::string>{row.applications});
    }
    // The notices go out behind the calls waited for: a stored package's
    // notice arriving shows that none went out for the trades above.
    m_service.Serve(m_relay);
    // Uses the first trade id the loop left free, with the fixture's service back on the relay
    // because those of the loop no longer exist.
    ASSERT_TRUE(BuildNew(first, 1)->succeeded);
    ASSERT_TRUE(WaitForCalls(daxtest::kQimenEvents, 1));
    for (const auto& sent : Sent(daxtest::kQimenEvents)) {
        EXPECT_EQ(sent.at("messages").find(WideToUtf8A(Tid(0))), std::string::npos);
        EXPECT_EQ(sent.at("messages").find(WideToUtf8A(Tid(1))), std::string::npos);
    }
}

TEST_F(PackageBuildLedgerTest, AnApplicationIsSavedBeforeItGoesOutAndDroppedWithItsPackage)
{
    // Looks into the database at the moment each request arrives. Were the application saved only
    // afterwards, a run killed while waiting would leave a bought number with no trace of it.
    AddPackages(2);
    std::vector<std::string> savedWhenAsked;
    m_relay.Respond(daxtest::kWaybillGet, [&](const daxfake::RelayCall& call) {
        // The relay answers on its own thread while the builder waits.
        const std::string id = daxtest::RequestedObjectId(call);
        const auto saved = Rows("select seller_nick,cp_code,packagecode,"
                                "instr(apply_json,'\"object_id\":\"" +
                                id + "\"')>0 from waybill_application");
        // A missing row is recorded as an empty string, so it appears as a mismatch below and does
        // not crash the relay's thread.
        savedWhenAsked.push_back(saved.empty() ? "" : saved.back());
        return RelayAnswer{daxtest::WaybillAnswer(daxtest::WaybillItem(id, "YT" + id))};
    });
    Loaded();
    EXPECT_TRUE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    // The trailing 1 is the result of the instr test: the saved JSON contains the same object id
    // as the request being answered.
    EXPECT_EQ(savedWhenAsked, (std::vector<std::string>{
                                  "店铺|YTO|" + WideToUtf8A(m_packages[0].packagecode) + "|1",
                                  "店铺|YTO|" + WideToUtf8A(m_packages[1].packagecode) + "|1"}));
    // Once the package row holds the number, the saved application has done its work, and its row
    // is deleted outright.
    EXPECT_EQ(Count("waybill_application"), "0");
    EXPECT_EQ(Count("packageinfo"), "2");
}

// The reverse of the test above: if the application cannot be written down first, buying the
// number would be untraceable, so each package fails before anything is sent.
TEST_F(PackageBuildLedgerTest, AnApplicationThatCannotBeSavedIsNeverSent)
{
    AddPackages(2);
    RefuseRowsOf("waybill_application");
    Loaded();
    EXPECT_FALSE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    EXPECT_EQ(m_relay.CallCount(daxtest::kWaybillGet), 0);
    EXPECT_TRUE(m_service.Issued().empty());
    EXPECT_EQ(m_sink.Captions(), (std::vector<std::wstring>{L"失败", L"失败"}));
    EXPECT_EQ(m_sink.rows[0].preview, kWaybillRequestNotSavedText);
}

TEST_F(PackageBuildLedgerTest, TheNextBuildCancelsWhatALostApplicationBought)
{
    // Three applications a killed run left: the service issued YT1 for the
    // first, refuses the second, and the third's account has no login now.
    const std::wstring lost = ApplicationJson(L"T9001234");
    CloudPrintApplyResponse answer;
    // Sends the application once outside any run, so the service has issued YT1 and no package
    // knows about it.
    ASSERT_EQ(ReapplyCloudPrintWaybills(daxtest::kShop, lost, answer, m_context), kApiOk);
    ASSERT_EQ(m_service.Issued().count("YT1"), 1u);
    ASSERT_GT(SaveWaybillApplication(m_db, {0, daxtest::kShop, L"YTO", L"T9001234", lost, L""}), 0);
    // The service refuses this empty JSON object. A refusal is an answer and proves that nothing
    // was bought, so the application counts as settled.
    ASSERT_GT(SaveWaybillApplication(m_db, {0, daxtest::kShop, L"YTO", L"T9011234", L"{}", L""}),
              0);
    ASSERT_GT(SaveWaybillApplication(m_db, {0, L"已删除的店铺", L"YTO", L"T9021234",
                                            ApplicationJson(L"T9021234"), L""}),
              0);

    const auto round = BuildNew(0, 1);
    EXPECT_TRUE(round->succeeded);
    // The saved JSON is sent again, the service recognises T9001234 and repeats YT1, and that
    // number can then be cancelled. The new package is a different code and gets the next number,
    // YT2.
    EXPECT_EQ(Sorted(m_service.Cancelled()), std::vector<std::string>{"YT1"});
    EXPECT_EQ(Rows("select packagecode from waybill_application where apply_json<>''"),
              std::vector<std::string>{"T9021234"})
        << "unanswered: found again by the run after";
    EXPECT_EQ(Rows("select waybill_code from packageinfo"), std::vector<std::string>{"YT2"});
    EXPECT_EQ(Count("waybill_uncancelled"), "0");
}

TEST_F(PackageBuildLedgerTest, AKeptNumberStaysUntilALaterCancellationOrAPackageUsesIt)
{
    CloudPrintApplyResponse answer;
    // Makes the service issue YT1, so the next number it gives out is YT2.
    ASSERT_EQ(ReapplyCloudPrintWaybills(daxtest::kShop, ApplicationJson(L"X1"), answer, m_context),
              kApiOk);
    ASSERT_TRUE(KeepUncancelledWaybill(m_db, {0, daxtest::kShop, L"YT1", L"YTO", L""}));
    // Keeping the same number a second time succeeds but adds no row.
    ASSERT_TRUE(KeepUncancelledWaybill(m_db, {0, daxtest::kShop, L"YT1", L"YTO", L""}));
    // A number the service will issue next, kept by a run that then lost it.
    ASSERT_TRUE(KeepUncancelledWaybill(m_db, {0, daxtest::kShop, L"YT2", L"YTO", L""}));
    // The gift site's numbers are not the service's to cancel.
    ASSERT_TRUE(KeepUncancelledWaybill(m_db, {0, kGiftSiteWaybillAccount, L"GW7", L"YTO", L""}));
    EXPECT_EQ(Count("waybill_uncancelled"), "3") << "one row per number";

    m_service.RefuseCancels(true);
    // A refused cancellation of old numbers does not hold up the build in hand.
    EXPECT_TRUE(BuildNew(0, 1)->succeeded);
    // The new package received the very number that was on the kept list. Its entry has to go, or
    // a later run would cancel a waybill that is in use.
    EXPECT_EQ(Rows("select waybill_code from packageinfo"), std::vector<std::string>{"YT2"});
    EXPECT_EQ(Rows("select waybill_code from waybill_uncancelled order by id"),
              (std::vector<std::string>{"YT1", "GW7"}))
        << "YT2 is used by the package; YT1 was refused and is still shown";

    m_service.RefuseCancels(false);
    // The service cancels again, so this round clears YT1. GW7 remains because it belongs to
    // another account, and no cancel call may name it.
    EXPECT_TRUE(BuildNew(1, 1)->succeeded);
    EXPECT_EQ(Sorted(m_service.Cancelled()), std::vector<std::string>{"YT1"});
    EXPECT_EQ(Rows("select seller_nick||'|'||waybill_code from waybill_uncancelled"),
              std::vector<std::string>{WideToUtf8A(kGiftSiteWaybillAccount) + "|GW7"});
    for (const auto& cancel : Sent("cainiao.waybill.ii.cancel"))
        EXPECT_NE(cancel.at("waybill_code"), "GW7");
}

// A gift-site number is found again by the order and request that bought
// it, so the order's next run does not buy a second one.
TEST_F(PackageBuildLedgerTest, AKeptGiftNumberIsFoundByItsOrderAndRequest)
{
    ASSERT_TRUE(KeepGiftSiteWaybill(m_db, L"YTO", L"GW1", L"1001", L"d1"));
    // An older version's gift row names no order; a service number of the
    // same shop name and order is not the gift site's.
    ASSERT_EQ(m_db.ExecDMLWide(L"insert into waybill_uncancelled(seller_nick,waybill_code,"
                               L"cp_code,created) values('礼品站','GW0','YTO','2024-03-05');"),
              1);
    // Shares order 1002 and digest d1 with a lookup below that must find nothing, which proves
    // that the account is part of the match.
    ASSERT_TRUE(
        KeepUncancelledWaybill(m_db, {0, daxtest::kShop, L"YT5", L"YTO", L"", L"1002", L"d1"}));
    using Match = KeptGiftWaybill::Match;
    // Order and digest are compared separately. Order 1001 with d1 is the same request; with d2 it
    // still returns GW1 but marks the request as changed, which leaves the decision to the caller.
    const struct {
        const char* note;
        std::wstring tids;
        std::wstring digest;
        Match match;
        std::wstring waybill;
    } cases[] = {
        {"same order, same request", L"1001", L"d1", Match::SameRequest, L"GW1"},
        {"same order, changed request", L"1001", L"d2", Match::OtherRequest, L"GW1"},
        {"another order", L"1002", L"d1", Match::None, L""},
        {"no order: the older row is no one's", L"", L"", Match::None, L""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        const KeptGiftWaybill kept = FindKeptGiftWaybill(m_db, row.tids, row.digest);
        EXPECT_EQ(kept.match, row.match);
        EXPECT_EQ(kept.waybillCode, row.waybill);
        EXPECT_EQ(kept.cpCode, row.waybill.empty() ? L"" : L"YTO");
    }
    const auto loaded = LoadUncancelledWaybills(m_db);
    ASSERT_EQ(loaded.size(), 3u);
    // Rows load in the order they were kept, so the older row is second, between GW1 and YT5.
    EXPECT_EQ(loaded[1].waybillCode, L"GW0");
    EXPECT_EQ(loaded[1].tids, L"") << "an older row reads as no order";

    ASSERT_GE(m_db.ExecDML("alter table waybill_uncancelled rename to gone;"), 0);
    // A lookup that fails has a result of its own, so it cannot be mistaken for an order with no
    // number kept.
    EXPECT_EQ(FindKeptGiftWaybill(m_db, L"1001", L"d1").match, Match::Unreadable);
}

TEST_F(PackageBuildLedgerTest, ACodeAnEarlierRunSentIsNotSentAgain)
{
    // The service answers a code it has seen with its old number: a package
    // built in the same second as one an earlier run sent must not share it.
    daxtest::FixedClockScope clock; // seconds ending in 3689
    ASSERT_GT(SaveWaybillApplication(m_db, {0, daxtest::kShop, L"YTO", L"T1003689", L"{}", L""}),
              0);
    ASSERT_TRUE(ForgetWaybillApplication(m_db, L"T1003689")); // settled, the code still known
    // Takes the next suffix as well, this time through a stored package. Both tables must be
    // searched: 3689 is known from the applications and 3690 from the packages, so trade T100 gets
    // 3691.
    ASSERT_GT(m_db.ExecInsert("insert into packageinfo(tid,packagecode,waybill_code) "
                              "values('T100','T1003690','OLD');"),
              0);
    AddPackages(1);
    Loaded();
    EXPECT_TRUE(m_run->BuildBatch(m_sink, m_stop, L"b"));
    EXPECT_EQ(m_packages[0].packagecode, L"T1003691");
}

TEST_F(PackageBatchBuildTest, AnIncompleteTemplateIsRefusedBeforeAnyWaybillIsAskedFor)
{
    // Each case empties some columns and expects the message to name exactly those. The name set
    // to a single space shows that blank text counts as missing.
    const struct {
        const char* blank; ///< columns emptied, as SQL assignments
        const wchar_t* error;
    } cases[] = {
        {"sender_mobile='',sender_name=' ',printer_name=''",
         L"电子面单模板配置不完整，缺少：手机号、姓名、打印机"},
        {"seller_nick=''", L"电子面单模板配置不完整，缺少：面单账号"},
        {"branch_name='',shipp_address_detail=''",
         L"电子面单模板配置不完整，缺少：服务网点、网点发货地址"},
    };
    AddPackages(2);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.blank);
        // At least one row must change; an update that matched nothing would leave the template
        // complete and the case would test nothing.
        ASSERT_GE(m_db.ExecDML(std::string("update custom_express_print_templates set ") +
                               row.blank + " where id=7;"),
                  1);
        // A new run for each case, so no template or error text carries over. The packages can be
        // shared because no case gets as far as building them.
        CPackageBatchBuild run(m_packages, m_db, m_context);
        RecordingBuildSink sink;
        run.SetTemplate(daxtest::kTemplateId, L"t");
        EXPECT_FALSE(run.Open());
        EXPECT_EQ(run.LastError(), row.error);
        EXPECT_NE(run.ResultReportMarkup().find(row.error), std::wstring::npos);
        EXPECT_EQ(run.LoadRows(sink, m_stop), PackageLoadOutcome::LoadedWithoutTemplate);
        // Called although Open failed: the build must refuse by itself and report the same reason,
        // not rely on the caller to stop.
        EXPECT_FALSE(run.BuildBatch(sink, m_stop, L"b"));
        EXPECT_NE(sink.report.find(row.error), std::wstring::npos);
        // The relay counts over the whole test, so zero here also covers the cases already done.
        EXPECT_EQ(m_relay.CallCount(daxtest::kReachableJudge), 0);
        EXPECT_EQ(m_relay.CallCount(daxtest::kWaybillGet), 0);
        EXPECT_EQ(Count("batchpackage"), "0");
        // Put back for the next row.
        ASSERT_GE(m_db.ExecDML("update custom_express_print_templates set seller_nick='店铺',"
                               "branch_name='西湖网点',shipp_address_detail='文三路1号',"
                               "sender_mobile='13800000000',sender_name='王五',"
                               "printer_name='打印机' where id=7;"),
                  1);
    }
}
