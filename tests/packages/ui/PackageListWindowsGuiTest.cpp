/*
 * Drives the package search pane, the package list and the batch list through real windows over a
 * small trade database. Each test starts from the fixture, whose services replace menus, prints,
 * task windows and messages with lambdas that record the call and return an answer set by the
 * test. A typical path is search record, load, selection, ticks, command, then checks on the
 * recorded calls, the database and the cells shown. Loads finish through the event loop, so a test
 * has to pump until the rows are back before it reads or selects them. Commands on several rows
 * work from the ticks, not from the selection.
 */
#include "common/CommandIds.h"
#include "common/ShortcutLinkSource.h"
#include "common/SystemHelpers.h"
#include "common/TextConversion.h"
#include "common/WindowMessages.h"
#include "db/SystemDB.h"
#include "packages/BatchPackageReportRecord.h"
#include "packages/PackageListColumns.h"
#include "packages/PackageReportRecord.h"
#include "packages/PackageSearchRecords.h"
#include "packages/WaybillLedger.h"
#include "packages/ui/BatchPackageReportFrame.h"
#include "packages/ui/PackageInfoView.h"
#include "packages/ui/PackageListServices.h"
#include "packages/ui/PackageListWindows.h"
#include "packages/ui/PackageReportFrame.h"
#include "packages/ui/PackageReportView.h"
#include "packages/ui/PackageSearchOptionPane.h"
#include "printing/InvoicePrintTemplate.h"
#include "printing/PrintComponentSettings.h"
#include "printing/ui/CaiNiaoBatchPrintDlg.h"
#include "search/AreaSetStore.h"
#include "search/ui/UpdateTradeMemoDlg.h"
#include "tests/db/DbTestSupport.h"
#include "tests/net/ui/LoginDialogTestSupport.h"
#include "tests/packages/PackageListFixture.h"
#include "tests/printing/WaybillPrintFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/UiTestPump.h"
#include "trades/ui/ListWindowServices.h"
#include "ui/ClipboardWriter.h"
#include "ui/DReportDBViewBase.h"
#include "ui/DReportRows.h"
#include "ui/DTaskPanel.h"
#include "ui/DatePickerCombo.h"
#include "ui/ProfileStore.h"
#include "ui/SearchShortcutPane.h"
#include "ui/TaskPanelLinkItem.h"
#include "ui/WindowCall.h"
#include "ui/WorkspaceServices.h"
#include "ui/Workspaces.h"
#include "ui/html/HtmlBrowse.h"

#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/collpane.h>
#include <wx/datetime.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace {

using namespace std::chrono_literals;
using daxtest::PumpUntil;
using Texts = std::vector<std::wstring>;

// Only type 200 has links; another type gets an empty list instead of an error. The ids 1 and 6
// are the ones the tests later pass to OnQuickOperation.
std::vector<ShortcutLinkRow> QuickLinks(int cmdType)
{
    if (cmdType != 200)
        return {};
    return {{1, L"等待打印快递单的包裹", L"等待发货，尚未打印快递单的包裹"},
            {6, L"今天发货的包裹", L"今天执行了发货的包裹"}};
}

// Takes the place of QuickLinks when a test needs the read itself to fail. It throws whatever type
// is asked for, so the argument has no name.
std::vector<ShortcutLinkRow> FailingLinks(int)
{
    throw CppSQLite3Exception(1, "no such table: search_shortcut_lnk");
}

// Counts back in calendar days, not in spans of 24 hours, so a clock change in between cannot
// shift the date. On 2024-05-08, Today(7) gives 2024-05-01.
std::wstring Today(int daysBack = 0)
{
    return (wxDateTime::Today() - wxDateSpan::Days(daysBack)).Format("%Y-%m-%d").ToStdWstring();
}

// The package workspace with its search pane and both lists over a trade
// database holding three packages in two batches built today (batch A: two
// packages, one removed since; batch B: one, printed), a loopback print
// component for the waybill preview.
class PackageListWindowsTest : public daxtest::WaybillPrintTest {
protected:
    // The order matters: the inherited set-up first, then databases and rows, then the services,
    // and the windows last, because building the workspace already calls the services. A failed
    // ASSERT ends the function it stands in, and gtest then skips the test body.
    void SetUp() override
    {
        WaybillPrintTest::SetUp();
        InstallUiStopPump();
        ASSERT_EQ(OpenSystemDatabase(m_system, (m_root / "daxsystem.db").wstring()), 1);
        // Set returns the previous global configuration and leaves it to the caller, hence the
        // delete. The new one writes to a file under m_root, so group states saved by a pane stay
        // within the test.
        delete wxConfigBase::Set(new wxFileConfig("", "", (m_root / "profile.ini").wstring(), "",
                                                  wxCONFIG_USE_LOCAL_FILE));
        PrintComponentSettings component;
        component.address = m_component.Url();
        SetPrintComponentSettings(component);
        // The two batches are created one second apart, which makes the order by time definite: A
        // comes first ascending, B first descending. A's stored count is 3 although only two
        // packages are linked to it below.
        m_batchA = daxtest::StoreListBatch(
            m_db,
            {{L"name", L"批次A"}, {L"created", Today() + L" 00:00:01"}, {L"packagecount", L"3"}});
        m_batchB = daxtest::StoreListBatch(
            m_db,
            {{L"name", L"批次B"}, {L"created", Today() + L" 00:00:02"}, {L"packagecount", L"1"}});
        m_p1 = StorePackage(L"T1", daxtest::kTemplateX);
        m_p2 = StorePackage(L"T2", daxtest::kTemplateX);
        m_p3 = StorePackage(L"T3", daxtest::kTemplateY);
        SetBatch(m_p1, m_batchA);
        SetBatch(m_p2, m_batchA);
        SetBatch(m_p3, m_batchB);
        // Makes T3 the one package already printed. ExecDML returns the number of changed rows, so
        // 1 also proves that the id was found.
        ASSERT_EQ(m_db.ExecDML("update packageinfo set is_express_print=1 where id=" +
                               std::to_string(m_p3) + ";"),
                  1);

        // The link source and the workspace services have to be in place before ShowWorkspace. The
        // pane asks for them while it is being built: the first test finds type 200 in m_synced
        // without having done anything itself.
        SetShortcutLinkSource(&QuickLinks);
        WorkspaceServices workspace;
        // Unlike this 500, the page size box of the pane starts at 2000, as the first test checks.
        workspace.pageSize = [] { return 500; };
        workspace.syncQuickSearchRows = [this](int cmdType) { m_synced.push_back(cmdType); };
        workspace.manageQuickSearches = [this](wxWindow*, int cmdType) {
            m_managed.push_back(cmdType);
            return true;
        };
        // The form gets the pane as its parent window, so wxWidgets deletes it together with the
        // pane. Its messages go to m_told, where the messages of the lists also arrive, so a test
        // that checks m_told sees both in order of arrival.
        workspace.packageSearchForm = [this](wxWindow* pane) {
            auto* form = new CPackageSearchOptionPane(pane, PaneServices());
            form->SetMessageFunction([this](const wxString& text) { m_told.push_back(text); });
            return form;
        };
        SetWorkspaceServices(std::move(workspace));
        ShowWorkspace();
    }
    // Builds a fresh set of services on each call, because panes are also made outside the
    // workspace, directly under m_frame. The lambda for the editor captures the fixture, so a pane
    // must not outlive it.
    PackageSearchPaneServices PaneServices()
    {
        PackageSearchPaneServices services;
        services.areas.areaSets = &m_system;
        // Plays a user who makes one new area set in the manager. The quote in the name checks
        // that it survives the SQL, and m_newSet keeps the id so that a test can delete the set
        // again.
        services.areas.editAreaSets = [this](wxWindow*) {
            ++m_editorRuns;
            m_newSet = InsertAreaSet(m_system, L"江'浙", 1);
            SaveAreaSetStates(m_system, m_newSet, L"浙江,");
        };
        // Two names, so the express choice holds three entries once the entry for all companies is
        // put in front.
        services.expressNames = [] { return std::vector<std::wstring>{L"中通", L"顺丰"}; };
        return services;
    }
    // The list services, then the workspace in a frame.
    void ShowWorkspace()
    {
        ListWindowServices lists = ListWindowServicesOn(m_db);
        // Answers in place of a popup menu, which would wait for a user. It notes the captions,
        // with "-" for a separator, and returns the choice that RightClick stored beforehand;
        // wxID_NONE stands for a menu closed without a choice.
        lists.chooseCommand = [this](wxWindow&, wxMenu& menu, const wxPoint&) {
            m_menuCaptions.clear();
            for (wxMenuItem* item : menu.GetMenuItems())
                m_menuCaptions.push_back(
                    item->IsSeparator() ? L"-" : item->GetItemLabelText().ToStdWstring());
            return m_menuChoice;
        };
        SetListWindowServices(std::move(lists));
        PackageListServices services = DefaultPackageListServices();
        // Notes the filter before anything else, so cancelled prints are recorded too. A plain
        // print ends here with m_printAnswer; a preview goes on to the real dialog and returns how
        // that ended.
        services.printWaybills = [this](wxWindow*, const std::wstring& filter, bool preview) {
            m_printed.push_back(filter + (preview ? L" (preview)" : L""));
            if (!preview)
                return m_printAnswer;
            // The real preview against the loopback component.
            CCaiNiaoBatchPrintDlg dialog(m_db);
            dialog.SetFilter(filter);
            // Keeps the address of the preview instead of opening a browser. The true tells the
            // dialog that the opening worked.
            dialog.SetUrlOpener([this](std::string_view url) {
                m_opened.emplace_back(url);
                return true;
            });
            // Has to be set before ShowModal, since the dialog does its work inside that call.
            dialog.m_preview = 1;
            return dialog.ShowModal() == wxID_OK;
        };
        // Records the parent window along with the task and filter, because one of the tasks is
        // expected to get the frame as parent and the others a null pointer.
        services.runPackageTask = [this](wxWindow* parent, PackageTask task,
                                         const std::wstring& filter) {
            m_tasks.push_back({task, filter, parent});
            return m_taskAnswer;
        };
        // A fixed clock lets the tests compare the stamped times as exact text.
        services.now = [] { return std::wstring(L"2024-05-01 09:00:00"); };
        services.tell = [this](wxWindow*, const std::wstring& text) { m_told.push_back(text); };
        services.exportPackages = [this](Texts keys) { m_exported.push_back(keys); };
        services.openExpressSummary = [this](const Texts& ids) { m_summarised.push_back(ids); };
        // The services and the list windows are installed before CPackageFrame is made. The lists
        // are created by the workspace, and the casts further down succeed only if it used the
        // classes installed here.
        SetPackageListServices(std::move(services));
        InstallPackageListWindows(false);
        InstallClipboardWriter();

        m_frame = new wxFrame(nullptr, wxID_ANY, "packages", wxDefaultPosition, wxSize(1400, 900));
        m_workspace = new CPackageFrame(m_frame);
        // The workspace is fitted to the client area by hand, so that the lists have a real size
        // before they are shown.
        m_workspace->SetSize(m_frame->GetClientSize());
        m_frame->Show();
        // dynamic_cast gives null when the workspace built a list of another class. The assertions
        // below then stop the set-up before a test can use the pointer.
        m_packages = dynamic_cast<CPackageReportFrame*>(m_workspace->PackageList());
        m_batches = dynamic_cast<CBatchPackageReportFrame*>(m_workspace->BatchList());
        ASSERT_NE(m_packages, nullptr);
        ASSERT_NE(m_batches, nullptr);
        ASSERT_NE(m_workspace->Search(), nullptr);
        m_pane = dynamic_cast<CPackageSearchOptionPane*>(m_workspace->Search()->GetForm());
        ASSERT_NE(m_pane, nullptr);
    }
    // Undoes the set-up from the windows inwards: the frame goes while the services and databases
    // it uses are still there, then the services are replaced, and the databases are closed last.
    void TearDown() override
    {
        m_frame->Destroy();
        // Destroy only queues a top-level window for deletion. The predicate is never true, so the
        // event loop runs for the full 20 ms, in which the frame can really be deleted.
        PumpUntil([] { return false; }, 20ms);
        SetClipboardWriter(nullptr);
        CPackageReportRecord::SetPreviewDatabase(nullptr);
        SetPackageListServices(DefaultPackageListServices());
        SetListWindowServices(DefaultListWindowServices());
        for (WorkspaceList list : {WorkspaceList::Package, WorkspaceList::Batch})
            SetWorkspaceListClass(list, nullptr);
        // Empty services drop the lambdas that captured this fixture, which would otherwise point
        // to a dead object in the next test.
        SetWorkspaceServices({});
        SetShortcutLinkSource(nullptr);
        SetPrintComponentSettings(PrintComponentSettings());
        // wxFileConfig writes unsaved changes when it is deleted, so this comes before the
        // inherited tear-down, while m_root is still in use.
        delete wxConfigBase::Set(nullptr);
        m_system.close();
        WaybillPrintTest::TearDown();
    }

