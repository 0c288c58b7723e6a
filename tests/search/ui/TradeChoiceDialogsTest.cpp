/*
 * Checks a flag choice, a memo choice and a column update that writes to the trade table behind a
 * progress bar. The first two dialogs write nothing here: the tests read the choice back after
 * ShowModal returns. Their steps hand over through m_messages, each waiting for the box that the
 * step before provoked. The column tests go through RunUpdate, which shows the dialog, notes
 * whether it closed by itself and leaves the final bar in members, and then they read the table to
 * see what was stored.
 */
#include "search/TradeDBWrites.h"
#include "search/ui/UpdateTradeDBDataDlg.h"
#include "search/ui/UpdateTradeFlagDlg.h"
#include "search/ui/UpdateTradeMemoDlg.h"
#include "tests/search/ui/TradeOperationDialogTestSupport.h"

namespace {

using daxtest::CStepDriver;
using daxtest::PostClick;
using daxtest::ShownWindow;

class TradeChoiceDialogsTest : public daxtest::TradeOperationDialogTest {
protected:
    void SetUp() override
    {
        TradeOperationDialogTest::SetUp();
        // Three visible trades. ExecDML gives a negative number on failure, so the check is for at
        // least zero.
        ASSERT_GE(m_db.ExecDML("insert into trade(tid,dbflag) values('1',0),('2',0),('3',0);"), 0);
    }
    // Runs one update modally and returns the dialog's code. closedItself is written on each call
    // that passes it, so one variable can serve several runs.
    int RunUpdate(const std::wstring& assignment, std::vector<std::wstring> tids,
                  bool* closedItself = nullptr)
    {
        CUpdateTradeDBDataDlg dialog(assignment, static_cast<long long>(tids.size()),
                                     L"订单标记隐藏", m_frame, [this] { return &m_db; });
        dialog.TradeIds() = std::move(tids);
        dialog.SetMessageFunction(Context().message);
        // A dialog still shown a while after its job ended stays open.
        bool stayed = false;
        int idleTicks = 0;
        CStepDriver driver({[&] {
            auto* shown = ShownWindow<CUpdateTradeDBDataDlg>();
            // The order matters: a tick counts only while the dialog is shown and its job is over.
            // The fortieth such tick closes the dialog by hand. After a successful run the dialog
            // is gone before that, the step never completes and stayed remains false.
            if (!shown || shown->IsBusy() || ++idleTicks < 40)
                return false;
            stayed = true;
            PostClick(shown->CloseButton());
            return true;
        }});
        const int code = dialog.ShowModal();
        if (closedItself)
            *closedItself = !stayed;
        // The dialog dies with this function, so the bar's state is copied out for the test.
        m_barValue = dialog.ProgressBar()->GetValue();
        m_barRange = dialog.ProgressBar()->GetRange();
        return code;
    }

