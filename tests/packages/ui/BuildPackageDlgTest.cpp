/*
 * Runs the package dialog for real, against a test database and a fake relay that answers the
 * waybill requests. A CModalDriver callback plays the user while ShowModal blocks: it waits for a
 * state and caption, presses, ticks or closes, and records what is on screen. Afterwards the tests
 * compare the grid with the stored rows and the relay's call counts, since the three must agree on
 * which packages were built. Without failures the dialog closes itself, while a stop or a failure
 * leaves it open with a report until the button is pressed.
 */
#include "packages/ui/BuildPackageDlg.h"

#include "packages/ui/PackageRecord.h"
#include "packages/ui/PackageReportCtrl.h"
#include "tests/packages/PackageBuildFixture.h"
#include "tests/ui/UiTestPump.h"

#include <atomic>
#include <thread>
#include <wx/button.h>
#include <wx/textctrl.h>

using daxfake::FakePlatformRelay;
using daxfake::RelayAnswer;
using daxtest::CModalDriver;

namespace {

class BuildPackageDlgTest : public daxtest::PackageBuildTest {
protected:
    void SetUp() override
    {
        PackageBuildTest::SetUp();
        InstallUiStopPump();
        CDReportDlgBase::SharedRecordCounter() = 0;
    }
    // Packages get two orders each, and those also need rows in tradeorder, because building
    // writes the waybill into them. AddTail returns the object now held by the list, so the rows
    // are made from that one.
    void AddPackages(int count)
    {
        for (int i = 0; i < count; ++i) {
            CPackageInfo& package = m_packages.AddTail(std::make_unique<CPackageInfo>(
                daxtest::MakePackage({L"T" + std::to_wstring(100 + i)}, 2)));
            AddOrderRows(package);
        }
    }
    /// A dialog whose countdown only moves when a test ticks it.
    std::unique_ptr<CBuildPackageDlg> MakeDialog(int templateId = daxtest::kTemplateId)
    {
        auto dialog = std::make_unique<CBuildPackageDlg>(m_packages, nullptr, m_db, m_context);
        dialog->SetTemplate(templateId, L"圆通一联");
        dialog->SetCountdownPeriod(1000000);
        return dialog;
    }
    // The state alone is not enough here. The tests press the button or read its caption next, so
    // it must also exist and be visible.
    static bool Ready(const CBuildPackageDlg& dialog)
    {
        return dialog.GetState() == CBuildPackageDlg::Loaded && dialog.GetButton() &&
               dialog.GetButton()->IsShown();
    }
    static std::wstring Caption(const CBuildPackageDlg& dialog)
    {
        return dialog.GetButton()->GetLabel().ToStdWstring();
    }
    // Reads the first column as the user sees it: 待获取 until a number has been obtained, then the
    // number.
    static std::vector<std::wstring> Waybills(const CBuildPackageDlg& dialog)
    {
        std::vector<std::wstring> captions;
        for (const auto& record : dialog.GetPackageGrid()->GetCore().GetRecords())
            captions.push_back(static_cast<const CPackageRecord&>(*record).WaybillCaption());
        return captions;
    }
    void FailObjects(std::set<std::string> failing)
    {
        // The handler keeps its own copy of the set, because requests arrive after this function
        // has returned. Object ids are row positions counted from 0, so "1" makes the second
        // package fail and the others receive "YT" followed by their id.
        m_relay.Respond(daxtest::kWaybillGet, [failing](const daxfake::RelayCall& call) {
            const std::string id = daxtest::RequestedObjectId(call);
            if (failing.count(id))
                return RelayAnswer{
                    FakePlatformRelay::ErrorAnswer(15, "余额不足", "isv.balance", "余额不足")};
            return RelayAnswer{daxtest::WaybillAnswer(daxtest::WaybillItem(id, "YT" + id))};
        });
    }

    CPackageInfoList m_packages;
};

} // namespace

