/*
 * Runs the waybill print job against a fake print component and a test database, then checks both
 * the JSON task that was sent and the rows that were marked. Packages are stored first, PrintRows
 * turns them into job rows, and Run builds one task, sends it through m_client and marks the
 * packages once the task is accepted. Fixed clocks make the task ID and the print time
 * predictable. Failures are provoked on either side: by the component's answers before acceptance,
 * and by a database trigger after it.
 */
#include "printing/CaiNiaoWaybillPrintJob.h"

#include "printing/MarkWaybillPrinted.h"
#include "printing/TBCaiNiaoPrinterManage.h"
#include "tests/printing/WaybillPrintFixture.h"

#include <regex>

using daxfake::FakePrintComponent;
using Kind = WaybillPrintOutcome::Kind;

namespace {

class CaiNiaoWaybillPrintJobTest : public daxtest::WaybillPrintTest {
protected:
    // The base fixture has to be set up first, because the connection uses its component. The URL
    // opener only collects addresses, so a preview opens no browser. The first clock supplies the
    // task ID and the second the print time.
    void SetUp() override
    {
        WaybillPrintTest::SetUp();
        ASSERT_EQ(m_client.Connect(m_component.Url().c_str()), 1);
        m_client.SetUrlOpener([this](std::string_view url) {
            m_opened.emplace_back(url);
            return true;
        });
        m_job.SetClocks([] { return std::wstring(L"20231115061320123"); },
                        [] { return std::wstring(L"2023-11-15 07:13:20"); });
    }
    // Walks the stored rows in the outer loop, so the result follows the stored order and not the
    // order of ids. An id without a stored row is left out silently, and value() throws if loading
    // failed.
    std::vector<CaiNiaoPrintRow> PrintRows(const std::vector<int>& ids)
    {
        std::vector<CaiNiaoPrintRow> rows;
        const auto stored = LoadCaiNiaoPackageRows(m_db, L"");
        for (const CaiNiaoPackageRow& row : stored.value())
            for (int id : ids)
                if (row.id == id)
                    rows.push_back({row.id, row.waybill_code, row.print_data,
                                    row.express_facesheet_templateid});
        return rows;
    }
    // Gives flag and time joined by a bar: "0|" for an unmarked package, "1|2023-11-15 07:13:20"
    // for a marked one. The package must exist, since the first row is read unchecked.
    std::string Marks(int id)
    {
        return Rows("select is_express_print,express_print_time from packageinfo where id=" +
                    std::to_string(id))[0];
    }
    int LogRows(int type = 2)
    {
        return m_db.execScalar(
            ("select count(*) from oper_log where opertype=" + std::to_string(type)).c_str());
    }

