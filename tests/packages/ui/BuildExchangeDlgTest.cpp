/*
 * Runs the exchange sheet dialog for real and checks its countdown, build, stop and close.
 * ShowModal blocks, so a CModalDriver callback does the user's part while the dialog is open: it
 * looks at the state and the button caption, acts once the dialog has got there, and returns false
 * while it still has to wait. After ShowModal returns, the tests compare the sheets and their
 * numbers, the grid's texts and the trades whose receivers were asked for. The usual path is
 * loading rows, counting down or pressing the button, building, and then closing by itself or
 * waiting with a report.
 */
#include "packages/ui/BuildExchangeDlg.h"

#include "packages/ui/ExchangeRecord.h"
#include "packages/ui/ExchangeReportCtrl.h"
#include "tests/packages/ExchangeBuildFixture.h"
#include "tests/ui/UiTestPump.h"

#include <wx/button.h>

using daxtest::CModalDriver;

namespace {

class BuildExchangeDlgTest : public daxtest::ExchangeBuildTest {
protected:
    void SetUp() override
    {
        ExchangeBuildTest::SetUp();
        InstallUiStopPump();
        // The counter is shared between dialogs, so it is reset to keep one test from affecting
        // the next.
        CDReportDlgBase::SharedRecordCounter() = 0;
    }
    // Trades are named T100, T101 and so on in list order, which lets a test tell rows and sheets
    // apart. The list takes ownership of the packages.
    void AddPackages(int count)
    {
        for (int i = 0; i < count; ++i)
            m_packages.AddTail(std::make_unique<CPackageInfo>(
                daxtest::MakePackage({L"T" + std::to_wstring(100 + i)}, 1)));
    }
    /// A dialog whose countdown only moves when a test ticks it.
    std::unique_ptr<CBuildExchangeDlg> MakeDialog(int templateId = daxtest::kExchangeTemplateId)
    {
        auto dialog = std::make_unique<CBuildExchangeDlg>(m_packages, nullptr, m_db, m_context);
        dialog->SetTemplate(templateId, L"顺丰纸单");
        // The start number is chosen to force a carry: after SF0099 comes SF0100, with the width
        // kept.
        dialog->SetStartNumber(L"SF0099");
        dialog->SetCountdownPeriod(1000000);
        return dialog;
    }
    // Loaded means that the rows are in and no build has begun.
    static bool Ready(const CBuildExchangeDlg& dialog)
    {
        return dialog.GetState() == CBuildExchangeDlg::Loaded;
    }
    static std::wstring Caption(const CBuildExchangeDlg& dialog)
    {
        return dialog.GetButton()->GetLabel().ToStdWstring();
    }
    static std::vector<std::wstring> Column(const CBuildExchangeDlg& dialog, int column)
    {
        std::vector<std::wstring> texts;
        // The grid hands out its records by their base type. The cast holds because this dialog
        // fills the grid with CExchangeRecord rows.
        for (const auto& record : dialog.GetExchangeGrid()->GetCore().GetRecords())
            texts.push_back(static_cast<const CExchangeRecord&>(*record).ColumnText(column));
        return texts;
    }
    /// Stops a slow build once its first sheet is made, by the button or the close box.
    void StopMidBuild(bool closeBox)
    {
        AddPackages(6);
        // Slow answers leave time to press stop before the six rows are through.
        SetDelay(150);
        auto dialog = MakeDialog();
        // The same button starts, stops and closes, depending on the state. The steps make sure
        // that each press happens once and at the right moment. The first sheet is noticed when
        // row 0 no longer shows the masked name 张*.
        enum { Waiting, Building, Stopped, Reported } step = Waiting;
        CModalDriver driver([&] {
            if (step == Waiting && Ready(*dialog)) {
                step = Building;
                dialog->OnBnClickedOk();
            } else if (step == Building && Column(*dialog, 0).at(0) != L"张*") {
                step = Stopped;
                // With the close box nothing more is needed: the dialog ends by itself with Cancel
                // once the current row is finished. After the stop button it stays open, so the
                // callback has to wait for the closing caption and press again.
                if (closeBox) {
                    dialog->Close();
                    return true;
                }
                dialog->OnBnClickedOk(); // "停止生成"
            } else if (step == Stopped && dialog->GetState() == CBuildExchangeDlg::Done &&
                       Caption(*dialog) == L"关闭") {
                step = Reported;
                EXPECT_TRUE(dialog->IsModal()) << "a stopped build waits for the button";
                dialog->OnBnClickedOk();
                return true;
            }
            return false;
        });
        EXPECT_EQ(dialog->ShowModal(), closeBox ? wxID_CANCEL : wxID_OK);
        // How many sheets are made depends on timing, so the test accepts 1 to 5. What must match
        // exactly is the number of receivers asked for, because a row that was begun is also
        // completed.
        const size_t made = dialog->GetSheets().size();
        EXPECT_GE(made, 1u);
        EXPECT_LT(made, 6u) << "the build stopped early";
        EXPECT_EQ(DecryptedTids().size(), made) << "the row in hand was finished";
    }
    static std::vector<std::wstring> Numbers(CBuildExchangeDlg& dialog)
    {
        std::vector<std::wstring> numbers;
        for (const auto& sheet : dialog.GetSheets())
            numbers.push_back(sheet->waybill_code);
        return numbers;
    }

