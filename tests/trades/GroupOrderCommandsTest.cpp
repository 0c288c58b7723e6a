/*
 * Plays the command chains of the grouped order list with ScriptedCommands in place of the
 * dialogs, the list and the database, and compares the steps it wrote down with the expected ones.
 * The defaults let everything succeed, so a test sets just the answers that differ. Comparing
 * whole traces also catches a step too many or out of order. Further tests cover the tables from
 * ids to actions and the collecting of ticked trades from a grid.
 */
#include "trades/GroupOrderCommands.h"

#include "platform/SystemSettings.h"
#include "tests/support/TestData.h"
#include "tests/trades/GroupOrderGridFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using daxtest::GroupRow;
using Trace = std::vector<std::wstring>;

// Dialogs and list that answer as told and write down every step.
class ScriptedCommands : public IGroupOrderDialogs, public IGroupOrderListSide {
public:
    bool chooserOk = true;
    bool templateLoads = true;
    // The number of packages either collector adds; 0 plays a list with nothing ticked.
    int collected = 2;
    // A successful build of two waybills in batch 7. The batch id is text, and it ends up in
    // filters and in a statement.
    PackageBuildOutcome built{true, 2, L"7"};
    bool printOk = true;
    bool answerPrint = true;
    bool answerConsign = true;
    bool exchangeBuilt = true;
    Trace trace;

    // The id is set even when the answer is a cancel, so a chain that ignored the answer would go
    // on with 5 and show it in the trace.
    bool RunExpressTemplateChooser(int& templateId) override
    {
        trace.push_back(L"choose");
        templateId = 5;
        return chooserOk;
    }
    bool LoadExpressTemplateName(int templateId, std::wstring& templateName) override
    {
        trace.push_back(L"load " + std::to_wstring(templateId));
        templateName = L"圆通";
        return templateLoads;
    }
    // The entry proves that earlier results reached the builder: "build 2 5 圆通" means two
    // collected packages, the chosen template 5 and the loaded name.
    PackageBuildOutcome RunPackageBuilder(CPackageInfoList& packages, int templateId,
                                          const std::wstring& templateName) override
    {
        trace.push_back(L"build " + std::to_wstring(packages.GetCount()) + L" " +
                        std::to_wstring(templateId) + L" " + templateName);
        return built;
    }
    // The filter brings its own leading blank, so the entry reads "print batch_id=7".
    bool RunWaybillPrint(const std::wstring& filter) override
    {
        trace.push_back(L"print" + filter);
        return printOk;
    }
    void RunConsignment(const std::wstring& filter) override
    {
        trace.push_back(L"consign" + filter);
    }
    // The statement is its own entry, which checks its text and its place between print and
    // consignment at once.
    void ExecTradeStatement(const std::wstring& sql) override { trace.push_back(sql); }
    // Fixed, so that kStamp can hold the complete statement, and left out of the trace.
    std::wstring PlatformNow() override { return L"2024-01-02 03:04:05"; }
    bool RunExchangeTemplateChooser(ExchangeTemplateChoice& choice) override
    {
        trace.push_back(L"choose exchange");
        choice = {9, L"中通", L"100"};
        return chooserOk;
    }
    bool RunExchangeBuilder(CPackageInfoList& packages,
                            const ExchangeTemplateChoice& choice) override
    {
        trace.push_back(L"build exchange " + std::to_wstring(packages.GetCount()) + L" " +
                        choice.name + L" " + choice.startNumber);
        return exchangeBuilt;
    }
    void RunExchangeExport() override { trace.push_back(L"export exchange"); }
    void RunExchangePrint(int templateId) override
    {
        trace.push_back(L"print exchange " + std::to_wstring(templateId));
    }
    void RunExpressTemplateManager() override { trace.push_back(L"manager"); }
    // templateLoads answers here too: false leads to the same message as a template name that
    // cannot be loaded.
    bool RunDeliveryExpressCheck(int templateId, std::vector<std::wstring> tids) override
    {
        std::wstring line = L"check " + std::to_wstring(templateId);
        for (const std::wstring& tid : tids)
            line += L" " + tid;
        trace.push_back(line);
        return templateLoads;
    }
    // A question other than the one about printing is taken for the one about consignment, and the
    // expectation fails if it is neither.
    bool AskYesNo(const std::wstring& question) override
    {
        if (question == kPrintAfterBuildQuestion) {
            trace.push_back(L"ask print");
            return answerPrint;
        }
        trace.push_back(L"ask consign");
        EXPECT_EQ(question, kConsignAfterPrintQuestion);
        return answerConsign;
    }
    void Tell(const std::wstring& message) override { trace.push_back(L"tell " + message); }