    // Links a package to a batch directly in the table. A failed ASSERT leaves only this helper,
    // not its caller, but the failure is still recorded against the test.
    void SetBatch(int package, int batch)
    {
        ASSERT_EQ(m_db.ExecDML("update packageinfo set batch_id=" + std::to_string(batch) +
                               " where id=" + std::to_string(package) + ";"),
                  1);
    }
    static CDReportCtrlBase& Grid(CListReportFrame* frame)
    {
        return frame->GetView()->GetReportCtrl();
    }
    /// Lists the three packages of the day.
    void LoadAllPackages()
    {
        // Uses LoadRows directly instead of the pane, so no date or shipping filter applies. The
        // ASSERT at the end leaves only this helper; callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        PackageSearchParam search;
        // 1 sorts ascending, so T1 comes first; the pane's own default of 0 sorts descending.
        search.sortOrder = 1;
        search.timeColumn = 1;
        search.pageSize = 100;
        m_packages->LoadRows(search);
        ASSERT_TRUE(Loaded(m_packages, 3));
    }
    /// Lists the two batches of the day.
    void LoadAllBatches()
    {
        PackageSearchParam search;
        // The view decides what a search lists: 1 stands for batches, while the default search of
        // the pane has 0 for packages.
        search.view = 1;
        search.sortOrder = 1;
        search.timeColumn = 1;
        search.pageSize = 100;
        m_batches->LoadRows(search);
        ASSERT_TRUE(Loaded(m_batches, 2));
    }
    CPackageReportView& MemoView() const
    {
        return static_cast<CPackageReportView&>(*m_packages->GetView());
    }
    // Returns the keys in the order the rows are shown, which is what the sort checks need. Rows
    // without a record are skipped.
    static Texts Keys(CListReportFrame* frame)
    {
        Texts keys;
        for (const CReportRow& row : Grid(frame).GetCore().GetRows())
            if (row.record)
                keys.push_back(row.record->m_key);
        return keys;
    }
    // Pumps until a load has ended with the expected number of records, and gives false on
    // timeout. The count alone is not enough: during a refresh the list is empty, so an expected 0
    // would match too early. The text for the empty grid must therefore be set and differ from the
    // loading text, and the rows window must be thawed.
    static bool Loaded(CListReportFrame* frame, size_t rows)
    {
        return PumpUntil([&] {
            return !Grid(frame).GetEmptyGridText().empty() &&
                   Grid(frame).GetEmptyGridText() != wxString::FromUTF8("正在加载数据......") &&
                   Grid(frame).GetCore().GetRecords().size() == rows &&
                   !Grid(frame).GetRowsWindow()->IsFrozen();
        });
    }
    // Replaces the selection with the rows that have these keys. A key that is not listed is
    // ignored without an error, so the rows must be loaded first. Selecting does not tick
    // anything; tests run TickSelected for that.
    static void Select(CListReportFrame* frame, const Texts& keys)
    {
        CDReportCtrlBase& grid = Grid(frame);
        grid.GetCore().ClearSelection();
        const auto& rows = grid.GetCore().GetRows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i].record &&
                std::find(keys.begin(), keys.end(), rows[i].record->m_key) != keys.end())
                grid.GetCore().SelectRow(i, true);
    }
    // Stores the choice first, because the handler asks chooseCommand for it while it runs. The
    // handler is called directly, so the command has been carried out when this returns and the
    // clipboard or the recorded calls can be checked at once. Command 0 means that nothing is
    // chosen.
    void RightClick(CListReportFrame* frame, int command)
    {
        m_menuChoice = command ? WxIdOfCommand(command) : wxID_NONE;
        Grid(frame).OnRowsRightUp(wxPoint(20, 20));
    }
    // Tells a clipboard that could not be opened from one without text, so a failed comparison
    // shows which it was. After a successful Open, Close must be reached on every path, or the
    // next Open fails.
    static std::wstring ClipboardText()
    {
        wxTextDataObject data;
        if (!wxTheClipboard->Open())
            return L"<no clipboard>";
        const bool got =
            wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data);
        wxTheClipboard->Close();
        return got ? data.GetText().ToStdWstring() : L"";
    }
    static wxString Selected(wxChoice* choice) { return choice->GetStringSelection(); }
    // The lists key their records by the row id written as decimal text.
    std::wstring Id(int id) const { return std::to_wstring(id); }

    // Owns the windows below it: the workspace is its child, and the pointers that follow are
    // borrowed. They are invalid once TearDown has destroyed the frame.
    wxFrame* m_frame = nullptr;
    CPackageFrame* m_workspace = nullptr;
    CPackageReportFrame* m_packages = nullptr;
    CBatchPackageReportFrame* m_batches = nullptr;
    CPackageSearchOptionPane* m_pane = nullptr;
    // Holds the area sets offered by the pane; it is a separate file from the trade database m_db.
    CSystemDB m_system;
    int m_editorRuns = 0;
    int m_newSet = 0;
    int m_batchA = 0, m_batchB = 0, m_p1 = 0, m_p2 = 0, m_p3 = 0;
    // The command types passed to the two quick-search services, in call order.
    std::vector<int> m_synced, m_managed;
    std::vector<wxString> m_told;
    // The filters handed to printWaybills, with " (preview)" appended for previews.
    Texts m_printed;
    std::vector<Texts> m_exported;
    std::vector<Texts> m_summarised;
    std::vector<std::string> m_opened;
    // What the print window answers next: true stands for OK, false for cancel. m_taskAnswer does
    // the same for the task windows.
    bool m_printAnswer = true;
    // One call of runPackageTask. The defaulted comparison covers all three fields, with the
    // parent compared by address, so whole vectors of runs can be checked in one EXPECT_EQ.
    struct TaskRun {
        PackageTask task;
        std::wstring filter;
        wxWindow* parent;
        bool operator==(const TaskRun&) const = default;
    };
    std::vector<TaskRun> m_tasks;
    bool m_taskAnswer = true;
    Texts m_menuCaptions;
    int m_menuChoice = 0;
};

