/*
 * Drives the consignment scan window through a real modal loop and checks that scanned codes turn
 * into shipped packages and result rows. The fixture stores three trades with one package each and
 * hands the window a service struct whose factory builds the shipping dialog and notes its filter.
 * A test gives DriveModal a list of steps, where a step returns false while the state it waits for
 * is not there, and a call that blocks in ShowModal. The last step has to end that loop; the
 * checks after it read the grid, the database and the relay.
 */
#include "shipping/ui/PackageConsignmentOutputDlg.h"
#include "shipping/ui/ScanCommands.h"
#include "tests/shipping/PackageJobFixture.h"
#include "tests/shipping/ui/ScanGuiSupport.h"
#include "ui/DStatusBar.h"

using namespace daxtest;

namespace {

class ScanConsignmentWindowGuiTest : public PackageJobTest {
protected:
    void SetUp() override
    {
        PackageJobTest::SetUp();
        InstallUiStopPump();
        // Package 1 is scanned as YT1 or P1, package 2 as YT2 and package 3 as YT3; the expected
        // rows below rest on this pairing.
        AddTrade(L"100", {{L"a1"}}, 1);
        AddPackage({1, {{L"100", L"a1"}}});
        AddTrade(L"200", {{L"b1"}}, 2);
        AddPackage({2, {{L"200", L"b1"}}});
        AddTrade(L"300", {{L"c1"}}, 3);
        AddPackage({3, {{L"300", L"c1"}}, 0, 1}); // removed: its waybill was cancelled
        // The first send is slow, so the second scan queues behind it.
        ScriptSends({{"100", SendConfirmed(300)}});
    }
    ScanWindowServices Services()
    {
        ScanWindowServices services;
        services.tradeDB = [this] { return static_cast<CUserDB*>(&m_db); };
        services.context = &m_context;
        // The raw pointer is handed over and the fixture keeps none, so the caller owns the
        // dialog. The lambda uses the fixture's context and filter list, so the fixture must
        // outlive the scan window.
        services.makeConsignment = [this](const std::wstring& filter) {
            auto* dialog = new CPackageConsignmentOutputDlg(0, nullptr, m_context);
            dialog->SetStartDelay(1);
            dialog->SetFilter(filter);
            m_filters.push_back(filter);
            return dialog;
        };
        return services;
    }
    // One entry per shipping dialog made, in order. A code that is turned down before shipping
    // leaves no entry.
    std::vector<std::wstring> m_filters;
};

} // namespace