    void CollectPackagesByGroup(CPackageInfoList& packages) override
    {
        trace.push_back(L"collect groups");
        for (int i = 0; i < collected; ++i)
            packages.AddNew();
    }
    // Both collectors add the same number of packages, so the trace entry is what tells them
    // apart.
    void CollectPackagesPerUnit(CPackageInfoList& packages) override
    {
        trace.push_back(L"collect units");
        for (int i = 0; i < collected; ++i)
            packages.AddNew();
    }
    void Refresh() override { trace.push_back(L"refresh"); }
};

// Made from the time of PlatformNow and the batch id of the default build. The id stands unquoted,
// as a number.
const std::wstring kStamp =
    L"update batchpackage set express_print_time='2024-01-02 03:04:05' where id=7;";
// The steps of a by-group chain up to and including the build, with the default answers.
const Trace kBuilt = {L"choose", L"load 5", L"collect groups", L"build 2 5 圆通"};

// Puts the steps up to the build in front, so a case lists just what follows.
Trace Then(Trace steps)
{
    Trace all = kBuilt;
    all.insert(all.end(), steps.begin(), steps.end());
    return all;
}

// Both settings read their values alike: 0 asks, 2 goes ahead without asking, and 1 or an unknown
// value such as 3 leaves the step out.
struct ChainCase {
    const char* name;
    int buildThenPrint;
    int printThenConsign;
    bool answerPrint;
    bool printOk;
    bool answerConsign;
    Trace after;
};

TEST(GroupOrderChainTest, SettingsDecideWhatFollowsTheBuild)
{
    // The time is stamped after a successful print and before the consignment question. A
    // cancelled print skips both, and without a print there is no consignment whatever its setting
    // says. The refresh comes last in each case.
    const ChainCase cases[] = {
        {"no print", 1, 2, true, true, true, {L"refresh"}},
        {"unknown print value", 3, 2, true, true, true, {L"refresh"}},
        {"negative print value", -1, 2, true, true, true, {L"refresh"}},
        {"asked, no", 0, 2, false, true, true, {L"ask print", L"refresh"}},
        {"asked, yes; consign",
         0,
         2,
         true,
         true,
         true,
         {L"ask print", L"print batch_id=7", kStamp, L"consign batch_id=7", L"refresh"}},
        {"print at once; no consign",
         2,
         1,
         true,
         true,
         true,
         {L"print batch_id=7", kStamp, L"refresh"}},
        {"print; consign value 3",
         2,
         3,
         true,
         true,
         true,
         {L"print batch_id=7", kStamp, L"refresh"}},
        {"print; consign asked, no",
         2,
         0,
         true,
         true,
         false,
         {L"print batch_id=7", kStamp, L"ask consign", L"refresh"}},
        {"print; consign asked, yes",
         2,
         0,
         true,
         true,
         true,
         {L"print batch_id=7", kStamp, L"ask consign", L"consign batch_id=7", L"refresh"}},
        {"cancelled print: no stamp, no consignment",
         2,
         2,
         true,
         false,
         true,
         {L"print batch_id=7", L"refresh"}},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedCommands commands;
        commands.answerPrint = c.answerPrint;
        commands.printOk = c.printOk;
        commands.answerConsign = c.answerConsign;
        // One object plays the dialogs and the list, so the steps of both fall into one trace in
        // their true order.
        RunBuildPrintConsign(commands, commands, PackageCollection::ByGroup,
                             {c.buildThenPrint, c.printThenConsign});
        EXPECT_EQ(commands.trace, Then(c.after));
    }
}

TEST(GroupOrderChainTest, EndsEarlyWithoutTemplatePackagesOrWaybills)
{
    ScriptedCommands cancelled;
    cancelled.chooserOk = false;
    // With both settings at 2 no question can end the chain, so the early end comes from the
    // cancelled chooser.
    RunBuildPrintConsign(cancelled, cancelled, PackageCollection::ByGroup, {2, 2});
    EXPECT_EQ(cancelled.trace, Trace({L"choose"}));

    ScriptedCommands missing;
    missing.templateLoads = false;
    RunBuildPrintConsign(missing, missing, PackageCollection::ByGroup, {2, 2});
    EXPECT_EQ(missing.trace, Trace({L"choose", L"load 5", L"tell 没有获取到快递模板"}));

    ScriptedCommands nothing;
    nothing.collected = 0;
    RunBuildPrintConsign(nothing, nothing, PackageCollection::PerUnit, {2, 2});
    // A list without ticks ends this chain silently, whereas the traditional print tells the user.
    EXPECT_EQ(nothing.trace, Trace({L"choose", L"load 5", L"collect units"}));

    // Either sign is enough to stop: a failed build that reports two waybills, or a successful one
    // that reports none.
    for (const PackageBuildOutcome& outcome :
         {PackageBuildOutcome{false, 2, L"7"}, PackageBuildOutcome{true, 0, L"7"}}) {
        ScriptedCommands noWaybill;
        noWaybill.built = outcome;
        RunBuildPrintConsign(noWaybill, noWaybill, PackageCollection::ByGroup, {2, 2});
        EXPECT_EQ(noWaybill.trace, kBuilt) << "no print, no refresh";
    }
}