    CTBCaiNiaoPrinterManage m_client;
    // The callback uses m_client, which is declared before the job and so is built first and
    // destroyed last.
    CCaiNiaoWaybillPrintJob m_job{m_db, [this](Json::Value&& task, int preview) {
                                      return m_client.Print(std::move(task), preview);
                                  }};
    std::vector<std::string> m_opened;
};

TEST_F(CaiNiaoWaybillPrintJobTest, ThreePackagesXYYPrintAsOneTaskWithXsPrinterAndAddress)
{
    const int a = StorePackage(L"T1", daxtest::kTemplateX);
    const int b = StorePackage(L"T2", daxtest::kTemplateY);
    const int c = StorePackage(L"T3", daxtest::kTemplateY);
    const WaybillPrintOutcome outcome = m_job.Run(PrintRows({a, b, c}), false);
    EXPECT_EQ(outcome.kind, Kind::Printed);
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_EQ(outcome.printTime, L"2023-11-15 07:13:20");

    const std::vector<Json::Value> tasks = Tasks();
    ASSERT_EQ(tasks.size(), 1u);
    const Json::Value& task = tasks[0];
    // Pins the complete set of keys, so an extra or a missing member fails too. The names come
    // back sorted.
    EXPECT_EQ(task.getMemberNames(),
              (std::vector<std::string>{"documents", "firstDocumentNumber", "preview", "printer",
                                        "taskID", "totalDocumentCount"}));
    EXPECT_EQ(task["taskID"].asString(), "20231115061320123");
    // Compares with a JSON boolean because the callback's preview argument is an int; a number 0
    // in the task would not be equal.
    EXPECT_EQ(task["preview"], Json::Value(false));
    EXPECT_EQ(task["firstDocumentNumber"].asInt(), 1);
    EXPECT_EQ(task["totalDocumentCount"].asInt(), 3);
    EXPECT_EQ(task["printer"].asString(), "打印机X");
    ASSERT_EQ(task["documents"].size(), 3u);
    const char* codes[] = {"WT1", "WT2", "WT3"};
    for (Json::ArrayIndex i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Json::Value& document = task["documents"][i];
        EXPECT_EQ(document["documentID"].asString(), codes[i]);
        // The first row's template supplies the URL for all three documents, also for the two
        // stored with template Y.
        EXPECT_EQ(document["contents"][0]["templateURL"].asString(), "http://tpl/X");
        EXPECT_EQ(document["contents"][0]["data"]["waybillCode"].asString(), codes[i]);
        // X's goods text: marker and quantity of each of the two items.
        ASSERT_EQ(document["contents"].size(), 2u);
        EXPECT_EQ(document["contents"][1]["templateURL"].asString(),
                  "http://cloudprint.cainiao.com/template/standard/380362/1");
        EXPECT_EQ(document["contents"][1]["data"]["orvane_goodsinfo"].asString(), "(①|1|)(②|2|)");
    }
    // The print data went out as its own UTF-8 bytes (no code page on the way).
    EXPECT_NE(Frame(0).find("张三·\xF0\x9F\x98\x80"), std::string::npos);

    for (int id : {a, b, c})
        EXPECT_EQ(Marks(id), "1|2023-11-15 07:13:20");
    // Each of the three packages has two sub-orders, hence 6. Together with one log row per
    // package, a run writes 3 log rows per package.
    EXPECT_EQ(Rows("select count(*) from tradeorder where printexpress_flag=1 and "
                   "printexpress_time='2023-11-15 07:13:20'"),
              (std::vector<std::string>{"6"}));
    // One row per sub-order stamped with the print time, one per package.
    EXPECT_EQ(Rows("select count(*) from oper_log where opertype=2 and packageid='' and "
                   "created='2023-11-15 07:13:20'"),
              (std::vector<std::string>{"6"}));
    EXPECT_EQ(Rows("select group_concat(packageid) from oper_log where opertype=2 and "
                   "packageid<>'' and tid='' and oid=''"),
              (std::vector<std::string>{std::to_string(a) + "," + std::to_string(b) + "," +
                                        std::to_string(c)}));
}

// Template 99 does not load, so the first row keeps the URL from its own print data. The second
// row loads Y, which then also applies to the third row, although that one was stored with X.
TEST_F(CaiNiaoWaybillPrintJobTest, TheFirstRowWhoseTemplateLoadsDecidesRowsBeforeKeepTheirOwn)
{
    const int missing = StorePackage(L"T1", 99);
    const int y = StorePackage(L"T2", daxtest::kTemplateY);
    const int x = StorePackage(L"T3", daxtest::kTemplateX);
    ASSERT_EQ(m_job.Run(PrintRows({missing, y, x}), false).kind, Kind::Printed);
    const Json::Value task = Tasks().at(0);
    EXPECT_EQ(task["printer"].asString(), "打印机Y");
    const Json::Value& documents = task["documents"];
    EXPECT_EQ(documents[0]["contents"][0]["templateURL"].asString(), "http://own/WT1");
    EXPECT_EQ(documents[1]["contents"][0]["templateURL"].asString(), "http://tpl/Y");
    EXPECT_EQ(documents[2]["contents"][0]["templateURL"].asString(), "http://tpl/Y");
    // Before any template there are no goods bits: one item per sub-order, no parts.
    EXPECT_EQ(documents[0]["contents"][1]["data"]["orvane_goodsinfo"].asString(), "()()");
}

TEST_F(CaiNiaoWaybillPrintJobTest, NoTemplateLoadsAndAnEmptyPrinterNameLeavePrinterOut)
{
    ASSERT_GE(m_db.ExecDML("update custom_express_print_templates set printer_name='' where "
                           "id=12;"),
              0);
    // Two ways to the same result: 99 loads no template at all, while Y loads but has had its
    // printer name emptied above.
    for (int templateId : {99, daxtest::kTemplateY}) {
        SCOPED_TRACE(templateId);
        const int id = StorePackage(L"T" + std::to_wstring(templateId), templateId);
        ASSERT_EQ(m_job.Run(PrintRows({id}), false).kind, Kind::Printed);
        EXPECT_FALSE(Tasks().back().isMember("printer"));
    }
}

// Unreadable print data does not stop the task: that document goes out with a null first content,
// and the others are sent normally.
TEST_F(CaiNiaoWaybillPrintJobTest, BadPrintDataSendsNullAndEntitiesAreReplacedAmpLast)
{
    const int notBase64 = StorePackage(L"T1", daxtest::kTemplateX);
    const int notJson = StorePackage(L"T2", daxtest::kTemplateX);
    const int entities = StorePackage(L"T3", daxtest::kTemplateX);
    SetRawPrintData(notBase64, "%%%not base64%%%");
    // Becomes valid JSON only after the entities are replaced, since the quotes around x are
    // entities too. With &amp; handled last, &amp;quot; ends as the text &quot;. Handled first, it
    // would turn into a bare quote and break the string.
    const std::string text = "{\"a\":\"&lt;b&gt;&nbsp;&amp;quot;\",\"q\":&quot;x&quot;}";
    SetRawPrintData(notJson, WideToUtf8A(Base64EncodeToString("{not json", 9)));
    SetRawPrintData(entities, WideToUtf8A(Base64EncodeToString(text.data(), text.size())));
    ASSERT_EQ(m_job.Run(PrintRows({notBase64, notJson, entities}), false).kind, Kind::Printed);
    const Json::Value documents = Tasks().at(0)["documents"];
    EXPECT_TRUE(documents[0]["contents"][0].isNull());
    EXPECT_TRUE(documents[1]["contents"][0].isNull());
    EXPECT_EQ(documents[2]["contents"][0]["a"].asString(), "<b> &quot;");
    EXPECT_EQ(documents[2]["contents"][0]["q"].asString(), "x");
    EXPECT_EQ(documents[2]["contents"][0]["templateURL"].asString(), "http://tpl/X");
}

TEST_F(CaiNiaoWaybillPrintJobTest, GoodsTextOfTwoCharactersSendsNoCustomArea)
{
    // One sub-order without parts gives "()", two give "()()".
    CPackageInfo single = daxtest::MakePackage({L"T9"}, 1);
    const int two = StorePackage(L"T2", daxtest::kTemplateY);
    ASSERT_EQ(m_job.Run(PrintRows({two}), false).kind, Kind::Printed);
    EXPECT_EQ(Tasks().back()["documents"][0]["contents"].size(), 2u);
    EXPECT_EQ(BuildGoodsPrintText(single, 0, L",", {}, m_db), L"()");
    // Lowering oidcount to 1 shortens the goods text from "()()" to "()". Those two characters
    // count as empty, so the second content entry disappears.
    ASSERT_GE(
        m_db.ExecDML("update packageinfo set oidcount=1 where id=" + std::to_string(two) + ";"), 0);
    ASSERT_EQ(m_job.Run(PrintRows({two}), false).kind, Kind::Printed);
    EXPECT_EQ(Tasks().back()["documents"][0]["contents"].size(), 1u);
}

TEST_F(CaiNiaoWaybillPrintJobTest, APackageDeletedAfterLoadingPrintsWithoutGoodsText)
{
    const int id = StorePackage(L"T1", daxtest::kTemplateX);
    // Loaded before the delete on purpose: the job still holds the waybill data but finds no
    // package to build the goods text from.
    const std::vector<CaiNiaoPrintRow> rows = PrintRows({id});
    ASSERT_GE(m_db.ExecDML("delete from packageinfo where id=" + std::to_string(id) + ";"), 0);
    ASSERT_EQ(m_job.Run(rows, false).kind, Kind::Printed);
    EXPECT_EQ(Tasks().at(0)["documents"][0]["contents"].size(), 1u);
}

// Covers a refusal, a missing answer, a dropped connection and an unreachable component. In all
// four cases the package must stay unmarked and the log empty, so that it can be printed again.
TEST_F(CaiNiaoWaybillPrintJobTest, AnUnacceptedTaskMarksNothing)
{
    struct Case {
        const char* note;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"status failed", [&] { m_component.SetPrintAnswer("failed", ""); }},
        {"silence",
         [&] {
             // Shortens the wait for an answer that will not come, so the case ends quickly.
             m_client.SetReplyTimeout(std::chrono::milliseconds(300));
             m_component.Script(FakePrintComponent::Behaviour::kSilence);
         }},
        {"close mid-wait",
         [&] { m_component.Script(FakePrintComponent::Behaviour::kCloseSession); }},
        {"not running",
         [&] {
             m_client.Connect(
                 ("ws://127.0.0.1:" + std::to_string(daxfake::UnusedLoopbackPort())).c_str());
         }},
    };
    const int id = StorePackage(L"T1", daxtest::kTemplateX);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        c.arrange();
        const WaybillPrintOutcome outcome = m_job.Run(PrintRows({id}), false);
        EXPECT_EQ(outcome.kind, Kind::Failed);
        EXPECT_FALSE(outcome.Succeeded());
        EXPECT_EQ(Marks(id), "0|");
        EXPECT_EQ(LogRows(), 0);
        // Undoes the arranged failure, so the next case starts with a willing component and a live
        // connection.
        m_component.SetPrintAnswer("success", "");
        m_client.Connect(m_component.Url().c_str());
    }
}