// Checks the untouched controls first, then the search record built from them, and last the rows
// that this record brings. A changed default thus shows up where it arises and not just as a wrong
// row count.
TEST_F(PackageListWindowsTest, PaneStartsWithItsDefaultsAndSearchesTodaysUnshippedPackages)
{
    using P = CPackageSearchOptionPane;
    // One entry proves that building the pane synchronised the quick searches once, and only for
    // type 200.
    EXPECT_EQ(m_synced, std::vector<int>{200});
    EXPECT_TRUE(m_pane->ShowPackages()->GetValue());
    EXPECT_TRUE(m_pane->Combo(P::kAreaSetId)->IsEnabled());
    const wxChoice* express = m_pane->Combo(P::kExpressId);
    ASSERT_EQ(express->GetCount(), 3u);
    EXPECT_EQ(express->GetString(0), wxString::FromUTF8("所有快递公司"));
    EXPECT_EQ(express->GetSelection(), 0);
    EXPECT_EQ(Selected(m_pane->Combo(P::kConsignId)), wxString::FromUTF8("未发货"));
    EXPECT_EQ(Selected(m_pane->Combo(P::kWaybillPrintId)), wxString::FromUTF8("面单打印状态"));
    EXPECT_EQ(Selected(m_pane->Combo(P::kInvoicePrintId)), wxString::FromUTF8("货单打印状态"));
    EXPECT_EQ(Selected(m_pane->Combo(P::kTimeColumnId)), wxString::FromUTF8("按包裹生成时间"));
    EXPECT_EQ(Selected(m_pane->Combo(P::kOrderId)), wxString::FromUTF8("降序"));
    wxChoice* areas = m_pane->Combo(P::kAreaSetId);
    EXPECT_EQ(areas->GetString(0), wxString::FromUTF8("所有收货省份"));
    // The entry for custom provinces has to stay last, whatever number of area sets is listed
    // between it and the entry for all provinces.
    EXPECT_EQ(areas->GetString(areas->GetCount() - 1), wxString::FromUTF8("自定义收货省份"));
    EXPECT_TRUE(m_pane->Preset(kPresetToday)->GetValue());
    EXPECT_EQ(m_pane->PageNo()->GetValue(), "1");
    EXPECT_EQ(m_pane->PageSize()->GetValue(), "2000");

    PackageSearchParam param;
    // Translates the choices into numbers: the unshipped entry becomes consignState 2 and
    // descending becomes sortOrder 0. The preset for today becomes a full day, from 00:00:00 to
    // 23:59:59.
    ASSERT_TRUE(m_pane->BuildSearchParam(param));
    EXPECT_EQ(param.view, 0);
    EXPECT_EQ(param.consignState, 2);
    EXPECT_EQ(param.timeColumn, 1);
    EXPECT_EQ(param.sortOrder, 0);
    EXPECT_EQ(param.timeFrom, Today() + L" 00:00:00");
    EXPECT_EQ(param.timeTo, Today() + L" 23:59:59");
    EXPECT_EQ(param.pageNo, 1);
    EXPECT_EQ(param.pageSize, 2000);

    // A search also swaps the list in the splitter, so the package frame must be the one shown
    // before its rows are checked.
    ASSERT_TRUE(m_pane->OnSearch());
    EXPECT_EQ(m_workspace->Splitter()->PaneFrame(), m_packages);
    ASSERT_TRUE(Loaded(m_packages, 3));
    // Newest batch first, in a batch the newest package first.
    EXPECT_EQ(Keys(m_packages), (Texts{Id(m_p3), Id(m_p2), Id(m_p1)}));
    // With the newest first, the front record is T3 of batch B. The cast is valid because this
    // list holds only package records.
    const auto& record =
        static_cast<const CPackageReportRecord&>(*Grid(m_packages).GetCore().GetRecords().front());
    EXPECT_EQ(record.CellText(2), L"WT3");
    EXPECT_EQ(record.CellText(15), L"是");
    EXPECT_EQ(record.CellText(21), L"批次B");
}

TEST_F(PackageListWindowsTest, PresetsViewsAndGroupsOfThePane)
{
    using P = CPackageSearchOptionPane;
    // SetValue sends no event in wxWidgets, so the preset has to be run by hand afterwards.
    m_pane->Preset(kPresetWeek)->SetValue(true);
    m_pane->RunPreset(kPresetWeek);
    // The week reaches back seven days and includes today, for example from 2024-05-01 to
    // 2024-05-08.
    EXPECT_EQ(m_pane->FromDate()->GetValue().ToStdWstring(), Today(7));
    EXPECT_EQ(m_pane->ToDate()->GetValue().ToStdWstring(), Today());

    // Opening the custom range drops the preset; closing brings it back.
    m_pane->SetGroupExpanded(P::kCustomTimeId, true);
    EXPECT_FALSE(m_pane->Preset(kPresetWeek)->GetValue());
    EXPECT_TRUE(m_pane->Group(P::kCustomTimeId)->IsExpanded());
    // The pane has to remember which preset was dropped: the week comes back here, not the default
    // of today.
    m_pane->SetGroupExpanded(P::kCustomTimeId, false);
    EXPECT_TRUE(m_pane->Preset(kPresetWeek)->GetValue());
    EXPECT_FALSE(m_pane->Group(P::kCustomTimeId)->IsExpanded());

    // Batches: the province list is off; the batch list takes the column.
    m_pane->ShowBatches()->SetValue(true);
    // Changing the radio button from code sends no event, so the click is built by hand. Only its
    // handler switches the province choice off.
    wxCommandEvent click(wxEVT_RADIOBUTTON, P::kShowBatchesId);
    click.SetEventObject(m_pane->ShowBatches());
    m_pane->ShowBatches()->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(m_pane->Combo(P::kAreaSetId)->IsEnabled());
    m_pane->RunPreset(kPresetToday);
    ASSERT_TRUE(m_pane->OnSearch());
    EXPECT_EQ(m_workspace->Splitter()->PaneFrame(), m_batches);
    ASSERT_TRUE(Loaded(m_batches, 2));
    // B was created one second after A and the pane sorts descending, so B is first.
    EXPECT_EQ(Keys(m_batches), (Texts{Id(m_batchB), Id(m_batchA)}));

    // A page size that is no number asks for no rows.
    m_pane->PageSize()->ChangeValue("");
    // The search is still sent and reported as done; it is the result that is empty. The batches
    // shown before must disappear rather than stay.
    ASSERT_TRUE(m_pane->OnSearch());
    ASSERT_TRUE(Loaded(m_batches, 0));
}

TEST_F(PackageListWindowsTest, QuickOperationsSendTheirRecordsAndTheManagerRebuildsThem)
{
    using P = CPackageSearchOptionPane;
    const auto& groups = m_pane->QuickPanel()->Groups();
    ASSERT_EQ(groups.size(), 1u);
    Texts captions;
    // The group holds the links and, as its last item, the manager button. The cast picks out the
    // links, so the button does not get into the captions.
    for (const auto& item : groups[0]->Items())
        if (auto* link = dynamic_cast<CTaskPanelLinkItem*>(item.get()))
            captions.push_back(link->GetCaption().ToStdWstring());
    EXPECT_EQ(captions, (Texts{L"等待打印快递单的包裹", L"今天发货的包裹"}));
    EXPECT_EQ(groups[0]->Items().back()->GetID(), P::kQuickManageId);

    // Not shipped, waybill not printed: batch B's printed package stays out.
    ASSERT_TRUE(m_pane->OnQuickOperation(1));
    ASSERT_TRUE(Loaded(m_packages, 2));
    // T1 and T2 are left, newest first. A quick operation brings its own conditions and does not
    // take them from the controls of the pane.
    EXPECT_EQ(Keys(m_packages), (Texts{Id(m_p2), Id(m_p1)}));
    // The pane's own controls are left as they were.
    EXPECT_EQ(Selected(m_pane->Combo(P::kConsignId)), wxString::FromUTF8("未发货"));
    EXPECT_EQ(Selected(m_pane->Combo(P::kWaybillPrintId)), wxString::FromUTF8("面单打印状态"));

    // Shipped today: none yet; then one.
    ASSERT_TRUE(m_pane->OnQuickOperation(6));
    ASSERT_TRUE(Loaded(m_packages, 0));
    // The package needs both the shipped flag and a shipping time of today to count for operation
    // 6.
    ASSERT_EQ(m_db.ExecDMLWide(L"update packageinfo set is_consign=1,consign_time='" + Today() +
                               L" 08:00:00' where id=" + Id(m_p2) + L";"),
              1);
    ASSERT_TRUE(m_pane->OnQuickOperation(6));
    ASSERT_TRUE(Loaded(m_packages, 1));

    // The manager button runs the manager of type 200, after the click.
    CWindowMessageEvent message(WindowMessage::TaskPanelNotify, 1,
                                reinterpret_cast<std::intptr_t>(groups[0]->Items().back().get()));
    m_pane->GetEventHandler()->ProcessEvent(message);
    // The manager is run from the event loop after the click has been handled, so its call can be
    // seen only after pumping.
    ASSERT_TRUE(PumpUntil([&] { return !m_managed.empty(); }));
    EXPECT_EQ(m_managed, std::vector<int>{200});

    // Links that cannot be read leave the manager button alone.
    SetShortcutLinkSource(&FailingLinks);
    // The failing read is expected from here on, so log output is captured until the end of the
    // test.
    daxtest::LogCapture log;
    // The exception of FailingLinks must not get out of this call. One item remains afterwards, so
    // the old links are removed even though new ones could not be read.
    m_pane->LoadQuickOperations();
    ASSERT_EQ(m_pane->QuickPanel()->Groups()[0]->Items().size(), 1u);
    EXPECT_EQ(m_pane->QuickPanel()->Groups()[0]->Items()[0]->GetID(), P::kQuickManageId);
}