TEST(GroupOrderChainTest, ABatchIdThatIsNotANumberPrintsNothing)
{
    ScriptedCommands commands;
    // The id goes unquoted into the filter and the statement, where this text would match every
    // row. The waybills are built all the same, so the list is still refreshed.
    commands.built.batchId = L"7 or 1=1";
    RunBuildPrintConsign(commands, commands, PackageCollection::ByGroup, {2, 2});
    EXPECT_EQ(commands.trace, Then({L"refresh"}));
}

TEST(GroupOrderChainTest, PelkPlugStopsPrintAndConsignmentWhateverTheKeysSay)
{
    const auto dir = daxtest::MakeTempDir("grouporderchain");
    const auto file = dir / "daxClient.ini";
    std::ofstream(file) << "[system]\npelkplug=1\nbuildpackageandprintexpress=2\n"
                           "printexpressandconsignment=2\n";
    // The first pass reads the file with pelkplug. The second overwrites it with the same two keys
    // alone, and the full chain then shows that pelkplug made the difference.
    for (const bool pelk : {true, false}) {
        // New settings for each pass, so nothing from the first load carries over.
        SystemSettings settings;
        if (!pelk)
            std::ofstream(file) << "[system]\nbuildpackageandprintexpress=2\n"
                                   "printexpressandconsignment=2\n";
        LoadMainSettings(settings, file);
        ScriptedCommands commands;
        // The chain is given just these two numbers, so pelkplug must already have changed them
        // during the load.
        RunBuildPrintConsign(commands, commands, PackageCollection::ByGroup,
                             {settings.m_buildThenPrint, settings.m_printThenConsign});
        EXPECT_EQ(commands.trace,
                  pelk ? Then({L"refresh"})
                       : Then({L"print batch_id=7", kStamp, L"consign batch_id=7", L"refresh"}));
    }
    std::filesystem::remove_all(dir);
}

TEST(GroupOrderChainTest, StatementDoublesApostrophesOfTheTime)
{
    // The apostrophe is doubled because the time stands inside a quoted text, where a single one
    // would end it.
    EXPECT_EQ(BuildExpressPrintTimeStatement(L"12", L"a'b"),
              L"update batchpackage set express_print_time='a''b' where id=12;");
    EXPECT_EQ(BatchFilterText(L"12"), L" batch_id=12");
}

TEST(GroupOrderTraditionalPrintTest, ExportOrPrintByTheSetting)
{
    const Trace built = {L"choose exchange", L"collect groups", L"build exchange 2 中通 100"};
    // 0 prints with the chosen template 9, while 1 and -1 both export. Neither way ends with a
    // refresh.
    for (const int exportExchange : {0, 1, -1}) {
        ScriptedCommands commands;
        RunTraditionalPrint(commands, commands, exportExchange);
        Trace expected = built;
        expected.push_back(exportExchange == 0 ? L"print exchange 9" : L"export exchange");
        EXPECT_EQ(commands.trace, expected) << exportExchange;
    }
}

TEST(GroupOrderTraditionalPrintTest, EndsWithoutChoiceTicksOrSheets)
{
    ScriptedCommands cancelled;
    cancelled.chooserOk = false;
    RunTraditionalPrint(cancelled, cancelled, 0);
    EXPECT_EQ(cancelled.trace, Trace({L"choose exchange"}));

    ScriptedCommands nothing;
    nothing.collected = 0;
    RunTraditionalPrint(nothing, nothing, 0);
    EXPECT_EQ(nothing.trace,
              Trace({L"choose exchange", L"collect groups", L"tell 请勾选要批量打单的订单记录"}));

    ScriptedCommands notBuilt;
    notBuilt.exchangeBuilt = false;
    RunTraditionalPrint(notBuilt, notBuilt, 0);
    // The three steps are the choice, the collecting and the attempt to build; a fourth would be a
    // print or an export without sheets.
    EXPECT_EQ(notBuilt.trace.size(), 3u);
}