    CPackageInfoList m_packages;
};

} // namespace

TEST_F(BuildExchangeDlgTest, TheCountdownBuildsEverySheetAndTheDialogClosesWithOk)
{
    AddPackages(3);
    auto dialog = MakeDialog();
    bool checked = false;
    CModalDriver driver([&] {
        if (!Ready(*dialog) || checked)
            return false;
        // The flag keeps a later call from ticking the countdown a second time.
        checked = true;
        EXPECT_TRUE(dialog->GetButton()->IsShown());
        EXPECT_EQ(Column(*dialog, 0), (std::vector<std::wstring>(3, L"张*")));
        EXPECT_EQ(Column(*dialog, 3), (std::vector<std::wstring>{L"T100", L"T101", L"T102"}));
        EXPECT_EQ(Column(*dialog, 6).at(0), L"①HT100-1●1●红色");
        EXPECT_NE(dialog->GetStatusMarkup().find(L"批次打印详情"), std::wstring::npos);
        // The first tick shows 30 seconds, so tick n shows 31 - n and the thirtieth shows 1. The
        // build starts with the tick after that.
        for (int tick = 0; tick < 30; ++tick)
            dialog->OnCountdownTick();
        EXPECT_EQ(Caption(*dialog), L"下一步(1秒)");
        dialog->OnCountdownTick();
        EXPECT_EQ(Caption(*dialog), L"停止生成");
        return true;
    });
    // Nobody presses a button after the build has started. When no row fails, the dialog closes
    // itself with OK.
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_EQ(Numbers(*dialog), (std::vector<std::wstring>{L"SF0099", L"SF0100", L"SF0101"}));
    // Building replaces the masked receiver texts in the rows with the plain ones.
    EXPECT_EQ(Column(*dialog, 0),
              (std::vector<std::wstring>{L"收件人T100", L"收件人T101", L"收件人T102"}));
    EXPECT_EQ(Column(*dialog, 2).at(1), L"明文地址T101");
    EXPECT_EQ(dialog->GetTemplateId(), daxtest::kExchangeTemplateId);
}

