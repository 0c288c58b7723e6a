/*
 * Tests the package task windows for consignment, shipped mark and removal against two stored
 * packages. Each window starts its job by itself after a short delay and works on the packages its
 * filter selects. A run with nothing but successes closes the window with wxID_OK. Any other line
 * keeps it open, so those tests run a modal driver that clicks the button once it reads "关闭",
 * which gives wxID_CANCEL.
 */
#include "shipping/PackageFilter.h"
#include "shipping/ui/PackageConsignmentOutputDlg.h"
#include "shipping/ui/PackageRemoveOutputDlg.h"
#include "shipping/ui/PackageSetConsignFlagOutputDlg.h"
#include "tests/shipping/PackageJobFixture.h"
#include "tests/ui/UiTestPump.h"
#include "ui/DStatusBar.h"

#include <functional>
#include <memory>

using namespace daxtest;

namespace {

class PackageTaskWindowsTest : public PackageJobTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the trades, packages and relay answers below
        // are added to what it prepares.
        PackageJobTest::SetUp();
        AddTrade(L"100", {{L"a1"}}, 1);
        AddPackage({1, {{L"100", L"a1"}}});
        AddTrade(L"200", {{L"b1"}}, 2);
        AddPackage({2, {{L"200", L"b1"}}});
        // Waybill cancellations are answered with success by default, so a removal fails only for
        // reasons in the package itself.
        m_relay.Respond(kWaybillCancel,
                        [](const daxfake::RelayCall&) { return CancelAnswer("true"); });
    }
    /// Clicks "关闭" once the job ended and the button says so; false before.
    static bool CloseWhenFinished(CProgressOutputDialog& dialog)
    {
        // The job can be finished before the button has changed its label. Clicking in between
        // would press "停止", so both are required.
        if (dialog.State() != OutputJobState::Finished ||
            dialog.StopButton()->GetLabel() != wxString(L"关闭"))
            return false;
        wxCommandEvent click(wxEVT_BUTTON, dialog.StopButton()->GetId());
        click.SetEventObject(dialog.StopButton());
        dialog.StopButton()->GetEventHandler()->ProcessEvent(click);
        return true;
    }
    /// The last line of the window's log, as its markup.
    static std::wstring LastLine(CProgressOutputDialog& dialog)
    {
        CMarkupListCtrl* log = dialog.LogList();
        // The list is empty until the job logs something, and indexing the last item would then go
        // below zero.
        return log->GetItemCount() == 0 ? L"" : log->GetItemMarkup(log->GetItemCount() - 1);
    }
};