TEST(GroupOrderCommandTableTest, ItemsAndCommandsStartTheirOperations)
{
    using A = GroupOrderAction;
    // Item ids and command ids are looked up separately: 1093 starts an action only as an item and
    // 32930 only as a command. Each table therefore holds an id of the other that must give None.
    const std::pair<int, A> items[] = {
        {1093, A::BuildAndPrint},
        {1, A::TemplateManager},
        {6, A::Split},
        {7, A::Merge},
        {13, A::TraditionalPrint},
        {8, A::UpdateMemo},
        {10, A::UpdateFlag},
        {12, A::DownloadDetails},
        {14, A::LogisticsTrace},
        {0, A::None},
        {2, A::None},
        {32930, A::None},
    };
    for (const auto& [id, action] : items)
        EXPECT_EQ(GroupOrderActionOfItem(id), action) << id;
    const std::pair<int, A> commands[] = {
        {32930, A::UpdateMemo},
        {32932, A::UpdateFlag},
        {32933, A::DownloadDetails},
        {32934, A::LogisticsTrace},
        {32935, A::BuildPerUnit},
        {32931, A::None},
        {1093, A::None},
    };
    for (const auto& [command, action] : commands)
        EXPECT_EQ(GroupOrderActionOfCommand(command), action) << command;
}

TEST(GroupOrderCheckedTidsTest, EachTickedTradeOnceInRowOrder)
{
    // Of the five rows, o1 and o3 share T2 and o4 is not ticked, so three tids remain: T2, T1 and
    // T'4.
    daxtest::GroupOrderGrid grid;
    grid.Add(GroupRow(L"o1", L"T2", L"b1", L"甲", L"一号"), true);
    grid.Add(GroupRow(L"o2", L"T1", L"b2", L"乙", L"二号"), true);
    grid.Add(GroupRow(L"o3", L"T2", L"b1", L"甲", L"一号"), true);
    grid.Add(GroupRow(L"o4", L"T3", L"b3", L"丙", L"三号"), false);
    grid.Add(GroupRow(L"o5", L"T'4", L"b4", L"丁", L"四号"), true);

    // The call appends, so an entry that is already there must stay in front.
    std::vector<std::wstring> tids{L"kept"};
    EXPECT_EQ(GetCheckedTids(grid.Core(), tids), 0) << "no rows before the grid is populated";
    grid.Populate();
    // The expected order is read from the grid's rows, since it need not be the order in which
    // they were added.
    std::vector<std::wstring> rowTids;
    for (const CReportRow& row : grid.Core().GetRows())
        if (row.record && row.record->m_tick.IsChecked())
            rowTids.push_back(static_cast<CGroupOrderReportRecord&>(*row.record).Kept().tid);
    std::vector<std::wstring> expected{L"kept"};
    // The search starts behind "kept", so duplicates are looked for among the collected tids
    // alone.
    for (const std::wstring& tid : rowTids)
        if (std::find(expected.begin() + 1, expected.end(), tid) == expected.end())
            expected.push_back(tid);
    // The result counts the tids added, 3, and not the list's size of 4.
    EXPECT_EQ(GetCheckedTids(grid.Core(), tids), 3);
    EXPECT_EQ(tids, expected);
}

} // namespace

TEST(GroupOrderLogisticsTraceTest, PromptChooserThenTheCheckOfTheTicks)
{
    // With no ids the user is told at once, before the chooser opens.
    ScriptedCommands none;
    RunLogisticsTrace(none, {});
    EXPECT_EQ(none.trace, Trace({L"tell 请勾选要批量物流探查的记录"}));

    ScriptedCommands cancelled;
    cancelled.chooserOk = false;
    RunLogisticsTrace(cancelled, {L"T1"});
    EXPECT_EQ(cancelled.trace, Trace({L"choose"}));

    ScriptedCommands checked;
    // The tids are handed over as a list and not as statement text, so the apostrophe arrives as
    // it is.
    RunLogisticsTrace(checked, {L"T1", L"T'2"});
    EXPECT_EQ(checked.trace, Trace({L"choose", L"check 5 T1 T'2"}));

    ScriptedCommands missing;
    // No load step comes before the check in this chain, so the missing template is noticed from
    // the check's own answer.
    missing.templateLoads = false;
    RunLogisticsTrace(missing, {L"T1"});
    EXPECT_EQ(missing.trace, Trace({L"choose", L"check 5 T1", L"tell 没有获取到快递模板"}));
}