    int m_barValue = -1;
    int m_barRange = -1;
};

TEST_F(TradeChoiceDialogsTest, TheFlagDialogNeedsAChoiceAndGivesItsValue)
{
    CUpdateTradeFlagDlg dialog(m_frame);
    dialog.SetMessageFunction(Context().message);
    CStepDriver driver({
        [&] {
            if (!dialog.IsShown())
                return false;
            // Nothing is preselected, so pressing OK at once has to raise the box instead of
            // returning a flag.
            for (int flag = 0; flag <= 10; ++flag)
                EXPECT_FALSE(dialog.Radio(flag)->GetValue()) << flag;
            EXPECT_EQ(dialog.Radio(0)->GetId(), 1370);
            EXPECT_EQ(dialog.Radio(0)->GetLabel(), L"灰旗");
            EXPECT_EQ(dialog.Radio(10)->GetLabel(), L"桃红");
            PostClick(dialog.OkButton());
            return true;
        },
        [&] {
            if (m_messages.empty())
                return false;
            // Choosing 0 after 5 shows that the later radio wins. It also shows that 0 is a real
            // choice and is not mistaken for none.
            dialog.Radio(5)->SetValue(true);
            dialog.Radio(0)->SetValue(true);
            PostClick(dialog.OkButton());
            return true;
        },
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(m_messages, std::vector<std::wstring>{L"请选择要修改的旗帜"});
    EXPECT_EQ(dialog.Flag(), 0) << "灰旗 is flag 0";
}

TEST_F(TradeChoiceDialogsTest, TheMemoDialogRefusesAnEmptyTextInBothModes)
{
    CUpdateTradeMemoDlg dialog(m_frame);
    dialog.SetTitleText(L"修改选中订单备注");
    dialog.SetMemo(L"旧备注");
    // Keeps the caption too, which the message function from Context() drops.
    dialog.SetMessageFunction(
        [this](wxWindow*, const wxString& text, const wxString& caption, long) {
            m_messages.push_back(text.ToStdWstring() + L"|" + caption.ToStdWstring());
            return wxOK;
        });
    CStepDriver driver({
        [&] {
            if (!dialog.IsShown())
                return false;
            EXPECT_EQ(dialog.GetTitle(), L"修改选中订单备注");
            EXPECT_EQ(dialog.MemoEdit()->GetValue(), L"旧备注");
            // Replacing is the default, so the first OK tests the empty text in that mode and the
            // next step repeats it for appending.
            EXPECT_TRUE(dialog.ReplaceRadio()->GetValue());
            dialog.MemoEdit()->Clear();
            PostClick(dialog.OkButton());
            return true;
        },
        [&] {
            // Waiting for the exact count keeps the next click from being queued before the
            // previous box has been answered.
            if (m_messages.size() != 1)
                return false;
            dialog.AppendRadio()->SetValue(true);
            PostClick(dialog.OkButton());
            return true;
        },
        [&] {
            if (m_messages.size() != 2)
                return false;
            dialog.MemoEdit()->SetValue(L"追加的");
            PostClick(dialog.OkButton());
            return true;
        },
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(m_messages,
              (std::vector<std::wstring>{L"请输入备注详情|提示", L"请输入备注详情|提示"}));
    EXPECT_EQ(dialog.Memo(), L"追加的");
    // Mode 1 is appending, the radio chosen in the second step.
    EXPECT_EQ(dialog.Mode(), 1);
}

TEST_F(TradeChoiceDialogsTest, TheColumnUpdateClosesItselfOnlyWhenTheRowsChanged)
{
    bool closedItself = false;
    EXPECT_EQ(RunUpdate(kHideTradeAssignment, {L"1", L"3"}, &closedItself), wxID_OK);
    EXPECT_TRUE(closedItself);
    // The range is the number of trade ids handed over, here two.
    EXPECT_EQ(m_barRange, 2);
    EXPECT_EQ(m_barValue, 2) << "the bar ends full";
    EXPECT_EQ(Rows("select tid from trade where dbflag=1 order by id"),
              (std::vector<std::string>{"1", "3"}));

    // An empty id list counts as success: the dialog closes itself and the rows hidden above stay
    // hidden.
    EXPECT_EQ(RunUpdate(kShowTradeAssignment, {}, &closedItself), wxID_OK) << "nothing to do";
    EXPECT_TRUE(closedItself);

    // Trade 2 now refuses updates. Trade 1 comes before it in the list, so its change has to be
    // undone along with the failed one.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before update on trade when new.tid='2' "
                           "begin select raise(abort,'refused'); end;"),
              0);
    EXPECT_EQ(RunUpdate(kShowTradeAssignment, {L"1", L"2", L"3"}, &closedItself), wxID_CANCEL);
    EXPECT_FALSE(closedItself) << "a failed write leaves the dialog open";
    EXPECT_EQ(Rows("select tid from trade where dbflag=1 order by id"),
              (std::vector<std::string>{"1", "3"}))
        << "rolled back";
}

TEST_F(TradeChoiceDialogsTest, AFailedWriteEmptiesTheBarAndSaysNothingChanged)
{
    // The second row refused as a busy database refuses: the first one was
    // already written (and counted on the bar) inside the transaction.
    ASSERT_GE(m_db.ExecDML("create trigger refuse before update on trade when new.tid='2' "
                           "begin select raise(abort,'database is locked'); end;"),
              0);
    EXPECT_EQ(RunUpdate(kHideTradeAssignment, {L"1", L"2", L"3"}), wxID_CANCEL);
    EXPECT_EQ(m_barValue, 0) << "no row changed, so the bar is not left part-filled";
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find(L"失败"), std::wstring::npos) << m_messages[0];
    EXPECT_NE(m_messages[0].find(L"没有订单被修改"), std::wstring::npos) << m_messages[0];
    EXPECT_EQ(Rows("select count(*) from trade where dbflag<>0"), std::vector<std::string>{"0"});

    m_messages.clear();
    // The trigger is still there but fires only for trade 2, so this update succeeds.
    EXPECT_EQ(RunUpdate(kHideTradeAssignment, {L"1"}), wxID_OK);
    EXPECT_TRUE(m_messages.empty()) << "a write that went through says nothing";
}

} // namespace