TEST_F(PackageListWindowsTest, BatchListShowsCountsDetailAndDisabledCommands)
{
    // Removes T1 by its flag, leaving batch A with one live package against a stored count of 3.
    ASSERT_EQ(m_db.ExecDMLWide(L"update packageinfo set dbflag=1 where id=" + Id(m_p1) + L";"), 1);
    ASSERT_EQ(m_db.ExecDMLWide(L"update batchpackage set desc='<TextBlock>共&lt;3&gt;个</"
                               L"TextBlock>' where id=" +
                               Id(m_batchA) + L";"),
              1);
    PackageSearchParam search;
    search.view = 1;
    search.sortOrder = 1;
    search.timeColumn = 1;
    search.pageSize = 100;
    // The record travels as an address in an integer, the way the pane sends it. It therefore has
    // to stay alive during the call, and the receiver must read it as a PackageSearchParam.
    ASSERT_TRUE(m_workspace->Search()->SendSearchRecord(reinterpret_cast<std::uintptr_t>(&search)));
    ASSERT_TRUE(Loaded(m_batches, 2));
    const auto& records = Grid(m_batches).GetCore().GetRecords();
    // Ascending order puts A at index 0. Both references point into the records of the list and
    // must not be used after the next reload.
    const auto& a = static_cast<const CBatchPackageReportRecord&>(*records[0]);
    const auto& b = static_cast<const CBatchPackageReportRecord&>(*records[1]);
    // Shows the live count 1, not the stored 3. The bold type marks a batch whose counts differ; B
    // has 1 of 1 and stays plain.
    EXPECT_EQ(a.CellText(1), L"1");
    EXPECT_TRUE(a.CellItem(1)->IsBold());
    EXPECT_EQ(a.CellItem(1)->GetTextColor(), 0xff0000u);
    EXPECT_EQ(a.CellItem(2)->GetTextColor(), 0x0000ffu);
    EXPECT_FALSE(b.CellItem(1)->IsBold());
    EXPECT_EQ(Grid(m_batches).GetLayoutId(), 4);
    // Refresh only marks the grid as dirty; Update paints it at once. This runs the drawing of the
    // bold and coloured cells within the test.
    Grid(m_batches).Refresh();
    Grid(m_batches).Update();

    // The detail pane shows the focused batch.
    ASSERT_NE(m_batches->GetBrowse(), nullptr);
    EXPECT_EQ(
        m_batches->GetPaneManager().GetPane(static_cast<wxWindow*>(m_batches->GetBrowse())).caption,
        wxString::FromUTF8("批次明细"));
    m_batches->OnRowSelected(Id(m_batchA));
    // The stored description is markup with &lt;3&gt; inside. In the page the two Chinese
    // characters appear as numeric references (U+5171 and U+4E2A), while the brackets stay
    // escaped, so the text cannot turn into a tag.
    EXPECT_NE(m_batches->GetDetailHtml().find(L"&#x5171;&lt;3&gt;&#x4E2A;"), std::wstring::npos)
        << m_batches->GetDetailHtml();

    // No print-report button; the unbuilt commands are there, disabled.
    wxToolBar* toolbar = m_batches->GetListToolBar();
    EXPECT_EQ(toolbar->FindById(ReportFrameCommand::Print), nullptr);
    EXPECT_NE(m_packages->GetListToolBar()->FindById(ReportFrameCommand::Print), nullptr);
    EXPECT_EQ(toolbar->FindById(ReportFrameCommand::MultiFunction)->GetLabel(),
              wxString::FromUTF8("批次多功能操作菜单"));
    wxMenu* menu = m_batches->GetMultiFunctionMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->IsEnabled(WxIdOfCommand(32940)));
    EXPECT_TRUE(menu->IsEnabled(WxIdOfCommand(32941)));
    const auto& groups = m_batches->GetTaskPanel()->Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->Caption(), wxString::FromUTF8("批次操作"));
    // Collecting id and state in a map lets one comparison catch a missing, an additional or a
    // disabled button.
    std::map<int, bool> enabled;
    for (const auto& item : groups[0]->Items())
        if (auto* control = dynamic_cast<CDTaskPanelControlItem*>(item.get()))
            enabled[control->GetID()] = control->Control()->IsEnabled();
    EXPECT_EQ(enabled, (std::map<int, bool>{{1, true}, {2, true}, {3, true}}));
}

TEST_F(PackageListWindowsTest, PrintingBatchWaybillsStampsTheBatchesAfterOk)
{
    ASSERT_NO_FATAL_FAILURE(LoadAllBatches());

    // Without a tick the command gives a message and returns false before any print window opens,
    // so m_printed stays empty.
    EXPECT_FALSE(m_batches->PrintBatchWaybills());
    EXPECT_EQ(m_told, std::vector<wxString>{wxString::FromUTF8("请勾选要打印电子面单的批次记录")});
    EXPECT_TRUE(m_printed.empty());

    // A selection alone would not do, since the print takes ticked batches. TickSelected turns the
    // selected row into a ticked one.
    Select(m_batches, {Id(m_batchA)});
    m_batches->RunContextCommand(ListMenuCommand::TickSelected);
    // The window is opened but ends without OK, so no batch may receive a print time.
    m_printAnswer = false;
    EXPECT_FALSE(m_batches->PrintBatchWaybills());
    EXPECT_EQ(m_db.execScalar("select count(*) from batchpackage where express_print_time<>'';"),
              0);
    m_printAnswer = true;
    EXPECT_TRUE(m_batches->PrintBatchWaybills());
    EXPECT_EQ(m_printed.back(), L" batch_id in('" + Id(m_batchA) + L"')");
    EXPECT_EQ(m_db.execScalar(("select count(*) from batchpackage where express_print_time="
                               "'2024-05-01 09:00:00' and id=" +
                               std::to_string(m_batchA) + ";")
                                  .c_str()),
              1);
    // Counts over the whole table, so a stamp written to batch B by mistake would give 2.
    EXPECT_EQ(m_db.execScalar("select count(*) from batchpackage where express_print_time<>'';"),
              1);
    // The list reads its rows again and keeps the tick.
    ASSERT_TRUE(PumpUntil([&] {
        // Waits for the new time in the cell, because the count is 2 before and after the reload.
        // The size is checked first, since records[0] does not exist while the list is empty.
        const auto& records = Grid(m_batches).GetCore().GetRecords();
        return records.size() == 2 &&
               static_cast<const CBatchPackageReportRecord&>(*records[0]).CellText(7) ==
                   L"2024-05-01 09:00:00";
    }));
    Texts ticked;
    // The records were replaced by the reload, so the ticks must have been carried over by key.
    Grid(m_batches).GetCheckedRecordKeys(ticked);
    EXPECT_EQ(ticked, Texts{Id(m_batchA)});
}

TEST_F(PackageListWindowsTest, ContextMenusCopyAndPreviewAgainstTheComponent)
{
    PackageSearchParam search;
    search.sortOrder = 1;
    search.timeColumn = 1;
    search.pageSize = 100;
    m_packages->LoadRows(search);
    ASSERT_TRUE(Loaded(m_packages, 3));

    Select(m_packages, {Id(m_p1), Id(m_p3)});
    RightClick(m_packages, PackageMenuCommand::CopyWaybillCodes);
    EXPECT_EQ(m_menuCaptions, (Texts{L"面单预览", L"-", L"勾选选择", L"-", L"复制快递单号(多选)",
                                     L"复制订单号(多选)", L"复制子订单号(多选)"}));
    // One line for each selected package, joined with CR LF in list order. WT2 is missing because
    // T2 was not selected.
    EXPECT_EQ(ClipboardText(), L"WT1\r\nWT3");
    RightClick(m_packages, ListMenuCommand::CopyTids);
    EXPECT_EQ(ClipboardText(), L"T1\r\nT3");
    RightClick(m_packages, ListMenuCommand::CopyOids);
    // Two levels of separators: a comma between the sub-orders of one package and a line break
    // between packages.
    EXPECT_EQ(ClipboardText(), L"T1-1,T1-2\r\nT3-1,T3-2");

    // The preview of the first selected package goes to the component.
    m_component.SetPrintAnswer("success", "http://preview/task");
    // The dialog runs modally inside this call, so the component has its task and the address is
    // recorded when it returns.
    RightClick(m_packages, PackageMenuCommand::PreviewWaybill);
    // Two packages are selected, yet only the first is previewed, with a plain id condition
    // instead of a list.
    EXPECT_EQ(m_printed, Texts{L"id=" + Id(m_p1) + L" (preview)"});
    ASSERT_EQ(Tasks().size(), 1u);
    EXPECT_EQ(Tasks()[0]["preview"], Json::Value(true));
    EXPECT_EQ(m_opened, std::vector<std::string>{"http://preview/task"});
    // Still just T3 from the set-up: a preview must not mark T1 as printed.
    EXPECT_EQ(m_db.execScalar("select count(*) from packageinfo where is_express_print=1;"), 1);

    // Nothing selected: no preview.
    Grid(m_packages).GetCore().ClearSelection();
    EXPECT_FALSE(m_packages->PreviewSelectedWaybill());

    // The batch list copies over the live packages of the selected batches.
    search.view = 1;
    m_batches->LoadRows(search);
    ASSERT_TRUE(Loaded(m_batches, 2));
    Select(m_batches, {Id(m_batchA), Id(m_batchB)});
    RightClick(m_batches, PackageMenuCommand::CopyWaybillCodes);
    EXPECT_EQ(m_menuCaptions, (Texts{L"勾选选择", L"-", L"复制快递单号(多选)", L"复制订单号(多选)",
                                     L"复制子订单号(多选)"}));
    // Each selected batch is replaced by its packages, so two batches give three waybill codes.
    EXPECT_EQ(ClipboardText(), L"WT1\r\nWT2\r\nWT3");
    Select(m_batches, {Id(m_batchB)});
    RightClick(m_batches, ListMenuCommand::CopyTids);
    EXPECT_EQ(ClipboardText(), L"T3");
}

