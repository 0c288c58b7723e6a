#include "tests/ui/ReportDBViewTestSupport.h"
#include "tests/ui/UiTestPump.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

using daxtest::KeyedListView;
using daxtest::PumpUntil;
using Keys = std::vector<std::wstring>;

const wxString kEmptyGrid = wxString::FromUTF8("空白表格");
const wxString kLoading = wxString::FromUTF8("正在加载数据......");
const wxString kNothingFound = wxString::FromUTF8("没有找到符合条件的订单");

// A destroyed frame goes at idle time; until then its view would go on
// adding rows (and counting them in the views' shared counter).
void DeleteClosedWindows()
{
    PumpUntil([] { return false; }, std::chrono::milliseconds(20));
    wxTheApp->ProcessIdle();
}

class DReportDBViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts as a fresh program would: no rows counted yet.
        CDReportDBViewBase::SharedRowCounter() = 0;
        frame = new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(800, 600));
        view = new KeyedListView;
        ASSERT_TRUE(view->Create(frame));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        DeleteClosedWindows();
    }
    wxString EmptyText() const { return view->GetReportCtrl().GetEmptyGridText(); }
    /// Loads and waits until the load has ended with `rows` rows shown.
    bool LoadAndWait(const std::wstring& sql, bool keepTicks, size_t rows)
    {
        view->LoadRecords(&db.Db(), sql, keepTicks);
        return PumpUntil([&] { return EmptyText() == kNothingFound && view->ShownRows() == rows; });
    }
    void Tick(const Keys& keys)
    {
        for (const auto& record : view->GetReportCtrl().GetCore().GetRecords())
            for (const std::wstring& key : keys)
                if (record->m_key == key)
                    record->m_tick.SetChecked(true);
    }

    daxtest::ListDatabase db;
    wxFrame* frame = nullptr;
    KeyedListView* view = nullptr;
};

/// Notes the first column index its columns are given.
class FirstColumnView : public CDReportDBViewBase {
public:
    int first = -1;

protected:
    void CreateColumns(int firstColumn) override { first = firstColumn; }
};

TEST(DReportDBViewCreation, ColumnsFollowTheRowNumberAndTickColumns)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "list");
    for (bool tick : {true, false}) {
        SCOPED_TRACE(tick);
        auto* view = new FirstColumnView;
        view->SetTickColumnOn(tick);
        ASSERT_TRUE(view->Create(frame));
        EXPECT_EQ(view->first, tick ? 2 : 1);
        CDReportCtrlBase& grid = view->GetReportCtrl();
        EXPECT_EQ(grid.IsTickColumnOn(), tick);
        EXPECT_EQ(grid.GetId(), CDReportViewBase::kGridId);
        EXPECT_EQ(grid.GetGroupBoxHint(), wxString::FromUTF8("拖动字段到这里进行分组显示"));
        EXPECT_EQ(grid.GetEmptyGridText(), kEmptyGrid);
        EXPECT_EQ(grid.GetSortTooltipPrefix(), wxString::FromUTF8("分类:"));
        EXPECT_NE(grid.GetFieldChooser(), nullptr);
        EXPECT_NE(grid.GetFilterDialog(), nullptr);
        ASSERT_NE(view->GetProgressBar(), nullptr);
        EXPECT_EQ(view->GetProgressBar()->GetId(), CDReportDBViewBase::kProgressBarId);
        EXPECT_FALSE(view->GetProgressBar()->IsShown());
        EXPECT_EQ(view->GetBatchSize(), 50);
        EXPECT_TRUE(view->HasThread()) << "the loader starts with the view";
    }
    frame->Destroy();
    DeleteClosedWindows();
}

TEST_F(DReportDBViewTest, RowsArePopulatedInGrowingBatchesAndOnceAtTheEnd)
{
    // A fresh view populates after rows 51, 152, 353 and 754, then every
    // 801 rows; the final populate shows the rest.
    struct Case {
        int rows;
        std::vector<size_t> points;
    } cases[] = {
        {30, {30}},                              // below the first batch: the end only
        {60, {51, 60}},                          // one intermediate populate
        {1800, {51, 152, 353, 754, 1555, 1800}}, // batch size stops growing at 800
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        TearDown();
        SetUp();
        db.Db().ExecDML("delete from t");
        db.Fill(c.rows);
        ASSERT_TRUE(LoadAndWait(L"select tid, name from t order by rowid", false, c.rows));
        EXPECT_EQ(daxtest::PopulatePoints(*view), c.points);
        ASSERT_EQ(view->barShownAt.size(), size_t(c.rows));
        EXPECT_TRUE(view->barShownAt.front() && view->barShownAt.back());
        EXPECT_FALSE(view->GetProgressBar()->IsShown());
        EXPECT_EQ(view->GetProgressBar()->GetRange(), c.rows);
    }
    EXPECT_EQ(view->GetBatchSize(), 800);
}