TEST_F(ScanConsignmentWindowGuiTest, ScansQueueWhileTheActionRunsAndARemovedPackageIsNotShipped)
{
    CConsignmentScanInputTextDlg dialog(nullptr, ScanCodeKind::WaybillCode, Services());
    // Set inside the loop and checked after it, so the test also fails if the step that sets it
    // never gets that far.
    bool sawActionBeside = false;
    DriveModal({[&] {
                    if (!dialog.IsShown())
                        return false;
                    EXPECT_EQ(dialog.GetTitle(), wxString(L"扫描发货"));
                    EXPECT_EQ(dialog.Prompt()->GetLabel(), wxString(L"快递单号:"));
                    EXPECT_EQ(dialog.Grid()->GetId(), CScanInputTextDialog::kGridId);
                    // An empty scan gets a message but no task number: the first result row below
                    // is still 1 for YT1.
                    Scan(dialog, L"");
                    EXPECT_EQ(MessageText(dialog), kScanEmptyText);
                    Scan(dialog, L"YT1");
                    Scan(dialog, L"YT2"); // queued while the first package ships
                    return true;
                },
                [&] {
                    if (!dialog.ActionWindow())
                        return false;
                    // The action window shows beside the scan window, without a
                    // modal loop, and the scan input stays usable.
                    wxDialog* action = dialog.ActionWindow();
                    sawActionBeside = action->IsShown() && !action->IsModal();
                    EXPECT_TRUE(dialog.Input()->IsEnabled());
                    return true;
                },
                [&] {
                    // Both rows and an empty queue are awaited, so that the next scan of YT2 meets
                    // a finished package and not one still waiting.
                    if (ResultRows(dialog).size() < 2 || dialog.PendingCount() > 0)
                        return false;
                    // YT2 has succeeded, so scanning it again is refused at once and adds no row;
                    // the next row, number 3, belongs to YT3.
                    Scan(dialog, L"YT2");
                    EXPECT_EQ(MessageText(dialog), kScanRepeatedText);
                    Scan(dialog, L"YT3");
                    Scan(dialog, L"NONE");
                    return true;
                },
                [&] {
                    // The last status line comes after the message.
                    if (ResultRows(dialog).size() < 3 || dialog.PendingCount() > 0 ||
                        dialog.StatusBar()->GetStatusText(0) != wxString(L"处理完成录入信息:NONE"))
                        return false;
                    // An unknown code is answered in the message box alone, which is why the grid
                    // still ends with three rows after NONE.
                    EXPECT_EQ(MessageText(dialog), L"录入信息：NONE\r\n没有找到匹配的包裹信息");
                    dialog.EndModal(wxID_CANCEL);
                    return true;
                }},
               [&] { EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL); });
    EXPECT_TRUE(sawActionBeside);
    EXPECT_EQ(ResultTexts(dialog),
              (std::vector<std::wstring>{L"1|YT1|成功|YT1|P1", L"2|YT2|成功|YT2|P2",
                                         L"3|YT3|包裹已删除|YT3|P3"}));
    const std::vector<std::wstring> firstCells = CellsUnderHeaders(dialog, 0);
    // An ASSERT, because cell 7 is read below and a shorter vector would be indexed past its end.
    ASSERT_EQ(firstCells.size(), 8u);
    EXPECT_EQ(std::vector<std::wstring>(firstCells.begin(), firstCells.begin() + 5),
              (std::vector<std::wstring>{L"任务ID=1", L"录入内容=YT1", L"操作结果=成功",
                                         L"快递单号=YT1", L"包裹号=P1"}));
    // rfind from position 0 can match only at the very start, so this is a prefix test. The time
    // itself changes from run to run and is only checked to be non-empty.
    EXPECT_EQ(firstCells[7].rfind(L"操作时间=", 0), 0u);
    EXPECT_GT(firstCells[7].size(), std::wstring(L"操作时间=").size()) << "the time is there";
    const CLogReportRecord* removed = ResultRows(dialog).at(2);
    EXPECT_EQ(removed->result.GetTextColor(), CLogReportRecord::kErrorTextColor);
    EXPECT_EQ(removed->time.GetBackgroundColor(), CLogReportRecord::kErrorBackColor);
    EXPECT_EQ(ResultRows(dialog).at(0)->result.GetTextColor(), kReportColorDefault);
    // Two dialogs with one id each: every scan ships its own package, and the removed package 3
    // never reaches the factory.
    EXPECT_EQ(m_filters, (std::vector<std::wstring>{L" (id=1)", L" (id=2)"}));
    EXPECT_EQ(Rows("select id from packageinfo where is_consign=1 order by id"),
              (std::vector<std::string>{"1", "2"}));
    // One send per shipped package; a third call would mean that the removed package was sent too.
    EXPECT_EQ(m_relay.CallCount(kOfflineSend), 2);
}

TEST_F(ScanConsignmentWindowGuiTest, AFailedConsignmentIsAnErrorRowAndCanBeScannedAgain)
{
    // Refuses the send of trade 100, which is the trade of the package scanned as P1.
    ScriptSends({{"100", SendRefused()}});
    CConsignmentScanInputTextDlg dialog(nullptr, ScanCodeKind::PackageCode, Services());
    DriveModal({[&] {
                    if (!dialog.IsShown())
                        return false;
                    EXPECT_EQ(dialog.Prompt()->GetLabel(), wxString(L"包裹号:"));
                    Scan(dialog, L"P1");
                    return true;
                },
                [&] {
                    // The failed window stays open until closed.
                    auto* action =
                        dynamic_cast<CPackageConsignmentOutputDlg*>(dialog.ActionWindow());
                    // The cast gives null while no action window exists. The label is awaited
                    // because the same button serves to stop a run that is still going.
                    if (!action || action->StopButton()->GetLabel() != wxString(L"关闭"))
                        return false;
                    Click(action->StopButton());
                    return true;
                },
                [&] {
                    if (ResultRows(dialog).size() < 1)
                        return false;
                    // Unlike YT2 after its success in the test above, a code whose shipping failed
                    // is not held as repeated and may queue again.
                    EXPECT_EQ(dialog.SubmitRule().Check(L"P1"), CScanSubmitRule::Submit::Queue);
                    dialog.EndModal(wxID_CANCEL);
                    return true;
                }},
               [&] { dialog.ShowModal(); });
    EXPECT_EQ(ResultTexts(dialog), std::vector<std::wstring>{L"1|P1|出错|YT1|P1"});
}