TEST_F(BuildPackageDlgTest, TheCountdownRunsFromThirtyThenBuildsAndClosesWithOk)
{
    AddPackages(3);
    auto dialog = MakeDialog();
    std::vector<std::wstring> captions;
    CModalDriver driver([&] {
        // A filled list doubles as the sign that this callback has done its work, so the ticks are
        // not repeated.
        if (!Ready(*dialog) || !captions.empty())
            return false;
        EXPECT_EQ(Waybills(*dialog), (std::vector<std::wstring>{L"待获取", L"待获取", L"待获取"}));
        EXPECT_NE(dialog->GetStatusMarkup().find(L"批次打印详情"), std::wstring::npos);
        // The first tick shows 30 and does not yet count down, so tick n shows 31 - n. The
        // thirtieth shows 1 with the rows still merely loaded, and one more starts the build.
        for (int tick = 0; tick < 30; ++tick) {
            dialog->OnCountdownTick();
            captions.push_back(Caption(*dialog));
        }
        EXPECT_EQ(dialog->GetState(), CBuildPackageDlg::Loaded) << "nothing built after 30 ticks";
        dialog->OnCountdownTick();
        EXPECT_EQ(Caption(*dialog), L"停止生成");
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK) << "the dialog closes itself when nothing failed";
    // This has to hold before the entries are looked at, since front, back and index 1 need a
    // filled list.
    ASSERT_EQ(captions.size(), 30u);
    EXPECT_EQ(captions.front(), L"下一步(30秒)");
    EXPECT_EQ(captions[1], L"下一步(29秒)");
    EXPECT_EQ(captions.back(), L"下一步(1秒)");
    EXPECT_EQ(dialog->GetSuccessCount(), 3);
    EXPECT_EQ(Waybills(*dialog), (std::vector<std::wstring>{L"YT0", L"YT1", L"YT2"}));
    // The batch row has the package count and an empty desc, because a run without failures leaves
    // no report text.
    EXPECT_EQ(Rows("select packagecount,desc from batchpackage"), (std::vector<std::string>{"3|"}));
    // Three packages of two orders make 6 links.
    EXPECT_EQ(Count("package_oid"), "6");
}

TEST_F(BuildPackageDlgTest, APressStopsTheCountdownEscIsSwallowedAndTheCloseBoxCancels)
{
    AddPackages(2);
    auto dialog = MakeDialog();
    bool checked = false;
    CModalDriver driver([&] {
        if (!Ready(*dialog))
            return false;
        dialog->OnCountdownTick();
        EXPECT_EQ(Caption(*dialog), L"下一步(30秒)");
        // The key goes to the grid and not to the dialog, as it would with the focus in a child
        // window. The dialog must notice it there and stop the countdown.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = 'A';
        key.SetEventObject(dialog->GetPackageGrid());
        dialog->GetPackageGrid()->GetEventHandler()->ProcessEvent(key);
        // A countdown of -1 means it is switched off. The tick after it changes nothing, and the
        // caption has lost its seconds.
        EXPECT_EQ(dialog->GetCountdown(), -1);
        dialog->OnCountdownTick();
        EXPECT_EQ(Caption(*dialog), L"下一步");

        wxKeyEvent escape(wxEVT_KEY_DOWN);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(dialog->GetBatchNameEdit());
        // ProcessEvent runs the handlers before it returns, so the next line already sees whether
        // Esc had an effect.
        dialog->GetBatchNameEdit()->GetEventHandler()->ProcessEvent(escape);
        EXPECT_TRUE(dialog->IsModal()) << "Esc does not close the dialog";
        checked = true;
        // Before a build there is nothing to finish, so closing takes effect at once and ends in
        // Cancel, with no batch row and no request sent.
        dialog->Close();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Count("batchpackage"), "0") << "nothing was built";
    EXPECT_EQ(m_relay.CallCount(daxtest::kWaybillGet), 0);
}

TEST_F(BuildPackageDlgTest, StopOrCloseMidBatchKeepsTheStoredPackagesWholeAndTheRestUntouched)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "stop button");
        // Both rounds use the same fixture, so the list and tables are emptied first. The dialog
        // of the previous round is gone by then, as it lives inside the loop body, and no longer
        // refers to the packages deleted here.
        m_packages = CPackageInfoList();
        ASSERT_GE(m_db.ExecDML("delete from batchpackage; delete from packageinfo; delete from "
                               "package_oid; delete from tradeorder; delete from oper_log;"),
                  0);
        AddPackages(4);
        // The second application waits until the test has pressed stop, so
        // the stop lands while that package is in hand.
        std::atomic<bool> secondArrived{false}, stopPressed{false};
        // The relay's handler runs on another thread than the dialog: it waits for a press that
        // the dialog's thread has to make. The values they share are therefore atomic.
        std::atomic<int> applications{0};
        m_relay.Respond(daxtest::kWaybillGet, [&](const daxfake::RelayCall& call) {
            ++applications;
            const std::string id = daxtest::RequestedObjectId(call);
            if (id == "1") {
                secondArrived = true;
                // The wait is limited to 5000 steps of a millisecond, about five seconds or a
                // little more, so a press that never comes ends in a failed check and not in a
                // hanging test.
                for (int i = 0; i < 5000 && !stopPressed; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return RelayAnswer{daxtest::WaybillAnswer(daxtest::WaybillItem(id, "YT" + id))};
        });
        auto dialog = MakeDialog();
        enum { Start, Stopping, Reported } step = Start;
        CModalDriver driver([&] {
            if (step == Start && Ready(*dialog)) {
                dialog->OnBnClickedOk();
                EXPECT_EQ(Caption(*dialog), L"停止生成");
                step = Stopping;
            } else if (step == Stopping && secondArrived) {
                if (closeBox)
                    dialog->Close();
                else
                    dialog->OnBnClickedOk();
                // This is set after the press, so the answer for the second package is held back
                // until the dialog has been told to stop.
                stopPressed = true;
                step = Reported;
                // The close box needs no further action, so the callback is finished. After the
                // stop button it has to come back for the report and press to close.
                return closeBox;
            } else if (step == Reported && dialog->GetState() == CBuildPackageDlg::Done &&
                       Caption(*dialog) == L"关闭") {
                // Row 1 was being processed when the stop came and still gets its number. Rows 2
                // and 3 were not begun.
                EXPECT_EQ(Waybills(*dialog),
                          (std::vector<std::wstring>{L"YT0", L"YT1", L"待获取", L"待获取"}));
                dialog->OnBnClickedOk();
                return true;
            }
            return false;
        });
        EXPECT_EQ(dialog->ShowModal(), closeBox ? wxID_CANCEL : wxID_OK);
        EXPECT_EQ(dialog->GetSuccessCount(), 2) << "the package in hand was finished";
        EXPECT_EQ(Rows("select waybill_code,oidcount from packageinfo order by id"),
                  (std::vector<std::string>{"YT0|2", "YT1|2"}));
        // Two finished packages of two orders give 4 links and 4 log rows.
        EXPECT_EQ(Count("package_oid"), "4");
        EXPECT_EQ(Count("oper_log"), "4");
        // Of the 8 orders of four packages, the 4 belonging to the unbuilt ones have no waybill.
        EXPECT_EQ(Rows("select count(*) from tradeorder where waybill_code is null"),
                  (std::vector<std::string>{"4"}));
        // No number was requested for the other two packages, so none has been issued that nobody
        // uses.
        EXPECT_EQ(applications, 2);
        EXPECT_FALSE(Rows("select desc from batchpackage")[0].empty());
        // The batch was started for four packages, but its counts are brought down to the 2
        // packages and 4 orders it really has.
        EXPECT_EQ(Rows("select packagecount,oidcount from batchpackage"),
                  (std::vector<std::string>{"2|4"}))
            << "the batch counts what it holds";
    }
}

TEST_F(BuildPackageDlgTest, FailuresEndInTheReport)
{
    // The failing entries are object ids, which equal the row positions. With "1" failing, two
    // packages remain in the batch. With all three failing, an empty batch row would be left over,
    // so it is removed.
    const struct {
        const char* note;
        std::set<std::string> failing;
        const char* batchRows;
        int successes;
    } cases[] = {
        {"some failing: the batch keeps the others and gets its desc", {"1"}, "1", 2},
        {"all failing: the batch row is gone", {"0", "1", "2"}, "0", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.note);
        m_packages = CPackageInfoList();
        ASSERT_GE(m_db.ExecDML("delete from batchpackage; delete from packageinfo; delete from "
                               "package_oid; delete from tradeorder; delete from oper_log;"),
                  0);
        AddPackages(3);
        FailObjects(row.failing);
        auto dialog = MakeDialog();
        std::wstring report;
        CModalDriver driver([&] {
            // The caption is checked as well as the state, because after the first press the same
            // button means stop. A second press would break off the build under test.
            if (Ready(*dialog) && Caption(*dialog) != L"停止生成") {
                dialog->OnBnClickedOk();
                return false;
            }
            if (dialog->GetState() != CBuildPackageDlg::Done || Caption(*dialog) != L"关闭")
                return false;
            // The report and the marks on the rows are read before the closing press.
            report = dialog->GetStatusMarkup();
            const auto& records = dialog->GetPackageGrid()->GetCore().GetRecords();
            for (size_t i = 0; i < records.size(); ++i) {
                const auto& record = static_cast<const CPackageRecord&>(*records[i]);
                // The row number as text is the object id, so it can be looked up directly in the
                // failing set. A failed row has both the mark and a preview text, and a successful
                // one has neither.
                const bool failed = row.failing.count(std::to_string(i)) > 0;
                EXPECT_EQ(record.HasErrorMark(), failed) << i;
                EXPECT_EQ(record.m_previewText.empty(), !failed) << i;
            }
            dialog->OnBnClickedOk();
            return true;
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_OK);
        EXPECT_NE(report.find(L"获取电子面单出错报告："), std::wstring::npos);
        EXPECT_NE(report.find(L"余额不足"), std::wstring::npos);
        EXPECT_EQ(dialog->GetSuccessCount(), row.successes);
        EXPECT_EQ(Count("batchpackage"), row.batchRows);
        // When all packages fail there is no batch row, and taking element 0 of the empty result
        // would be out of range.
        if (row.successes > 0) {
            EXPECT_NE(Rows("select desc from batchpackage")[0].find("包裹数量：2"),
                      std::string::npos);
        }
    }
}

TEST_F(BuildPackageDlgTest, AMissingTemplateLoadsTheRowsAndOffersOnlyClosing)
{
    AddPackages(2);
    // The fixture has no template 99. Here this is found while loading: the dialog goes straight
    // to Done and never offers a build.
    auto dialog = MakeDialog(99);
    CModalDriver driver([&] {
        // Both conditions are needed, because the caption read next belongs to the button.
        if (dialog->GetState() != CBuildPackageDlg::Done || !dialog->GetButton()->IsShown())
            return false;
        EXPECT_EQ(Caption(*dialog), L"关闭");
        EXPECT_EQ(dialog->GetPackageGrid()->GetCore().GetRecords().size(), 2u);
        EXPECT_NE(dialog->GetStatusMarkup().find(L"没有获取到快递模板"), std::wstring::npos)
            << "the report stays";
        // A tick in the Done state must not restart the countdown or overwrite the closing
        // caption.
        dialog->OnCountdownTick();
        EXPECT_EQ(Caption(*dialog), L"关闭") << "no countdown";
        dialog->OnBnClickedOk();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(dialog->GetSuccessCount(), 0);
    EXPECT_EQ(Count("batchpackage"), "0");
    // Not even the check that comes before the waybill requests was sent.
    EXPECT_EQ(m_relay.CallCount(daxtest::kReachableJudge), 0);
}

TEST_F(BuildPackageDlgTest, TheRealTimerBuildsUntouchedAndTheRowsShowThePackages)
{
    AddPackages(2);
    // The dialog is made by hand because MakeDialog sets a period so long that the timer never
    // fires during a test. A period of 1 lets the real timer run through the countdown.
    auto dialog = std::make_unique<CBuildPackageDlg>(m_packages, nullptr, m_db, m_context);
    dialog->SetTemplate(daxtest::kTemplateId, L"圆通一联");
    dialog->SetCountdownPeriod(1);
    std::vector<std::wstring> columns;
    CModalDriver driver([&] {
        const auto& records = dialog->GetPackageGrid()->GetCore().GetRecords();
        // Waits until both rows are in and then reads them once. This has to happen before the
        // build gives the first row its number, since column 0 is expected to show 待获取.
        if (records.size() < 2 || !columns.empty())
            return false;
        const auto& record = static_cast<const CPackageRecord&>(*records[0]);
        for (int n = 0; n < CPackageRecord::kColumnCount; ++n)
            columns.push_back(record.ColumnText(n));
        // The callback never presses anything. The timer alone must start the build, and the
        // dialog must close by itself.
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    // The receiver texts are the masked ones. The "2" is the number of orders and the "3" their
    // pieces, 1 + 2, which the last column lists order by order.
    EXPECT_EQ(columns,
              (std::vector<std::wstring>{L"待获取", L"张*", L"138****", L"北京北京市朝阳区**路",
                                         L"T100", L"2", L"3", L"①HT100-1●1●红色②HT100-2●2●红色"}));
    EXPECT_EQ(dialog->GetSuccessCount(), 2);
    // The batch row is the first one in a fresh table, so its id is 1.
    EXPECT_EQ(dialog->GetBatchIdText(), L"1");
}