TEST_F(DReportDBViewTest, IntermediatePopulatesKeepTheScrollPosition)
{
    db.Fill(400);
    // Between the populates after rows 51 and 152 the user scrolls down.
    int topBeforeSecondPopulate = -1;
    view->afterRow = [&](size_t index) {
        if (index == 100)
            view->GetReportCtrl().SetTopRowIndex(20);
        if (index == 151)
            topBeforeSecondPopulate = view->GetReportCtrl().GetTopRowIndex();
    };
    bool secondPopulateSeen = false;
    int topAfterSecondPopulate = -1;
    auto chained = view->afterRow;
    view->afterRow = [&](size_t index) {
        chained(index);
        if (index == 152) {
            secondPopulateSeen = view->shownBefore[152] == 152;
            topAfterSecondPopulate = view->GetReportCtrl().GetTopRowIndex();
        }
    };
    ASSERT_TRUE(LoadAndWait(L"select tid, name from t order by rowid", false, 400));
    ASSERT_TRUE(secondPopulateSeen);
    EXPECT_EQ(topBeforeSecondPopulate, 20);
    EXPECT_EQ(topAfterSecondPopulate, 20);
}

TEST_F(DReportDBViewTest, OnlyTheNewestOfQuickLoadsRuns)
{
    db.Fill(20000);
    view->LoadRecords(&db.Db(), L"select tid, name, 'first' from t", false);
    view->LoadRecords(&db.Db(), L"select tid, name, 'second' from t", false);
    view->LoadRecords(&db.Db(), L"select tid, name, 'third' from t where rowid <= 5", false);
    // Until the newest load has its rows, the grid says it is loading.
    ASSERT_TRUE(PumpUntil([&] { return view->ShownRows() == 5 || EmptyText() != kLoading; }));
    EXPECT_EQ(view->ShownRows(), 5u);
    ASSERT_TRUE(
        PumpUntil([&] { return view->TagsRead().count(L"third") && view->ShownRows() == 5; }));
    ASSERT_TRUE(PumpUntil([&] { return EmptyText() == kNothingFound; }));

    EXPECT_EQ(view->TagsRead().count(L"second"), 0u) << "a dropped load never runs";
    EXPECT_LT(view->rowsRead.load(), 20000 + 5) << "the first load stops part-way";
    ASSERT_EQ(view->GetReportCtrl().GetCore().GetRecords().size(), 5u);
    for (const auto& record : view->GetReportCtrl().GetCore().GetRecords())
        EXPECT_LE(std::stoi(record->m_key.substr(1)), 4);
    EXPECT_EQ(view->GetLastSql(), L"select tid, name, 'third' from t where rowid <= 5");
}

TEST_F(DReportDBViewTest, RefreshKeepsTheTicksOfRecordsStillFound)
{
    db.Fill(10);
    const std::wstring sql = L"select tid, name from t order by rowid";
    ASSERT_TRUE(LoadAndWait(sql, false, 10));
    Tick({L"t2", L"t5", L"t9"});
    db.Db().ExecDML("delete from t where tid='t5'");
    db.Db().ExecDML("insert into t values('T2', 'capital')"); // keys match exactly

    ASSERT_TRUE(LoadAndWait(sql, true, 10));
    EXPECT_EQ(view->Ticked(), (Keys{L"t2", L"t9"}));
    EXPECT_TRUE(view->GetLastKeepTicks());

    // A new search starts without ticks.
    ASSERT_TRUE(LoadAndWait(sql, false, 10));
    EXPECT_EQ(view->Ticked(), Keys{});
}