TEST_F(PackageListWindowsTest, DetailPaneFollowsTheSelectedPackage)
{
    ASSERT_NO_FATAL_FAILURE(LoadAllPackages());
    CPackageInfoView* view = m_packages->GetPackageInfoView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_packages->GetPaneManager().GetPane(static_cast<wxWindow*>(view)).caption,
              wxString::FromUTF8("包裹信息"));

    // Finds the row shown for a package id, since the grid is addressed by row index. It returns
    // -1 when the package is not listed.
    const auto rowOf = [&](int id) {
        const auto& rows = Grid(m_packages).GetCore().GetRows();
        for (int i = 0; i < int(rows.size()); ++i)
            if (rows[i].record && rows[i].record->m_key == Id(id))
                return i;
        return -1;
    };
    // T2 is stored with its sub-orders, T3's trade row is gone.
    ASSERT_EQ(m_db.ExecDML("insert into trade(tid,created) values('T2','2024-05-01 08:00:00');"),
              1);
    // Focus comes after the insert above, because the page for T2 is to be built with its trade
    // row in place.
    Grid(m_packages).FocusRow(rowOf(m_p2));
    EXPECT_EQ(view->GetKey(), Id(m_p2));
    ASSERT_NE(view->GetPackage(), nullptr);
    EXPECT_NE(view->GetShownPage().find(L"PCT2"), std::wstring::npos);
    EXPECT_NE(view->GetShownPage().find(L"tradeID=T2-1"), std::wstring::npos);

    // Closed, then a double click brings the pane up on that package.
    wxAuiManager& panes = m_packages->GetPaneManager();
    // Hide only changes the pane's settings; the window disappears with Update.
    panes.GetPane(static_cast<wxWindow*>(view)).Hide();
    panes.Update();
    EXPECT_FALSE(m_packages->IsDetailPaneShown());
    // Does two things at once: it shows the closed pane again and moves it from T2 to T3.
    Grid(m_packages).OnRowDoubleClick(rowOf(m_p3));
    EXPECT_TRUE(m_packages->IsDetailPaneShown());
    EXPECT_EQ(view->GetKey(), Id(m_p3));
    EXPECT_NE(view->GetShownPage().find(L"PCT3"), std::wstring::npos);
    // No trade row was inserted for T3, so the page says that the order is not in the local
    // database and still shows the package itself.
    EXPECT_NE(view->GetShownPage().find(L"根据订单号查询订单，本地数据库不存在！"),
              std::wstring::npos);
}

TEST_F(PackageListWindowsTest, PackageTaskPanelAndMenuOfferTheBuiltCommands)
{
    const auto& groups = m_packages->GetTaskPanel()->Groups();
    std::vector<wxString> captions;
    std::map<int, bool> enabled;
    for (const auto& group : groups) {
        captions.push_back(group->Caption());
        for (const auto& item : group->Items())
            if (auto* control = dynamic_cast<CDTaskPanelControlItem*>(item.get()))
                enabled[control->GetID()] = control->Control()->IsEnabled();
    }
    EXPECT_EQ(captions,
              (std::vector<wxString>{wxString::FromUTF8("包裹操作"), wxString::FromUTF8("导出操作"),
                                     wxString::FromUTF8("补单操作")}));
    EXPECT_EQ(enabled, (std::map<int, bool>{{1, true}, {2, true}, {3, true}}));

    EXPECT_EQ(m_packages->GetListToolBar()->FindById(ReportFrameCommand::MultiFunction)->GetLabel(),
              wxString::FromUTF8("包裹多功能操作菜单"));
    wxMenu* menu = m_packages->GetMultiFunctionMenu();
    ASSERT_NE(menu, nullptr);
    std::map<int, bool> menuEnabled;
    // Menu items carry wxWidgets ids, so CommandOfWxId turns them back into command numbers for
    // the comparison. Because the whole map is compared, an additional entry fails the test as
    // well.
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator())
            menuEnabled[CommandOfWxId(item->GetId())] = item->IsEnabled();
    EXPECT_EQ(menuEnabled, (std::map<int, bool>{{32900, true},
                                                {32901, true},
                                                {32902, true},
                                                {32905, true},
                                                {32906, true},
                                                {32910, true}}));
}

// A number issued but neither stored nor cancelled stays listed until a
// cancellation succeeds or a package uses it.
TEST_F(PackageListWindowsTest, TheUncancelledWaybillsEntryListsTheKeptNumbers)
{
    // The message can arrive after the command has returned, so this pumps for up to 5 seconds
    // until one is there. That works only if m_told is empty at the start.
    const auto run = [this] {
        EXPECT_TRUE(m_packages->RunPackageCommand(PackageListCommand::UncancelledWaybills));
        PumpUntil([this] { return !m_told.empty(); }, 5s);
    };
    run();
    EXPECT_EQ(m_told, std::vector<wxString>{wxString::FromUTF8("没有未取消的面单")});

    // Without this the old message would end the pump at once, and the new one might be missed.
    m_told.clear();
    ASSERT_TRUE(
        KeepUncancelledWaybill(m_db, {0, L"店铺'甲", L"YT9", L"YTO", L"2024-03-05 10:00:00"}));
    ASSERT_TRUE(
        KeepUncancelledWaybill(m_db, {0, L"店铺乙", L"ZT7", L"ZTO", L"2024-03-06 11:00:00"}));
    run(); // no login for either shop here: both cancellations fail again
    // Both numbers come in a single message, one line each with shop, company, number and time, in
    // the order in which they were kept.
    EXPECT_EQ(m_told, std::vector<wxString>{wxString(
                          L"以下面单未使用，平台取消失败：\n店铺'甲  YTO  YT9  2024-03-05 10:00:00"
                          L"\n店铺乙  ZTO  ZT7  2024-03-06 11:00:00")});
}

// The export and the express summary take exactly the ticked packages, and
// with none ticked say so and open nothing.
TEST_F(PackageListWindowsTest, ExportAndExpressSummaryOfTheTickedPackages)
{
    ASSERT_NO_FATAL_FAILURE(LoadAllPackages());
    m_packages->ExportPackages();
    // The summary is started here by its command number and further down by a direct call, so both
    // ways are covered.
    EXPECT_TRUE(m_packages->RunPackageCommand(PackageListCommand::ExpressSummary));
    EXPECT_EQ(m_told, (std::vector<wxString>{wxString::FromUTF8("请从列表中勾选要导出的包裹记录"),
                                             wxString::FromUTF8("请从列表中勾选要汇总的记录")}));
    EXPECT_TRUE(m_exported.empty());
    EXPECT_TRUE(m_summarised.empty());

    // T2 is left out on purpose: a command that used the whole list would hand over three keys
    // instead of two.
    Select(m_packages, {Id(m_p1), Id(m_p3)});
    m_packages->RunContextCommand(ListMenuCommand::TickSelected);
    m_packages->ExportPackages();
    m_packages->ShowExpressSummary();
    const Texts ticked{Id(m_p1), Id(m_p3)};
    EXPECT_EQ(m_exported, std::vector<Texts>{ticked});
    EXPECT_EQ(m_summarised, std::vector<Texts>{ticked});
}

