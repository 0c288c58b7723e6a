/*
 * Runs CCaiNiaoBatchPrintDlg against a fresh trade database and a loopback print component, and
 * checks the grid's rows, the tasks sent and the print marks left in packageinfo. A test stores
 * packages, selects them by id through MakeDialog and calls ShowModal, which connects, prints and
 * closes the connection. Whatever must happen meanwhile, such as reading a failed row, pressing a
 * button or ending a box, is done by a CModalDriver created before ShowModal. The last tests swap
 * the component for servers that fall silent at one step and measure how fast a cancel takes
 * effect.
 */
#include "printing/ui/CaiNiaoBatchPrintDlg.h"

#include "net/ui/PlatformCallProgressDlg.h"
#include "printing/PrintComponentSettings.h"
#include "printing/ui/PrintReportRecord.h"
#include "tests/app/ShownDialogs.h"
#include "tests/fakes/RawTcpServer.h"
#include "tests/printing/WaybillPrintFixture.h"
#include "tests/printing/ui/BatchPrintRuns.h"
#include "ui/DReportCtrl.h"
#include "ui/DStatusBar.h"
#include "ui/TaskDialog.h"

#include <chrono>
#include <wx/button.h>

using daxfake::FakePrintComponent;
using daxtest::CModalDriver;

namespace {

class CaiNiaoBatchPrintDlgTest : public daxtest::WaybillPrintTest {
protected:
    void SetUp() override
    {
        WaybillPrintTest::SetUp();
        InstallUiStopPump();
        UseComponent(m_component.Url());
    }
    void TearDown() override
    {
        // The settings outlive the fixture, so they go back to the defaults; a later test would
        // otherwise be pointed at this test's component.
        SetPrintComponentSettings(PrintComponentSettings());
        WaybillPrintTest::TearDown();
    }
    void UseComponent(const std::string& url)
    {
        PrintComponentSettings settings;
        settings.address = url;
        SetPrintComponentSettings(settings);
    }
    // Ids 4 and 7 give the filter " id in(4,7)". The opener captures this fixture, so the dialog
    // must not outlive the test.
    std::unique_ptr<CCaiNiaoBatchPrintDlg> MakeDialog(const std::vector<int>& ids)
    {
        auto dialog = std::make_unique<CCaiNiaoBatchPrintDlg>(m_db);
        std::wstring filter = L" id in(";
        for (size_t i = 0; i < ids.size(); ++i)
            filter += (i ? L"," : L"") + std::to_wstring(ids[i]);
        dialog->SetFilter(filter + L")");
        // Records the address and reports success, so no browser opens during a test.
        dialog->SetUrlOpener([this](std::string_view url) {
            m_opened.emplace_back(url);
            return true;
        });
        return dialog;
    }
    // Needs the grid, so it cannot be used when preparation was refused and GetGrid() is null. The
    // cast relies on every record being a CPrintReportRecord.
    static std::vector<std::wstring> Column(CCaiNiaoBatchPrintDlg& dialog, int column)
    {
        std::vector<std::wstring> texts;
        for (const auto& record : dialog.GetGrid()->GetCore().GetRecords())
            texts.push_back(static_cast<const CPrintReportRecord&>(*record).ColumnText(column));
        return texts;
    }
    std::vector<int> ThreePackages()
    {
        // A braced list is evaluated left to right, so the packages are stored in the order T1,
        // T2, T3 and ids[0] is the one with template X.
        return {StorePackage(L"T1", daxtest::kTemplateX), StorePackage(L"T2", daxtest::kTemplateY),
                StorePackage(L"T3", daxtest::kTemplateY)};
    }
    // Counts over the whole table, so a package marked outside the dialog's filter would show up
    // too.
    int Printed()
    {
        return m_db.execScalar("select count(*) from packageinfo where is_express_print=1;");
    }