TEST_F(DReportDBViewTest, TicksOutliveARefreshStoppedByTheNextOne)
{
    db.Fill(20000);
    const std::wstring sql = L"select tid, name from t order by rowid";
    ASSERT_TRUE(LoadAndWait(sql, false, 20000));
    Tick({L"t2", L"t19990"});
    // The first refresh has emptied the grid (holding the ticks) when the
    // second one stops it.
    view->LoadRecords(&db.Db(), sql, true);
    ASSERT_TRUE(PumpUntil([&] { return view->GetReportCtrl().GetCore().GetRecords().empty(); }));
    Keys during;
    view->GetTickedKeys(during);
    EXPECT_EQ(during, (Keys{L"t2", L"t19990"})) << "a refresh's ticks count while it runs";
    ASSERT_TRUE(LoadAndWait(sql, true, 20000));
    EXPECT_EQ(view->Ticked(), (Keys{L"t2", L"t19990"}));

    // Once a refresh has put them back, the grid's own ticks count again.
    view->GetReportCtrl().CheckAllRows(kTickNone);
    ASSERT_TRUE(LoadAndWait(sql, true, 20000));
    EXPECT_EQ(view->Ticked(), Keys{});
}

TEST_F(DReportDBViewTest, TheLastRefreshTellsWhenItHasPutTheHeldTicksBack)
{
    db.Fill(20000);
    const std::wstring sql = L"select tid, name from t order by rowid";
    const auto emptied = [&] { return view->GetReportCtrl().GetCore().GetRecords().empty(); };
    ASSERT_TRUE(LoadAndWait(sql, false, 20000));
    EXPECT_FALSE(view->HoldsTicks());
    Tick({L"t2", L"t19990"});
    // Held from the request on: the refresh empties the grid when it starts.
    view->LoadRecords(&db.Db(), sql, true);
    EXPECT_TRUE(view->HoldsTicks());
    ASSERT_TRUE(PumpUntil(emptied));
    EXPECT_TRUE(view->HoldsTicks());
    // The refresh stopped by the next one does not tell; the next one does,
    // once the ticks are on its rows.
    ASSERT_TRUE(LoadAndWait(sql, true, 20000));
    EXPECT_FALSE(view->HoldsTicks());
    EXPECT_EQ(view->tickedWhenPutBack, (std::vector<Keys>{{L"t2", L"t19990"}}));

    // A new search drops the held ticks untold.
    view->LoadRecords(&db.Db(), sql, true);
    ASSERT_TRUE(PumpUntil(emptied));
    ASSERT_TRUE(LoadAndWait(sql, false, 20000));
    EXPECT_FALSE(view->HoldsTicks());
    EXPECT_EQ(view->tickedWhenPutBack.size(), 1u);

    // A refresh with nothing ticked holds nothing once it has started.
    view->LoadRecords(&db.Db(), sql, true);
    ASSERT_TRUE(PumpUntil(emptied));
    EXPECT_FALSE(view->HoldsTicks());
}