TEST_F(PackageTaskWindowsTest, EachWindowClosesItselfAfterACleanRun)
{
    const struct {
        const char* note;
        // A factory, so that each window is built only after the tables have been reset for its
        // case.
        std::function<std::unique_ptr<CPackageTaskOutputDlg>()> make;
        const wchar_t* title;
        const wchar_t* last;
        const char* after; ///< is_consign|dbflag of package 1 afterwards
    } cases[] = {
        {"consignment",
         [&] { return std::make_unique<CPackageConsignmentOutputDlg>(32904, nullptr, m_context); },
         L"包裹订单发货", L"完成包裹发货", "1|0"},
        {"shipped mark",
         [&] { return std::make_unique<CPackageSetConsignFlagOutputDlg>(nullptr, m_context); },
         L"设置包裹发货标记", L"完成包裹发货", "1|0"},
        {"removal", [&] { return std::make_unique<CPackageRemoveOutputDlg>(nullptr, m_context); },
         L"删除包裹", L"完成删除包裹", "0|1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        // Each case starts from packages never sent: a package whose trade
        // left under its waybill could not be removed.
        Exec(L"update packageinfo set is_consign=0,dbflag=0;");
        Exec(L"update tradeorder set status='WAIT_SELLER_SEND_GOODS',waybill_code=null;");
        auto dialog = c.make();
        dialog->SetStartDelay(1);
        dialog->SetFilter(PackageIdsFilter(std::vector<int>{1}));
        // No driver is running here: ShowModal returns because the window closes itself, and a
        // window that stayed open would block the test.
        EXPECT_EQ(dialog->ShowModal(), wxID_OK);
        EXPECT_EQ(dialog->GetTitle(), wxString(c.title));
        EXPECT_EQ(LastLine(*dialog), LogLineMarkup(c.last, LogSeverity::Info));
        EXPECT_EQ(dialog->StatusBar()->GetStatusText(0), wxString(c.last));
        // A removed package keeps its row and gets dbflag 1, so the query still finds it: "0|1"
        // after removal, "1|0" after a send or a mark.
        EXPECT_EQ(Rows("select is_consign||'|'||dbflag from packageinfo where id=1"),
                  (std::vector<std::string>{c.after}));
        EXPECT_EQ(Rows("select is_consign||'|'||dbflag from packageinfo where id=2"),
                  (std::vector<std::string>{"0|0"}))
            << "only the filtered package";
    }
    // The mode can be read without showing the window or running its job.
    CPackageConsignmentOutputDlg consign(1, nullptr, m_context);
    EXPECT_EQ(consign.Mode(), 1);
}

// A send the platform refuses keeps the window open with its log; "停止"
// has become "关闭", which ends it.
TEST_F(PackageTaskWindowsTest, AFailedConsignmentStaysOpenUntilClosed)
{
    ScriptSends({{"200", SendNotConfirmed()}});
    CPackageConsignmentOutputDlg dialog(1, nullptr, m_context);
    dialog.SetStartDelay(1);
    // Declared after the dialog it refers to, so it is destroyed first and cannot call into a dead
    // window.
    CModalDriver driver([&] { return CloseWhenFinished(dialog); });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // The closing line is the same as after a full success. The failure shows in the return value
    // and in the rows.
    EXPECT_EQ(LastLine(dialog), LogLineMarkup(L"完成包裹发货", LogSeverity::Info));
    // No filter is set, so both packages are tried, and the refused send for package 2 leaves
    // package 1 marked as shipped.
    EXPECT_EQ(Rows("select id||'|'||is_consign from packageinfo order by id"),
              (std::vector<std::string>{"1|1", "2|0"}));
}

// A run whose lines are not all a plain success stays open so they can be
// read: a second consignment's "already shipped", a refused removal.
TEST_F(PackageTaskWindowsTest, AWindowWithALineOtherThanSuccessStaysOpen)
{
    const struct {
        const char* note;
        std::function<std::unique_ptr<CPackageTaskOutputDlg>()> make;
        const wchar_t* line;
    } cases[] = {
        {"consignment",
         [&] { return std::make_unique<CPackageConsignmentOutputDlg>(0, nullptr, m_context); },
         L"\t该包裹已发货，不执行重复发货"},
        {"removal", [&] { return std::make_unique<CPackageRemoveOutputDlg>(nullptr, m_context); },
         L"\t该包裹已发货，不能执行删除操作"},
    };
    // Set once for both cases, since neither the refused send nor the refused removal is expected
    // to change it.
    Exec(L"update packageinfo set is_consign=1 where id=1;");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        auto dialog = c.make();
        dialog->SetStartDelay(1);
        dialog->SetFilter(PackageIdsFilter(std::vector<int>{1}));
        bool sawLine = false;
        CModalDriver driver([&] {
            CMarkupListCtrl* log = dialog->LogList();
            // The lines are read on each tick before the close attempt, so the final log has been
            // searched when the window ends. The text is looked for inside the markup, not
            // compared as a whole.
            for (int item = 0; item < log->GetItemCount(); ++item)
                sawLine = sawLine || log->GetItemMarkup(item).find(c.line) != std::wstring::npos;
            return CloseWhenFinished(*dialog);
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(sawLine);
    }
    // Both refusals are decided from the package's own mark, before the relay is asked for
    // anything.
    EXPECT_EQ(m_relay.CallCount(kOfflineSend), 0);
    EXPECT_EQ(m_relay.CallCount(kWaybillCancel), 0);
}

} // namespace