TEST_F(BuildExchangeDlgTest, AFailedReceiverLeavesTheReportAndTheButtonClosesWithTheOtherSheets)
{
    AddPackages(3);
    // The middle package fails, so the test can see that the build goes on behind it.
    FailTid("T101");
    auto dialog = MakeDialog();
    enum { Waiting, Building, Reported } step = Waiting;
    std::wstring report;
    CModalDriver driver([&] {
        if (step == Waiting && Ready(*dialog)) {
            step = Building;
            dialog->OnBnClickedOk();
        } else if (step == Building && dialog->GetState() == CBuildExchangeDlg::Done &&
                   Caption(*dialog) == L"关闭") {
            step = Reported;
            // The report is copied while the dialog is still open, before the press that closes
            // it, and is examined afterwards.
            report = dialog->GetStatusMarkup();
            const auto& records = dialog->GetExchangeGrid()->GetCore().GetRecords();
            const auto& failed = static_cast<const CExchangeRecord&>(*records[1]);
            EXPECT_TRUE(failed.HasErrorMark());
            EXPECT_NE(failed.m_previewText.find(L"OAID已失效T101"), std::wstring::npos);
            EXPECT_TRUE(dialog->IsModal()) << "the dialog waits for the button";
            dialog->OnBnClickedOk();
            return true;
        }
        return false;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    // A number is used up only when a sheet is made. T101 fails, so T102 receives SF0100 and the
    // sequence has no gap.
    EXPECT_EQ(Numbers(*dialog), (std::vector<std::wstring>{L"SF0099", L"SF0100"}));
    EXPECT_NE(report.find(L"获取收件明文信息出错报告："), std::wstring::npos);
    EXPECT_NE(report.find(L"获取收件明文信息成功包裹"), std::wstring::npos);
    EXPECT_NE(report.find(L"包裹数量：<Run Foreground='Blue'>2</Run>"), std::wstring::npos)
        << "the counts of the sheets made";
}

TEST_F(BuildExchangeDlgTest, AMissingTemplateEndsInTheDoneStateWithClose)
{
    AddPackages(2);
    // The fixture has no template 99. The rows still load and the countdown state is reached, and
    // the missing template comes to light when the build is started.
    auto dialog = MakeDialog(/*templateId=*/99);
    enum { Waiting, Building, Reported } step = Waiting;
    CModalDriver driver([&] {
        if (step == Waiting && Ready(*dialog)) {
            step = Building;
            dialog->OnBnClickedOk();
        } else if (step == Building && dialog->GetState() == CBuildExchangeDlg::Done &&
                   Caption(*dialog) == L"关闭") {
            step = Reported;
            EXPECT_NE(dialog->GetStatusMarkup().find(L"没有获取到快递模板"), std::wstring::npos);
            dialog->OnBnClickedOk();
            return true;
        }
        return false;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK) << "the button closes; the close box is not needed";
    EXPECT_TRUE(dialog->GetSheets().empty());
    // The template is looked up before any receiver, so no plain data is requested for a build
    // that cannot succeed.
    EXPECT_TRUE(DecryptedTids().empty());
}

TEST_F(BuildExchangeDlgTest, ARowRemovedBeforeTheBuildGetsNoSheetNorNumber)
{
    AddPackages(3);
    auto dialog = MakeDialog();
    bool removed = false;
    CModalDriver driver([&] {
        if (!Ready(*dialog) || removed)
            return false;
        // Rows can be removed between loading and building. Numbers are given out during the
        // build, so the removed row leaves no hole: T102 moves up to SF0100.
        removed = dialog->GetExchangeGrid()->RemoveRow(1);
        EXPECT_EQ(Column(*dialog, 3), (std::vector<std::wstring>{L"T100", L"T102"}));
        dialog->OnBnClickedOk();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    EXPECT_TRUE(removed);
    EXPECT_EQ(Numbers(*dialog), (std::vector<std::wstring>{L"SF0099", L"SF0100"}));
    EXPECT_EQ(dialog->GetSheets().at(1)->tid, L"T102");
    EXPECT_EQ(DecryptedTids(), (std::vector<std::string>{"T100", "T102"}));
    // Once built, sheets and rows belong together, so removal is refused.
    EXPECT_FALSE(dialog->GetExchangeGrid()->RemoveRow(0)) << "not once the sheets are made";
}

TEST_F(BuildExchangeDlgTest, StopMidBuildKeepsTheSheetsAndWaitsForTheButton)
{
    StopMidBuild(/*closeBox=*/false);
}

TEST_F(BuildExchangeDlgTest, TheCloseBoxMidBuildCancelsAfterTheRowInHand)
{
    StopMidBuild(/*closeBox=*/true);
}

TEST_F(BuildExchangeDlgTest, APressWhileRowsLoadBuildsRightAfterTheLoad)
{
    // With this many rows the load is still running when the callback is first called.
    AddPackages(400);
    auto dialog = MakeDialog();
    bool pressed = false;
    int stateAtPress = -1;
    CModalDriver driver([&] {
        if (pressed)
            return true;
        pressed = true;
        stateAtPress = dialog->GetState();
        // A press during loading is remembered and skips the countdown. No second press follows,
        // yet the sheets get built.
        dialog->OnBnClickedOk();
        return true;
    });
    EXPECT_EQ(dialog->ShowModal(), wxID_OK);
    // The comparison relies on the states before Loaded having smaller values.
    EXPECT_LT(stateAtPress, CBuildExchangeDlg::Loaded) << "pressed before the rows were in";
    EXPECT_EQ(dialog->GetSheets().size(), 400u);
    // 400 numbers starting at 99 end at 99 + 399 = 498.
    EXPECT_EQ(dialog->GetSheets().back()->waybill_code, L"SF0498");
}