TEST_F(DReportDBViewTest, TicksTheSellerTakesOffDuringARefreshStayOff)
{
    db.Fill(20000);
    const std::wstring sql = L"select tid, name from t order by rowid";
    // Done once 1,000 rows are shown: t2 is among them, t19990 is not yet.
    struct Case {
        const char* note;
        std::function<void(CDReportCtrlBase&)> during;
        Keys ticked;
    } cases[] = {
        {"every row unticked also drops the held ticks not shown yet",
         [](CDReportCtrlBase& grid) { grid.CheckAllRows(kTickNone); },
         {}},
        {"all ticked, then all unticked",
         [](CDReportCtrlBase& grid) {
             grid.CheckAllRows(kTickAll);
             grid.CheckAllRows(kTickNone);
         },
         {}},
        {"the shown rows inverted twice",
         [](CDReportCtrlBase& grid) {
             grid.CheckAllRows(kTickInvert);
             grid.CheckAllRows(kTickInvert);
         },
         {L"t2", L"t19990"}},

        {"a shown row ticked and unticked again",
         [](CDReportCtrlBase& grid) {
             grid.GetCore().SelectOnly(2);
             grid.CheckSelectedRows(kTickAll);
             grid.CheckSelectedRows(kTickNone);
         },
         {L"t19990"}},
        {"a row ticked anew stays, the held ones come back",
         [](CDReportCtrlBase& grid) {
             grid.GetCore().SelectOnly(5);
             grid.CheckSelectedRows(kTickAll);
         },
         {L"t2", L"t5", L"t19990"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        ASSERT_TRUE(LoadAndWait(sql, false, 20000));
        Tick({L"t2", L"t19990"});
        bool done = false;
        const size_t first = view->shownBefore.size();
        view->afterRow = [&](size_t index) {
            if (index == first + 1000 && !done) {
                done = true;
                EXPECT_EQ(view->Ticked(), Keys{L"t2"}) << "a held tick shows on its row";
                c.during(view->GetReportCtrl());
            }
        };
        ASSERT_TRUE(LoadAndWait(sql, true, 20000));
        view->afterRow = nullptr;
        ASSERT_TRUE(done);
        EXPECT_EQ(view->Ticked(), c.ticked);
    }
}

TEST_F(DReportDBViewTest, EmptyRequestsAndFailingQueriesShowTheirTexts)
{
    db.Fill(3);
    const std::wstring sql = L"select tid, name from t";
    ASSERT_TRUE(LoadAndWait(sql, false, 3));

    // Nothing to run: the grid says so and the last request stays for refresh.
    view->LoadRecords(&db.Db(), L"", true);
    EXPECT_EQ(EmptyText(), kEmptyGrid);
    view->LoadRecords(nullptr, sql, true);
    EXPECT_EQ(EmptyText(), kEmptyGrid);
    EXPECT_EQ(view->GetLastSql(), sql);
    EXPECT_EQ(view->GetLastDatabase(), &db.Db());
    EXPECT_EQ(view->ShownRows(), 3u);

    struct Case {
        const wchar_t* note;
        std::wstring sql;
    } cases[] = {
        {L"no rows", L"select tid, name from t where tid = 'none'"},
        {L"missing table", L"select tid, name from nowhere"},
        {L"not SQL", L"selekt ' from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        view->LoadRecords(&db.Db(), c.sql, false);
        EXPECT_EQ(EmptyText(), kLoading);
        ASSERT_TRUE(PumpUntil([&] { return EmptyText() == kNothingFound; }));
        EXPECT_EQ(view->ShownRows(), 0u);
        EXPECT_EQ(view->GetReportCtrl().GetCore().GetRecords().size(), 0u);
    }
}

TEST_F(DReportDBViewTest, AFailingRowEndsThatLoadOnly)
{
    db.Fill(600);
    view->throwAtRow = 300;
    view->LoadRecords(&db.Db(), L"select tid, name from t", false);
    ASSERT_TRUE(PumpUntil([&] { return EmptyText() == kNothingFound; }));
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_LT(view->ShownRows(), 300u) << "a load that failed is not populated at the end";
    EXPECT_FALSE(view->GetProgressBar()->IsShown());

    ASSERT_TRUE(LoadAndWait(L"select tid, name from t", false, 600)) << "the worker goes on";
}

TEST_F(DReportDBViewTest, RowsMadeOnSeveralThreadsArriveInTheOrderRead)
{
    // Several tables of rows are made at once; the grid still gets them in
    // the statement's order, with the batches and the progress of one thread.
    view->UseRowThreads(3);
    db.Fill(5000);
    ASSERT_TRUE(LoadAndWait(L"select tid, name from t order by rowid desc", false, 5000));
    const auto& records = view->GetReportCtrl().GetCore().GetRecords();
    ASSERT_EQ(records.size(), 5000u);
    for (size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(records[i]->m_key, L"t" + std::to_wstring(4999 - i)) << i;
    EXPECT_EQ(daxtest::PopulatePoints(*view).front(), 51u);
    EXPECT_EQ(view->GetProgressBar()->GetRange(), 5000);

    // A failing row still ends only that load.
    view->rowsRead = 0;
    view->throwAtRow = 0;
    view->LoadRecords(&db.Db(), L"select tid, name from t", false);
    ASSERT_TRUE(PumpUntil([&] { return EmptyText() == kNothingFound; }));
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_LT(view->ShownRows(), 5000u);
    ASSERT_TRUE(LoadAndWait(L"select tid, name from t", false, 5000)) << "the worker goes on";
}

TEST_F(DReportDBViewTest, AHeadStatementShowsFirstAndTheListEndsAsTheStatementsRows)
{
    // The statement lists t4999 down to t0 (or fewer); the head gives its
    // first rows, or rows that differ from some row on (data changed in
    // between). Whatever the head gave, the list ends with the statement's
    // rows in its order, and rows the head gave right are not made again.
    constexpr int kRows = 5000;
    const std::wstring statement = L"select tid, name from t order by rowid desc";
    struct Case {
        const char* what;
        std::wstring head;
        int statementRows; ///< the statement's limit
        int rowsMade;      ///< rows made from both reads
        int threads;
    } cases[] = {
        {"the head is the statement's start", statement + L" limit 2000", kRows, kRows, 1},
        {"the same on three row threads", statement + L" limit 2000", kRows, kRows, 3},
        {"a name changed from the 701st row on",
         L"select tid, case when rowid<=4300 then 'old' else name end from t order by rowid desc "
         L"limit 2000",
         kRows, 2000 + kRows - 700, 3},
        {"a row gone at the 10th",
         L"select tid, name from t where tid<>'t4990' order by rowid "
         L"desc limit 2000",
         kRows, 2000 + kRows - 9, 1},
        {"the statement has fewer rows than the head", statement + L" limit 2000", 1500, 2000, 3},
        {"the head has no rows", L"select tid, name from t where 0", kRows, kRows, 1},
        {"the head fails", L"select tid, name from nowhere", kRows, kRows, 1},
    };
    db.Fill(kRows);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        view->UseRowThreads(c.threads);
        view->LoadRecords(&db.Db(), statement + L" limit " + std::to_wstring(c.statementRows),
                          false, c.head);
        ASSERT_TRUE(PumpUntil([&] {
            return EmptyText() == kNothingFound && view->ShownRows() == size_t(c.statementRows);
        }));
        const auto& records = view->GetReportCtrl().GetCore().GetRecords();
        ASSERT_EQ(records.size(), size_t(c.statementRows));
        for (size_t i = 0; i < records.size(); ++i) {
            const std::wstring number = std::to_wstring(kRows - 1 - int(i));
            ASSERT_EQ(records[i]->m_key, L"t" + number) << i;
            ASSERT_EQ(static_cast<daxtest::TextRecord&>(*records[i]).m_texts[1].GetValue(),
                      L"收件人" + number)
                << i;
        }
        EXPECT_EQ(view->rowsRead.load(), c.rowsMade);
        EXPECT_EQ(view->GetProgressBar()->GetRange(), c.statementRows);
    }
}

TEST_F(DReportDBViewTest, RowsKeepTheirNonLatinText)
{
    db.Db().ExecDMLWide(L"insert into t values('甲1', '王五 ñ ε 😀')");
    ASSERT_TRUE(LoadAndWait(L"select tid, name from t", false, 1));
    auto& record =
        static_cast<daxtest::TextRecord&>(*view->GetReportCtrl().GetCore().GetRecords().front());
    EXPECT_EQ(record.m_key, L"甲1");
    EXPECT_EQ(record.m_texts[1].GetValue(), L"王五 ñ ε 😀");
}

TEST_F(DReportDBViewTest, ClosingDuringALoadStopsTheFeedWithoutPopulating)
{
    db.Fill(30000);
    view->LoadRecords(&db.Db(), L"select tid, name from t", false);
    ASSERT_TRUE(PumpUntil([&] { return view->shownBefore.size() > 10; }));

    view->StopLoader();
    const size_t added = view->shownBefore.size();
    // The worker reads ahead of the grid; what counts is that nothing more
    // reaches the grid.
    const int read = view->rowsRead.load();
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(view->shownBefore.size(), added) << "no row is added after the stop";
    EXPECT_EQ(view->rowsRead.load(), read);
    EXPECT_LT(view->ShownRows(), 30000u) << "no final populate";

    // A new request after closing is ignored; destroying the window is safe.
    view->LoadRecords(&db.Db(), L"select tid, name from t", false);
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(view->rowsRead.load(), read);
    frame->Destroy();
    frame = nullptr;
}

TEST_F(DReportDBViewTest, DestroyingTheWindowMidFeedIsSafe)
{
    db.Fill(30000);
    view->LoadRecords(&db.Db(), L"select tid, name from t", false);
    ASSERT_TRUE(PumpUntil([&] { return view->rowsRead.load() > 100; }));
    frame->Destroy();
    frame = nullptr;
    DeleteClosedWindows();
    // Rows and calls still queued for the view must find it gone.
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
}

} // namespace