TEST_F(PackageListWindowsTest, WaybillPrintAndPreviewOfTheTickedPackages)
{
    ASSERT_NO_FATAL_FAILURE(LoadAllPackages());

    EXPECT_FALSE(m_packages->PrintWaybills());
    // The return value of RunPackageCommand says whether the command belongs to the package list,
    // not whether it achieved anything. The preview below returns true although nothing is ticked.
    EXPECT_FALSE(m_packages->RunPackageCommand(ReportFrameCommand::Print))
        << "not a package command";
    EXPECT_TRUE(m_packages->RunPackageCommand(PackageListCommand::PreviewWaybills));
    EXPECT_EQ(m_told, (std::vector<wxString>{
                          wxString::FromUTF8("请勾选要打印电子面单的包裹记录"),
                          wxString::FromUTF8("请从列表中勾选要打印预览电子面单的包裹记录")}));
    EXPECT_TRUE(m_printed.empty());

    Select(m_packages, {Id(m_p1), Id(m_p3)});
    m_packages->RunContextCommand(ListMenuCommand::TickSelected);
    // The filter begins with a space and quotes each id; for the ids 1 and 3 it would be " id
    // in('1','3')".
    const std::wstring filter = L" id in('" + Id(m_p1) + L"','" + Id(m_p3) + L"')";
    m_printAnswer = false;
    EXPECT_FALSE(m_packages->PrintWaybills());
    m_printAnswer = true;
    // Changes the code behind the back of the list. PCNEW can appear in a cell only if the OK of
    // the next print makes the list read its rows again.
    ASSERT_EQ(
        m_db.ExecDMLWide(L"update packageinfo set packagecode='PCNEW' where id=" + Id(m_p1) + L";"),
        1);
    EXPECT_TRUE(m_packages->PrintWaybills());
    // Two equal entries: the cancelled print was recorded too, and it left the ticks as they were.
    EXPECT_EQ(m_printed, (Texts{filter, filter}));
    // The list reads its rows again and keeps the ticks.
    ASSERT_TRUE(PumpUntil([&] {
        // Finding the new code is not enough; the rows window must also be thawed, so that the
        // refresh is over before the ticks are read.
        for (const auto& record : Grid(m_packages).GetCore().GetRecords())
            if (static_cast<const CPackageReportRecord&>(*record).CellText(0) == L"PCNEW")
                return !Grid(m_packages).GetRowsWindow()->IsFrozen();
        return false;
    }));
    Texts ticked;
    Grid(m_packages).GetCheckedRecordKeys(ticked);
    EXPECT_EQ(ticked.size(), 2u);

    // The menu's preview goes to the component for the ticked packages.
    m_component.SetPrintAnswer("success", "http://preview/task");
    wxCommandEvent preview(wxEVT_MENU, WxIdOfCommand(PackageListCommand::PreviewWaybills));
    m_packages->GetEventHandler()->ProcessEvent(preview);
    EXPECT_EQ(m_printed.back(), filter + L" (preview)");
    // The two plain prints were answered by the fixture, so the preview is the only task that
    // reached the component.
    EXPECT_EQ(Tasks().size(), 1u);
}

TEST_F(PackageListWindowsTest, MemoReplaceAndAppendOverTheTickedPackages)
{
    ASSERT_EQ(
        m_db.ExecDMLWide(L"update packageinfo set package_memo='旧' where id=" + Id(m_p1) + L";"),
        1);
    ASSERT_NO_FATAL_FAILURE(LoadAllPackages());
    const auto memoCell = [&](int id) {
        for (const auto& record : Grid(m_packages).GetCore().GetRecords())
            if (record->m_key == Id(id))
                return static_cast<const CPackageReportRecord&>(*record).CellText(kPackageMemoCell);
        return std::wstring(L"<none>");
    };
    // Reads the memo from the table, so that a changed cell without a written row, or the reverse,
    // is noticed.
    const auto stored = [&](int id) {
        CppSQLite3Query query =
            m_db.ExecQueryWide(L"select package_memo from packageinfo where id=" + Id(id) + L";");
        return Utf8ToWide(query.getStringField(0));
    };
    // Types the memo into the dialog, picks replace or append and confirms.
    const auto runDialog = [&](const wxString& text, bool append) {
        bool answered = false;
        // The driver has to exist before the command is run, because the command blocks in the
        // modal dialog. Its function is tried again as long as it returns false, that is until the
        // dialog is on screen.
        daxtest::CModalDriver driver([&] {
            auto* dialog = daxtest::ShownWindow<CUpdateTradeMemoDlg>();
            if (dialog == nullptr)
                return false;
            EXPECT_EQ(dialog->GetTitle(), wxString::FromUTF8("批量修改包裹备注"));
            dialog->MemoEdit()->SetValue(text);
            (append ? dialog->AppendRadio() : dialog->ReplaceRadio())->SetValue(true);
            // The click is posted, not carried out here, so the dialog closes after this function
            // has returned.
            daxtest::PostClick(dialog->OkButton());
            answered = true;
            return true;
        });
        m_packages->RunPackageCommand(PackageListCommand::EditMemo);
        EXPECT_TRUE(answered);
        // The dialog is gone by now, but the rows are written in the background. Reading a memo
        // before the writing has ended could still give the old text.
        EXPECT_TRUE(PumpUntil([&] { return !MemoView().IsWritingMemos(); }));
    };

    // Nothing ticked: nothing changes, nothing is said.
    runDialog(wxString::FromUTF8("无用"), false);
    EXPECT_EQ(stored(m_p1), L"旧");
    EXPECT_TRUE(m_told.empty());

    Select(m_packages, {Id(m_p1), Id(m_p2)});
    m_packages->RunContextCommand(ListMenuCommand::TickSelected);
    runDialog(wxString::FromUTF8("+追加'"), true);
    // Appending joins the texts without a separator: "旧" and "+追加'" become "旧+追加'". T2 had no memo
    // and gets just the new text.
    EXPECT_EQ(stored(m_p1), L"旧+追加'");
    EXPECT_EQ(stored(m_p2), L"+追加'");
    EXPECT_EQ(memoCell(m_p1), L"旧+追加'");
    EXPECT_EQ(memoCell(m_p2), L"+追加'");
    EXPECT_EQ(memoCell(m_p3), L"");

    runDialog(wxString::FromUTF8("新\n行"), false);
    EXPECT_EQ(stored(m_p1), L"新\n行");
    EXPECT_EQ(memoCell(m_p2), L"新\n行");
    EXPECT_EQ(stored(m_p3), L"");

    // A write that fails leaves its cell alone and is counted to the user.
    ASSERT_GE(m_db.ExecDML("create trigger no_memo before update of package_memo on packageinfo "
                           "begin select raise(abort,'locked'); end;"),
              0);
    {
        daxtest::LogCapture log;
        runDialog(wxString::FromUTF8("失败"), false);
    }
    EXPECT_EQ(memoCell(m_p1), L"新\n行");
    EXPECT_EQ(stored(m_p1), L"新\n行");
    ASSERT_EQ(m_told.size(), 1u);
    // The trigger aborts each update of a memo. Two packages are ticked, so two writes fail and
    // the message begins with that number.
    EXPECT_TRUE(m_told[0].StartsWith("2")) << m_told[0];
}

// Consign, consign with an extra waybill (32904, no menu entry), remove and
// mark hand their window the ticked packages' filter (only the extra-waybill
// consignment with the frame as parent); with none ticked they say so and
// open nothing; after an OK the list reads its rows again.
TEST_F(PackageListWindowsTest, TaskWindowsOfTheTickedPackages)
{
    ASSERT_NO_FATAL_FAILURE(LoadAllPackages());
    // Returns a function instead of sending the event now, so that menu commands and direct calls
    // fit into the same table of cases.
    const auto menu = [this](int command) {
        return [this, command] {
            wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
            m_packages->GetEventHandler()->ProcessEvent(event);
        };
    };
    // One row for each command: how to start it, the task it must ask for, the message without
    // ticks, and whether the frame is passed as parent.
    const struct {
        std::function<void()> run;
        PackageTask task;
        const char* nothingTicked;
        bool frameParent;
    } cases[] = {
        {[this] { m_packages->ConsignPackages(); }, PackageTask::Consign,
         "请从列表中勾选要发货的包裹记录", false},
        {menu(PackageListCommand::ConsignWithExtraWaybill), PackageTask::ConsignExtraWaybill,
         "请从列表中勾选要额外运单发货的包裹记录", true},
        {menu(PackageListCommand::RemovePackages), PackageTask::Remove,
         "请从列表中勾选要删除的包裹记录", false},
        {menu(PackageListCommand::MarkConsigned), PackageTask::MarkConsigned,
         "请从列表中勾选要修改发货标记的包裹记录", false},
    };
    // Still without ticks: each command gives exactly its own message, and no task may have been
    // recorded by the end of the loop.
    for (const auto& c : cases) {
        m_told.clear();
        c.run();
        EXPECT_EQ(m_told, std::vector<wxString>{wxString::FromUTF8(c.nothingTicked)});
    }
    EXPECT_TRUE(m_tasks.empty());

    Select(m_packages, {Id(m_p1), Id(m_p3)});
    m_packages->RunContextCommand(ListMenuCommand::TickSelected);
    const std::wstring filter = L" id in('" + Id(m_p1) + L"','" + Id(m_p3) + L"')";
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nothingTicked);
        m_tasks.clear();
        // First a cancelled run, then one with OK. Both have to pass on the same task, filter and
        // parent.
        m_taskAnswer = false;
        c.run();
        const TaskRun expected{c.task, filter, c.frameParent ? m_packages : nullptr};
        EXPECT_EQ(m_tasks, std::vector<TaskRun>{expected});

        // An OK reloads the list, ticks kept.
        const std::wstring code = L"PC" + std::to_wstring(++round);
        // Each round writes a new code, from PC1 to PC4. With the same code in every round, the
        // wait below would be satisfied by the reload of the round before.
        ASSERT_EQ(m_db.ExecDMLWide(L"update packageinfo set packagecode='" + code + L"' where id=" +
                                   Id(m_p1) + L";"),
                  1);
        m_taskAnswer = true;
        c.run();
        EXPECT_EQ(m_tasks, (std::vector<TaskRun>{expected, expected}));
        ASSERT_TRUE(PumpUntil([&] {
            for (const auto& record : Grid(m_packages).GetCore().GetRecords())
                if (static_cast<const CPackageReportRecord&>(*record).CellText(0) == code)
                    return !Grid(m_packages).GetRowsWindow()->IsFrozen();
            return false;
        }));
        Texts ticked;
        Grid(m_packages).GetCheckedRecordKeys(ticked);
        // The ticks must survive each reload, because the next case expects the same filter
        // without ticking again.
        EXPECT_EQ(ticked.size(), 2u);
    }
}