    std::vector<std::string> m_opened;
};

TEST_F(CaiNiaoBatchPrintDlgTest, AnAcceptedTaskMarksEveryRowAndClosesWithOk)
{
    const std::vector<int> ids = ThreePackages();
    auto dialog = MakeDialog(ids);
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(Column(*dialog, 0), (std::vector<std::wstring>{L"1", L"2", L"3"}));
    EXPECT_EQ(Column(*dialog, 1), (std::vector<std::wstring>(3, L"打印完成")));
    EXPECT_EQ(Column(*dialog, 2), (std::vector<std::wstring>{L"WT1", L"WT2", L"WT3"}));
    EXPECT_EQ(Column(*dialog, 3), (std::vector<std::wstring>{L"PCT1", L"PCT2", L"PCT3"}));
    EXPECT_EQ(Column(*dialog, 4), (std::vector<std::wstring>(3, L"张*")));
    // The time cannot be known beforehand, so row one's value is compared with all three rows:
    // they must carry the same one.
    const std::wstring time = Column(*dialog, 6)[0];
    EXPECT_EQ(Column(*dialog, 6), (std::vector<std::wstring>(3, time)));
    EXPECT_EQ(time.size(), 19u);
    const auto& first =
        static_cast<const CPrintReportRecord&>(*dialog->GetGrid()->GetCore().GetRecords()[0]);
    EXPECT_EQ(first.GetBackgroundColor(), 0x8DB6CD);
    EXPECT_EQ(first.m_keyId, ids[0]);
    EXPECT_EQ(first.m_templateId, daxtest::kTemplateX);
    EXPECT_EQ(Tasks().size(), 1u);
    // The three packages use two templates but go out as one task, with the printer of the first
    // package's template.
    EXPECT_EQ(Tasks()[0]["printer"].asString(), "打印机X");
    EXPECT_EQ(Printed(), 3);
}

TEST_F(CaiNiaoBatchPrintDlgTest, ARefusedTaskShowsFailedOnRowOneAndStaysOpen)
{
    auto dialog = MakeDialog(ThreePackages());
    m_component.SetPrintAnswer("failed", "");
    std::vector<std::wstring> status;
    CModalDriver driver([&] {
        // Waits for the button as well as the count, so that the dialog is closed only after the
        // window has settled from the job.
        if (dialog->GetJobsFinished() != 1 ||
            !dialog->GetButton(CBatchPrintDialog::kReprintId)->IsEnabled())
            return false;
        status = Column(*dialog, 1);
        dialog->Close();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    // The refusal is shown on the first row only; the other rows keep an empty status.
    EXPECT_EQ(status, (std::vector<std::wstring>{L"失败", L"", L""}));
    EXPECT_EQ(Printed(), 0);
    EXPECT_EQ(m_db.execScalar("select count(*) from oper_log where opertype=2;"), 0);
}

TEST_F(CaiNiaoBatchPrintDlgTest, PreviewOpensItsPageAndMarksNothing)
{
    auto dialog = MakeDialog(
        {StorePackage(L"T1", daxtest::kTemplateX), StorePackage(L"T2", daxtest::kTemplateX)});
    dialog->m_preview = 1;
    m_component.SetPrintAnswer("success", "http://preview/task");
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(m_opened, (std::vector<std::string>{"http://preview/task"}));
    EXPECT_EQ(Tasks().at(0)["preview"], Json::Value(true));
    // A preview task names no printer, and although the run ends with OK no package is marked as
    // printed.
    EXPECT_FALSE(Tasks().at(0).isMember("printer"));
    EXPECT_EQ(Printed(), 0);
}

TEST_F(CaiNiaoBatchPrintDlgTest, WithoutTheComponentTheNotRunningBoxShowsAndTheDialogCancels)
{
    // Nothing listens on this port, so the connection attempt fails and the box appears.
    UseComponent("ws://127.0.0.1:" + std::to_string(daxfake::UnusedLoopbackPort()));
    auto dialog = MakeDialog({StorePackage(L"T1", daxtest::kTemplateX)});
    bool boxShown = false;
    CModalDriver driver([&] {
        CTaskDialog* box = daxtest::ShownDialog<CTaskDialog>();
        if (!box)
            return false;
        boxShown = true;
        // The box has a modal loop of its own inside ShowModal, which cannot return until the box
        // is ended.
        box->EndModal(TaskDialogText::kOk);
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(boxShown);
    // The run was cancelled during preparation, before the grid was made.
    EXPECT_EQ(dialog->GetGrid(), nullptr);
}

TEST_F(CaiNiaoBatchPrintDlgTest, NoMatchingPackageClosesWithOkAtOnce)
{
    // The fresh database has no package with this id, so the select succeeds with no rows. That
    // ends with OK, unlike a select that fails.
    auto dialog = MakeDialog({12345});
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_TRUE(Tasks().empty());
}

TEST_F(CaiNiaoBatchPrintDlgTest, UnreadableRowsFailEveryRunSendNoTaskAndMarkNothing)
{
    // Stored before the column is renamed, because storing a package writes print_data.
    const std::vector<int> ids = ThreePackages();
    // The select fails: its rows are not "no rows".
    ASSERT_GE(m_db.ExecDML("alter table packageinfo rename column print_data to gone;"), 0);
    auto dialog = MakeDialog(ids);
    std::wstring status;
    // A second run fails the same way: it must not print "no rows".
    auto driver = daxtest::ReprintOnceThenClose(*dialog, status);
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL) << "never OK, so nothing is stamped after it";
    EXPECT_EQ(status, CCaiNiaoBatchPrintDlg::kRowsUnreadableText);
    EXPECT_TRUE(Tasks().empty());
    EXPECT_EQ(Printed(), 0);
}

TEST_F(CaiNiaoBatchPrintDlgTest, AFailedMarkShowsOnItsRowAndResumeRetriesWithoutPrintingTwice)
{
    const std::vector<int> ids = ThreePackages();
    // Refuses the log row of the second package only, so the task is accepted and printed but
    // marking that one row fails.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before insert on oper_log when new.packageid='" +
                           std::to_string(ids[1]) + "' begin select raise(abort,'refused'); end;"),
              0);
    auto dialog = MakeDialog(ids);
    std::vector<std::wstring> status;
    bool marked = false;
    CModalDriver driver([&] {
        if (dialog->GetJobsFinished() != 1 ||
            !dialog->GetButton(CBatchPrintDialog::kResumeId)->IsEnabled())
            return false;
        status = Column(*dialog, 1);
        const auto& failed =
            static_cast<const CPrintReportRecord&>(*dialog->GetGrid()->GetCore().GetRecords()[1]);
        marked = failed.m_errorMark == 1;
        // Dropped before Resume is pressed, so that the retried mark can succeed.
        EXPECT_GE(m_db.ExecDML("drop trigger refuse;"), 0);
        wxCommandEvent click(wxEVT_BUTTON, CBatchPrintDialog::kResumeId);
        dialog->GetButton(CBatchPrintDialog::kResumeId)->GetEventHandler()->ProcessEvent(click);
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(status[0], L"打印完成");
    // The exact error text is left open; the row must only not claim to be finished.
    EXPECT_NE(status[1], L"打印完成");
    EXPECT_TRUE(marked);
    EXPECT_EQ(Tasks().size(), 1u) << "Resume after an accepted task sends nothing";
    EXPECT_EQ(Printed(), 3);
    EXPECT_EQ(Column(*dialog, 1), (std::vector<std::wstring>(3, L"打印完成")));
}

/// Components that take the connection but never answer at one step.
class SilentComponentTest : public CaiNiaoBatchPrintDlgTest {
protected:
    /// Runs the dialog; the progress box with `title` is cancelled once it
    /// shows. True when it showed; how long the run took after the cancel.
    bool RunAndCancel(CCaiNiaoBatchPrintDlg& dialog, const wxString& title, int expectedCode,
                      std::chrono::milliseconds& afterCancel)
    {
        using Clock = std::chrono::steady_clock;
        // Stays at the clock's epoch when the box never shows; afterCancel then means nothing, so
        // callers check the returned bool as well.
        Clock::time_point cancelled{};
        bool shown = false;
        // The window answers meanwhile: the driver's timer runs and finds the box.
        CModalDriver cancel([&] {
            auto* progress = daxtest::ShownDialog<CPlatformCallProgressDlg>();
            // Other progress boxes are left alone: the test of the close must let the connecting
            // box pass and cancel only the closing one.
            if (!progress || progress->GetTitle() != title)
                return false;
            shown = true;
            EXPECT_EQ(progress->CancelButton()->GetLabel(), wxString::FromUTF8("取消"));
            // Taken before the request, so the time spent in RequestCancel counts too.
            cancelled = Clock::now();
            progress->RequestCancel();
            return true;
        });
        // Without this driver an unexpected box would block ShowModal for good; here it is
        // reported as a failure and ended so the test can finish.
        CModalDriver notRunning([&] {
            CTaskDialog* box = daxtest::ShownDialog<CTaskDialog>();
            if (!box)
                return false;
            ADD_FAILURE() << "the not-running box after a cancel";
            box->EndModal(TaskDialogText::kOk);
            return true;
        });
        EXPECT_EQ(dialog.ShowModal(), expectedCode);
        afterCancel =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - cancelled);
        return shown;
    }
};

TEST_F(SilentComponentTest, AComponentThatNeverAnswersTheHandshakeIsCancelledAtOnce)
{
    daxfake::RawTcpServer silent([](daxfake::RawConnection& connection) {
        // Reads but never writes. The 20 s outlast the handshake's 5 s limit, so the server does
        // not end the wait itself.
        connection.ReadAll(std::chrono::seconds(20)); // until the client leaves
    });
    UseComponent("ws://127.0.0.1:" + std::to_string(silent.Port()));
    auto dialog = MakeDialog({StorePackage(L"T1", daxtest::kTemplateX)});
    std::chrono::milliseconds afterCancel{};
    EXPECT_TRUE(
        RunAndCancel(*dialog, wxString::FromUTF8("正在连接打印组件"), wxID_CANCEL, afterCancel));
    // The bound lies well below the 5 s limit, so a run that waited for the timeout fails here.
    EXPECT_LT(afterCancel.count(), 2000) << "the handshake's 5 s were waited out";
    EXPECT_EQ(dialog->GetGrid(), nullptr) << "no print window after the cancel";
    EXPECT_FALSE(dialog->Client().Connected());
}

TEST_F(SilentComponentTest, AComponentThatNeverAnswersTheCloseIsCancelledAtOnce)
{
    daxfake::RawTcpServer mute([](daxfake::RawConnection& connection) {
        // The blank line ends the HTTP upgrade request. Answering it lets the dialog connect, so
        // that the silence begins only at the close.
        const std::string request = connection.ReadUntil("\r\n\r\n", std::chrono::seconds(5));
        connection.Write(daxfake::WebSocketHandshakeAnswer(request));
        // Longer than the 30 s the close may take, so only the cancel can end the wait early.
        connection.ReadAll(std::chrono::seconds(40)); // the close frame is never answered
    });
    UseComponent("ws://127.0.0.1:" + std::to_string(mute.Port()));
    auto dialog = MakeDialog({12345}); // nothing to print: the window ends at once
    std::chrono::milliseconds afterCancel{};
    // Expects wxID_OK: cancelling the wait for the close does not change the result of a run that
    // had already ended.
    EXPECT_TRUE(
        RunAndCancel(*dialog, wxString::FromUTF8("正在关闭打印组件连接"), wxID_OK, afterCancel));
    EXPECT_LT(afterCancel.count(), 2000) << "the close's 30 s were waited out";
    EXPECT_FALSE(dialog->Client().Connected());
}

} // namespace