TEST_F(CaiNiaoWaybillPrintJobTest, LateAndNonJsonFirstAnswersStillCount)
{
    const int id = StorePackage(L"T1", daxtest::kTemplateX);
    m_component.Script(FakePrintComponent::Behaviour::kNonJsonFirst);
    m_component.Script(FakePrintComponent::Behaviour::kLate, std::chrono::milliseconds(200));
    EXPECT_EQ(m_job.Run(PrintRows({id}), false).kind, Kind::Printed);
    EXPECT_EQ(m_job.Run(PrintRows({id}), false).kind, Kind::Printed);
    // Two runs of one package, each writing two sub-order rows and one package row.
    EXPECT_EQ(LogRows(), 2 * 3);
}

// A preview counts as success but is not a print: the flag, the time and the log stay untouched.
TEST_F(CaiNiaoWaybillPrintJobTest, PreviewSendsNoPrinterOpensThePageAndMarksNothing)
{
    const int a = StorePackage(L"T1", daxtest::kTemplateX);
    const int b = StorePackage(L"T2", daxtest::kTemplateX);
    m_component.SetPrintAnswer("success", "http://preview/1");
    m_job.SetPreview(true);
    const WaybillPrintOutcome outcome = m_job.Run(PrintRows({a, b}), false);
    EXPECT_EQ(outcome.kind, Kind::Previewed);
    EXPECT_TRUE(outcome.Succeeded());
    const Json::Value task = Tasks().at(0);
    EXPECT_EQ(task["preview"], Json::Value(true));
    EXPECT_FALSE(task.isMember("printer"));
    EXPECT_EQ(m_opened, (std::vector<std::string>{"http://preview/1"}));
    EXPECT_EQ(Marks(a), "0|");
    EXPECT_EQ(LogRows(), 0);
}