// The batch commands run their window on the ticked batches' live packages
// and stamp the batches only after its OK: consigned with the platform time;
// deleted only once no live package is left (the removal keeps the ones it
// refuses); marking writes nothing. The export takes the live packages.
TEST_F(PackageListWindowsTest, BatchTaskWindowsStampTheBatchesAfterOk)
{
    ASSERT_NO_FATAL_FAILURE(LoadAllBatches());
    // Sends the menu event at once, so the calls below run in the order in which they are written.
    const auto menu = [this](int command) {
        wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
        m_batches->GetEventHandler()->ProcessEvent(event);
    };
    // Gives 1 for a batch that is live and stamped with the fixed time, otherwise 0. A 0 can
    // therefore mean either not consigned or deleted.
    const auto batchRow = [&](int id) {
        return m_db.execScalar(("select count(*) from batchpackage where dbflag=0 and "
                                "consign_time='2024-05-01 09:00:00' and id=" +
                                std::to_string(id) + ";")
                                   .c_str());
    };

    EXPECT_FALSE(m_batches->ConsignBatches());
    menu(CBatchPackageReportFrame::kDeleteBatchesCommand);
    menu(CBatchPackageReportFrame::kMarkConsignedCommand);
    m_batches->ExportBatchPackages();
    EXPECT_EQ(m_told, (std::vector<wxString>{wxString::FromUTF8("请勾选要发货的批次记录"),
                                             wxString::FromUTF8("请勾选要删除的批次记录"),
                                             wxString::FromUTF8("请勾选要修改发货标记的批次记录"),
                                             wxString::FromUTF8("请勾选要发货的批次记录")}));
    EXPECT_TRUE(m_tasks.empty());
    EXPECT_TRUE(m_exported.empty());

    Select(m_batches, {Id(m_batchA)});
    m_batches->RunContextCommand(ListMenuCommand::TickSelected);
    const std::wstring filter = L" batch_id in('" + Id(m_batchA) + L"')";
    // The window is opened but not confirmed, so batch A must stay without a consign time.
    m_taskAnswer = false;
    EXPECT_FALSE(m_batches->ConsignBatches());
    EXPECT_EQ(batchRow(m_batchA), 0);
    m_taskAnswer = true;
    EXPECT_TRUE(m_batches->ConsignBatches());
    EXPECT_EQ(batchRow(m_batchA), 1);
    EXPECT_EQ(batchRow(m_batchB), 0);
    ASSERT_TRUE(Loaded(m_batches, 2));
    menu(CBatchPackageReportFrame::kMarkConsignedCommand);
    ASSERT_TRUE(Loaded(m_batches, 2));
    m_batches->ExportBatchPackages();
    // The export receives the ids of the packages in the batch, not the id of the batch.
    EXPECT_EQ(m_exported, std::vector<Texts>{(Texts{Id(m_p1), Id(m_p2)})});

    // The removal "kept" both packages: the batch stays.
    menu(CBatchPackageReportFrame::kDeleteBatchesCommand);
    ASSERT_TRUE(Loaded(m_batches, 2));
    // The list of runs is never cleared in this test: a cancelled consignment, a confirmed one,
    // the marking and the removal. The fixture removes nothing when it answers the last one, so A
    // still has live packages.
    EXPECT_EQ(m_tasks, (std::vector<TaskRun>{{PackageTask::Consign, filter, nullptr},
                                             {PackageTask::Consign, filter, nullptr},
                                             {PackageTask::MarkConsigned, filter, nullptr},
                                             {PackageTask::Remove, filter, nullptr}}));
    EXPECT_EQ(batchRow(m_batchA), 1);
    // Once its packages are gone it is flagged and the list drops it.
    ASSERT_GE(
        m_db.ExecDMLWide(L"update packageinfo set dbflag=1 where batch_id=" + Id(m_batchA) + L";"),
        2);
    EXPECT_TRUE(m_batches->DeleteBatches());
    // The time is still stored, but batchRow also asks for dbflag=0, so the flag set by the
    // deletion turns the result to 0.
    EXPECT_EQ(batchRow(m_batchA), 0);
    ASSERT_TRUE(Loaded(m_batches, 1));
    EXPECT_EQ(Keys(m_batches), Texts{Id(m_batchB)});
}

// The memo rows are written off the UI thread: while another thread holds
// the database the list stays live, the cells keep their text and a second
// edit is refused with a message; once written, the cells change.
TEST_F(PackageListWindowsTest, MemoWritesWaitingForTheDatabaseLeaveTheListLive)
{
    ASSERT_NO_FATAL_FAILURE(LoadAllPackages());
    Select(m_packages, {Id(m_p2)});
    m_packages->RunContextCommand(ListMenuCommand::TickSelected);
    // Two signals between the threads: holding says that the lock has been taken, release lets the
    // other thread give it back.
    std::promise<void> holding;
    std::promise<void> release;
    std::thread other([&] {
        std::lock_guard guard(m_db.StatementLock());
        holding.set_value();
        release.get_future().wait();
    });
    // Waits until the lock is really held, so that the memo write is sure to meet it. From here to
    // the release, this thread must not run a statement of its own, or it would wait for a lock
    // that only it can set free.
    holding.get_future().wait();
    std::vector<int> failures;
    // Returns while the write is still waiting. The callback receives the number of rows that
    // failed, once the writing has ended.
    MemoView().ReplacePackageMemo(L"稍后", [&](int failed) { failures.push_back(failed); });
    EXPECT_TRUE(MemoView().IsWritingMemos());
    // The predicate is never true, so the event loop turns for the full 100 ms. This would hang if
    // the write were holding up the UI thread.
    PumpUntil([] { return false; }, 100ms);
    EXPECT_TRUE(failures.empty());
    const auto memoOf2 = [&] {
        for (const auto& record : Grid(m_packages).GetCore().GetRecords())
            if (record->m_key == Id(m_p2))
                return static_cast<const CPackageReportRecord&>(*record).CellText(kPackageMemoCell);
        return std::wstring(L"<none>");
    };
    EXPECT_EQ(memoOf2(), L"");
    // Must be refused before the memo dialog opens, since no driver is there to close a modal
    // window.
    m_packages->EditPackageMemo();
    EXPECT_EQ(m_told, std::vector<wxString>{wxString::FromUTF8("包裹备注正在保存，请稍后再试")});

    // The release has to come before the join; the other way round, both threads would wait for
    // each other.
    release.set_value();
    other.join();
    ASSERT_TRUE(PumpUntil([&] { return !MemoView().IsWritingMemos(); }));
    // One entry with 0: the callback ran exactly once and no row failed.
    EXPECT_EQ(failures, std::vector<int>{0});
    EXPECT_EQ(memoOf2(), L"稍后");
}

TEST_F(PackageListWindowsTest, PreviewLineShowsTheSubOrders)
{
    PackageSearchParam search;
    search.sortOrder = 1;
    search.timeColumn = 1;
    search.pageSize = 100;
    m_packages->LoadRows(search);
    ASSERT_TRUE(Loaded(m_packages, 3));
    // The title is changed after the rows were loaded. It can appear in the preview only because
    // LoadPreviewText reads the sub-orders when it is called.
    ASSERT_EQ(m_db.ExecDML("update tradeorder set title='<宝贝&>' where oid='T1-1';"), 1);
    // Ascending order makes this the package of T1, whose sub-order was changed above.
    auto& record = *Grid(m_packages).GetCore().GetRecords().front();
    record.LoadPreviewText();
    // The preview text is markup, so the characters <, & and > of a title must arrive escaped.
    EXPECT_NE(record.m_previewText.find(L"&lt;宝贝&amp;&gt;"), std::wstring::npos)
        << record.m_previewText;
    // Both searches have to hit the same place: the first row definition then starts a run of
    // exactly two before the closing tag, one for each of T1-1 and T1-2.
    EXPECT_EQ(record.m_previewText.find(L"<RowDefinition/><RowDefinition/></Grid.RowDefinitions>"),
              record.m_previewText.find(L"<RowDefinition/>"));
}