TEST_F(CaiNiaoWaybillPrintJobTest, AFailedMarkRollsBackItsPackageAndResumeRetriesWithoutPrinting)
{
    const int a = StorePackage(L"T1", daxtest::kTemplateX);
    const int b = StorePackage(L"T2", daxtest::kTemplateX);
    // The trigger hits only the log row that carries b's package id. RAISE(ABORT) undoes just that
    // one statement, so the sub-order rows written for b vanish only if the job rolls back the
    // whole package.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on oper_log when new.packageid='" +
                           std::to_string(b) + "' begin select raise(abort,'refused'); end;"),
              0);
    WaybillPrintOutcome outcome = m_job.Run(PrintRows({a, b}), false);
    EXPECT_EQ(outcome.kind, Kind::Printed);
    // One entry per row, in row order: the task was accepted for both, but only a could be marked.
    EXPECT_EQ(outcome.marked, (std::vector<bool>{true, false}));
    EXPECT_FALSE(outcome.Succeeded());
    EXPECT_EQ(Marks(b), "0|") << "the package's writes are rolled back";
    EXPECT_EQ(Rows("select count(*) from oper_log where opertype=2 and oid like 'T2-%'"),
              (std::vector<std::string>{"0"}));

    ASSERT_GE(m_db.ExecDML("drop trigger refuse;"), 0);
    // The second argument asks to resume. The same job object has to be used, because it knows
    // that the task was already accepted. Only b is marked now: 3 log rows from a's first pass
    // plus 3 for b make 6.
    outcome = m_job.Run(PrintRows({a, b}), true);
    EXPECT_FALSE(outcome.sent) << "resuming an accepted task prints nothing twice";
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_EQ(Tasks().size(), 1u);
    EXPECT_EQ(Marks(b), "1|2023-11-15 07:13:20");
    EXPECT_EQ(LogRows(), 2 * 3);

    // Reprint prints again and writes a second set of log rows.
    outcome = m_job.Run(PrintRows({a, b}), false);
    EXPECT_TRUE(outcome.sent);
    EXPECT_EQ(Tasks().size(), 2u);
    // The reprint adds 6 rows to the 6 already there.
    EXPECT_EQ(LogRows(), 4 * 3);
}

// An empty list is a success of its own kind, and nothing is sent to the component.
TEST_F(CaiNiaoWaybillPrintJobTest, NoRowsSucceedsAtOnce)
{
    const WaybillPrintOutcome outcome = m_job.Run({}, false);
    EXPECT_EQ(outcome.kind, Kind::Empty);
    EXPECT_TRUE(outcome.Succeeded());
    EXPECT_TRUE(Tasks().empty());
}

TEST_F(CaiNiaoWaybillPrintJobTest, RowsFollowTheFilterInIdOrderSkippingDeletedOnes)
{
    const int a = StorePackage(L"T1", daxtest::kTemplateX);
    const int b = StorePackage(L"T2", daxtest::kTemplateY);
    const int c = StorePackage(L"T3", daxtest::kTemplateY);
    ASSERT_GE(m_db.ExecDML("update packageinfo set dbflag=1 where id=" + std::to_string(b) + ";"),
              0);
    std::vector<int> ids;
    // The ids are listed in descending order on purpose, so the ascending result shows that the
    // order comes from the query. Package b matches the filter but is left out because its dbflag
    // is 1.
    const auto matched =
        LoadCaiNiaoPackageRows(m_db, L" id in(" + std::to_wstring(c) + L"," + std::to_wstring(b) +
                                         L"," + std::to_wstring(a) + L")");
    for (const CaiNiaoPackageRow& row : matched.value())
        ids.push_back(row.id);
    EXPECT_EQ(ids, (std::vector<int>{a, c}));
    const CaiNiaoPackageRow row =
        LoadCaiNiaoPackageRows(m_db, L"id=" + std::to_wstring(a)).value().at(0);
    EXPECT_EQ(row.waybill_code, L"WT1");
    EXPECT_EQ(row.packagecode, L"PCT1");
    EXPECT_EQ(row.express_facesheet_templateid, daxtest::kTemplateX);
    // Decoding must give back exactly the sample text in UTF-8.
    EXPECT_EQ(DecodeWaybillPrintData(row.print_data),
              WideToUtf8A(daxtest::SamplePrintData(L"WT1")));
}

} // namespace