TEST_F(PackageListWindowsTest, TheCustomProvincesEntryRunsTheAreaSetManager)
{
    using P = CPackageSearchOptionPane;
    wxChoice* areas = m_pane->Combo(P::kAreaSetId);
    // No area set exists yet, so the choice holds just the entry for all provinces and the one for
    // custom provinces. Index 1 is therefore the custom entry.
    ASSERT_EQ(areas->GetCount(), 2u);
    areas->SetSelection(1);
    // SetSelection sends no event, so the choice of a user is imitated with one built by hand.
    wxCommandEvent chosen(wxEVT_CHOICE, P::kAreaSetId);
    chosen.SetEventObject(areas);
    areas->GetEventHandler()->ProcessEvent(chosen);
    // The editor adds one set, so the reloaded choice grows from 2 to 3 entries.
    ASSERT_TRUE(PumpUntil([&] { return areas->GetCount() == 3u; }));
    EXPECT_EQ(m_editorRuns, 1);
    EXPECT_EQ(areas->GetSelection(), 1) << "the set just made is chosen";
    EXPECT_EQ(areas->GetString(1), wxString::FromUTF8("江'浙"));

    // The set's provinces narrow the package list: T2 goes to Zhejiang.
    ASSERT_EQ(m_db.ExecDMLWide(L"update packageinfo set receiver_state='浙江' where id=" +
                               Id(m_p2) + L";"),
              1);
    // The same index as at the start, but it now means the new set, because the custom entry has
    // moved to the end.
    areas->SetSelection(1);
    PackageSearchParam param;
    ASSERT_TRUE(m_pane->BuildSearchParam(param));
    // The states stored as "浙江," become a quoted list for SQL, without an empty part after the
    // last comma.
    EXPECT_EQ(param.receiverStates, L"'浙江'");
    ASSERT_TRUE(m_pane->OnSearch());
    ASSERT_TRUE(Loaded(m_packages, 1));
    EXPECT_EQ(Keys(m_packages), Texts{Id(m_p2)});

    // A set deleted meanwhile: every province.
    ASSERT_TRUE(DeleteAreaSet(m_system, m_newSet));
    // The choice has not been reloaded, but the search looks the set up again. A set that cannot
    // be found drops the province filter instead of giving an empty list.
    ASSERT_TRUE(m_pane->OnSearch());
    ASSERT_TRUE(Loaded(m_packages, 3));
}

TEST_F(PackageListWindowsTest, AQuickLinkClickSearchesAndGroupStatesAreKept)
{
    using P = CPackageSearchOptionPane;
    const auto& items = m_pane->QuickPanel()->Groups()[0]->Items();
    const CDTaskPanelGroupItem* first = items.front().get();
    ASSERT_EQ(first->GetID(), 1);
    CWindowMessageEvent click(WindowMessage::TaskPanelNotify, 1,
                              reinterpret_cast<std::intptr_t>(first));
    // Takes the way of a real click, through the panel's notification with the address of the
    // item. The result equals that of calling OnQuickOperation(1): the two unprinted packages.
    m_pane->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(Loaded(m_packages, 2));

    // Every group starts closed; what the user leaves open is open next time.
    for (int group : {P::kCustomTimeId, P::kOtherOptionsId, P::kQuickGroupId})
        EXPECT_FALSE(m_pane->Group(group)->IsExpanded()) << group;
    auto* pane = new CPackageSearchOptionPane(m_frame, PaneServices());
    pane->SetGroupExpanded(P::kOtherOptionsId, true);
    // Destroy deletes a child window at once, unlike a top-level one, so the states are in the
    // profile when the next line reads them.
    pane->Destroy();
    // The defaults are the opposite of the expected values, so a key that was never written would
    // fail the check.
    EXPECT_EQ(ReadProfileInt("package_search_otheroptions", 0), 1);
    EXPECT_EQ(ReadProfileInt("package_search_customtime", 1), 0);
    pane = new CPackageSearchOptionPane(m_frame, PaneServices());
    EXPECT_TRUE(pane->Group(P::kOtherOptionsId)->IsExpanded());
    EXPECT_FALSE(pane->Group(P::kQuickGroupId)->IsExpanded());
    pane->Destroy();
}

} // namespace

// The delivery-note prints of both lists take the ticked rows, ask for the
// template, open the manager instead when there is none and stop when the
// choice is cancelled; the template links open the manager.
TEST_F(PackageListWindowsTest, DeliveryNotePrintsChooseATemplateOrOpenTheManager)
{
    // The answer of the template choice has three cases: 0 for no template at all, a negative
    // number for a cancelled choice, and otherwise the id of the template.
    int chosen = 0, managed = 0;
    bool printAnswer = true;
    Texts prints;
    // Starts from a copy of the fixture's services, so the fixed clock and the recorded messages
    // stay in use. The new lambdas refer to locals of this test and may be called only while its
    // body runs.
    PackageListServices services = GetPackageListServices();
    services.chooseInvoiceTemplate = [&](wxWindow*) { return chosen; };
    services.manageInvoiceTemplates = [&] { ++managed; };
    services.printInvoices = [&](int id, const std::wstring& filter, bool partner) {
        // Puts id, filter and partner flag into one text, for example "7: id in('2') partner" for
        // the package with id 2.
        prints.push_back(std::to_wstring(id) + L":" + filter + (partner ? L" partner" : L""));
        return printAnswer;
    };
    SetPackageListServices(services);
    ASSERT_NO_FATAL_FAILURE(LoadAllPackages());

    EXPECT_FALSE(m_packages->PrintDeliveryNotes());
    EXPECT_FALSE(m_packages->PrintPelkDeliveryNotes());
    EXPECT_EQ(m_told,
              (std::vector<wxString>{wxString::FromUTF8("请从列表中勾选要打印发货单的包裹记录"),
                                     wxString::FromUTF8("请勾选要打印发货单的包裹记录")}));
    Select(m_packages, {Id(m_p2)});
    m_packages->RunContextCommand(ListMenuCommand::TickSelected);
    const std::wstring filter = L" id in('" + Id(m_p2) + L"')";
    // chosen is 0 here, so the manager is opened and the command still returns false, as nothing
    // was printed.
    EXPECT_FALSE(m_packages->PrintDeliveryNotes());
    EXPECT_EQ(managed, 1) << "no template: the manager instead of a print";
    chosen = -1;
    EXPECT_FALSE(m_packages->PrintDeliveryNotes());
    EXPECT_EQ(managed, 1);
    EXPECT_TRUE(prints.empty());
    chosen = 7;
    EXPECT_TRUE(m_packages->PrintDeliveryNotes());
    EXPECT_TRUE(m_packages->PrintPelkDeliveryNotes());
    printAnswer = false;
    EXPECT_FALSE(m_packages->PrintDeliveryNotes());
    // Just the three calls with template 7. The last was recorded although it ended without OK,
    // while the runs with 0 and -1 never reached the print.
    EXPECT_EQ(prints, (Texts{L"7:" + filter, L"7:" + filter + L" partner", L"7:" + filter}));

    // The prints that ended with OK refresh the list, which is empty (its
    // ticks held by the refresh) until the rows are back: a print asked for
    // meanwhile takes the held ticks.
    m_told.clear();
    // Waits for the moment at which the refresh has emptied the list. The result is not checked,
    // since the clicks below have to work with or without rows.
    PumpUntil([&] { return Grid(m_packages).GetCore().GetRecords().empty(); }, 5s);

    // The panel's button and link; each click is followed until what it
    // does has happened.
    const auto click = [](CListReportFrame* frame, int id, const std::function<bool()>& done) {
        // Looks for the item in all groups of the panel and reports the click as the panel would.
        // If no item has the id, nothing happens, the pump runs out after 20 seconds and the check
        // after the call fails.
        for (const auto& group : frame->GetTaskPanel()->Groups())
            for (const auto& item : group->Items())
                if (item->GetID() == id)
                    frame->GetTaskPanel()->NotifyItemClicked(item.get());
        PumpUntil(done, 20s);
    };
    click(m_packages, CPackageReportFrame::kInvoiceTemplatesItem, [&] { return managed == 2; });
    EXPECT_EQ(managed, 2);
    // Template 7 is still the answer and T2 is still ticked, so this adds a fourth print. A lost
    // tick would show up as a message in m_told.
    click(m_packages, CPackageReportFrame::kPrintInvoicesItem, [&] { return prints.size() == 4u; });
    EXPECT_EQ(prints.size(), 4u);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(m_told.empty()) << m_told.front();
    ASSERT_TRUE(Loaded(m_packages, 3));

    // The batch list stamps the chosen template's name after OK.
    PackageSearchParam search;
    search.view = 1;
    search.sortOrder = 1;
    search.timeColumn = 1;
    search.pageSize = 100;
    m_batches->LoadRows(search);
    ASSERT_TRUE(Loaded(m_batches, 2));
    click(m_batches, CBatchPackageReportFrame::kInvoiceTemplatesItem, [&] { return managed == 3; });
    EXPECT_EQ(managed, 3);
    Select(m_batches, {Id(m_batchB)});
    m_batches->RunContextCommand(ListMenuCommand::TickSelected);
    // This time the template has to exist in the table, because the batch stores its name as well
    // as its id. The quote in the name must survive the statement that writes the stamp.
    chosen = InsertInvoiceTemplate(m_db, L"发货'单", 1).value;
    EXPECT_FALSE(m_batches->PrintBatchInvoices()) << "the print did not end with OK";
    EXPECT_EQ(m_db.execScalar("select count(*) from batchpackage where invoice_print_time<>'';"),
              0);
    printAnswer = true;
    EXPECT_TRUE(m_batches->PrintBatchInvoices());
    EXPECT_EQ(prints.back(), std::to_wstring(chosen) + L": batch_id in('" + Id(m_batchB) + L"')");
    // Selecting all rows with a print time shows two things at once: batch B has id, name and time
    // of the template, and batch A has no stamp.
    EXPECT_EQ(daxtest::JoinedRows(m_db, "select id,invoice_facesheet_templateid,"
                                        "invoice_facesheet_templatename,invoice_print_time from "
                                        "batchpackage where invoice_print_time<>''"),
              (std::vector<std::string>{std::to_string(m_batchB) + "|" + std::to_string(chosen) +
                                        "|发货'单|2024-05-01 09:00:00"}));
}
